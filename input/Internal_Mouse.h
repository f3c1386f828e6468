#pragma once

#include "input/Input_Mouse.h"

struct luaL_Reg;

namespace Input {

// The mouse in one of two modes: the hardware mouse samples the cursor and the
// buttons; the detached mouse never touches the hardware and is fed with states
// recorded in replays or received from the network.
class MouseImp : public Mouse {
public:
    enum Mode : std::int32_t {
        MODE_HARDWARE = 0,
        MODE_DETACHED = 1,
    };

    explicit MouseImp(Mode mode);
    ~MouseImp() override;

    const char* GetScriptClassName() const override { return "MouseImp"; }
    // The script methods of "MouseImp", ending with an empty entry.
    static const luaL_Reg* ScriptMethods();

    void Update() override;
    void SetPosition(std::int32_t x, std::int32_t y) override;
    Math::Vector2D GetPosition() override;
    void GetClientPosition(std::int32_t& x, std::int32_t& y) override;
    std::int32_t GetPositionX() override;
    std::int32_t GetPositionY() override;
    bool IsInWindow() override;
    bool IsMoved() override { return moved_; }
    bool IsPressed(std::int32_t button) override;
    bool IsTriggered(std::int32_t button) override;
    bool IsDown(std::int32_t button) override;
    bool IsUp(std::int32_t button) override;
    void ShowCursor(bool show) override;
    bool IsCursorVisible() override;
    void SetWindow(SDL_Window* window) override;
    SDL_Window* GetWindow() override;
    void Reset() override;
    void ImportState(const void* block, std::uint32_t size) override;
    void ExportState(const void*& block, std::uint32_t& size) override;
    bool GetFrameState(MouseFrameRecord& record, std::vector<std::int32_t>& buttons,
                       std::vector<ButtonState>& states) override;
    void SetFrameState(const MouseFrameRecord& record, const std::vector<std::int32_t>& buttons,
                       const std::vector<ButtonState>& states) override;

private:
    bool IsHardware() const { return mode_ == MODE_HARDWARE; }
    // Whether the cursor moved since the last test or a button is down.
    bool IsActive() const;
    void SampleButtons(const bool (&isDown)[kMouseButtonCount]);
    void ClearButtons();
    bool HasFlag(std::int32_t button, ButtonFlag flag) const;

    MouseTransferBlock transferBlock_;
    ButtonState buttons_[kMouseButtonCount];
    Mode mode_;
    std::int32_t previousX_ = 0;
    std::int32_t previousY_ = 0;
    bool waitingAfterReset_ = true;
    bool moved_ = false;
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
    std::vector<std::int32_t> changedButtons_;
    std::vector<ButtonState> changedStates_;
    SDL_Window* window_ = nullptr;
};

} // namespace Input
