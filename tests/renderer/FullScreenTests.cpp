#include "pal/PAL_MessagePump.h"
#include "renderer/Renderer_AdapterInformation.h"
#include "tests/renderer/RendererFixture.h"

#include <SDL.h>

namespace {

using namespace Renderer;

// The window of this test is its own: the full-screen switch reshapes it.
class FullScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!RendererTests::HasDisplay()) {
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        }
        adapter_ = std::make_unique<AdapterGuard>();
        window_ = std::make_unique<PAL::Window>(200, 150);
        window_->SetVisible(true);
        Settle();
    }

    void TearDown() override
    {
        renderer_ = nullptr;
        window_.reset();
        adapter_.reset();
    }

    void CreateRenderer(bool fullScreen)
    {
        DisplaySettings settings(200, 150);
        settings.window = window_.get();
        settings.fullScreen = fullScreen;
        renderer_ = Renderer::CreateRenderer(settings);
        Settle();
    }

    // Lets the window manager's answers arrive.
    static void Settle()
    {
        for (int pass = 0; pass < 20; ++pass) {
            PAL::PumpMessages();
            SDL_Delay(5);
        }
    }

    std::unique_ptr<AdapterGuard> adapter_;
    std::unique_ptr<PAL::Window> window_;
    Core::SmartPointer<IRenderer> renderer_;
};

TEST_F(FullScreen, ToggleTwiceRestoresTheWindow)
{
    CreateRenderer(false);
    window_->SetPosition(30, 40);
    Settle();
    std::int32_t x = 0;
    std::int32_t y = 0;
    window_->GetPosition(x, y);

    renderer_->ToggleFullScreen();
    Settle();
    ASSERT_TRUE(renderer_->GetDisplaySettings().fullScreen);
    EXPECT_TRUE(GetAdapter()->IsFullScreen());
    EXPECT_FALSE(window_->HasBorder());

    renderer_->ToggleFullScreen();
    Settle();
    EXPECT_FALSE(renderer_->GetDisplaySettings().fullScreen);
    EXPECT_FALSE(GetAdapter()->IsFullScreen());
    EXPECT_TRUE(window_->HasBorder());
    std::int32_t width = 0;
    std::int32_t height = 0;
    window_->GetClientSize(width, height);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 150);
    std::int32_t afterX = 0;
    std::int32_t afterY = 0;
    window_->GetPosition(afterX, afterY);
    EXPECT_EQ(afterX, x);
    EXPECT_EQ(afterY, y);
}

TEST_F(FullScreen, StartInFullScreenAndLeaveAtDestruction)
{
    CreateRenderer(true);
    EXPECT_TRUE(renderer_->GetDisplaySettings().fullScreen);
    EXPECT_TRUE(GetAdapter()->IsFullScreen());
    renderer_ = nullptr;
    EXPECT_FALSE(GetAdapter()->IsFullScreen());
}

} // namespace
