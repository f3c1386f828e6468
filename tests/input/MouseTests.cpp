/*
 * Drives the main mouse with real pointer moves and button events on the test window, through
 * RealInputTest helpers and xdotool, and checks what Input::Mouse reports after each Update. The
 * tests cover the button state cycle, the frame list of changed buttons, and client coordinates
 * with y counted up from the bottom row. They also cover clamping outside the window, Reset,
 * cursor visibility and export to a detached mouse. The last two tests poll with WaitUntil until
 * the mouse reads the expected point or click.
 */
#include "input/Internal_Mouse.h"
#include "tests/input/RealInput.h"

#include <gtest/gtest.h>

namespace {

using TestSupport::RealInputTest;
using TestSupport::WaitUntil;

// The expected answers to the four queries in ExpectButton's order. held is not checked.
struct ButtonBytes {
    bool pressed;
    bool triggered;
    bool down;
    bool released;
};

void ExpectButton(Input::Mouse& mouse, int button, const ButtonBytes& expected)
{
    EXPECT_EQ(mouse.IsPressed(button), expected.pressed);
    EXPECT_EQ(mouse.IsTriggered(button), expected.triggered);
    EXPECT_EQ(mouse.IsDown(button), expected.down);
    EXPECT_EQ(mouse.IsUp(button), expected.released);
}

class MouseTest : public RealInputTest {
protected:
    void SetUp() override
    {
        RealInputTest::SetUp();
        mouse_ = Input::CreateMainMouse();
        mouse_->SetWindow(GetHandle());
        // A new mouse waits for a quiet update; the first may see the cursor
        // elsewhere than the last mouse did.
        mouse_->Update();
        mouse_->Update();
    }

    Input::Mouse& Mouse() { return *mouse_; }

private:
    Core::SmartPointer<Input::Mouse> mouse_;
};

TEST_F(MouseTest, ClickOfOneUpdateIsPressedThenReleasedThenIdle)
{
    SetButton(1, true);
    Mouse().Update();
    // X button 1 is MOUSE_LEFT, and button 3 is MOUSE_RIGHT.
    ExpectButton(Mouse(), Input::MOUSE_LEFT, {true, true, true, false});
    SetButton(1, false);
    Mouse().Update();
    ExpectButton(Mouse(), Input::MOUSE_LEFT, {false, false, false, true});
    Mouse().Update();
    ExpectButton(Mouse(), Input::MOUSE_LEFT, {false, false, false, false});
}

TEST_F(MouseTest, HeldButtonTriggersOnlyInItsFirstUpdate)
{
    SetButton(3, true);
    Mouse().Update();
    ExpectButton(Mouse(), Input::MOUSE_RIGHT, {true, true, true, false});
    Mouse().Update();
    // While the button is held, only pressed stays set; triggered and down clear after the first
    // update.
    ExpectButton(Mouse(), Input::MOUSE_RIGHT, {true, false, false, false});
    ExpectButton(Mouse(), Input::MOUSE_LEFT, {false, false, false, false});
    SetButton(3, false);
}

TEST_F(MouseTest, UpdateListsChangedButtonsAndTheOnesAfterThem)
{
    Input::MouseFrameRecord record;
    std::vector<std::int32_t> buttons;
    std::vector<Input::ButtonState> states;
    EXPECT_FALSE(Mouse().GetFrameState(record, buttons, states));

    SetButton(1, true);
    Mouse().Update();
    ASSERT_TRUE(Mouse().GetFrameState(record, buttons, states));
    // Left (0) changed, so it and every button after it (1 and 2) are listed, with unchanged ones
    // carrying clear states. When only right (2) changes below, the list is just {2}.
    EXPECT_EQ(buttons, (std::vector<std::int32_t>{0, 1, 2}));
    ASSERT_EQ(states.size(), 3U);
    EXPECT_EQ(states[0].triggered, 1);
    EXPECT_TRUE(states[2].IsClear());

    SetButton(1, false);
    Mouse().Update();
    ASSERT_TRUE(Mouse().GetFrameState(record, buttons, states));
    EXPECT_EQ(buttons, (std::vector<std::int32_t>{0, 1, 2})); // left released, and those after it
    EXPECT_EQ(states[0].released, 1);
    Mouse().Update();
    EXPECT_FALSE(Mouse().GetFrameState(record, buttons, states));

    SetButton(3, true);
    Mouse().Update();
    ASSERT_TRUE(Mouse().GetFrameState(record, buttons, states));
    EXPECT_EQ(buttons, (std::vector<std::int32_t>{2}));
    SetButton(3, false);
}

TEST_F(MouseTest, ClientPositionCountsUpwardsFromTheBottomRow)
{
    const PAL::ClientArea& area = GetArea();
    // The client area's top screen row reads as client y = height - 1. With a height of 480, row
    // area.y reads 479 and row area.y + 479 reads 0.
    MovePointer(area.x, area.y);
    Mouse().Update();
    std::int32_t x = -1;
    std::int32_t y = -1;
    Mouse().GetClientPosition(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, area.height - 1);
    EXPECT_TRUE(Mouse().IsInWindow());

    MovePointer(area.x + 10, area.y + area.height - 1);
    Mouse().Update();
    // GetPosition returns the same client point as a vector: (10, 0) on the bottom row.
    EXPECT_EQ(Mouse().GetPosition(), Math::Vector2D(10.0f, 0.0f));
    EXPECT_TRUE(Mouse().IsMoved());
    Mouse().Update();
    EXPECT_FALSE(Mouse().IsMoved());
}

TEST_F(MouseTest, PositionOutsideTheWindowIsClampedToItsEdges)
{
    const PAL::ClientArea& area = GetArea();
    struct Case {
        int screenX;
        int screenY;
        int clientX;
        int clientY;
    };
    // Each axis is clamped on its own. In the third case, x = area.x + width is one column past
    // the window and reads width - 1, while y, 100 rows below the top, reads height - 101.
    const Case cases[] = {
        {area.x - 40, area.y + area.height + 30, 0, 0},
        {area.x + area.width + 5, area.y - 20, area.width - 1, area.height - 1},
        {area.x + area.width, area.y + 100, area.width - 1, area.height - 101},
    };
    for (const Case& outside : cases) {
        MovePointer(outside.screenX, outside.screenY);
        Mouse().Update();
        EXPECT_FALSE(Mouse().IsInWindow());
        EXPECT_EQ(Mouse().GetPositionX(), outside.clientX);
        EXPECT_EQ(Mouse().GetPositionY(), outside.clientY);
    }
}

TEST_F(MouseTest, SetPositionMovesTheCursorToTheClientPoint)
{
    // SetPosition takes client coordinates with y counted upwards, so the cursor goes to screen
    // row area.y + height - 1 - 20.
    Mouse().SetPosition(10, 20);
    const PAL::ClientArea& area = GetArea();
    const int expectedX = area.x + 10;
    const int expectedY = area.y + area.height - 20 - 1;
    ASSERT_TRUE(WaitUntil([&] {
        const PAL::CursorState cursor = PAL::GetCursorState();
        return cursor.x == expectedX && cursor.y == expectedY;
    }));
    // The new position reads back before any Update, and the next Update keeps it.
    EXPECT_EQ(Mouse().GetPositionX(), 10);
    EXPECT_EQ(Mouse().GetPositionY(), 20);
    Mouse().Update();
    EXPECT_EQ(Mouse().GetPositionX(), 10);
    EXPECT_EQ(Mouse().GetPositionY(), 20);
}

TEST_F(MouseTest, AfterResetNothingChangesUntilTheHeldButtonIsReleased)
{
    SetButton(1, true);
    // Reset while left is held: the button stays silent through the updates and through its
    // release. Only a fresh press triggers it.
    Mouse().Reset();
    for (int update = 0; update < 5; ++update) {
        Mouse().Update();
        ExpectButton(Mouse(), Input::MOUSE_LEFT, {false, false, false, false});
    }
    SetButton(1, false);
    Mouse().Update();
    ExpectButton(Mouse(), Input::MOUSE_LEFT, {false, false, false, false});
    SetButton(1, true);
    Mouse().Update();
    ExpectButton(Mouse(), Input::MOUSE_LEFT, {true, true, true, false});
    SetButton(1, false);
}

TEST_F(MouseTest, CursorShowsWhileTheDisplayCounterIsNotNegative)
{
    // After hide, hide, show the expectations read visible, so a single show undoes both hides.
    Mouse().ShowCursor(false);
    EXPECT_FALSE(Mouse().IsCursorVisible());
    Mouse().ShowCursor(false);
    EXPECT_FALSE(Mouse().IsCursorVisible());
    Mouse().ShowCursor(true);
    EXPECT_TRUE(Mouse().IsCursorVisible());
}

TEST_F(MouseTest, ExportedStateFeedsADetachedMouse)
{
    const PAL::ClientArea& area = GetArea();
    // Screen row area.y + 40 is client y = height - 1 - 40, which is the height - 41 checked
    // below.
    MovePointer(area.x + 30, area.y + 40);
    SetButton(1, true);
    Mouse().Update();

    const void* block = nullptr;
    std::uint32_t size = 0;
    Mouse().ExportState(block, size);
    ASSERT_EQ(size, sizeof(Input::MouseTransferBlock));
    auto detached = Input::CreateDetachedMouse();
    detached->ImportState(block, size);
    // The button is released only after the import. The detached mouse keeps the imported state
    // regardless.
    SetButton(1, false);

    EXPECT_EQ(detached->GetPositionX(), 30);
    EXPECT_EQ(detached->GetPositionY(), area.height - 41);
    EXPECT_TRUE(detached->IsInWindow());
    EXPECT_TRUE(detached->IsMoved());
    EXPECT_TRUE(detached->IsTriggered(Input::MOUSE_LEFT));
    EXPECT_EQ(detached->IsCursorVisible(), Mouse().IsCursorVisible());
}

} // namespace

namespace {

// Pumps and polls until the mouse reads that client point; false when it never does.
bool PollUntilAt(Input::Mouse& mouse, std::int32_t x, std::int32_t y)
{
    // Update runs inside the predicate, so each poll samples fresh input.
    return WaitUntil([&] {
        mouse.Update();
        return mouse.GetPositionX() == x && mouse.GetPositionY() == y;
    });
}

// A warp (xdotool's absolute move), as remote desktops and automation tools move the
// pointer, is followed without a click.
TEST_F(MouseTest, AWarpedPointerIsFollowed)
{
    const PAL::ClientArea& area = GetArea();
    for (const auto& [x, y] : {std::pair{600, 150}, std::pair{200, 450}}) {
        ASSERT_TRUE(TestSupport::Xdotool("mousemove --sync " + std::to_string(area.x + x) + " " +
                                         std::to_string(area.y + y)));
        // Expected y is flipped to count from the bottom: y = 150 reads height - 151.
        EXPECT_TRUE(PollUntilAt(Mouse(), x, area.height - 1 - y)) << x << ", " << y;
    }
}

// Right clicks from short-lived clients, each after a warp onto the point: every one is
// seen, and in the poll that sees it the pointer reads where it was clicked.
TEST_F(MouseTest, EveryRightClickIsSeenWhereItWasMade)
{
    const PAL::ClientArea& area = GetArea();
    for (int click = 0; click < 12; ++click) {
        // x steps by 50 from 100 to 650, and y cycles through 100, 130, 160, 190 and 220.
        const int x = 100 + 50 * click;
        const int y = 100 + 30 * (click % 5);
        ASSERT_TRUE(TestSupport::Xdotool("mousemove " + std::to_string(area.x + x) + " " +
                                         std::to_string(area.y + y) + " click 3"));
        bool seen = false;
        // The position is checked in the same poll that first sees the trigger, which ties the
        // reported point to this click.
        ASSERT_TRUE(WaitUntil([&] {
            Mouse().Update();
            if (Mouse().IsTriggered(Input::MOUSE_RIGHT)) {
                seen = true;
                EXPECT_EQ(Mouse().GetPositionX(), x) << click;
                EXPECT_EQ(Mouse().GetPositionY(), area.height - 1 - y) << click;
            }
            return seen;
        })) << click;
        Mouse().Update(); // the release, before the next press
    }
}

} // namespace
