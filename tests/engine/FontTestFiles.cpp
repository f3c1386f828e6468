/*
 * Builds font metrics for tests and writes them to font files in a temporary folder.
 */
#include "tests/engine/FontTestFiles.h"

namespace EngineTests {

Engine::FontMetrics MakeDistinctMetrics()
{
    Engine::FontMetrics metrics;
    for (std::size_t k = 0; k < metrics.header.size(); ++k) {
        // Header field k gets 1000 + k.
        metrics.header[k] = static_cast<std::int32_t>(1000 + k);
    }
    for (std::int32_t index = 0; index < Engine::FontMetrics::kGlyphCount; ++index) {
        Engine::FontGlyph& glyph = metrics.glyphs[static_cast<std::size_t>(index)];
        // Glyph 0 gets base 16, so width 17, advance 18, height 19, offsetX 16.5 and offsetY -24.
        // Each later glyph adds 16, which keeps every value unique.
        const std::int32_t base = (index + 1) * 16;
        glyph.code = static_cast<std::uint16_t>(Engine::FontMetrics::kFirstCode + index);
        glyph.width = base + 1;
        glyph.advance = base + 2;
        glyph.height = base + 3;
        glyph.unused3 = base + 4;
        glyph.unused4 = base + 5;
        glyph.offsetX = static_cast<float>(base) + 0.5f;
        glyph.spacing = base + 7;
        glyph.offsetY = -(base + 8);
    }
    return metrics;
}

Engine::FontMetrics MakeUniformMetrics(std::int32_t width, std::int32_t advance, std::int32_t height,
                                       std::int32_t cellSize, std::int32_t lineHeight)
{
    Engine::FontMetrics metrics;
    // Only these two header fields are set; the rest keep their default values.
    metrics.header[Engine::FontMetrics::kCellSize] = cellSize;
    metrics.header[Engine::FontMetrics::kLineHeight] = lineHeight;
    for (std::int32_t index = 0; index < Engine::FontMetrics::kGlyphCount; ++index) {
        Engine::FontGlyph& glyph = metrics.glyphs[static_cast<std::size_t>(index)];
        glyph.code = static_cast<std::uint16_t>(Engine::FontMetrics::kFirstCode + index);
        glyph.width = width;
        glyph.advance = advance;
        glyph.height = height;
    }
    return metrics;
}

std::string WriteFont(const TestSupport::TemporaryFolder& folder, const std::string& name,
                      const Engine::FontMetrics& metrics)
{
    // The embedded name is always "Test", whatever the file is called.
    folder.Write(name + ".fbf", Engine::EncodeFontFile(metrics, u"Test"));
    return folder.PathOf(name);
}

} // namespace EngineTests
