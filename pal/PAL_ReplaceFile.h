#pragma once

#include <string_view>

namespace PAL {

// Replaces the contents of the file at path (an engine path: backslashes are
// separators) so that a failure at any point leaves the old file byte for byte: the
// bytes go to a temporary file of this call's own, made in the same folder, which
// takes the old file's permissions (0644 for a new file), is flushed to the disk and
// is then renamed over the file; the folder is flushed after the rename. Writers in
// other threads or processes never share a temporary file, so the last rename wins
// whole. A symbolic link is followed: the file it names is replaced and the link
// stays. A file that cannot be written (no write permission for anyone, or none for
// this process) or that is not a regular file is left alone. On failure only this
// call's temporary file is removed and path is not touched. True when path holds
// the bytes.
bool ReplaceFileContents(const char* path, std::string_view bytes);

} // namespace PAL
