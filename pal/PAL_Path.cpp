/*
 * Turns engine paths with backslashes into native ones and answers file-system questions about
 * them: whether a path is a folder or a special file, what a folder holds, and making a folder.
 * Every query converts its path through ToNativePath before calling the system. The executable's
 * name and folder both come from the /proc/self/exe link, split at its last separator. Each of
 * those two functions copies its result into a static buffer of its own, which stays valid until
 * that same function runs again.
 */
#include "pal/PAL_Path.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PAL {

namespace {

constexpr std::size_t kPathBufferSize = 1024;

// Empty when the link cannot be read; readlink writes no terminator, so the returned length bounds
// the string.
std::string ReadExecutablePath()
{
    std::array<char, kPathBufferSize> path{};
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    return length > 0 ? std::string(path.data(), static_cast<std::size_t>(length)) : std::string();
}

// Copies at most 1023 characters and always terminates, so a longer text is cut short.
const char* CopyToBuffer(std::array<char, kPathBufferSize>& buffer, const std::string& text)
{
    const std::size_t length = std::min(text.size(), buffer.size() - 1);
    std::memcpy(buffer.data(), text.data(), length);
    buffer[length] = '\0';
    return buffer.data();
}

std::size_t FindLastSeparator(const std::string& path)
{
    return path.find_last_of("\\/");
}

bool ReadStatus(const char* path, struct stat& status)
{
    return path != nullptr && stat(ToNativePath(path).c_str(), &status) == 0;
}

} // namespace

std::string ToNativePath(const char* enginePath)
{
    std::string path = enginePath != nullptr ? enginePath : "";
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string GetFileNamePart(const std::string& path)
{
    const std::size_t separator = FindLastSeparator(path);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string GetDirectoryPart(const std::string& path)
{
    const std::size_t separator = FindLastSeparator(path);
    // For "/opt/game/bin" the last slash is at index 9, giving "/opt/game".
    return separator == std::string::npos ? path : path.substr(0, separator);
}

const char* GetExecutableName()
{
    static std::array<char, kPathBufferSize> buffer{};
    return CopyToBuffer(buffer, GetFileNamePart(ReadExecutablePath()));
}

const char* GetExecutableDirectory()
{
    static std::array<char, kPathBufferSize> buffer{};
    return CopyToBuffer(buffer, GetDirectoryPart(ReadExecutablePath()));
}

bool IsDirectory(const char* path)
{
    struct stat status {};
    return ReadStatus(path, status) && S_ISDIR(status.st_mode);
}

bool IsSystemFile(const char* path)
{
    struct stat status {};
    // stat follows links, so a link to a device counts too; anything that is neither a folder nor
    // a regular file gives true.
    return ReadStatus(path, status) && !S_ISDIR(status.st_mode) && !S_ISREG(status.st_mode);
}

void ListDirectory(const char* folder, std::vector<std::string>& names)
{
    if (folder == nullptr) {
        return;
    }
    DIR* directory = opendir(ToNativePath(folder).c_str());
    if (directory == nullptr) {
        return;
    }
    // Names are appended after whatever the list already holds; nothing is cleared.
    while (const dirent* entry = readdir(directory)) {
        names.emplace_back(entry->d_name);
    }
    closedir(directory);
}

bool MakeDirectory(const char* path)
{
    if (path == nullptr || *path == '\0') {
        return false;
    }
    const bool made = mkdir(ToNativePath(path).c_str(), 0755) == 0;
    // errno is read only when mkdir failed; an existing entry counts only if it is a folder, so a
    // plain file of that name gives false.
    return made || (errno == EEXIST && IsDirectory(path));
}

} // namespace PAL
