/*
 * Tests the high-score table. ParseHighScores reads rank, name and score triples by position,
 * keeps every readable entry in file order and fills the places it loses with AAA and 0 at the
 * bottom. FormatHighScores writes three LF-ended lines per entry. PlaceHighScore puts a score into
 * the table, either shifting the entries below it down or overwriting in place.
 * InsertHighScoreFile reads, places and rewrites the file. The fixture writes a fresh descending
 * ten-entry table before each test. The file tests cover renumbering, repair, a missing file,
 * failed writes and the default path.
 */
#include "game/RVN_HighScoreTable.h"

#include "tests/support/ImageFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

struct Table {
    // Zero-initialised, so a table that is never filled reads as all zeros.
    std::array<std::uint32_t, kHighScoreCount> scores{};
    std::array<Core::String, kHighScoreCount> names;
};

// Ranks 1 to 10 named after the letters, scores falling from 10000 by 1000.
std::string DescendingTableText()
{
    std::string text;
    for (int rank = 1; rank <= 10; ++rank) {
        const char letter = static_cast<char>('A' + rank - 1);
        // Rank 1 gives "1", "AAA", "10000"; rank 10 gives "10", "JJJ", "1000".
        text += std::to_string(rank) + "\n" + std::string(3, letter) + "\n" + std::to_string(11000 - 1000 * rank) + "\n";
    }
    return text;
}

std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // A missing file reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteText(const std::string& path, const std::string& text)
{
    // Binary mode, so the LFs are written as they stand.
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    // getline drops each LF; a last line without an LF still counts.
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The first n lines, each with its LF.
std::string FirstLines(const std::string& text, std::size_t n)
{
    std::string kept;
    for (std::size_t index = 0; index < n; ++index) {
        // Each kept line gets its LF back, so 24 lines are the first eight entries.
        kept += Lines(text)[index] + "\n";
    }
    return kept;
}

Table ParseTable(const std::string& text)
{
    Table table;
    ParseHighScores(text, table.scores.data(), table.names.data(), kHighScoreCount);
    return table;
}

class HighScoreFile : public ::testing::Test {
protected:
    // Each test starts from the same ten-entry file.
    void SetUp() override { WriteText(path, DescendingTableText()); }

    Table ReadBack() { return ParseTable(ReadText(path)); }

    TestSupport::TemporaryFolder folder;
    // Initialised after folder, which is declared first, so the folder exists when its path is
    // taken.
    std::string path = folder.PathOf("highscore.txt");
};

TEST(HighScoreTable, ReadsEntriesByPositionWhateverTheRanksAndSpacing)
{
    // Ranks 7 and -3, a blank CRLF line, runs of spaces and the leading zeros of 0010 are all read
    // by position; the eight appended entries take places 2 to 9, ending with HHH at 3000.
    const Table table = ParseTable("  7\r\n\r\nBOB   4294967295\n-3 EVE 0010\n" + FirstLines(DescendingTableText(), 24));
    EXPECT_EQ(table.names[0], "BOB");
    EXPECT_EQ(table.scores[0], 4294967295u);
    EXPECT_EQ(table.names[1], "EVE");
    EXPECT_EQ(table.scores[1], 10u);
    EXPECT_EQ(table.names[9], "HHH");
    EXPECT_EQ(table.scores[9], 3000u);
}

TEST(HighScoreTable, ABadValueAtTheEndIsRepairedAndTheTableCompleted)
{
    const std::string good = "1\nBOB\n500\n";
    struct Case {
        const char* what;
        std::string text;
    };
    // Each case has one good entry, then a bad second one, so one entry survives; the empty case
    // keeps none.
    const Case cases[] = {
        {"empty", ""},
        {"rank beyond int16", good + "32768\nEVE\n1\n"},
        {"rank not a number", good + "x\nEVE\n1\n"},
        {"rank with trailing letters", good + "2a\nEVE\n1\n"},
        {"score beyond 32 bits", good + "2\nEVE\n4294967296\n"},
        {"negative score", good + "2\nEVE\n-1\n"},
        {"score with a fraction", good + "2\nEVE\n1.5\n"},
        {"score missing", good + "2\nEVE\n"},
        {"name missing", good + "2\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Table table;
        // Filling with "old" and 7 shows that every place after the intact ones is overwritten.
        table.names.fill("old");
        table.scores.fill(7);
        const std::size_t intact =
            ParseHighScores(test.text, table.scores.data(), table.names.data(), kHighScoreCount);
        const std::size_t expectedIntact = test.text.empty() ? 0 : 1;
        EXPECT_EQ(intact, expectedIntact);
        for (std::size_t index = expectedIntact; index < kHighScoreCount; ++index) {
            EXPECT_EQ(table.names[index], "AAA");
            EXPECT_EQ(table.scores[index], 0u);
        }
    }
}

// A bad line costs the entry it stands in; every entry after it is read, and the
// repaired places go to the bottom.
TEST(HighScoreTable, EntriesAfterABadLineKeepTheirNamesAndScores)
{
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::pair<const char*, std::uint32_t>> expected;
    };
    // The entries keep their file order, so DOT's 20000 sits below BOB's 500. A stray line between
    // entries is skipped without losing an entry.
    const Case cases[] = {
        {"score unreadable", "1\nBOB\n500\n2\nEVE\n#?!\n3\nDOT\n20000\n", {{"BOB", 500}, {"DOT", 20000}}},
        {"rank unreadable", "1\nBOB\n500\nxx\nEVE\n400\n3\nDOT\n20000\n", {{"BOB", 500}, {"DOT", 20000}}},
        {"a line too many", "1\nBOB\n500\n#?!\n2\nEVE\n400\n3\nDOT\n20000\n", {{"BOB", 500}, {"EVE", 400}, {"DOT", 20000}}},
        {"first entry unreadable", "1\nBOB\n5x0\n2\nEVE\n400\n", {{"EVE", 400}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Table table;
        const std::size_t intact =
            ParseHighScores(test.text, table.scores.data(), table.names.data(), kHighScoreCount);
        EXPECT_EQ(intact, test.expected.size());
        for (std::size_t index = 0; index < kHighScoreCount; ++index) {
            // Places past the expected entries must hold AAA with 0.
            const auto [name, score] = index < test.expected.size() ? test.expected[index] : std::pair{"AAA", 0u};
            EXPECT_EQ(table.names[index], name) << index;
            EXPECT_EQ(table.scores[index], score) << index;
        }
    }
}

TEST(HighScoreTable, WritesRanksNamesAndUnsignedScoresOnePerLine)
{
    Table table = ParseTable(DescendingTableText());
    table.scores[0] = 4294967295u;
    // Ten entries give 30 lines; the largest 32-bit score is written unsigned, and the last entry
    // is rank 10 with 1000.
    const std::vector<std::string> lines = Lines(FormatHighScores(table.scores.data(), table.names.data(), 10));
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines[0], "1");
    EXPECT_EQ(lines[1], "AAA");
    EXPECT_EQ(lines[2], "4294967295");
    EXPECT_EQ(lines[27], "10");
    EXPECT_EQ(lines[29], "1000");
    EXPECT_EQ(FormatHighScores(table.scores.data(), table.names.data(), 10).back(), '\n');
}

TEST(HighScoreTable, AnEqualScoreGoesAboveTheOlderOne)
{
    Table table = ParseTable(DescendingTableText());
    // 8000 equals CCC's score, so NEW takes place 2, CCC moves to 3 and JJJ drops off, leaving III
    // last.
    EXPECT_TRUE(PlaceHighScore(table.scores.data(), table.names.data(), 10, 8000, "NEW", true));
    EXPECT_EQ(table.names[2], "NEW");
    EXPECT_EQ(table.names[3], "CCC");
    EXPECT_EQ(table.scores[3], 8000u);
    EXPECT_EQ(table.names[9], "III");
}

TEST(HighScoreTable, ShiftOffOverwritesInPlace)
{
    Table table = ParseTable(DescendingTableText());
    // 8500 falls between BBB's 9000 and CCC's 8000, so with shifting off it overwrites CCC at
    // place 2; DDD and JJJ stay where they were.
    EXPECT_TRUE(PlaceHighScore(table.scores.data(), table.names.data(), 10, 8500, "NEW", false));
    EXPECT_EQ(table.names[2], "NEW");
    EXPECT_EQ(table.scores[2], 8500u);
    EXPECT_EQ(table.names[3], "DDD");
    EXPECT_EQ(table.names[9], "JJJ");
}

TEST(HighScoreTable, AScoreBelowEveryEntryChangesNothing)
{
    Table table = ParseTable(DescendingTableText());
    const Table before = table;
    // 999 is below JJJ's 1000, so nothing is placed and the call returns false.
    EXPECT_FALSE(PlaceHighScore(table.scores.data(), table.names.data(), 10, 999, "NEW", true));
    EXPECT_EQ(table.names, before.names);
    EXPECT_EQ(table.scores, before.scores);
}

TEST_F(HighScoreFile, ShiftOnDropsTheTenthEntry)
{
    // 20000 beats every entry: TOP goes first, AAA moves to 1 and JJJ drops off.
    ASSERT_TRUE(InsertHighScoreFile(path.c_str(), 20000, "TOP", true));
    const Table table = ReadBack();
    EXPECT_EQ(table.names[0], "TOP");
    EXPECT_EQ(table.names[1], "AAA");
    EXPECT_EQ(table.names[9], "III");
}

TEST_F(HighScoreFile, ProvisionalNameThenTypedNameLeavesOneNewEntry)
{
    // AAA at 6000 goes above EEE's equal score at place 4; BOB at 6000 with shifting off then
    // overwrites that place. One new entry remains, and the only AAA is the original at place 0.
    ASSERT_TRUE(InsertHighScoreFile(path.c_str(), 6000, "AAA", true));
    ASSERT_TRUE(InsertHighScoreFile(path.c_str(), 6000, "BOB", false));
    const Table table = ReadBack();
    EXPECT_EQ(table.names[4], "BOB");
    EXPECT_EQ(table.names[5], "EEE");
    EXPECT_EQ(table.scores[5], 6000u);
    EXPECT_EQ(std::count(table.names.begin(), table.names.end(), Core::String("BOB")), 1);
    EXPECT_EQ(std::count(table.names.begin(), table.names.end(), Core::String("AAA")), 1);
}

TEST_F(HighScoreFile, ALowScoreStillRewritesWithRanksRenumberedAndLfLineEnds)
{
    std::string messy;
    for (const std::string& line : Lines(DescendingTableText())) {
        // Rank lines (at most two characters, starting with a digit) become "9", and every line
        // ends with CRLF.
        messy += (line.size() <= 2 && std::isdigit(static_cast<unsigned char>(line[0])) ? "9" : line) + "\r\n";
    }
    WriteText(path, messy);
    // A score of 1 places nowhere, yet the call succeeds and the file comes back canonical: ranks
    // 1 to 10 and LF ends.
    ASSERT_TRUE(InsertHighScoreFile(path.c_str(), 1, "LOW", true));
    EXPECT_EQ(ReadText(path), DescendingTableText());
}

TEST_F(HighScoreFile, ACutFileIsRepairedWhenAScoreIsInserted)
{
    // 14 lines hold four whole entries plus rank 5 and EEE with no score, so four entries are
    // intact.
    WriteText(path, FirstLines(DescendingTableText(), 14));
    ASSERT_TRUE(InsertHighScoreFile(path.c_str(), 0, "NEW", true));
    const std::vector<std::string> lines = Lines(ReadText(path));
    ASSERT_EQ(lines.size(), 30u);
    const Table table = ReadBack();
    EXPECT_EQ(table.names[3], "DDD");
    EXPECT_EQ(table.scores[3], 7000u);
    // NEW with 0 goes above the repaired AAA entries, which also hold 0, at place 4.
    EXPECT_EQ(table.names[4], "NEW");
    for (std::size_t index = 5; index < kHighScoreCount; ++index) {
        EXPECT_EQ(table.names[index], "AAA");
        EXPECT_EQ(table.scores[index], 0u);
    }
}

// The game's end rewrites the table: the new score takes the place of the damaged
// entry at the bottom, and every readable entry stays.
TEST_F(HighScoreFile, ARewriteKeepsEveryReadableEntry)
{
    std::vector<std::string> lines = Lines(DescendingTableText());
    lines[5] = "garbage";
    std::string damaged;
    for (const std::string& line : lines) {
        damaged += line + "\n";
    }
    WriteText(path, damaged);
    ASSERT_TRUE(InsertHighScoreFile(path.c_str(), 5, "NEW", true));
    const Table table = ReadBack();
    const Table before = ParseTable(DescendingTableText());
    EXPECT_EQ(table.names[0], before.names[0]);
    for (std::size_t index = 1; index < kHighScoreCount - 1; ++index) {
        EXPECT_EQ(table.names[index], before.names[index + 1]) << index;
        EXPECT_EQ(table.scores[index], before.scores[index + 1]) << index;
    }
    EXPECT_EQ(table.names[9], "NEW");
    EXPECT_EQ(table.scores[9], 5u);
}

TEST(HighScoreFileMissing, StaysMissing)
{
    TestSupport::TemporaryFolder folder;
    const std::string path = folder.PathOf("highscore.txt");
    Table table;
    table.names.fill("old");
    // A missing file reads as false and leaves the table untouched.
    EXPECT_FALSE(ReadHighScoreFile(path.c_str(), table.scores.data(), table.names.data(), kHighScoreCount));
    EXPECT_EQ(table.names[0], "old");
    // Inserting into a missing file fails, and no file is created.
    EXPECT_FALSE(InsertHighScoreFile(path.c_str(), 5000, "AAA", true));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST_F(HighScoreFile, AFailedWriteLeavesTheOldTableByteForByte)
{
    const std::string before = ReadText(path);
    // A table that nobody may write is not replaced.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    EXPECT_FALSE(InsertHighScoreFile(path.c_str(), 20000, "TOP", true));
    EXPECT_EQ(ReadText(path), before);
    // The file's permissions are left as they were set.
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms::owner_read);
}

TEST_F(HighScoreFile, AFailedWriteInAnUnwritableFolderLeavesNoTemporaryFile)
{
    // The superuser could write into the read-only folder, so the check would mean nothing.
    if (geteuid() == 0) {
        GTEST_SKIP() << "the superuser writes into read-only folders";
    }
    const std::string before = ReadText(path);
    // Without write permission on the folder, no new file can be made in it.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(InsertHighScoreFile(path.c_str(), 20000, "TOP", true));
    // Write permission comes back before the checks read the folder.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadText(path), before);
    // Only highscore.txt remains, so no temporary file was left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST_F(HighScoreFile, TheTableAndTheGameSeeTheDefaultPathFromTheWorkingDirectory)
{
    // kHighScorePath resolves from the working directory to Resources/highscore.txt.
    std::filesystem::create_directory(folder.Path() / "Resources");
    std::filesystem::rename(path, folder.Path() / "Resources" / "highscore.txt");
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    const bool inserted = InsertHighScoreFile(kHighScorePath, 20000, "TOP", true);
    // The working directory is restored before any ASSERT can return early.
    std::filesystem::current_path(previous);
    ASSERT_TRUE(inserted);
    EXPECT_EQ(Lines(ReadText(folder.PathOf("Resources/highscore.txt")))[1], "TOP");
}

} // namespace
