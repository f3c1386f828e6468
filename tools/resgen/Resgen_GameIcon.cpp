#include "tools/resgen/Resgen_Bytes.h"
#include "tools/resgen/Resgen_Canvas.h"
#include "tools/resgen/Resgen_Generators.h"
#include "tools/resgen/Resgen_Paint.h"

#include <array>
#include <cmath>

namespace Resgen {
namespace {

// The window icon's picture: the dot inside the circle on a night disc.
Bytes IconPicture(int size)
{
    Canvas canvas(size, size);
    cairo_t* cr = canvas.Context();
    const double s = size / 32.0;
    cairo_scale(cr, s, s);
    cairo_arc(cr, 16, 16, 15.5, 0, 2 * M_PI);
    SetColor(cr, Palette::kNightDeep);
    cairo_fill(cr);
    ShadedRing(cr, 16, 16, 13.5, 9.5, Palette::kMagenta);
    ShadedDisc(cr, 16, 16, 6.5, Palette::kCyan);
    return canvas.EncodePng();
}

} // namespace

// An ".ico" file holding PNG pictures: the 6-byte header, one 16-byte entry per
// picture, then the pictures.
void GenerateGameIcon(Output& output)
{
    constexpr std::array<int, 2> kSizes = {16, 32};
    std::array<Bytes, 2> pictures;
    for (std::size_t i = 0; i < kSizes.size(); ++i) {
        pictures[i] = IconPicture(kSizes[i]);
    }
    Bytes icon;
    AppendInt16(icon, 0);  // reserved
    AppendInt16(icon, 1);  // an icon, not a cursor
    AppendInt16(icon, static_cast<std::int32_t>(kSizes.size()));
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * kSizes.size());
    for (std::size_t i = 0; i < kSizes.size(); ++i) {
        icon.push_back(static_cast<std::uint8_t>(kSizes[i]));
        icon.push_back(static_cast<std::uint8_t>(kSizes[i]));
        icon.push_back(0);  // no palette
        icon.push_back(0);
        AppendInt16(icon, 1);   // planes
        AppendInt16(icon, 32);  // bits per pixel
        AppendUnsigned(icon, static_cast<std::uint32_t>(pictures[i].size()), 4);
        AppendUnsigned(icon, offset, 4);
        offset += static_cast<std::uint32_t>(pictures[i].size());
    }
    for (const Bytes& picture : pictures) {
        icon.insert(icon.end(), picture.begin(), picture.end());
    }
    output.Write("GameIcon/GameIcon.ico", icon);
}

} // namespace Resgen
