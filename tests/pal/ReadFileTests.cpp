/*
 * Checks PAL::ReadWholeFile on a file larger than one read piece. The read succeeds when the limit
 * equals the file size, and it fails for a smaller limit, a folder or a missing path.
 */
#include "pal/PAL_ReadFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace ReadFileTests {

TEST(ReadWholeFile, ReadsUpToTheLimitAndNothingOfAnUnreadableOrLongerFile)
{
    // The process id keeps parallel runs of this test out of each other's folders.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quivala-read-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "folder");
    const std::string file = (folder / "file").string();
    // Longer than one read call's piece.
    const std::string text(200000, 'x');
    std::ofstream(file, std::ios::binary) << text;

    // bytes starts with junk: a success must replace it, and each failure must leave it empty.
    std::vector<std::uint8_t> bytes{1, 2, 3};
    EXPECT_TRUE(PAL::ReadWholeFile(file, text.size(), bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
    struct Case {
        std::string path;
        std::size_t maxBytes;
    };
    for (const Case& c : {Case{file, text.size() - 1}, Case{(folder / "folder").string(), 1000},
                          Case{(folder / "missing").string(), 1000}}) {
        SCOPED_TRACE(c.path);
        EXPECT_FALSE(PAL::ReadWholeFile(c.path, c.maxBytes, bytes));
        EXPECT_TRUE(bytes.empty());
    }
    std::filesystem::remove_all(folder);
}

} // namespace ReadFileTests
