#pragma once

#include "core/Core_String.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The table of the ten best scores, kept in one text file: per entry three lines,
// the rank (1 to 10), the three-letter name and the score as an unsigned decimal,
// each line ending in LF. Readers take the values as white-space separated tokens,
// so line ends and blank lines do not matter, and they never trust the ranks: an
// entry's place is its position in the file.
//
// In memory a table is two parallel arrays of count entries: scores and names, the
// rank being the array index plus one.

// The table the game reads and rewrites, relative to the working directory.
inline constexpr const char* kHighScorePath = "./Resources/highscore.txt";
inline constexpr std::size_t kHighScoreCount = 10;

// One entry of the table.
struct HighScoreEntry {
    std::int16_t rank = 0;
    Core::String name;
    std::uint32_t score = 0;
};

// The name and score a damaged entry is repaired with.
inline constexpr const char* kRepairName = "AAA";

// Reads count entries from the text in rank order. An entry is a rank (a decimal
// int16), a name and a score (an unsigned decimal up to 4294967295). What does not
// parse as an entry is skipped: the whole entries after it are read in their order,
// with their names and scores. Places left over get the name "AAA" and the score 0,
// at the bottom of the table where a new score pushes them out first, so a damaged
// table reads as a complete one and no entry that could be read is lost to them.
// Returns the number of entries read whole.
std::size_t ParseHighScores(std::string_view text, std::uint32_t* scores, Core::String* names, std::size_t count);

// The text of a table: ranks 1 to count, each value on a line of its own.
std::string FormatHighScores(const std::uint32_t* scores, const Core::String* names, std::size_t count);

// Puts a score into the table in memory: at the first place whose score is not above
// it (so it goes above an equal older one). With shift, the entries from that place
// on move one place down and the last falls off; without, that place is overwritten.
// Returns false, leaving the table as it is, when every score is higher.
bool PlaceHighScore(std::uint32_t* scores, Core::String* names, std::size_t count, std::uint32_t score,
                    const Core::String& name, bool shift);

// Opens the file at path and reads it with ParseHighScores. False, touching neither
// array, when the file cannot be opened; true otherwise, also for a damaged table.
bool ReadHighScoreFile(const char* path, std::uint32_t* scores, Core::String* names, std::size_t count);

// Reads the table at path, places the score and writes the whole table back, also
// when the score did not enter it (ranks renumbered, damaged entries repaired). A
// missing or unreadable file stays as it is: nothing is written and no file is made.
// The rewrite goes through a temporary file beside the table, flushed to the disk and
// renamed over it, so a failed write leaves the old table byte for byte. Returns true
// when the new table was written.
bool InsertHighScoreFile(const char* path, std::uint32_t score, const char* name, bool shift);

