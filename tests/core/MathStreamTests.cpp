/*
 * Tests how math types are stored through Core::MemoryFile. Encoding builds the expected
 * little-endian IEEE-754 bytes, Written serialises a value with operator<<, and ReadBack parses
 * bytes with operator>> and checks for no error and no leftover bytes. Each type is compared with
 * its expected encoding and written again after reading back, so field order and exact bit
 * patterns must survive. Save and Load on matrices and shapes use the same layout, and a short
 * buffer sets the error flag.
 */
#include "core/Core_MemoryFile.h"
#include "core/Math_Circle2D.h"
#include "core/Math_Color.h"
#include "core/Math_LineSegment2D.h"
#include "core/Math_Matrix3x3.h"
#include "core/Math_Matrix4x4.h"
#include "core/Math_Point2D.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace MathStreamTests {

using Bytes = std::vector<std::uint8_t>;

// The little-endian IEEE encoding of the floats, in order.
Bytes Encoding(std::initializer_list<float> values)
{
    Bytes bytes;
    for (float value : values) {
        // bit_cast copies the exact bits, so the NaN payload and the sign of zero are kept.
        const auto bits = std::bit_cast<std::uint32_t>(value);
        // Shifts of 0, 8, 16 and 24 emit the least significant byte first whatever the host byte
        // order; for example, 1.0f (0x3f800000) becomes 00 00 80 3f.
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
        }
    }
    return bytes;
}

Bytes Contents(const Core::MemoryFile& file)
{
    return Bytes(file.GetData(), file.GetData() + file.GetSize());
}

// Values whose bits must survive unchanged: signed zero, a subnormal, infinity and a NaN payload.
const float kAwkward[4] = {-0.0f, std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::infinity(),
                          std::bit_cast<float>(0x7fc01234U)};

template <class T>
Bytes Written(const T& value)
{
    Core::MemoryFile file;
    file << value;
    return Contents(file);
}

template <class T>
T ReadBack(const Bytes& bytes)
{
    Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    T value;
    file >> value;
    // Both checks together mean the value used exactly all of the bytes.
    EXPECT_FALSE(file.HasError());
    EXPECT_EQ(file.GetRemaining(), 0U);
    return value;
}

TEST(MathStreams, VectorAndColorFieldOrder)
{
    const Math::Vector2D vector(kAwkward[0], kAwkward[3]);
    const Bytes vectorBytes = Encoding({kAwkward[0], kAwkward[3]});
    EXPECT_EQ(Written(vector), vectorBytes);
    // The bytes are compared after a rewrite rather than the values, because NaN never compares
    // equal and -0.0f equals 0.0f as floats.
    EXPECT_EQ(Written(ReadBack<Math::Vector2D>(vectorBytes)), vectorBytes);

    const Math::Color color(kAwkward[0], kAwkward[1], kAwkward[2], kAwkward[3]);
    const Bytes colorBytes = Encoding({kAwkward[0], kAwkward[1], kAwkward[2], kAwkward[3]});
    EXPECT_EQ(Written(color), colorBytes);
    EXPECT_EQ(Written(ReadBack<Math::Color>(colorBytes)), colorBytes);
}

TEST(MathStreams, MatricesInStorageOrder)
{
    Math::Matrix4x4 matrix4;
    for (int i = 0; i < 16; ++i) {
        matrix4.m[i] = static_cast<float>(i) + 0.5f;
    }
    // Element 7 occupies bytes 28 to 31 and element 15 bytes 60 to 63, which shows the sixteen
    // floats are written in m[] index order.
    matrix4.m[7] = kAwkward[3];
    const Bytes bytes4 = Written(matrix4);
    ASSERT_EQ(bytes4.size(), 64U);
    EXPECT_EQ(Bytes(bytes4.begin() + 28, bytes4.begin() + 32), Encoding({kAwkward[3]}));
    EXPECT_EQ(Bytes(bytes4.begin() + 60, bytes4.end()), Encoding({15.5f}));
    EXPECT_EQ(Written(ReadBack<Math::Matrix4x4>(bytes4)), bytes4);

    const Math::Matrix3x3 matrix3(1, 2, 3, 4, 5, 6, 7, 8, kAwkward[1]);
    Core::MemoryFile file;
    matrix3.Save(file);
    // Save writes the nine floats in the order the constructor takes them.
    EXPECT_EQ(Contents(file), Encoding({1, 2, 3, 4, 5, 6, 7, 8, kAwkward[1]}));
    Math::Matrix3x3 loaded;
    loaded.Load(file);
    Core::MemoryFile again;
    loaded.Save(again);
    EXPECT_EQ(Contents(again), Contents(file));
}

TEST(MathStreams, ShapesInFieldOrder)
{
    const Math::LineSegment2D segment({1, kAwkward[0]}, {kAwkward[2], 4});
    const Math::Circle2D circle({kAwkward[1], -6}, 0.25f);
    Core::MemoryFile file;
    segment.Save(file);
    circle.Save(file);
    // The segment's a.x, a.y, b.x and b.y are followed directly by the circle's centre and radius,
    // with no header or separator.
    const Bytes expected = Encoding({1, kAwkward[0], kAwkward[2], 4, kAwkward[1], -6, 0.25f});
    EXPECT_EQ(Contents(file), expected);

    Math::LineSegment2D loadedSegment;
    Math::Circle2D loadedCircle;
    loadedSegment.Load(file);
    loadedCircle.Load(file);
    EXPECT_FALSE(file.HasError());
    Core::MemoryFile again;
    loadedSegment.Save(again);
    loadedCircle.Save(again);
    EXPECT_EQ(Contents(again), expected);
}

TEST(MathStreams, ShortStreamFailsInsteadOfReadingPastTheEnd)
{
    // Four bytes hold one float, but a circle needs three, so Load must report an error.
    const Bytes partial = Encoding({1.0f});
    Core::MemoryFile file(partial.data(), static_cast<std::uint32_t>(partial.size()));
    Math::Circle2D circle;
    circle.Load(file);
    EXPECT_TRUE(file.HasError());
}

} // namespace MathStreamTests
