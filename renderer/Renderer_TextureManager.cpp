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

} // namespace

Core::SmartPointer<ITexture> TextureManager::GetTexture(const Core::String& fileName, bool mipmapped)
{
    if (TextureOGL* cached = Find(fileName)) {
        return cached;
    }
    auto* texture = new (__FILE__, __LINE__) TextureOGL(fileName, mipmapped);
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
    Instance() = std::make_unique<TextureManager>();
}

void DestroyTextureManager()
{
    Instance().reset();
}

} // namespace Renderer
