#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace PAL {

// Reads the whole file at a native path into bytes, a bounded piece per read call.
// False, with bytes empty, when the path cannot be opened, names no regular file (a
// folder, a device), a read fails, or the file holds more than maxBytes: every such
// file is simply unreadable to the caller. Opening a pipe does not wait for a writer.
bool ReadWholeFile(const std::string& nativePath, std::size_t maxBytes, std::vector<std::uint8_t>& bytes);

} // namespace PAL
