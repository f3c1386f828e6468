#pragma once

#include <string>
#include <vector>

namespace Renderer {

// Appends the names of a space-separated extension string, in order: the text up
// to each space is one name, so two spaces in a row add an empty name and a
// trailing space adds nothing. A null string appends nothing.
void SplitExtensionNames(const char* text, std::vector<std::string>& names);

// The window-system (GLX) extension names of the context made current last.
class OpenGLExtensions {
public:
    // Appends the current context's names; leaves the list as it is when the
    // window system gives no list.
    void Fill();
    void Clear() { names_.clear(); }

    bool Has(const char* name) const;
    const std::vector<std::string>& GetNames() const { return names_; }

private:
    std::vector<std::string> names_;
};

} // namespace Renderer
