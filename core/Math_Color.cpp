/*
 * Writes and reads a colour as its four floats in r, g, b, a order; the two operators must keep
 * the same order.
 */
#include "core/Math_Color.h"

#include "core/Core_File.h"

namespace Math {

Core::File& operator<<(Core::File& file, const Color& color)
{
    return file << color.r << color.g << color.b << color.a;
}

Core::File& operator>>(Core::File& file, Color& color)
{
    return file >> color.r >> color.g >> color.b >> color.a;
}

} // namespace Math
