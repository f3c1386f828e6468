// Seeds: a font with distinct metrics in every field, one with a long name and one
// with no name.

#include "engine/Engine_FontFile.h"
#include "fuzz/support/FuzzSeeds.h"

namespace FontFileSeeds {

// Header field k gets 3k so the fields differ; the cell size is set to 16, which is no multiple of
// 3 and so stays distinct from every other field.
Engine::FontMetrics MakeMetrics()
{
    Engine::FontMetrics metrics;
    for (std::size_t k = 0; k < metrics.header.size(); ++k) {
        metrics.header[k] = static_cast<std::int32_t>(k * 3);
    }
    metrics.header[Engine::FontMetrics::kCellSize] = 16;
    // Consecutive codes from kFirstCode with cycling metrics; glyph 7, for example, gets width 8,
    // advance 9, offsetX 1.5, spacing 1 and offsetY -1.
    for (std::int32_t index = 0; index < Engine::FontMetrics::kGlyphCount; ++index) {
        Engine::FontGlyph& glyph = metrics.glyphs[static_cast<std::size_t>(index)];
        glyph.code = static_cast<std::uint16_t>(Engine::FontMetrics::kFirstCode + index);
        glyph.width = 6 + index % 5;
        glyph.advance = 8 + index % 3;
        glyph.height = 12;
        glyph.offsetX = 0.5f * static_cast<float>(index % 4);
        glyph.spacing = index % 2;
        glyph.offsetY = -(index % 3);
    }
    return metrics;
}

std::vector<FuzzSeeds::Seed> MakeSeeds()
{
    const Engine::FontMetrics metrics = MakeMetrics();
    // The long name has 300 characters; the nameless seed also uses default-constructed metrics.
    return {
        {"named", Engine::EncodeFontFile(metrics, u"GameFont")},
        {"long-name", Engine::EncodeFontFile(metrics, std::u16string(300, u'W'))},
        {"no-name", Engine::EncodeFontFile(Engine::FontMetrics(), u"")},
    };
}

} // namespace FontFileSeeds

QUIVALA_FUZZ_SEEDS(font_file, FontFileSeeds::MakeSeeds)
