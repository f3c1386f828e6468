#pragma once

#include "core/Core_SmartPointer.h"
#include "engine/Engine_TextRenderContext.h"
#include "gui/Gui_SkinnedControl.h"
#include "renderer/Renderer_ITexture.h"

#include <array>
#include <cstdint>

struct luaL_Reg;

namespace GUI {

// The push button: a skin with five looks (normal, pressed, hover, disabled, focused),
// each shown with a record of the skin's table, a caption centred in the skin's centre
// part, and a drop-down arrow drawn over the skin when the control is an arrow part.
// A default button skin lists its records as normal, pressed, hover, focused, disabled.
class Button : public SkinnedControl {
public:
    // At (0, 0), 64 x 64, with a 75 x 25 "DefaultButtonSkin" that takes the control's
    // size at its next resize. While the HUD is loading only the shell is built.
    Button();

    void Save(Core::File& file) override;
    // A skin reference of another class fails the stream and is never used; a look
    // outside the five becomes normal.
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "GUI::Button"; }
    std::uint32_t GetSize() const override { return sizeof(Button); }
    const char* GetScriptClassName() const override { return "Button"; }
    static const luaL_Reg* ScriptMethods();

    void OnClick() override;
    // The focused look, except during a press on this button (the pressed look stays).
    void OnFocus() override;
    void Draw(float dt) override;

    // The skin record of each look; shown from the next Draw or RefreshSkin on.
    void SetNormalRecord(std::int32_t record) { records_[kNormal] = record; }
    void SetPressedRecord(std::int32_t record) { records_[kPressed] = record; }
    void SetHoverRecord(std::int32_t record) { records_[kHover] = record; }
    void SetDisabledRecord(std::int32_t record) { records_[kDisabled] = record; }
    void SetFocusedRecord(std::int32_t record) { records_[kFocused] = record; }
    std::int32_t GetRecord(Look look) const { return records_[look]; }
    Look GetLook() const { return look_; }
    // The skin shows the current look's record, placed and laid out at once.
    void RefreshSkin();
    const Core::SmartPointer<Engine::TextRenderContext>& GetArrowContext() const { return arrowContext_; }
    const Core::SmartPointer<Renderer::ITexture>& GetArrowTexture(bool enabled) const
    {
        return enabled ? arrowTexture_ : disabledArrowTexture_;
    }

protected:
    void ShowLook(Look look) override { look_ = look; }

private:
    void LoadArrow();
    void DrawCaption(const NRectangle& clip, float opacity);
    void DrawArrow(const NRectangle& clip, float opacity);

    // In look order: normal, pressed, hover, disabled, focused.
    std::array<std::int32_t, kLookCount> records_{0, 1, 2, 4, 3};
    Look look_ = kNormal;
    Core::SmartPointer<Engine::TextRenderContext> arrowContext_;
    Core::SmartPointer<Renderer::ITexture> arrowTexture_;
    Core::SmartPointer<Renderer::ITexture> disabledArrowTexture_;
};

} // namespace GUI
