#pragma once

// Reference frames: the back buffer of a drawn frame against a PNG made by an earlier
// build, every channel of every pixel within 1, and the renderer's current-state record
// and the GL state after the frame against a text record of the same build. The files
// live in QUIVALA_REFERENCE_FRAMES (tests/frames). With QUIVALA_UPDATE_FRAMES=1 in the
// environment the tests write the files instead of comparing;
// scripts/update-reference-frames.sh does that for every reference-frame test.

#include "renderer/Renderer_IRenderer.h"

#include <cstdint>
#include <string>

namespace TestSupport {

// Compares (or writes) "<name>.png" with the back buffer's width x height pixels from
// the bottom-left corner, and "<name>.state" with the renderer's record and GL's state.
void ExpectReferenceFrame(Renderer::IRenderer& renderer, const std::string& name, std::int32_t width,
                          std::int32_t height);

// The renderer's current-state record and the GL state that drawing touches, one
// setting a line.
std::string DescribeDrawingState(Renderer::IRenderer& renderer);

} // namespace TestSupport
