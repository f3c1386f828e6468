#include "engine/Engine_FontCache.h"

#include "renderer/Renderer_TextureManager.h"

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
    // The atlases are the texture cache's: the cache empties with it, before the
    // renderer goes, so no font outlives its textures. The cache is never destroyed: an
    // application that is itself a static may outlive every other static and still
    // runs the hook at exit.
    static FontCache* const cache = [] {
        Renderer::AddTextureManagerReleaseHook(&EmptyFontCache);
        return new FontCache();
    }();
    return cache;
}

} // namespace Engine
