#pragma once

#include <string_view>

namespace PAL {

// Replaces the contents of the file at path (an engine path: backslashes are
// separators) so that a failure at any point leaves the old file byte for byte: the
// bytes go to path + ".tmp" in the same folder, are flushed to the disk, and that
// file is then renamed over path. On failure the temporary file is removed and path
// is not touched. True when path holds the bytes.
bool ReplaceFileContents(const char* path, std::string_view bytes);

} // namespace PAL
