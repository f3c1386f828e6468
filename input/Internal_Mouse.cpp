/*
 * Implements the mouse in its two modes. The hardware mouse polls the platform cursor on each
 * Update and advances one ButtonState per button, listing them for recording. On request it
 * converts the stored screen position to bottom-up client coordinates. The detached mouse takes
 * its buttons and moved flag from a peer's transfer block or a recorded frame, and answers
 * position, window and cursor queries from the last imported block. After Reset, hardware updates
 * are skipped while the activity test reports a move or a button down.
 */
#include "input/Internal_Mouse.h"

#include "pal/PAL_Mouse.h"
#include "pal/PAL_PressLatch.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace Input {

namespace {

Mouse* mainMouse = nullptr;

// The cursor position seen by the last activity test.
struct LastTestedPosition {
    bool taken = false;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// A single instance for the whole program, shared by every mouse rather than kept per mouse.
LastTestedPosition lastTested;

std::int32_t ClampToSize(std::int32_t value, std::int32_t size)
{
    // Pins a coordinate into 0 ... size - 1. With size 640, -5 gives 0 and 700 gives 639.
    return std::max(0, std::min(value, size - 1));
}

// A peer's block field by field: a flag is set when its byte is not zero, since bytes
// from the network need not be a valid bool.
MouseTransferBlock DecodeTransferBlock(const std::uint8_t* bytes)
{
    // Read through offsetof and memcpy, so the bytes need no alignment and the padding bytes are
    // skipped.
    MouseTransferBlock decoded;
    std::memcpy(decoded.buttons, bytes + offsetof(MouseTransferBlock, buttons), sizeof(decoded.buttons));
    std::memcpy(&decoded.x, bytes + offsetof(MouseTransferBlock, x), sizeof(decoded.x));
    std::memcpy(&decoded.y, bytes + offsetof(MouseTransferBlock, y), sizeof(decoded.y));
    decoded.inWindow = bytes[offsetof(MouseTransferBlock, inWindow)] != 0;
    decoded.moved = bytes[offsetof(MouseTransferBlock, moved)] != 0;
    decoded.cursorVisible = bytes[offsetof(MouseTransferBlock, cursorVisible)] != 0;
    return decoded;
}

} // namespace

// Presses latched before the mouse existed are not its own.
MouseImp::MouseImp(Mode mode) : mode_(mode)
{
    if (IsHardware()) {
        PAL::ForgetLatchedPresses(PAL::PressReader::Mouse);
    }
}

MouseImp::~MouseImp()
{
    if (mainMouse == this) {
        mainMouse = nullptr;
    }
}

void MouseImp::Update()
{
    if (!IsHardware()) {
        return;
    }
    // While waiting, each update runs the activity test instead of sampling. The buttons, the
    // position and the change lists stay as they were.
    if (waitingAfterReset_) {
        if (IsActive()) {
            return;
        }
        waitingAfterReset_ = false;
    }
    changedButtons_.clear();
    changedStates_.clear();
    const PAL::CursorState cursor = PAL::PollCursorState();
    // Compared with the last sampled position, or with the position polled by Reset when this is
    // the first sample after it.
    moved_ = cursor.x != previousX_ || cursor.y != previousY_;
    previousX_ = x_ = cursor.x;
    previousY_ = y_ = cursor.y;
    SampleButtons({cursor.left, cursor.middle, cursor.right});
}

bool MouseImp::IsActive() const
{
    if (!lastTested.taken) {
        // The first test only records the position, so it cannot count as a move.
        lastTested = {true, x_, y_};
    }
    const bool positionChanged = x_ != lastTested.x || y_ != lastTested.y;
    lastTested.x = x_;
    lastTested.y = y_;
    // A poll: a click latched while waiting counts as activity and is used up.
    const PAL::CursorState cursor = PAL::PollCursorState();
    // Any button the poll reports down keeps the wait going.
    return positionChanged || cursor.left || cursor.middle || cursor.right;
}

void MouseImp::SampleButtons(const bool (&isDown)[kMouseButtonCount])
{
    bool listing = false;
    for (std::int32_t button = 0; button < kMouseButtonCount; ++button) {
        ButtonState& state = buttons_[button];
        state.Advance(isDown[button]);
        // Once one button is listed, every later one is too. If only the left button is down, all
        // three are listed; if only the right one is, just the right one is listed.
        listing = listing || isDown[button] || state.released != 0;
        if (listing) {
            changedButtons_.push_back(button);
            changedStates_.push_back(state);
        }
    }
}

void MouseImp::ClearButtons()
{
    std::fill(std::begin(buttons_), std::end(buttons_), ButtonState());
}

void MouseImp::SetPosition(std::int32_t x, std::int32_t y)
{
    PAL::ClientArea area;
    if (!PAL::GetClientArea(window_, area)) {
        return;
    }
    // Client y is flipped from bottom-up to top-down: in a 480-row area, y 0 becomes row 479. The
    // screen point is stored in x_ and y_ as well as warped to.
    area.ToScreen(x, area.height - 1 - y, x_, y_);
    PAL::WarpCursor(x_, y_);
}

Math::Vector2D MouseImp::GetPosition()
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    GetClientPosition(x, y);
    return {static_cast<float>(x), static_cast<float>(y)};
}

void MouseImp::GetClientPosition(std::int32_t& x, std::int32_t& y)
{
    if (!IsHardware()) {
        x = transferBlock_.x;
        y = transferBlock_.y;
        return;
    }
    PAL::ClientArea area;
    if (!PAL::GetClientArea(window_, area)) {
        // Without a client area, the position reads as (0, 0).
        x = y = 0;
        return;
    }
    std::int32_t pictureX = 0;
    std::int32_t pictureY = 0;
    area.ToPicture(x_, y_, pictureX, pictureY);
    x = ClampToSize(pictureX, area.width);
    // Flipped to count from the bottom, then clamped, so a cursor outside reports the nearest
    // edge. A picture row of 489 in a 480-row area gives -10, which is held at 0.
    y = ClampToSize(area.height - 1 - pictureY, area.height);
}

std::int32_t MouseImp::GetPositionX()
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    GetClientPosition(x, y);
    return x;
}

std::int32_t MouseImp::GetPositionY()
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    GetClientPosition(x, y);
    return y;
}

bool MouseImp::IsInWindow()
{
    if (!IsHardware()) {
        return transferBlock_.inWindow;
    }
    PAL::ClientArea area;
    // True only when the stored screen point lies inside an existing client area.
    return PAL::GetClientArea(window_, area) && area.Contains(x_, y_);
}

bool MouseImp::HasFlag(std::int32_t button, ButtonFlag flag) const
{
    return button >= 0 && button < kMouseButtonCount && buttons_[button].*flag != 0;
}

bool MouseImp::IsPressed(std::int32_t button)
{
    return HasFlag(button, &ButtonState::pressed);
}

bool MouseImp::IsTriggered(std::int32_t button)
{
    return HasFlag(button, &ButtonState::triggered);
}

bool MouseImp::IsDown(std::int32_t button)
{
    return HasFlag(button, &ButtonState::down);
}

bool MouseImp::IsUp(std::int32_t button)
{
    return HasFlag(button, &ButtonState::released);
}

void MouseImp::ShowCursor(bool show)
{
    if (!IsHardware()) {
        return;
    }
    if (show) {
        // Calls repeat until the returned count crosses zero, so one call here outweighs any
        // number of earlier calls the other way.
        while (PAL::ShowCursor(true) < 0) {
        }
    } else {
        while (PAL::ShowCursor(false) >= 0) {
        }
    }
}

bool MouseImp::IsCursorVisible()
{
    return IsHardware() ? PAL::IsCursorShowing() : transferBlock_.cursorVisible;
}

void MouseImp::SetWindow(SDL_Window* window)
{
    // A detached mouse keeps no window, and GetWindow gives it null.
    if (IsHardware()) {
        window_ = window;
    }
}

SDL_Window* MouseImp::GetWindow()
{
    return IsHardware() ? window_ : nullptr;
}

void MouseImp::Reset()
{
    if (!IsHardware()) {
        return;
    }
    // A poll, so presses latched before the reset are forgotten with the rest.
    const PAL::CursorState cursor = PAL::PollCursorState();
    moved_ = false;
    // Re-based on the polled cursor, so the first update after the wait measures movement from
    // here.
    previousX_ = x_ = cursor.x;
    previousY_ = y_ = cursor.y;
    ClearButtons();
    waitingAfterReset_ = true;
}

void MouseImp::ImportState(const void* block, std::uint32_t size)
{
    // Anything that is not exactly one block leaves the state as it was.
    if (IsHardware() || block == nullptr || size != sizeof(MouseTransferBlock)) {
        return;
    }
    transferBlock_ = DecodeTransferBlock(static_cast<const std::uint8_t*>(block));
    // Only the buttons and moved_ are copied out. Position, window and cursor flags are read from
    // transferBlock_ when queried.
    moved_ = transferBlock_.moved;
    std::copy(std::begin(transferBlock_.buttons), std::end(transferBlock_.buttons), buttons_);
}

void MouseImp::ExportState(const void*& block, std::uint32_t& size)
{
    if (!IsHardware()) {
        block = nullptr;
        size = 0;
        return;
    }
    // Rebuilt on each export. The pointer handed out is to this mouse's own member, so it stays
    // valid while the mouse lives and changes with the next export.
    std::copy(std::begin(buttons_), std::end(buttons_), transferBlock_.buttons);
    transferBlock_.cursorVisible = IsCursorVisible();
    transferBlock_.inWindow = IsInWindow();
    transferBlock_.moved = moved_;
    GetClientPosition(transferBlock_.x, transferBlock_.y);
    block = &transferBlock_;
    size = sizeof(MouseTransferBlock);
}

bool MouseImp::GetFrameState(MouseFrameRecord& record, std::vector<std::int32_t>& buttons,
                             std::vector<ButtonState>& states)
{
    // The record is filled even when false is returned.
    record = {previousX_, previousY_, moved_, x_, y_};
    if (changedButtons_.empty()) {
        // With no buttons listed, the frame counts only if the cursor moved, and buttons and
        // states are left as they were.
        return moved_;
    }
    buttons = changedButtons_;
    states = changedStates_;
    return true;
}

void MouseImp::SetFrameState(const MouseFrameRecord& record, const std::vector<std::int32_t>& buttons,
                             const std::vector<ButtonState>& states)
{
    x_ = record.x;
    y_ = record.y;
    // Recomputed from the last position rather than taken from the record: replaying (10, 20)
    // twice gives moved, then not moved.
    moved_ = x_ != previousX_ || y_ != previousY_;
    previousX_ = x_;
    previousY_ = y_;
    ClearButtons();
    const std::size_t count = std::min(buttons.size(), states.size());
    for (std::size_t i = 0; i < count; ++i) {
        // Out-of-range button numbers are skipped. Buttons not listed stay clear.
        if (buttons[i] >= 0 && buttons[i] < kMouseButtonCount) {
            buttons_[buttons[i]] = states[i];
        }
    }
}

Core::SmartPointer<Mouse> CreateMainMouse()
{
    Core::SmartPointer<Mouse> mouse(new (__FILE__, __LINE__) MouseImp(MouseImp::MODE_HARDWARE));
    // Each call replaces the stored main mouse. An earlier one is no longer returned by
    // GetMainMouse.
    mainMouse = mouse.Get();
    return mouse;
}

Core::SmartPointer<Mouse> CreateDetachedMouse()
{
    return Core::SmartPointer<Mouse>(new (__FILE__, __LINE__) MouseImp(MouseImp::MODE_DETACHED));
}

Mouse* GetMainMouse()
{
    return mainMouse;
}

} // namespace Input
