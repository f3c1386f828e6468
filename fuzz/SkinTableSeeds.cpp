// Seeds: a button skin of five looks, a single-record skin and a table whose count
// claims more records than it holds.

#include "core/Core_MemoryFile.h"
#include "fuzz/support/FuzzSeeds.h"
#include "gui/Gui_SkinTable.h"

namespace SkinTableSeeds {

std::vector<std::uint8_t> Table(std::int32_t count, const std::vector<GUI::SkinRecord>& records)
{
    Core::MemoryFile file;
    file << count;
    for (const GUI::SkinRecord& record : records) {
        file << record;
    }
    return {file.GetData(), file.GetData() + file.GetSize()};
}

std::vector<FuzzSeeds::Seed> MakeSeeds()
{
    std::vector<GUI::SkinRecord> looks;
    for (int look = 0; look < 5; ++look) {
        looks.push_back({0.0f, 32.0f * static_cast<float>(look), 64, 32, 6, 58, 6, 26});
    }
    const GUI::SkinRecord single{0, 0, 32, 16, 4, 28, 4, 12};
    return {
        {"button", Table(5, looks)},
        {"single", Table(1, {single})},
        {"short", Table(7, {single, single, single})},
    };
}

} // namespace SkinTableSeeds

QUIVALA_FUZZ_SEEDS(skin_table, SkinTableSeeds::MakeSeeds)
