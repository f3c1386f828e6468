/*
 * Level 2's "layer1" rows, created once on the first call: the background and "logo3" with actor
 * 3.
 */
#include "game/levels/RVN_LevelContentTables.h"

std::span<const ContentRow> Level2Layer1Content()
{
    static const std::array<ContentRow, 2> rows = IntroLayerRows("logo3", "LOGO", 3);
    return rows;
}
