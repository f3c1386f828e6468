/*
 * Tests that Core::ShowMessageBox passes its arguments to an installed PAL handler and returns
 * that handler's answer, and that GetMessageBoxButtons maps button sets to button lists. The
 * handler is a free function that records into the file-wide lastBox, so the test puts the
 * previous handler back when it ends.
 */
#include "pal/PAL_MessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ShownBox {
    std::string caption;
    std::string text;
    std::int32_t icon = 0;
    std::int32_t buttons = 0;
};

ShownBox lastBox;

std::int32_t PressNo(const char* caption, const char* text, std::int32_t icon, std::int32_t buttons)
{
    // Building std::string needs non-null pointers, so the null-argument call below expects empty
    // strings to reach the handler.
    lastBox = {caption, text, icon, buttons};
    return Core::MessageBoxButton::No;
}

} // namespace

TEST(MessageBox, InstalledHandlerShowsTheBoxAndAnswers)
{
    const PAL::MessageBoxHandler previous = PAL::SetMessageBoxHandler(&PressNo);
    const std::int32_t yesNo = Core::MessageBoxButton::Yes + Core::MessageBoxButton::No;
    EXPECT_EQ(yesNo, 272);
    EXPECT_EQ(Core::ShowMessageBox("Script Error", "line 3: unexpected symbol", Core::MessageBoxIcon::Question, yesNo),
              Core::MessageBoxButton::No);
    EXPECT_EQ(lastBox.caption, "Script Error");
    EXPECT_EQ(lastBox.text, "line 3: unexpected symbol");
    EXPECT_EQ(lastBox.icon, Core::MessageBoxIcon::Question);
    EXPECT_EQ(lastBox.buttons, 272);

    Core::ShowMessageBox(nullptr, nullptr, 0, 0);
    EXPECT_EQ(lastBox.caption, "");
    EXPECT_EQ(lastBox.text, "");

    // Putting back the old handler returns the one being replaced, which must be PressNo.
    EXPECT_EQ(PAL::SetMessageBoxHandler(previous), &PressNo);
}

TEST(MessageBox, ButtonSetsChooseTheirLayouts)
{
    using namespace Core::MessageBoxButton;
    struct Case {
        std::int32_t set;
        std::vector<std::int32_t> buttons;
    };
    // A set with no layout of its own, such as 0 or the value of Yes alone, falls back to a single
    // Ok.
    const Case cases[] = {
        {34, {Ok, Cancel}},
        {66, {Retry, Cancel}},
        {72, {Abort, Retry, Ignore}},
        {272, {Yes, No}},
        {274, {Yes, No, Cancel}},
        {134, {Cancel, TryAgain, Continue}},
        {32, {Ok}},
        {0, {Ok}},
        {Yes, {Ok}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PAL::GetMessageBoxButtons(c.set), c.buttons) << c.set;
    }
}
