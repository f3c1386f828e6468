/*
 * Tests the PAL_Path helpers. They cover engine paths with backslashes turned into native ones,
 * splitting a path into name and folder, the running executable's location, folder listing and
 * type checks, and folder creation. The file-system tests work in folders under the test temporary
 * directory. They wipe those folders before and after each test, so leftovers from an earlier run
 * cannot change the result.
 */
#include "pal/PAL_Path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>

TEST(Path, EnginePathsBecomeNativePaths)
{
    // Every backslash becomes a slash, even in a path that mixes both kinds, and a null path gives
    // an empty string.
    EXPECT_EQ(PAL::ToNativePath("\\Resources\\GameIcon\\GameIcon.ico"), "/Resources/GameIcon/GameIcon.ico");
    EXPECT_EQ(PAL::ToNativePath("/opt/game\\Resources\\Fonts"), "/opt/game/Resources/Fonts");
    EXPECT_EQ(PAL::ToNativePath(nullptr), "");
}

TEST(Path, NameAndFolderCutAtTheLastSeparatorOfEitherKind)
{
    struct Case {
        const char* path;
        const char* name;
        const char* folder;
    };
    // With no separator, both name and folder are the whole path. When the only separator is the
    // first character, the folder is empty.
    const std::array<Case, 5> cases = {{
        {"D:\\Play\\Run.exe", "Run.exe", "D:\\Play"},
        {"/usr/games/quivala", "quivala", "/usr/games"},
        {"/opt/game\\Resources/a.png", "a.png", "/opt/game\\Resources"},
        {"quivala", "quivala", "quivala"},
        {"/quivala", "quivala", ""},
    }};
    for (const Case& c : cases) {
        EXPECT_EQ(PAL::GetFileNamePart(c.path), c.name) << c.path;
        EXPECT_EQ(PAL::GetDirectoryPart(c.path), c.folder) << c.path;
    }
}

TEST(Path, ExecutablePathComesFromTheRunningProcess)
{
    // On Linux, /proc/self/exe links to the test binary, and canonical resolves it so the expected
    // values contain no links.
    const std::filesystem::path executable = std::filesystem::canonical("/proc/self/exe");
    EXPECT_STREQ(PAL::GetExecutableName(), executable.filename().c_str());
    EXPECT_STREQ(PAL::GetExecutableDirectory(), executable.parent_path().c_str());
}

TEST(Path, ListsAndTestsFolderEntries)
{
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "PathTestsFolder";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);

    std::vector<std::string> names;
    PAL::ListDirectory(folder.c_str(), names);
    std::sort(names.begin(), names.end());
    // A fresh folder still lists its two dot entries.
    EXPECT_EQ(names, (std::vector<std::string>{".", ".."}));

    std::filesystem::create_directory(folder / "Saves");
    std::ofstream(folder / "Level_gameSaved") << "data";
    names.clear();
    // A trailing backslash, as engine paths carry, still lists the same folder.
    const std::string enginePath = folder.string() + "\\";
    PAL::ListDirectory(enginePath.c_str(), names);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "Level_gameSaved", "Saves"}));

    // IsDirectory also accepts the engine form with a backslash separator.
    EXPECT_TRUE(PAL::IsDirectory((folder.string() + "\\Saves").c_str()));
    EXPECT_FALSE(PAL::IsDirectory((folder / "Level_gameSaved").c_str()));
    EXPECT_FALSE(PAL::IsSystemFile((folder / "Level_gameSaved").c_str()));
    // A device node counts as a system file; a regular file or a missing path does not.
    EXPECT_TRUE(PAL::IsSystemFile("/dev/null"));
    EXPECT_FALSE(PAL::IsDirectory((folder / "Missing").c_str()));
    EXPECT_FALSE(PAL::IsSystemFile((folder / "Missing").c_str()));

    names.clear();
    // Listing a missing folder adds nothing.
    PAL::ListDirectory((folder / "Missing").c_str(), names);
    EXPECT_TRUE(names.empty());
    std::filesystem::remove_all(folder);
}

TEST(Path, MakesAFolderOnceAndRefusesWhatCannotBeOne)
{
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "PathTestsMade";
    std::filesystem::remove_all(folder);
    const std::string enginePath = folder.string() + "\\Saves";

    // MakeDirectory makes one level only, so it fails until the parent exists.
    EXPECT_FALSE(PAL::MakeDirectory(enginePath.c_str())) << "the parent is missing";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(PAL::MakeDirectory(enginePath.c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "Saves"));
    EXPECT_TRUE(PAL::MakeDirectory(enginePath.c_str())) << "already there";
    std::ofstream(folder / "File") << "data";
    EXPECT_FALSE(PAL::MakeDirectory((folder / "File").c_str())) << "a file of that name";
    EXPECT_FALSE(PAL::MakeDirectory(""));
    EXPECT_FALSE(PAL::MakeDirectory(nullptr));
    std::filesystem::remove_all(folder);
}
