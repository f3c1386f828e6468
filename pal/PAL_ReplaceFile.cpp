#include "pal/PAL_ReplaceFile.h"

#include "pal/PAL_Path.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PAL {

namespace {

// Links followed before giving up, as the system's own limit on a path lookup.
constexpr int kMaxLinkDepth = 40;
// Permissions of a file that did not exist before.
constexpr mode_t kNewFileMode = 0644;

// The folder part of a native path, "." for a bare name.
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// What the link at path points to, empty when it cannot be read.
std::string ReadLink(const std::string& path)
{
    std::array<char, 4096> target{};
    const ssize_t length = readlink(path.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
        return {};
    }
    return std::string(target.data(), static_cast<std::size_t>(length));
}

// The path a write to path lands on: symbolic links are followed to the file they
// name, which need not exist yet. Empty when a link cannot be read or links loop.
std::string FollowLinks(std::string path)
{
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return path;
        }
        const std::string target = ReadLink(path);
        if (target.empty()) {
            return {};
        }
        path = target.front() == '/' ? target : FolderOf(path) + "/" + target;
    }
    return {};
}

// The permissions the new contents take: the old file's, or kNewFileMode when there is
// none. Nothing when the file is there but must not be replaced: it is not a regular
// file, nobody may write it (root may write any file, so the bits are checked
// themselves), or this process may not.
std::optional<mode_t> ReplaceableMode(const std::string& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return errno == ENOENT ? std::optional<mode_t>(kNewFileMode) : std::nullopt;
    }
    const bool writable = S_ISREG(status.st_mode) && (status.st_mode & 0222) != 0 && access(path.c_str(), W_OK) == 0;
    return writable ? std::optional<mode_t>(status.st_mode & 07777) : std::nullopt;
}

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

// A new file of a unique name beside target holding the bytes with the given
// permissions, on the disk before it is closed. Its name, empty on failure (when
// nothing is left behind).
std::string WriteTemporary(const std::string& target, std::string_view bytes, mode_t mode)
{
    std::string temporary = target + ".XXXXXX";
    const int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) {
        return {};
    }
    const bool written = fchmod(descriptor, mode) == 0 && WriteAll(descriptor, bytes) && fsync(descriptor) == 0;
    // A close that fails may have lost buffered data: the file is not trusted then.
    const bool closed = close(descriptor) == 0;
    if (!written || !closed) {
        unlink(temporary.c_str());
        return {};
    }
    return temporary;
}

// Puts the folder's new entry on the disk. A failure here leaves the new contents in
// place, only perhaps not yet durable, so it does not fail the replacement.
void SyncFolder(const std::string& folder)
{
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        fsync(descriptor);
        close(descriptor);
    }
}

} // namespace

bool ReplaceFileContents(const char* path, std::string_view bytes)
{
    if (path == nullptr || *path == '\0') {
        return false;
    }
    const std::string target = FollowLinks(ToNativePath(path));
    const std::optional<mode_t> mode = target.empty() ? std::nullopt : ReplaceableMode(target);
    if (!mode) {
        return false;
    }
    const std::string temporary = WriteTemporary(target, bytes, *mode);
    if (temporary.empty()) {
        return false;
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    SyncFolder(FolderOf(target));
    return true;
}

} // namespace PAL
