/*
 * Makes a uniquely named folder under the system's temporary folder with mkdtemp, and on
 * destruction removes it with everything in it, ignoring any errors.
 */
#include "tests/support/TemporaryFolder.h"

#include <stdexcept>
#include <system_error>

#include <stdlib.h>

namespace TestSupport {

TemporaryFolder::TemporaryFolder(const char* prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    // Gives the owner full rights on the folder first, so that remove_all can still list and
    // delete its entries if a test took those rights away.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

} // namespace TestSupport
