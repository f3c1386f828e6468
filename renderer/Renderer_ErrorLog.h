#pragma once

#include "core/Core_String.h"

#include <cstdio>
#include <vector>

namespace Renderer {

// The renderer's error log: "OpenGLErrors.txt", open while the renderer lives when the
// diagnostics switch is on, and a table of entries that nothing fills yet.
class ErrorLog {
public:
    struct Entry {
        Core::String function;
        Core::String error;
        Core::String description;
    };

    ErrorLog();
    ~ErrorLog();
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    const std::vector<Entry>& GetEntries() const { return entries_; }

private:
    std::FILE* file_ = nullptr;
    std::vector<Entry> entries_;
};

} // namespace Renderer
