/*
 * Checks that the resource generator gives the same output every time: a run into a fresh
 * temporary folder must match the build's generated folder byte for byte, and a second run over
 * that folder must leave every entry's write time alone. FilesOf and TimesOf each take a snapshot
 * of a folder tree, keyed by path relative to its root, so that two trees compare entry by entry.
 */
#include "tests/tools/GeneratedFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

namespace {

using namespace ResgenTest;

using FileTimes = std::map<std::string, std::filesystem::file_time_type>;

std::map<std::string, Bytes> FilesOf(const std::filesystem::path& folder)
{
    std::map<std::string, Bytes> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // Only regular files are read, so folders count only through the files in them, and an
        // empty folder is never compared.
        if (entry.is_regular_file()) {
            files[std::filesystem::relative(entry.path(), folder).string()] = ReadBytes(entry.path());
        }
    }
    return files;
}

FileTimes TimesOf(const std::filesystem::path& folder)
{
    FileTimes times;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // Unlike FilesOf, folders are kept too, so a rerun that adds or removes entries in a
        // folder also changes the snapshot.
        times[std::filesystem::relative(entry.path(), folder).string()] = entry.last_write_time();
    }
    return times;
}

} // namespace

// A fresh run gives the very bytes of the build's own run; running again over the
// same folder touches nothing and keeps a table of scores the player changed.
TEST(Determinism, RunsGiveTheSameBytesAndRerunsChangeNothing)
{
    const TemporaryFolder fresh;
    ASSERT_TRUE(RunGenerator(fresh.Path()));
    const auto expected = FilesOf(GeneratedFolder());
    const auto produced = FilesOf(fresh.Path());
    ASSERT_EQ(produced.size(), expected.size());
    for (const auto& [name, bytes] : expected) {
        const auto found = produced.find(name);
        ASSERT_NE(found, produced.end()) << name;
        EXPECT_TRUE(found->second == bytes) << name << " differs";
    }

    // The table is overwritten before the rerun, so the last check shows that the generator leaves
    // an existing table as it is.
    const std::string scores = "1\nXYZ\n5\n";
    {
        std::ofstream table(fresh.Path() / "highscore.txt", std::ios::trunc);
        table << scores;
    }
    const FileTimes before = TimesOf(fresh.Path());
    ASSERT_TRUE(RunGenerator(fresh.Path()));
    EXPECT_EQ(TimesOf(fresh.Path()), before);
    EXPECT_EQ(ReadText(fresh.Path() / "highscore.txt"), scores);
}
