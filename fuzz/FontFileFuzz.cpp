// ".fbf" font metrics (Engine::DecodeFontFile): any bytes give metrics, and metrics
// written again read back unchanged.

#include "engine/Engine_FontFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Engine::FontMetrics metrics;
    Engine::DecodeFontFile(data, size, metrics);
    const std::vector<std::uint8_t> written = Engine::EncodeFontFile(metrics, u"Fuzz");
    Engine::FontMetrics again;
    Engine::DecodeFontFile(written.data(), written.size(), again);
    if (Engine::EncodeFontFile(again, u"Fuzz") != written) {
        std::abort();
    }
    return 0;
}
