#include "pal/PAL_ReplaceFile.h"

#include "pal/PAL_Path.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace PAL {

namespace {

// Every byte, retrying the short writes and interruptions a write may give.
bool WriteAll(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The bytes in a new file at path, on the disk before it is closed.
bool WriteDurably(const std::string& path, std::string_view bytes)
{
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return false;
    }
    const bool written = WriteAll(descriptor, bytes) && fsync(descriptor) == 0;
    // A close that fails may have lost buffered data: the file is not trusted then.
    const bool closed = close(descriptor) == 0;
    return written && closed;
}

} // namespace

bool ReplaceFileContents(const char* path, std::string_view bytes)
{
    if (path == nullptr || *path == '\0') {
        return false;
    }
    const std::string target = ToNativePath(path);
    const std::string temporary = target + ".tmp";
    if (!WriteDurably(temporary, bytes) || std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace PAL
