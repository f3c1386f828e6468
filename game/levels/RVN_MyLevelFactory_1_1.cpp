/*
 * Level 1's "layer1" rows, created once on the first call: the background and "logo2" with actor
 * 2.
 */
#include "game/levels/RVN_LevelContentTables.h"

std::span<const ContentRow> Level1Layer1Content()
{
    static const std::array<ContentRow, 2> rows = IntroLayerRows("logo2", "ZORVEX", 2);
    return rows;
}
