/*
 * Holds the process's single texture cache in one function-local static and the release hooks in
 * another. GetTexture looks the name up in byName_; if it is not there, it makes a TextureOGL and
 * records it under that name. Register and Unregister keep textures_ and byName_ in step as
 * textures come and go. Creating or destroying the cache first runs every hook, but only while an
 * old cache exists.
 */
#include "renderer/Renderer_TextureManager.h"

#include "renderer/Internal_TextureOGL.h"

#include <algorithm>
#include <memory>

namespace Renderer {

namespace {

std::unique_ptr<TextureManager>& Instance()
{
    static std::unique_ptr<TextureManager> manager;
    return manager;
}

std::vector<TextureManagerReleaseHook>& ReleaseHooks()
{
    static std::vector<TextureManagerReleaseHook> hooks;
    return hooks;
}

void RunReleaseHooks()
{
    // With no cache there is nothing for the hooks to release, so the first CreateTextureManager
    // runs none of them.
    if (!Instance()) {
        return;
    }
    for (const TextureManagerReleaseHook hook : ReleaseHooks()) {
        hook();
    }
}

} // namespace

Core::SmartPointer<ITexture> TextureManager::GetTexture(const Core::String& fileName, bool mipmapped)
{
    if (TextureOGL* cached = Find(fileName)) {
        return cached;
    }
    auto* texture = new (__FILE__, __LINE__) TextureOGL(fileName, mipmapped);
    // The map keeps a raw pointer and holds no reference of its own.
    byName_[fileName] = texture;
    return texture;
}

TextureOGL* TextureManager::Find(const Core::String& fileName) const
{
    const auto found = byName_.find(fileName);
    return found == byName_.end() ? nullptr : found->second;
}

std::vector<Core::SmartPointer<ITexture>> TextureManager::HoldAll() const
{
    return {textures_.begin(), textures_.end()};
}

void TextureManager::Register(TextureOGL* texture)
{
    textures_.push_back(texture);
}

void TextureManager::Unregister(TextureOGL* texture)
{
    textures_.erase(std::remove(textures_.begin(), textures_.end(), texture), textures_.end());
    const auto found = byName_.find(texture->GetFileName());
    // Only an entry that points at this texture is erased, so a name already mapped to another
    // texture keeps its entry.
    if (found != byName_.end() && found->second == texture) {
        byName_.erase(found);
    }
}

TextureManager* GetTextureManager()
{
    return Instance().get();
}

void CreateTextureManager()
{
    // The hook list is made with the first cache, before any application that is itself
    // a static is whole, so it outlives that application and its renderer.
    ReleaseHooks();
    RunReleaseHooks();
    Instance() = std::make_unique<TextureManager>();
}

void DestroyTextureManager()
{
    RunReleaseHooks();
    Instance().reset();
}

void AddTextureManagerReleaseHook(TextureManagerReleaseHook hook)
{
    std::vector<TextureManagerReleaseHook>& hooks = ReleaseHooks();
    if (std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) {
        hooks.push_back(hook);
    }
}

} // namespace Renderer
