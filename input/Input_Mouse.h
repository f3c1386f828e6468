#pragma once

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Math_Vector2D.h"
#include "input/Input_ButtonState.h"

#include <cstdint>
#include <vector>

struct SDL_Window;

namespace Input {

// Mouse buttons by number.
enum MouseButton : std::int32_t {
    MOUSE_LEFT = 0,
    MOUSE_MIDDLE = 1,
    MOUSE_RIGHT = 2,
};

constexpr int kMouseButtonCount = 3;

// The mouse state exchanged with a remote peer: 28 bytes, little-endian.
struct MouseTransferBlock {
    ButtonState buttons[kMouseButtonCount];
    std::uint8_t padding0 = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool inWindow = false;
    bool moved = false;
    bool cursorVisible = false;
    std::uint8_t padding1 = 0;
};

static_assert(sizeof(MouseTransferBlock) == 28, "peers exchange 28-byte mouse blocks");

// Cursor movement of one update, recorded in replays.
struct MouseFrameRecord {
    std::int32_t previousX = 0;
    std::int32_t previousY = 0;
    bool moved = false;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// The polled mouse. Positions handed out are client coordinates of the bound window
// with y counted upwards from the bottom row, so the bottom-left pixel is (0, 0); a
// window that shows its picture scaled (full screen in a larger display mode) gives
// them in the picture's pixels.
class Mouse : public Core::Object {
public:
    // Samples the cursor and the buttons (hardware mouse only).
    virtual void Update() = 0;
    // Moves the cursor to a client point (y from the bottom).
    virtual void SetPosition(std::int32_t x, std::int32_t y) = 0;
    virtual Math::Vector2D GetPosition() = 0;
    virtual void GetClientPosition(std::int32_t& x, std::int32_t& y) = 0;
    virtual std::int32_t GetPositionX() = 0;
    virtual std::int32_t GetPositionY() = 0;
    virtual bool IsInWindow() = 0;
    virtual bool IsMoved() = 0;
    // Button queries take 0 (left), 1 (middle) or 2 (right); any other number gives false.
    virtual bool IsPressed(std::int32_t button) = 0;
    virtual bool IsTriggered(std::int32_t button) = 0;
    virtual bool IsDown(std::int32_t button) = 0;
    virtual bool IsUp(std::int32_t button) = 0;
    virtual void ShowCursor(bool show) = 0;
    virtual bool IsCursorVisible() = 0;
    virtual void SetWindow(SDL_Window* window) = 0;
    virtual SDL_Window* GetWindow() = 0;
    // Forgets all button states and waits until the mouse is quiet.
    virtual void Reset() = 0;
    // Takes a peer's transfer block (detached mouse only, 28 bytes only).
    virtual void ImportState(const void* block, std::uint32_t size) = 0;
    // Hands out this mouse's transfer block (hardware mouse only; else null and 0).
    virtual void ExportState(const void*& block, std::uint32_t& size) = 0;
    // The movement and the buttons listed by the last update; false when nothing changed.
    virtual bool GetFrameState(MouseFrameRecord& record, std::vector<std::int32_t>& buttons,
                               std::vector<ButtonState>& states) = 0;
    // Replaces the state with a recorded one.
    virtual void SetFrameState(const MouseFrameRecord& record, const std::vector<std::int32_t>& buttons,
                               const std::vector<ButtonState>& states) = 0;
};

// A new hardware mouse, also stored as the main mouse.
Core::SmartPointer<Mouse> CreateMainMouse();
// A new detached mouse, fed from replays or the network; not stored.
Core::SmartPointer<Mouse> CreateDetachedMouse();
// The last main mouse created (null before the first).
Mouse* GetMainMouse();

} // namespace Input
