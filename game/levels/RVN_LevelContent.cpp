#include "game/levels/RVN_LevelContent.h"

#include "game/levels/RVN_LevelContentTables.h"
#include "game/levels/RVN_LevelTable.h"

namespace {

using ContentOfLayer = std::span<const ContentRow> (*)();

// Per level, the rows of its HUD layer, "layer1" and "layer2"; null where a layer
// places nothing. "layer2" holds only the skeleton's camera in every level.
constexpr std::array<std::array<ContentOfLayer, kLayersPerLevel>, kLevelCount> kContent = {{
    {nullptr, Level0Layer1Content, nullptr},
    {nullptr, Level1Layer1Content, nullptr},
    {nullptr, Level2Layer1Content, nullptr},
    {Level3Layer0Content, Level3Layer1Content, nullptr},
    {Level4Layer0Content, Level4Layer1Content, nullptr},
    {Level5Layer0Content, Level5Layer1Content, nullptr},
    {Level6Layer0Content, Level6Layer1Content, nullptr},
    {Level7Layer0Content, Level7Layer1Content, nullptr},
    {Level8Layer0Content, Level8Layer1Content, nullptr},
    {Level9Layer0Content, nullptr, nullptr},
}};

} // namespace

std::span<const ContentRow> GetLayerContent(std::size_t level, std::size_t layer)
{
    if (level >= kContent.size() || layer >= kLayersPerLevel || kContent[level][layer] == nullptr) {
        return {};
    }
    return kContent[level][layer]();
}
