#pragma once

#include "engine/Engine_FontFile.h"
#include "tests/support/ImageFiles.h"

#include <cstdint>
#include <string>
#include <vector>

namespace EngineTests {

// Metrics in which every field of every glyph differs, so a misplaced byte shows.
Engine::FontMetrics MakeDistinctMetrics();

// Metrics with every glyph alike: width, advance and height as given, no offsets or
// spacing; cell size and line height in the header.
Engine::FontMetrics MakeUniformMetrics(std::int32_t width, std::int32_t advance, std::int32_t height,
                                       std::int32_t cellSize, std::int32_t lineHeight);

// Writes path + ".fbf" for the metrics and returns the font's path (without
// extension) in the folder.
std::string WriteFont(const TestSupport::TemporaryFolder& folder, const std::string& name,
                      const Engine::FontMetrics& metrics);

} // namespace EngineTests
