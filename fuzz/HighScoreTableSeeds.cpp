// Seeds: tables the game writes (a complete one, one with the largest score), the
// same with CR LF line ends, and one cut in the middle of an entry.

#include "fuzz/support/FuzzSeeds.h"
#include "game/RVN_HighScoreTable.h"

#include <array>
#include <string>

namespace HighScoreTableSeeds {

FuzzSeeds::Bytes Text(const std::string& text)
{
    return {text.begin(), text.end()};
}

std::string Crlf(const std::string& text)
{
    std::string converted;
    for (char character : text) {
        converted += character == '\n' ? std::string("\r\n") : std::string(1, character);
    }
    return converted;
}

std::vector<FuzzSeeds::Seed> MakeSeeds()
{
    std::array<std::uint32_t, kHighScoreCount> scores{};
    std::array<Core::String, kHighScoreCount> names;
    for (std::size_t index = 0; index < kHighScoreCount; ++index) {
        scores[index] = static_cast<std::uint32_t>(25000 - 2500 * index);
        names[index] = std::string(3, static_cast<char>('A' + index));
    }
    const std::string table = FormatHighScores(scores.data(), names.data(), kHighScoreCount);
    scores[0] = 4294967295u;
    const std::string largest = FormatHighScores(scores.data(), names.data(), kHighScoreCount);
    return {{"table", Text(table)},
            {"largest-score", Text(largest)},
            {"table-crlf", Text(Crlf(table))},
            {"cut", Text(table.substr(0, table.size() / 2))}};
}

} // namespace HighScoreTableSeeds

QUIVALA_FUZZ_SEEDS(high_score_table, HighScoreTableSeeds::MakeSeeds)
