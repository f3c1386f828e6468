#pragma once

#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "renderer/Renderer_ITexture.h"

#include <map>
#include <vector>

namespace Renderer {

class TextureOGL;

// The texture cache: one texture per file name while somebody holds it. It keeps no
// references of its own; a texture leaves the cache when its last holder releases it.
class TextureManager {
public:
    TextureManager() = default;
    TextureManager(const TextureManager&) = delete;
    TextureManager& operator=(const TextureManager&) = delete;

    // The cached texture of the name (whatever its mipmap flag), else a new one loaded
    // from the file. Names are compared byte for byte.
    Core::SmartPointer<ITexture> GetTexture(const Core::String& fileName, bool mipmapped);
    // The cached texture of the name, or null.
    TextureOGL* Find(const Core::String& fileName) const;
    // A reference to every texture cached now: while the holder keeps them they stay
    // loaded and GetTexture hands them out again. A level switch holds the old
    // level's images until the new level is built, so the images both show are not
    // decoded again; dropping the hold frees those the new level did not take.
    std::vector<Core::SmartPointer<ITexture>> HoldAll() const;

    // Bookkeeping of TextureOGL's constructor and destructor.
    void Register(TextureOGL* texture);
    void Unregister(TextureOGL* texture);

    std::size_t GetTextureCount() const { return textures_.size(); }

private:
    std::vector<TextureOGL*> textures_;
    std::map<Core::String, TextureOGL*> byName_;
};

// The process's texture cache, made and destroyed with the renderer; null outside its life.
TextureManager* GetTextureManager();
// Runs the release hooks over the cache in place, if any, then replaces it.
void CreateTextureManager();
// Runs the release hooks, then destroys the cache.
void DestroyTextureManager();

// Layers above the renderer that keep its textures beyond a frame (the scene graph's
// font cache) add a hook here. Whenever the texture cache goes, with its renderer or
// replaced by a new renderer's, the hooks run first, in the order added, while the old
// cache and context still stand, so that no holder keeps a texture of a gone renderer.
// A hook added twice runs once. Main thread only.
using TextureManagerReleaseHook = void (*)();
void AddTextureManagerReleaseHook(TextureManagerReleaseHook hook);

} // namespace Renderer
