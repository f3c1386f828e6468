#pragma once

#include "renderer/Renderer_DisplayMode.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Renderer {

// The modes of the primary display, as listed and as a table from colour depth to
// resolution to refresh rates, from which the best mode for a request is chosen.
class DisplayModes {
public:
    // (width, height), ordered by width and then by height.
    using Resolution = std::pair<std::uint32_t, std::uint32_t>;

    // The primary display's modes.
    DisplayModes();
    // A given list of modes, in place of the display's.
    explicit DisplayModes(std::vector<DisplayMode> modes);

    // The desktop mode now; all zero when there is no display.
    static DisplayMode GetCurrentDisplayMode();

    // Every mode in the order the display listed them, duplicates included.
    const std::vector<DisplayMode>& GetModes() const { return modes_; }

    std::vector<std::uint32_t> GetColorDepths() const;
    // Empty for a depth not in the table.
    std::vector<Resolution> GetResolutions(std::uint32_t depth) const;
    // Empty when the depth or the resolution is not in the table.
    std::vector<std::uint32_t> GetRefreshRates(std::uint32_t depth, const Resolution& resolution) const;

    // For depth, resolution and refresh rate in turn, the first available value not
    // below the request, else the largest. 100 x 100, 16 bits, 60 Hz for an empty table.
    DisplayMode FindBestMode(const DisplayMode& request) const;
    // The first resolution, in (width, height) order, at least as wide and at least as
    // high as the request, at the depth and refresh rate FindBestMode takes; nothing
    // when that depth has none (or the table is empty). A picture of the request's size
    // fits whole in it.
    std::optional<DisplayMode> FindFirstModeHolding(const DisplayMode& request) const;

    // The table as the "DisplayModes.txt" diagnostics file holds it.
    std::string FormatTable() const;
    // Writes FormatTable to the file; false when the file cannot be created.
    bool WriteTable(const char* path) const;

private:
    using RefreshRates = std::set<std::uint32_t>;
    using Resolutions = std::map<Resolution, RefreshRates>;

    std::vector<DisplayMode> modes_;
    std::map<std::uint32_t, Resolutions> table_;
};

} // namespace Renderer
