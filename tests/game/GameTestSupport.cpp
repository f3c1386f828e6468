/*
 * Makes the pieces of the game tests: an 800 x 600 MyGame on EmptyLevels when a display exists, a
 * pointer placed at a world point with a chosen left-button state, left-button states built by
 * advancing a fresh state, and one-colour sprite sheets written as PNG files.
 */
#include "tests/game/GameTestSupport.h"

#include "tests/support/RendererFixture.h"

namespace GameTests {

Core::SmartPointer<MyGame> MakeGame(std::uint32_t level)
{
    if (!TestSupport::HasDisplay()) {
        // Null lets SetUp skip the test instead of failing.
        return nullptr;
    }
    return QEL_NEW MyGame(QEL_NEW EmptyLevels(), Engine::ApplicationSettings(800, 600), level);
}

void GameTest::SetUp()
{
    game = MakeGame();
    if (!game) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
}

void GameTest::SetPointer(std::int32_t worldX, std::int32_t worldY, const Input::ButtonState& left)
{
    // The frame records hold desktop coordinates: the mouse converts the client point.
    Input::Mouse& mouse = *game->GetMouse();
    // World to client: +400 and +300 are half of 800 x 600, so world (-375, 275) becomes client
    // (25, 575).
    mouse.SetPosition(worldX + 400, worldY + 300);
    Input::MouseFrameRecord record;
    std::vector<std::int32_t> buttons;
    std::vector<Input::ButtonState> states;
    // The record read back holds the converted position; it is written back with only the left
    // button, in the given state.
    mouse.GetFrameState(record, buttons, states);
    mouse.SetFrameState(record, {Input::MOUSE_LEFT}, {left});
}

Input::ButtonState LeftIdle()
{
    return {};
}

Input::ButtonState LeftWentDown()
{
    Input::ButtonState state;
    // One Advance(true) from idle gives went-down; a second gives held; Advance(false) after that
    // gives went-up.
    state.Advance(true);
    return state;
}

Input::ButtonState LeftHeld()
{
    Input::ButtonState state = LeftWentDown();
    state.Advance(true);
    return state;
}

Input::ButtonState LeftWentUp()
{
    Input::ButtonState state = LeftHeld();
    state.Advance(false);
    return state;
}

Core::SmartPointer<Zorvex::SpriteAnimation> MakeSheet(const TestSupport::TemporaryFolder& folder,
                                                      std::int32_t columns, std::int32_t rows, std::int32_t frames,
                                                      std::int32_t cellWidth, std::int32_t cellHeight)
{
    // Every pixel has the same colour, (200, 100, 50, 255).
    const Renderer::Image image = TestSupport::MakeImage(columns * cellWidth, rows * cellHeight, [](int, int) {
        return Renderer::PixelRGBA{200, 100, 50, 255};
    });
    // The name comes from the grid, for example sheet7x6.png, so two sheets of the same grid in
    // one folder share a file.
    const std::string path = folder.Write("sheet" + std::to_string(columns) + "x" + std::to_string(rows) + ".png",
                                          TestSupport::EncodePng(image));
    return QEL_NEW Zorvex::SpriteAnimation(Core::String(path), columns, rows, frames, 1.0f);
}

} // namespace GameTests
