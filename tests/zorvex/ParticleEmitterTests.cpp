/*
 * Tests the particle emitter shapes and their storage. DrawMany seeds the random source and takes
 * a batch of position and direction draws. Each shape's draws are checked against its geometry,
 * and the rectangle's choice of side is checked with a chi-square test. The byte layout of a saved
 * point emitter is pinned. Every shape must come back from an object stream and from Clone drawing
 * the same sequence. Malformed and truncated records must set the file's error and leave no
 * script.
 */
#include "core/Core_MemoryFile.h"
#include "core/Math_Random.h"
#include "zorvex/Zorvex_CircleEmitter.h"
#include "zorvex/Zorvex_DiskEmitter.h"
#include "zorvex/Zorvex_FilledRectangleEmitter.h"
#include "zorvex/Zorvex_LineEmitter.h"
#include "zorvex/Zorvex_ParticleEmitter.h"
#include "zorvex/Zorvex_PointEmitter.h"
#include "zorvex/Zorvex_RectangleEmitter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace ZorvexTests {
namespace {

using Zorvex::ParticleEmitter;

// Serves as an absolute tolerance for values up to 1 in size and as a relative one above. For b =
// 100 the allowed difference is 0.01.
constexpr float kNear = 1e-4f;

struct Draw {
    Math::Point2D position;
    Math::Vector2D direction;
};

// count draws of the emitter from a fixed seed.
std::vector<Draw> DrawMany(ParticleEmitter& emitter, int count, std::uint32_t seed = 7)
{
    // Reseeding on every call makes two emitters in the same state draw identical sequences. The
    // round-trip test compares them draw for draw this way.
    Math::SetRandomSeed(seed);
    std::vector<Draw> draws(static_cast<std::size_t>(count));
    for (Draw& draw : draws) {
        emitter.GetPositionAndDirection(0.016f, draw.position, draw.direction);
    }
    return draws;
}

struct ShapeCase {
    const char* name;
    std::function<ParticleEmitter*()> make;
    // Whether one draw is what the shape promises.
    std::function<bool(const Draw&)> holds;
};

bool Near(float a, float b)
{
    // For example, Near(0.99995f, 1.0f) holds, since 0.00005 <= 1e-4, while Near(100.02f, 100.0f)
    // fails, since 0.02 > 0.01.
    return std::fabs(a - b) <= kNear * std::max(1.0f, std::fabs(b));
}

TEST(ParticleEmitterTests, EveryShapeDrawsWhatItsShapePromises)
{
    const ShapeCase cases[] = {
        {"point 90 to 90",
         [] {
             // From 90 to 90 degrees the only direction is straight along +y, (0, 1).
             return new (__FILE__, __LINE__) Zorvex::PointEmitter({3, 4}, 90.0f, 90.0f);
         },
         [](const Draw& d) {
             return d.position == Math::Point2D(3, 4) && Near(d.direction.x, 0.0f) && Near(d.direction.y, 1.0f);
         }},
        {"point all round", [] { return new (__FILE__, __LINE__) Zorvex::PointEmitter(); },
         [](const Draw& d) { return d.position == Math::Point2D(0, 0) && Near(d.direction.Length(), 1.0f); }},
        {"line along x",
         [] {
             return new (__FILE__, __LINE__) Zorvex::LineEmitter({0, 0}, {10, 0});
         },
         [](const Draw& d) {
             // Every point lies on the segment from (0, 0) to (10, 0), and the direction is its
             // unit normal (0, 1).
             return d.position.y == 0.0f && d.position.x >= 0.0f && d.position.x <= 10.0f &&
                    Near(d.direction.x, 0.0f) && Near(d.direction.y, 1.0f);
         }},
        {"line of no length",
         [] {
             return new (__FILE__, __LINE__) Zorvex::LineEmitter({5, 5}, {5, 5});
         },
         [](const Draw& d) { return d.position == Math::Point2D(5, 5) && d.direction == Math::Vector2D(0, 0); }},
        {"circle of 100",
         [] {
             return new (__FILE__, __LINE__) Zorvex::CircleEmitter({10, -10}, 100.0f);
         },
         [](const Draw& d) {
             const Math::Vector2D out = d.position - Math::Point2D(10, -10);
             // The direction must be the unit vector from the centre out to the point.
             return Near(out.Length(), 100.0f) && Near(d.direction.x, out.x / 100.0f) &&
                    Near(d.direction.y, out.y / 100.0f);
         }},
        {"disk of 0",
         [] {
             return new (__FILE__, __LINE__) Zorvex::DiskEmitter({2, 3}, 0.0f);
         },
         [](const Draw& d) { return d.position == Math::Point2D(2, 3) && Near(d.direction.Length(), 1.0f); }},
        {"disk of 50",
         [] {
             return new (__FILE__, __LINE__) Zorvex::DiskEmitter({0, 0}, 50.0f);
         },
         [](const Draw& d) {
             const float distance = d.position.Length();
             // Points within kNear of the centre are exempt from the radial check, since no
             // direction follows from them. Elsewhere position.x must equal direction.x times the
             // distance.
             return distance <= 50.0f + kNear && Near(d.direction.Length(), 1.0f) &&
                    (distance < kNear || Near(d.position.x, d.direction.x * distance));
         }},
        {"filled rectangle", [] { return new (__FILE__, __LINE__) Zorvex::FilledRectangleEmitter(10, 20, 100, 50); },
         [](const Draw& d) {
             // The rectangle covers x 10 to 110 and y 20 to 70, edges included.
             return d.position.x >= 10.0f && d.position.x <= 110.0f && d.position.y >= 20.0f && d.position.y <= 70.0f &&
                    Near(d.direction.Length(), 1.0f);
         }},
    };
    for (const ShapeCase& c : cases) {
        // The SmartPointer takes the emitter made by the case.
        const Core::SmartPointer<ParticleEmitter> emitter(c.make());
        int failures = 0;
        for (const Draw& draw : DrawMany(*emitter, 1000)) {
            // All 1000 draws are counted, not only the first failure, so the message still shows
            // how many went wrong.
            failures += c.holds(draw) ? 0 : 1;
        }
        EXPECT_EQ(failures, 0) << c.name;
    }
}

// The side a rectangle draw left through, from its direction; -1 for none.
int SideOf(const Draw& draw)
{
    // Sides in order: 0 at y 0 facing (0, -1), 1 at x 100, 2 at y 50, 3 at x 0, matching the
    // onSide check below.
    const std::array<Math::Vector2D, 4> outward = {{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};
    for (int side = 0; side < 4; ++side) {
        if (draw.direction == outward[static_cast<std::size_t>(side)]) {
            return side;
        }
    }
    return -1;
}

TEST(ParticleEmitterTests, ARectanglePicksItsOuterSidesHalfAsOftenAsTheOthers)
{
    Zorvex::RectangleEmitter emitter(0, 0, 100, 50);
    constexpr int kDraws = 100000;
    std::array<int, 4> counts{};
    int offSide = 0;
    for (const Draw& draw : DrawMany(emitter, kDraws)) {
        const int side = SideOf(draw);
        // Any direction that is not exactly one of the four outward normals stops the test.
        ASSERT_GE(side, 0);
        ++counts[static_cast<std::size_t>(side)];
        // The point lies on the side it left through.
        const Math::Point2D& p = draw.position;
        const bool onSide = (side == 0 && p.y == 0.0f) || (side == 1 && p.x == 100.0f) || (side == 2 && p.y == 50.0f) ||
                            (side == 3 && p.x == 0.0f);
        offSide += onSide ? 0 : 1;
    }
    EXPECT_EQ(offSide, 0);
    // Sides 0 and 3 each expect one sixth of the draws (16666.7) and sides 1 and 2 one third
    // (33333.3).
    const std::array<double, 4> expected = {kDraws / 6.0, kDraws / 3.0, kDraws / 3.0, kDraws / 6.0};
    double chiSquare = 0.0;
    for (std::size_t side = 0; side < 4; ++side) {
        const double difference = counts[side] - expected[side];
        // Example: a count of 16866 on side 0 adds 199.3 squared over 16666.7, about 2.38.
        chiSquare += difference * difference / expected[side];
    }
    // Three degrees of freedom: 16.27 is the 0.1 % tail.
    EXPECT_LT(chiSquare, 16.27) << counts[0] << " " << counts[1] << " " << counts[2] << " " << counts[3];
}

TEST(ParticleEmitterTests, TheBaseEmitterWithoutAScriptLeavesItsOutputsUntouched)
{
    // A plain ParticleEmitter has no shape and no script.
    ParticleEmitter emitter;
    Math::Point2D position(7, 8);
    Math::Vector2D direction(-1, 0);
    // An update before the draw shows that it also changes nothing.
    emitter.Update(0.5f);
    emitter.GetPositionAndDirection(0.5f, position, direction);
    EXPECT_EQ(position, Math::Point2D(7, 8));
    EXPECT_EQ(direction, Math::Vector2D(-1, 0));
}

std::vector<unsigned char> Written(ParticleEmitter& emitter)
{
    Core::MemoryFile file;
    emitter.Save(file);
    // Copies the bytes of Save alone, without any object-stream wrapper.
    return {file.GetData(), file.GetData() + file.GetSize()};
}

TEST(ParticleEmitterTests, APointEmitterWithoutScriptSavesTwentyThreeBytes)
{
    Zorvex::PointEmitter emitter({1, 2}, 10.0f, 20.0f);
    const std::vector<unsigned char> bytes = Written(emitter);
    ASSERT_EQ(bytes.size(), 23U);
    // has script 0, empty file name, cloned 0, no managed-object block.
    const std::vector<unsigned char> scriptPart(bytes.begin(), bytes.begin() + 7);
    EXPECT_EQ(scriptPart, (std::vector<unsigned char>{0, 0, 0, 0, 0, 0, 0}));
}

TEST(ParticleEmitterTests, EveryShapeComesBackFromAnObjectStreamDrawingAlike)
{
    const std::function<ParticleEmitter*()> makers[] = {
        [] {
            return new (__FILE__, __LINE__) Zorvex::PointEmitter({1, 2}, 30.0f, 60.0f);
        },
        [] {
            return new (__FILE__, __LINE__) Zorvex::LineEmitter({1, 2}, {-3, 4});
        },
        [] {
            return new (__FILE__, __LINE__) Zorvex::CircleEmitter({5, 6}, 7.0f);
        },
        [] {
            return new (__FILE__, __LINE__) Zorvex::DiskEmitter({-5, 6}, 8.0f);
        },
        [] { return new (__FILE__, __LINE__) Zorvex::RectangleEmitter(1, 2, 3, 4); },
        [] { return new (__FILE__, __LINE__) Zorvex::FilledRectangleEmitter(-1, -2, 30, 40); },
    };
    for (const auto& make : makers) {
        const Core::SmartPointer<ParticleEmitter> source(make());
        SCOPED_TRACE(source->GetClassName());
        Core::MemoryFile file;
        // Writing and reading through the object stream checks that the class name is stored and
        // the right shape is rebuilt.
        file.WriteObject(source);
        Core::SmartPointer<ParticleEmitter> loaded;
        ASSERT_TRUE(file.ReadObject(loaded));
        EXPECT_STREQ(loaded->GetClassName(), source->GetClassName());
        const std::vector<Draw> expected = DrawMany(*source, 20);
        // Both batches start from the same seed, so matching draws mean the shape's fields were
        // restored exactly.
        const std::vector<Draw> actual = DrawMany(*loaded, 20);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(actual[i].position, expected[i].position);
            EXPECT_EQ(actual[i].direction, expected[i].direction);
        }
        const Core::SmartPointer<ParticleEmitter> clone(static_cast<ParticleEmitter*>(source->Clone()));
        EXPECT_STREQ(clone->GetClassName(), source->GetClassName());
        // The clone must produce the same first draw, since DrawMany reseeds before it.
        EXPECT_EQ(DrawMany(*clone, 1)[0].position, expected[0].position);
    }
}

// Saved emitter records that no writer makes.
TEST(ParticleEmitterTests, HostileEmitterRecordsFailCleanly)
{
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        // A managed-object block of two objects that no script made.
        {"block without a script", {0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0}},
        // A block whose count is negative.
        {"negative count", {0, 0, 0, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF}},
        // A block whose count runs past the end.
        {"count past the end", {1, 1, 0, 0, 0, 'x', 0, 1, 0xFF, 0xFF, 0xFF, 0x7F}},
        // A script name that climbs out of the scripts folder.
        {"name with a path", {1, 5, 0, 0, 0, '.', '.', '/', 'x', 'y', 0, 1, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Core::MemoryFile file(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()));
        Zorvex::PointEmitter emitter;
        // Each record goes into a fresh PointEmitter, which must set the file's error and keep no
        // script.
        emitter.Load(file);
        EXPECT_TRUE(file.HasError()) << c.name;
        EXPECT_EQ(emitter.GetScript(), nullptr) << c.name;
    }
}

TEST(ParticleEmitterTests, EveryTruncationOfAnEmitterStreamFailsCleanly)
{
    const Core::SmartPointer<ParticleEmitter> source(new (__FILE__, __LINE__) Zorvex::RectangleEmitter(1, 2, 3, 4));
    // Giving a script name puts the script part into the stream, so truncations inside it are
    // tried too.
    source->SetScriptFileName("Spray.lua");
    Core::MemoryFile file;
    file.WriteObject(source);
    const std::vector<unsigned char> bytes(file.GetData(), file.GetData() + file.GetSize());
    // Every strict prefix, from empty to one byte short, must make ReadObject fail.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        Core::MemoryFile truncated(bytes.data(), static_cast<std::uint32_t>(length));
        Core::SmartPointer<ParticleEmitter> read;
        EXPECT_FALSE(truncated.ReadObject(read)) << length;
    }
}

} // namespace
} // namespace ZorvexTests
