/*
 * Level 0's "layer1" rows, created once on the first call: the background and "logo1" with actor
 * 1.
 */
#include "game/levels/RVN_LevelContentTables.h"

std::span<const ContentRow> Level0Layer1Content()
{
    static const std::array<ContentRow, 2> rows = IntroLayerRows("logo1", "MARNOVI", 1);
    return rows;
}
