#pragma once

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "core/Math_Vector2D.h"
#include "engine/Engine_TextRenderContext.h"
#include "renderer/Renderer_ITexture.h"

namespace GUI {

// A mouse pointer picture with its hotspot, always drawn as a 32 x 32 square over
// everything else. A missing picture is not reported: the texture cache's stand-in is
// drawn instead.
class Cursor : public Core::Object {
public:
    static constexpr float kSize = 32.0f;
    // The arrow's hotspot: its picture's top-left corner.
    static constexpr Math::Vector2D kArrowHotspot{0.0f, kSize};

    // An empty path builds the shell that Load fills.
    explicit Cursor(const Core::String& imagePath = Core::String());

    // The point of the picture that sits on the mouse, in pixels from its bottom-left
    // corner, y up.
    void SetHotspot(const Math::Vector2D& hotspot) { hotspot_ = hotspot; }
    const Math::Vector2D& GetHotspot() const { return hotspot_; }
    const Core::String& GetImagePath() const { return imagePath_; }
    // Queues the picture with its hotspot on the mouse position, cut only at the
    // window's edges. Uses the HUD's graphics object; nothing without one.
    void Draw(const Math::Vector2D& mouse);

    // Hotspot (two float32), then the path; Load takes the texture again.
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "GUI::Cursor"; }
    std::uint32_t GetSize() const override { return sizeof(Cursor); }

private:
    void TakePicture();

    Math::Vector2D hotspot_;
    Core::String imagePath_;
    Core::SmartPointer<Renderer::ITexture> texture_;
    Core::SmartPointer<Engine::TextRenderContext> context_;
};

} // namespace GUI
