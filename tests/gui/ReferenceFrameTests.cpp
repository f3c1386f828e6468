// The GUI benchmark's 100 captioned buttons drawn by the HUD and compared with a
// reference frame (tests/support/ReferenceFrames.h).

#include "bench/gui/GuiBenchResources.h"
#include "bench/gui/GuiBenchScene.h"
#include "tests/gui/GuiFixture.h"
#include "tests/support/ReferenceFrames.h"

#include <GL/gl.h>

namespace GuiTests::ReferenceFrameTests {
namespace {

class GuiReferenceFrame : public GuiFixture {
protected:
    // The benchmark's resources are written once for the whole suite, before any test builds the
    // button form.
    static void SetUpTestSuite()
    {
        GuiFixture::SetUpTestSuite();
        GuiBench::WriteResources();
    }
};

TEST_F(GuiReferenceFrame, HundredButtons)
{
    GetHUD().SetCursorVisible(false);
    GetHUD().AddForm(GuiBench::MakeButtonForm(100).Get());
    // Three full frames, each cleared to black, so the captured frame follows earlier updates, in
    // the same way the cursor choice lags one update.
    for (int frame = 0; frame < 3; ++frame) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        GetHUD().Update(1.0f / 60.0f);
        GetHUD().Draw();
    }
    // Waits for all drawing to finish before the frame is read back and compared.
    glFinish();
    TestSupport::ExpectReferenceFrame(GetRenderer(), "gui_buttons_100", kWidth, kHeight);
    GetHUD().Clear();
}

} // namespace
} // namespace GuiTests::ReferenceFrameTests
