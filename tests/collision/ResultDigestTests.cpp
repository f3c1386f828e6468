// The benchmark scenes run for 300 frames, and every result the pass writes is folded into
// a digest: counts, ids, contact poses and times, points, normals, penetrations, user ids,
// in record order. The digests at every 50th frame must match the fixture, which holds
// what the pass gave before its static-shape lookup and result storage were reworked, so
// any change to what is met, when, where or in which order shows here.

#include "bench/collision/CollisionScenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

using namespace Collision2D;

namespace {

constexpr int kFramesRun = 300;
constexpr int kCheckpointEvery = 50;

// FNV-1a over 32-bit words; floats enter by their bits, so -0 and 0 differ.
class Digest {
public:
    void Add(std::uint32_t word)
    {
        for (int shift = 0; shift < 32; shift += 8) {
            value_ = (value_ ^ ((word >> shift) & 0xFFu)) * 0x100000001B3ull;
        }
    }
    void Add(std::int32_t word) { Add(static_cast<std::uint32_t>(word)); }
    void Add(float number) { Add(std::bit_cast<std::uint32_t>(number)); }
    void Add(const Math::Vector2D& v)
    {
        Add(v.x);
        Add(v.y);
    }
    void AddOwner(const Zorvex::GameObject* owner) { Add(owner != nullptr ? 1u : 0u); }

    std::uint64_t Value() const { return value_; }

private:
    std::uint64_t value_ = 0xCBF29CE484222325ull;
};

void AddPoints(Digest& digest, const ShapeContactRecord& record)
{
    digest.Add(record.numberOfIntersectedPoints);
    const std::int32_t points = std::clamp(record.numberOfIntersectedPoints, 0, ShapeContactRecord::kMaxContacts);
    for (std::int32_t k = 0; k < points; ++k) {
        digest.Add(record.contactPoint[static_cast<std::size_t>(k)]);
        digest.Add(record.normal[static_cast<std::size_t>(k)]);
    }
    digest.Add(record.penetrationDistance);
    digest.Add(record.userId);
}

// A meeting with a static shape: every field a writer sets.
void AddStaticContact(Digest& digest, const ShapeContactRecord& record)
{
    digest.Add(record.id);
    digest.Add(record.contactPosition);
    digest.Add(record.contactOrientation);
    digest.AddOwner(record.owner);
    AddPoints(digest, record);
    for (std::size_t k = 0; k < ShapeContactRecord::kMaxContacts; ++k) {
        digest.Add(record.myCircleUserId[k]);
        digest.Add(record.myLineSegmentUserId[k]);
    }
}

// An entry of a geometric meeting: its writers set the points and the first own user ids.
void AddGeometricEntry(Digest& digest, const ShapeContactRecord& entry)
{
    AddPoints(digest, entry);
    digest.Add(entry.myCircleUserId[0]);
    digest.Add(entry.myLineSegmentUserId[0]);
}

void AddGeometric(Digest& digest, const DGEO_C& record)
{
    digest.Add(record.id);
    digest.Add(record.contactPosition);
    digest.Add(record.contactOrientation);
    digest.AddOwner(record.owner);
    digest.Add(record.currentLineSegmentsNumber);
    digest.Add(record.currentCirclesNumber);
    for (std::int32_t k = 0; k < record.currentLineSegmentsNumber; ++k) {
        AddGeometricEntry(digest, record.lineSegments[static_cast<std::size_t>(k)]);
    }
    for (std::int32_t k = 0; k < record.currentCirclesNumber; ++k) {
        AddGeometricEntry(digest, record.circles[static_cast<std::size_t>(k)]);
    }
}

void AddRectangle(Digest& digest, const BRECT_C& record)
{
    digest.Add(record.id);
    digest.AddOwner(record.owner);
    digest.Add(record.rectangleIntersection.top);
    digest.Add(record.rectangleIntersection.left);
    digest.Add(record.rectangleIntersection.right);
    digest.Add(record.rectangleIntersection.bottom);
    digest.Add(record.contactPosition);
    digest.Add(record.contactOrientation);
}

template <class Record>
void AddRecords(Digest& digest, const std::vector<Record>& records, std::int32_t count,
                const std::function<void(Digest&, const Record&)>& add)
{
    for (std::int32_t k = 0; k < count; ++k) {
        add(digest, records[static_cast<std::size_t>(k)]);
    }
}

// Folds the results of every object of the layer, in slot order, into the digest; returns
// how many records they hold.
std::int64_t AddLayerResults(Digest& digest, const CollisionLayer& layer)
{
    std::int64_t records = 0;
    for (std::int32_t slot = 1; slot < layer.GetDynamicObjectsNumber(); ++slot) {
        const DynamicObject* object = layer.GetDynamicObject(slot);
        if (object == nullptr) {
            continue;
        }
        const CollisionResultPool& pool = object->resultPool;
        digest.Add(slot);
        for (std::int32_t count : {pool.rectangleCount, pool.geometricCount, pool.circleCount, pool.lineSegmentCount,
                                   pool.tileMapCount}) {
            digest.Add(count);
            records += count;
        }
        AddRecords<BRECT_C>(digest, pool.rectangleResults, pool.rectangleCount, AddRectangle);
        AddRecords<DGEO_C>(digest, pool.geometricResults, pool.geometricCount, AddGeometric);
        AddRecords<CIR_C>(digest, pool.circleResults, pool.circleCount, AddStaticContact);
        AddRecords<LNS_C>(digest, pool.lineSegmentResults, pool.lineSegmentCount, AddStaticContact);
    }
    return records;
}

struct DigestScene {
    const char* name;
    int size;
    CollisionScenes::Scene (*build)(int);
};

std::string SceneLabel(const DigestScene& scene)
{
    return std::string(scene.name) + " " + std::to_string(scene.size);
}

// One line per checkpoint: scene, size, frame, records so far, digest so far.
std::string RunScene(const DigestScene& scene)
{
    CollisionScenes::QuivalaWorld world(scene.build(scene.size));
    Digest digest;
    std::int64_t records = 0;
    std::ostringstream lines;
    for (int frame = 1; frame <= kFramesRun; ++frame) {
        world.Frame();
        records += AddLayerResults(digest, *world.Engine().GetLayer(0));
        if (frame % kCheckpointEvery == 0) {
            lines << SceneLabel(scene) << ' ' << std::dec << frame << ' ' << records << ' ' << std::hex
                  << std::setw(16) << std::setfill('0') << digest.Value() << '\n';
        }
    }
    return lines.str();
}

// The fixture's lines of the scene, as RunScene writes them.
std::string FixtureLines(const DigestScene& scene)
{
    std::ifstream fixture(QUIVALA_COLLISION_FIXTURES "/ResultDigests.txt");
    std::string lines;
    const std::string label = SceneLabel(scene) + " ";
    for (std::string line; std::getline(fixture, line);) {
        if (line.rfind(label, 0) == 0) {
            lines += line + '\n';
        }
    }
    return lines;
}

class ResultDigest : public ::testing::TestWithParam<DigestScene> {};

} // namespace

TEST_P(ResultDigest, MatchesTheFixtureAtEveryCheckpoint)
{
    const std::string expected = FixtureLines(GetParam());
    ASSERT_FALSE(expected.empty()) << "no fixture lines for " << SceneLabel(GetParam());
    EXPECT_EQ(RunScene(GetParam()), expected);
}

INSTANTIATE_TEST_SUITE_P(BenchScenes, ResultDigest,
                         ::testing::Values(DigestScene{"game-like", 500, CollisionScenes::GameLikeScene},
                                           DigestScene{"all-pairs", 1000, CollisionScenes::AllPairsScene},
                                           DigestScene{"static-heavy", 50, CollisionScenes::StaticHeavyScene},
                                           DigestScene{"static-heavy", 500, CollisionScenes::StaticHeavyScene},
                                           DigestScene{"static-heavy", 2000, CollisionScenes::StaticHeavyScene}),
                         [](const ::testing::TestParamInfo<DigestScene>& info) {
                             std::string name = std::string(info.param.name) + std::to_string(info.param.size);
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });
