#pragma once

#include "game/levels/RVN_LevelContent.h"

// The rows of each level layer that places objects, one source file per layer
// (RVN_MyLevelFactory_<level>_<layer>.cpp).
std::span<const ContentRow> Level0Layer1Content();
std::span<const ContentRow> Level1Layer1Content();
std::span<const ContentRow> Level2Layer1Content();
std::span<const ContentRow> Level3Layer0Content();
std::span<const ContentRow> Level3Layer1Content();
std::span<const ContentRow> Level4Layer0Content();
std::span<const ContentRow> Level4Layer1Content();
std::span<const ContentRow> Level5Layer0Content();
std::span<const ContentRow> Level5Layer1Content();
std::span<const ContentRow> Level6Layer0Content();
std::span<const ContentRow> Level6Layer1Content();
std::span<const ContentRow> Level7Layer0Content();
std::span<const ContentRow> Level7Layer1Content();
std::span<const ContentRow> Level8Layer0Content();
std::span<const ContentRow> Level8Layer1Content();
std::span<const ContentRow> Level9Layer0Content();

// "layer1" of an intro level: the common background and, above it, the logo that
// fades in and out.
inline std::array<ContentRow, 2> IntroLayerRows(std::string_view logo, std::string_view image, std::int32_t actor)
{
    return {{
        SpriteRow{.name = "background", .images = {"BACKGROUND"}},
        SpriteRow{.name = logo, .className = "IntroLogo", .images = {image}, .z = 1.0f, .actor = actor},
    }};
}
