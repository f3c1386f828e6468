// High-score tables (ParseHighScores): any text reads as ten entries, and the table
// written back from them reads again as the same ten entries, all intact.

#include "game/RVN_HighScoreTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

struct Table {
    std::array<std::uint32_t, kHighScoreCount> scores{};
    std::array<Core::String, kHighScoreCount> names;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Table read;
    ParseHighScores(std::string_view(reinterpret_cast<const char*>(data), size), read.scores.data(),
                    read.names.data(), kHighScoreCount);
    const std::string written = FormatHighScores(read.scores.data(), read.names.data(), kHighScoreCount);
    Table again;
    const std::size_t intact = ParseHighScores(written, again.scores.data(), again.names.data(), kHighScoreCount);
    if (intact != kHighScoreCount || again.scores != read.scores || again.names != read.names) {
        std::abort();
    }
    return 0;
}
