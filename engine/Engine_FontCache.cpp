#include "engine/Engine_FontCache.h"

#include "app/Engine_RenderingApplication.h"

namespace Engine {

namespace {

void EmptyFontCache()
{
    GetFontCache()->Clear();
}

} // namespace

Core::SmartPointer<BitmapFont> FontCache::GetFont(const Core::String& path)
{
    Core::SmartPointer<BitmapFont>& font = entries_[path];
    if (!font) {
        font = new (__FILE__, __LINE__) BitmapFont(path);
    }
    return font;
}

FontCache* GetFontCache()
{
    // The application layer sits below the scene graph and cannot own the cache; it
    // runs this hook first on destruction so the atlases go before the renderer.
    static FontCache* const cache = [] {
        static FontCache instance;
        AddApplicationReleaseHook(&EmptyFontCache);
        return &instance;
    }();
    return cache;
}

} // namespace Engine
