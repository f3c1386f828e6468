/*
 * Shows message boxes through a replaceable handler. Core::ShowMessageBox turns a null caption or
 * text into an empty string and calls currentHandler, which starts as ShowPlatformMessageBox and
 * is swapped by SetMessageBoxHandler. The platform handler looks up the layout for the button set
 * and gives SDL each button with its bit as the id, so a pressed id is already the result. When
 * SDL cannot show a box, the text goes to stderr and OK is returned.
 */
#include "pal/PAL_MessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <vector>

namespace PAL {

using namespace Core::MessageBoxButton;

namespace {

struct ButtonLayout {
    std::int32_t set;
    std::vector<std::int32_t> buttons;
};

const char* GetButtonLabel(std::int32_t button)
{
    switch (button) {
    case Abort: return "Abort";
    case Cancel: return "Cancel";
    case Continue: return "Continue";
    case Ignore: return "Ignore";
    case No: return "No";
    case Retry: return "Retry";
    case TryAgain: return "Try Again";
    case Yes: return "Yes";
    // Ok and every unknown value are labelled OK.
    default: return "OK";
    }
}

Uint32 GetIconFlags(std::int32_t icon)
{
    switch (icon) {
    case Core::MessageBoxIcon::Error: return SDL_MESSAGEBOX_ERROR;
    case Core::MessageBoxIcon::Warning: return SDL_MESSAGEBOX_WARNING;
    case Core::MessageBoxIcon::Information:
    case Core::MessageBoxIcon::Question: return SDL_MESSAGEBOX_INFORMATION;
    default: return 0;
    }
}

std::int32_t WriteToStandardError(const char* caption, const char* text)
{
    std::fprintf(stderr, "%s: %s\n", caption, text);
    return Ok;
}

// A box closed without pressing a button counts as Cancel where the layout has
// one, as OK otherwise.
std::int32_t ShowPlatformMessageBox(const char* caption, const char* text, std::int32_t icon,
                                    std::int32_t buttons)
{
    const std::vector<std::int32_t>& layout = GetMessageBoxButtons(buttons);
    bool hasCancel = false;
    std::vector<SDL_MessageBoxButtonData> buttonData;
    for (std::int32_t button : layout) {
        // The first button of the layout takes the Return key. In Yes+No+Cancel, Yes takes Return
        // and Cancel takes Escape.
        Uint32 flags = buttonData.empty() ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0;
        if (button == Cancel) {
            flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
            hasCancel = true;
        }
        // The button's bit is its SDL id, so the pressed id is returned unchanged; Abort's id is
        // 0.
        buttonData.push_back({flags, button, GetButtonLabel(button)});
    }
    const SDL_MessageBoxData data{GetIconFlags(icon) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                  nullptr,
                                  caption,
                                  text,
                                  static_cast<int>(buttonData.size()),
                                  buttonData.data(),
                                  nullptr};
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        return WriteToStandardError(caption, text);
    }
    // pressed is still -1 when the box was closed without a button.
    if (pressed < 0) {
        return hasCancel ? Cancel : Ok;
    }
    return pressed;
}

MessageBoxHandler currentHandler = &ShowPlatformMessageBox;

} // namespace

const std::vector<std::int32_t>& GetMessageBoxButtons(std::int32_t set)
{
    static const std::vector<ButtonLayout> layouts = {
        {Ok + Cancel, {Ok, Cancel}},
        {Retry + Cancel, {Retry, Cancel}},
        {Retry + Ignore, {Abort, Retry, Ignore}},
        {Yes + No, {Yes, No}},
        {Yes + No + Cancel, {Yes, No, Cancel}},
        {TryAgain + Continue + Cancel, {Cancel, TryAgain, Continue}},
    };
    static const std::vector<std::int32_t> okOnly = {Ok};
    for (const ButtonLayout& layout : layouts) {
        if (layout.set == set) {
            return layout.buttons;
        }
    }
    // Any other set, including Ok alone and 0, shows OK only.
    return okOnly;
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    const MessageBoxHandler previous = currentHandler;
    // A null handler restores the platform box, so currentHandler is never null when
    // ShowMessageBox calls it.
    currentHandler = handler != nullptr ? handler : &ShowPlatformMessageBox;
    return previous;
}

} // namespace PAL

namespace Core {

std::int32_t ShowMessageBox(const char* caption, const char* text, std::int32_t icon, std::int32_t buttons)
{
    return PAL::currentHandler(caption != nullptr ? caption : "", text != nullptr ? text : "", icon, buttons);
}

} // namespace Core
