/*
 * Builds a table of the display's modes keyed by colour depth, then resolution, then refresh rate,
 * and answers mode requests from it. Both searches walk these levels in that order, each choosing
 * inside the entry the previous level picked, through FindNotBelow or, in the holding search, a
 * width-then-height scan. With diagnostics on, the constructor also writes the table to a file.
 */
#include "renderer/Renderer_DisplayModes.h"

#include "pal/PAL_CallFailureReporter.h"
#include "renderer/Renderer_Diagnostics.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace Renderer {

namespace {

// What FindBestMode returns when the display listed no modes.
constexpr DisplayMode kFallbackMode{100, 100, 16, 60};

// The first entry of the ordered map or set not below the wanted key, else its last;
// the container must not be empty.
template <class Ordered>
typename Ordered::const_iterator FindNotBelow(const Ordered& entries, const typename Ordered::key_type& wanted)
{
    const auto found = entries.lower_bound(wanted);
    // Example: with rates {60, 75}, wanted 70 gives 75, while wanted 85 runs past the end and
    // falls back to 75, the largest.
    return found != entries.end() ? found : std::prev(entries.end());
}

} // namespace

DisplayModes::DisplayModes() : DisplayModes(PAL::GetDisplayModes()) {}

DisplayModes::DisplayModes(std::vector<DisplayMode> modes) : modes_(std::move(modes))
{
    for (const DisplayMode& mode : modes_) {
        // Repeated modes collapse here, as maps and sets keep one copy of each key, while modes_
        // keeps every listed entry.
        table_[mode.bitsPerPixel][{mode.width, mode.height}].insert(mode.refreshRate);
    }
    if (DiagnosticsEnabled) {
        WriteTable(GetDiagnosticFilePath("DisplayModes.txt").c_str());
    }
}

DisplayMode DisplayModes::GetCurrentDisplayMode()
{
    DisplayMode mode;
    PAL_TRACE_CALL("PAL::GetDesktopDisplayMode", "Renderer::DisplayModes::GetCurrentDisplayMode");
    const bool found = PAL::GetDesktopDisplayMode(mode);
    PAL::CheckWin32Call(!found);
    // A failed query is reported and yields a default-constructed mode.
    return found ? mode : DisplayMode();
}

std::vector<std::uint32_t> DisplayModes::GetColorDepths() const
{
    std::vector<std::uint32_t> depths;
    for (const auto& entry : table_) {
        depths.push_back(entry.first);
    }
    return depths;
}

std::vector<DisplayModes::Resolution> DisplayModes::GetResolutions(std::uint32_t depth) const
{
    std::vector<Resolution> resolutions;
    const auto depthEntry = table_.find(depth);
    if (depthEntry != table_.end()) {
        for (const auto& entry : depthEntry->second) {
            resolutions.push_back(entry.first);
        }
    }
    return resolutions;
}

std::vector<std::uint32_t> DisplayModes::GetRefreshRates(std::uint32_t depth, const Resolution& resolution) const
{
    const auto depthEntry = table_.find(depth);
    if (depthEntry == table_.end()) {
        return {};
    }
    const auto resolutionEntry = depthEntry->second.find(resolution);
    if (resolutionEntry == depthEntry->second.end()) {
        return {};
    }
    return {resolutionEntry->second.begin(), resolutionEntry->second.end()};
}

DisplayMode DisplayModes::FindBestMode(const DisplayMode& request) const
{
    if (table_.empty()) {
        return kFallbackMode;
    }
    const auto depth = FindNotBelow(table_, request.bitsPerPixel);
    // Resolutions compare as (width, height) pairs: for a request of 800 x 600 among 800 x 480 and
    // 1024 x 768, 800 x 480 sorts below it, so 1024 x 768 is taken.
    const auto resolution = FindNotBelow(depth->second, Resolution(request.width, request.height));
    const std::uint32_t refreshRate = *FindNotBelow(resolution->second, request.refreshRate);
    return {resolution->first.first, resolution->first.second, depth->first, refreshRate};
}

std::optional<DisplayMode> DisplayModes::FindFirstModeHolding(const DisplayMode& request) const
{
    if (table_.empty()) {
        return std::nullopt;
    }
    // When the requested depth exceeds every listed one, this is the largest depth, so the result
    // can be shallower than asked.
    const auto depth = FindNotBelow(table_, request.bitsPerPixel);
    const Resolutions& resolutions = depth->second;
    // From the first as wide as the request on, the first as high as it too.
    const auto resolution = std::find_if(resolutions.lower_bound(Resolution(request.width, 0)), resolutions.end(),
                                         [&](const auto& entry) { return entry.first.second >= request.height; });
    // End means no resolution at this depth is both wide and high enough. Example: among 640 x
    // 480, 800 x 480 and 1024 x 768, a request of 800 x 600 starts the scan at 800 x 480, rejects
    // it for height, and takes 1024 x 768.
    if (resolution == resolutions.end()) {
        return std::nullopt;
    }
    const std::uint32_t refreshRate = *FindNotBelow(resolution->second, request.refreshRate);
    return DisplayMode{resolution->first.first, resolution->first.second, depth->first, refreshRate};
}

std::string DisplayModes::FormatTable() const
{
    std::string text = "Color Bits    Resolution    Refresh Rates\n"
                       "==========    ==========    =============\n";
    // Sized for the widest single field, a %17u value and its terminator.
    char buffer[32];
    const auto append = [&](const char* format, std::uint32_t value) {
        std::snprintf(buffer, sizeof(buffer), format, value);
        text += buffer;
    };
    for (const auto& [depth, resolutions] : table_) {
        append("%u\n", depth);
        for (const auto& [resolution, rates] : resolutions) {
            append("%17u", resolution.first);
            text += " X ";
            append("%4u", resolution.second);
            text += "    ";
            for (const std::uint32_t rate : rates) {
                append("%u ", rate);
            }
            text += "\n";
        }
    }
    return text;
}

bool DisplayModes::WriteTable(const char* path) const
{
    std::FILE* file = std::fopen(path, "w");
    if (file == nullptr) {
        return false;
    }
    const std::string text = FormatTable();
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Also false for a short write or a failed close; the file is closed either way.
    return std::fclose(file) == 0 && written;
}

} // namespace Renderer
