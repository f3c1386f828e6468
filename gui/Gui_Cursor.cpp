/*
 * Holds a pointer picture loaded from a path and queues it at the mouse through the GUI graphics
 * object, at the greatest depth. TakePicture runs at construction and again after Load, so the
 * texture and the render context always follow the stored path. Save writes the hotspot and then
 * the path, and Load reads them back in that order.
 */
#include "gui/Gui_Cursor.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "gui/Gui_Graphics.h"
#include "renderer/Renderer_TextureManager.h"

#include <limits>

namespace GUI {

QEL_REGISTER_CLASS(Cursor, "GUI::Cursor")

Cursor::Cursor(const Core::String& imagePath) : imagePath_(imagePath)
{
    TakePicture();
}

void Cursor::TakePicture()
{
    Renderer::TextureManager* textures = Renderer::GetTextureManager();
    // An empty path or a missing texture manager leaves the texture null.
    texture_ = textures != nullptr && !imagePath_.empty() ? textures->GetTexture(imagePath_, true) : nullptr;
    context_ = new (__FILE__, __LINE__) Engine::TextRenderContext();
}

void Cursor::Draw(const Math::Vector2D& mouse)
{
    Graphics* graphics = GetGraphics();
    if (graphics == nullptr) {
        return;
    }
    graphics->Reset();
    // The render queue draws in ascending depth: the largest one puts the pointer on top.
    graphics->SetDepth(std::numeric_limits<float>::max());
    // The square is shifted so the hotspot sits on the mouse. A mouse at (100, 200) with a hotspot
    // of (0, 32) gives a 32 by 32 quad at (100, 168).
    const TRectangle quad(mouse.x - hotspot_.x, mouse.y - hotspot_.y, kSize, kSize);
    graphics->DrawImage(*context_, quad, texture_);
    graphics->Draw(context_);
}

void Cursor::Save(Core::File& file)
{
    file << hotspot_.x << hotspot_.y << imagePath_;
}

void Cursor::Load(Core::File& file)
{
    file >> hotspot_.x >> hotspot_.y >> imagePath_;
    // The texture is not part of the stream, so it is fetched again for the loaded path.
    TakePicture();
}

} // namespace GUI
