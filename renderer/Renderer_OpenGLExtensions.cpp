/*
 * Splits the window system's extension string into names and looks a name up by exact match.
 */
#include "renderer/Renderer_OpenGLExtensions.h"

#include "pal/PAL_CallFailureReporter.h"
#include "pal/PAL_GLContext.h"

#include <algorithm>
#include <cstring>

namespace Renderer {

void SplitExtensionNames(const char* text, std::vector<std::string>& names)
{
    if (text == nullptr) {
        return;
    }
    while (*text != '\0') {
        const char* space = std::strchr(text, ' ');
        if (space == nullptr) {
            // The last name, with no space after it; a string ending in a space stops at the while
            // test instead.
            names.emplace_back(text);
            return;
        }
        // Copies the text up to the space; for "a  b" the gap between the two spaces gives an
        // empty name.
        names.emplace_back(text, space);
        text = space + 1;
    }
}

void OpenGLExtensions::Fill()
{
    PAL_TRACE_CALL("PAL::GetPlatformGLExtensions", "Renderer::OpenGLExtensions::Fill");
    const char* text = PAL::GetPlatformGLExtensions();
    // A null list is reported but still passed on, and SplitExtensionNames ignores it.
    PAL::CheckWin32Call(text == nullptr);
    SplitExtensionNames(text, names_);
}

bool OpenGLExtensions::Has(const char* name) const
{
    // Linear search with an exact, case-sensitive comparison against each stored name.
    return std::find(names_.begin(), names_.end(), name) != names_.end();
}

} // namespace Renderer
