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
    // runs this hook first on destruction so the atlases go before the renderer. The
    // cache is never destroyed: an application that is itself a static may outlive
    // every other static and still runs the hook at exit.
    static FontCache* const cache = [] {
        AddApplicationReleaseHook(&EmptyFontCache);
        return new FontCache();
    }();
    return cache;
}

} // namespace Engine
