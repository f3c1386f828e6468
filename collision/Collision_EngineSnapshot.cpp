#include "collision/Collision_Engine.h"

#include "core/Core_File.h"

namespace Collision2D {

namespace {

// The fewest bytes a layer record takes: four empty lists, four empty tables, the counter
// and index bytes, the spare rectangle and point, and a grid of one empty cell.
constexpr std::uint32_t kMinimumLayerBytes = 16 + 32 + 2 + 24 + 28 + 88;

// The process-wide values a snapshot sets, kept so that a failed read can put them back.
class ProcessWideValues {
public:
    ProcessWideValues()
        : circleCounter_(StaticCollisionCircle::GetIdCounter()),
          segmentCounter_(StaticCollisionLineSegment::GetIdCounter()), tileMapCounter_(TileMap::GetIdCounter()),
          interpolation_(Collision2D::GetMaximumInterpolationValue())
    {
    }

    void Restore() const
    {
        StaticCollisionCircle::SetIdCounter(circleCounter_);
        StaticCollisionLineSegment::SetIdCounter(segmentCounter_);
        TileMap::SetIdCounter(tileMapCounter_);
        Collision2D::SetMaximumInterpolationValue(interpolation_);
    }

private:
    std::int32_t circleCounter_;
    std::int32_t segmentCounter_;
    std::int32_t tileMapCounter_;
    std::int32_t interpolation_;
};

} // namespace

void CollisionEngine::Write(Core::File& file) const
{
    file << static_cast<std::int32_t>(layers_.size());
    // Layers take their index from their position, so the counter that numbers the next
    // layer is the number of layers.
    const auto layerIndexCounter = static_cast<std::uint8_t>(layers_.size());
    for (const std::unique_ptr<CollisionLayer>& layer : layers_) {
        layer->Write(file, layerIndexCounter);
    }
}

bool CollisionEngine::Read(Core::File& file)
{
    const ProcessWideValues before;
    std::int32_t count = 0;
    if (file.ReadCount(count, kMinimumLayerBytes) && layers_.size() + static_cast<std::size_t>(count) > kMaxLayers) {
        file.SetError();
    }
    // Read apart and kept only once every layer is whole.
    std::vector<std::unique_ptr<CollisionLayer>> read;
    for (std::int32_t k = 0; k < count && !file.HasError(); ++k) {
        read.push_back(std::make_unique<CollisionLayer>(static_cast<std::uint8_t>(layers_.size() + read.size())));
        read.back()->Read(file);
    }
    if (file.HasError()) {
        before.Restore();
        return false;
    }
    for (std::unique_ptr<CollisionLayer>& layer : read) {
        layers_.push_back(std::move(layer));
    }
    return true;
}

} // namespace Collision2D
