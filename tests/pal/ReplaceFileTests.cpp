/*
 * Tests PAL::ReplaceFileContents on a real file system. The cases are permissions carried over,
 * refusal for read-only files and folders, writing through a symbolic link, a write cut short by a
 * file size limit, and two processes replacing one file at once. Each test gets its own mkdtemp
 * folder from the fixture. Afterwards it counts the folder's entries to show that no temporary
 * file was left.
 */
#include "pal/PAL_ReplaceFile.h"

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ReplaceFileTests {

namespace fs = std::filesystem;

// A fresh folder of its own holding "table.txt" with "old contents".
class ReplaceFile : public testing::Test {
protected:
    ReplaceFile()
    {
        // mkdtemp replaces the six X characters with a unique suffix in the writable buffer and
        // creates the folder.
        std::string pattern = (fs::temp_directory_path() / "quivala-replace-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        path = (folder / "table.txt").string();
        Write(path, "old contents");
    }
    ~ReplaceFile() override { fs::remove_all(folder); }

    static void Write(const std::string& file, const std::string& text) { std::ofstream(file) << text; }
    static std::string Read(const std::string& file)
    {
        std::ifstream stream(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    }
    static mode_t ModeOf(const std::string& file)
    {
        struct stat status {};
        stat(file.c_str(), &status);
        // Only the permission and special bits are kept, so the result compares with octal
        // literals such as 0640. A failed stat leaves the zeroed status and gives 0.
        return status.st_mode & 07777;
    }
    // The names in the folder: a replacement leaves no temporary file behind.
    std::size_t EntryCount() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {})); }

    fs::path folder;
    std::string path;
};

TEST_F(ReplaceFile, TheNewContentsKeepTheOldPermissions)
{
    chmod(path.c_str(), 0640);
    EXPECT_TRUE(PAL::ReplaceFileContents(path.c_str(), "new"));
    EXPECT_EQ(Read(path), "new");
    EXPECT_EQ(ModeOf(path), 0640u);
    const std::string fresh = (folder / "fresh.txt").string();
    EXPECT_TRUE(PAL::ReplaceFileContents(fresh.c_str(), "made"));
    EXPECT_EQ(Read(fresh), "made");
    EXPECT_EQ(ModeOf(fresh), 0644u);
    // Only table.txt and fresh.txt remain.
    EXPECT_EQ(EntryCount(), 2u);
}

TEST_F(ReplaceFile, AFileThatMayNotBeWrittenStaysAsItWas)
{
    struct Case {
        const char* name;
        void (*prepare)(const std::string& path);
    };
    const std::array<Case, 2> cases = {{
        {"read-only file", [](const std::string& file) { chmod(file.c_str(), 0444); }},
        {"folder", [](const std::string& file) { fs::remove(file), fs::create_directory(file); }},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have turned the path into a folder, so each case starts again from
        // a plain file.
        fs::remove_all(path);
        Write(path, "old contents");
        c.prepare(path);
        const fs::file_status before = fs::status(path);
        EXPECT_FALSE(PAL::ReplaceFileContents(path.c_str(), "new"));
        EXPECT_EQ(fs::status(path).type(), before.type());
        EXPECT_EQ(fs::status(path).permissions(), before.permissions());
        // A folder has no contents to compare, only its type and permissions.
        if (fs::is_regular_file(path)) {
            EXPECT_EQ(Read(path), "old contents");
        }
        EXPECT_EQ(EntryCount(), 1u);
    }
}

TEST_F(ReplaceFile, ALinkKeepsPointingAtTheReplacedFile)
{
    const fs::path link = folder / "link.txt";
    // The relative target resolves inside the fixture's folder, so the link reaches table.txt.
    fs::create_symlink("table.txt", link);
    EXPECT_TRUE(PAL::ReplaceFileContents(link.c_str(), "through the link"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(path), "through the link");
    EXPECT_EQ(EntryCount(), 2u);
}

TEST_F(ReplaceFile, AWriteThatFailsLeavesTheOldFileAndNoTemporaryFile)
{
    // A file size limit makes the write itself fail (with EFBIG once the signal is ignored).
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    small.rlim_cur = 4;
    // Ignoring SIGXFSZ stops the process from being ended when the write goes past four bytes.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const bool replaced = PAL::ReplaceFileContents(path.c_str(), "longer than the limit");
    // The limit and the signal handler are restored before any check, so the rest of the run
    // writes files normally.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(replaced);
    EXPECT_EQ(Read(path), "old contents");
    EXPECT_EQ(EntryCount(), 1u);
}

// Two processes replace one file over and over while this one reads it: every read
// finds one writer's contents whole, and no replacement fails.
TEST_F(ReplaceFile, TwoWritingProcessesNeverLeaveAPartFile)
{
    const std::array<std::string, 2> contents = {std::string(3000, 'a'), std::string(7000, 'b')};
    constexpr int kReplacements = 300;
    std::array<pid_t, 2> writers{};
    for (std::size_t index = 0; index < writers.size(); ++index) {
        // Each child replaces the file kReplacements times with its own contents and reports
        // through its exit status whether every call returned true.
        writers[index] = fork();
        ASSERT_GE(writers[index], 0);
        if (writers[index] == 0) {
            bool everyOneWorked = true;
            for (int round = 0; round < kReplacements; ++round) {
                everyOneWorked = PAL::ReplaceFileContents(path.c_str(), contents[index]) && everyOneWorked;
            }
            // _exit leaves at once and skips the fixture's destructor in the child, so only the
            // parent removes the folder.
            _exit(everyOneWorked ? 0 : 1);
        }
    }
    int partReads = 0;
    std::array<int, 2> statuses{};
    std::array<bool, 2> done{};
    while (!done[0] || !done[1]) {
        const std::string seen = Read(path);
        // Reads made before the first replacement still see the fixture's text, which counts as a
        // whole file.
        partReads += seen != "old contents" && seen != contents[0] && seen != contents[1];
        for (std::size_t index = 0; index < writers.size(); ++index) {
            // WNOHANG keeps the reads going while the writers run. Once a child is reaped, its
            // done flag stays set so it is not waited on again.
            done[index] = done[index] || waitpid(writers[index], &statuses[index], WNOHANG) == writers[index];
        }
    }
    for (const int status : statuses) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a replacement failed";
    }
    EXPECT_EQ(partReads, 0);
    const std::string last = Read(path);
    EXPECT_TRUE(last == contents[0] || last == contents[1]);
    EXPECT_EQ(EntryCount(), 1u);
}

} // namespace ReplaceFileTests
