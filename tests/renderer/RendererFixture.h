#pragma once

#include "tests/support/RendererFixture.h"

namespace RendererTests {

using TestSupport::Rgb;
// The renderer tests draw into a small window.
using RendererFixture = TestSupport::RendererFixture<160, 120>;

} // namespace RendererTests
