#pragma once

#include <array>
#include <cstddef>

namespace Collision2D {

// The four flip variants of a frame's shapes and rectangles, always in this order.
enum class FlipVariant : std::size_t {
    NoFlip = 0,
    BothFlips = 1,
    HorizontalFlip = 2,
    VerticalFlip = 3,
};

constexpr std::size_t kFlipVariantCount = 4;

// The variant a sprite shown with these flips uses.
constexpr FlipVariant SelectFlipVariant(bool flipHorizontal, bool flipVertical)
{
    if (flipHorizontal && flipVertical) {
        return FlipVariant::BothFlips;
    }
    if (flipHorizontal) {
        return FlipVariant::HorizontalFlip;
    }
    return flipVertical ? FlipVariant::VerticalFlip : FlipVariant::NoFlip;
}

// A shape held in its four flip variants, prepared once when the shape is added so
// that choosing a flip later is only a lookup. Mirror(shape, variant) must give the
// shape mirrored about the local origin for that variant.
template <class Shape>
class FlipVariants {
public:
    const Shape& Variant(FlipVariant variant) const { return variants_[static_cast<std::size_t>(variant)]; }
    Shape& Variant(FlipVariant variant) { return variants_[static_cast<std::size_t>(variant)]; }

    // Visits every variant in the order above (the snapshot's order).
    template <class Visit>
    void ForEach(Visit visit) const
    {
        for (const Shape& shape : variants_) {
            visit(shape);
        }
    }
    template <class Visit>
    void ForEach(Visit visit)
    {
        for (Shape& shape : variants_) {
            visit(shape);
        }
    }

    // Fills the variants from the unflipped shape; without flip all four are copies.
    template <class MirrorFunction>
    void SetVariants(const Shape& noFlip, bool flip, MirrorFunction mirror)
    {
        variants_.fill(noFlip);
        if (!flip) {
            return;
        }
        for (FlipVariant variant : {FlipVariant::BothFlips, FlipVariant::HorizontalFlip, FlipVariant::VerticalFlip}) {
            Variant(variant) = mirror(noFlip, variant);
        }
    }

private:
    std::array<Shape, kFlipVariantCount> variants_{};
};

} // namespace Collision2D
