#include "pal/PAL_ReadFile.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PAL {

namespace {

// The most one read call asks for.
constexpr std::size_t kReadPieceBytes = std::size_t{64} << 10;

// Appends what is left of the open file, up to one byte past maxBytes so that a longer
// file shows. False when a read fails.
bool ReadRest(int descriptor, std::size_t maxBytes, std::vector<std::uint8_t>& bytes)
{
    while (bytes.size() <= maxBytes) {
        const std::size_t before = bytes.size();
        bytes.resize(before + std::min(kReadPieceBytes, maxBytes + 1 - before));
        const ssize_t count = read(descriptor, bytes.data() + before, bytes.size() - before);
        if (count < 0 && errno == EINTR) {
            bytes.resize(before);
            continue;
        }
        if (count < 0) {
            return false;
        }
        bytes.resize(before + static_cast<std::size_t>(count));
        if (count == 0) {
            return true;
        }
    }
    return true;
}

} // namespace

bool ReadWholeFile(const std::string& nativePath, std::size_t maxBytes, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    const int descriptor = open(nativePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    struct stat status {};
    const bool read = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
                      ReadRest(descriptor, maxBytes, bytes) && bytes.size() <= maxBytes;
    close(descriptor);
    if (!read) {
        bytes.clear();
    }
    return read;
}

} // namespace PAL
