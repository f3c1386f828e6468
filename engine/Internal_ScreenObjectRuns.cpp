/*
 * Splits the GUI's depth-sorted objects into runs that can each be drawn with one set-up. Build
 * walks the objects in drawing order over a grid of kCellSide-pixel cells, where each cell holds
 * the newest run drawn over it. An object joins the newest run with the same key whose index is
 * not below the newest run over its cells, so joining never moves it ahead of anything it
 * overlaps. Objects without technique or texture start their own run. Each run is a list linked
 * through next_ from its first object to kEnd.
 */
#include "engine/Internal_ScreenObjectRuns.h"

#include "renderer/Renderer_Effect.h"
#include "renderer/Renderer_Technique.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

namespace {

// Fine enough that the few pixels between neighbouring controls keep them apart.
constexpr std::int32_t kCellSide = 4;
// A box covers the pixels whose centres lie before its right and top edges.
constexpr float kEdgeInside = 1.0f / 256.0f;

const void* TechniqueOf(const ScreenObject& object)
{
    const Core::SmartPointer<Renderer::Effect> effect = object.GetEffect();
    return effect && effect->GetTechniqueCount() > 0 ? effect->GetTechnique(0).Get() : nullptr;
}

std::int32_t CellIndex(float pixel, std::int32_t cells)
{
    const float cell = std::floor(pixel / static_cast<float>(kCellSide));
    // Off-window positions land in the edge cells: with kCellSide 4, pixel -10 gives floor(-2.5) =
    // -3, clamped to 0.
    return static_cast<std::int32_t>(std::clamp(cell, 0.0f, static_cast<float>(cells - 1)));
}

} // namespace

// The cells under the bounding box of the object's indexed vertices, placed by its
// world transform; an object with nothing to draw covers none.
ScreenObjectRuns::CellRange ScreenObjectRuns::CellsOf(const ScreenObject& object) const
{
    const Math::Vector3D* vertices = object.GetVertices();
    const std::uint16_t* indices = object.GetIndices();
    const std::int32_t count = object.GetIndexCount();
    if (vertices == nullptr || indices == nullptr || count <= 0) {
        return {};
    }
    float left = std::numeric_limits<float>::max();
    float bottom = left;
    float right = std::numeric_limits<float>::lowest();
    float top = right;
    for (std::int32_t index = 0; index < count; ++index) {
        const Math::Vector3D corner = Math::TransformPoint(object.GetTransform(), vertices[indices[index]]);
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        bottom = std::min(bottom, corner.y);
        top = std::max(top, corner.y);
    }
    // Pulling the far edges in keeps a box from reaching a cell it only touches: a right edge at 8
    // gives 7.996, cell 1 (pixels 4 to 7), not cell 2.
    return {CellIndex(left, columns_), CellIndex(bottom, rows_), CellIndex(right - kEdgeInside, columns_),
            CellIndex(top - kEdgeInside, rows_)};
}

std::int64_t ScreenObjectRuns::LatestRunOver(const CellRange& cells) const
{
    // -1 stands for no run, so any run index passes the test in Build.
    std::int64_t latest = -1;
    for (std::int32_t row = cells.bottom; row <= cells.top; ++row) {
        for (std::int32_t column = cells.left; column <= cells.right; ++column) {
            latest = std::max(latest, latestRun_[static_cast<std::size_t>(row * columns_ + column)]);
        }
    }
    return latest;
}

void ScreenObjectRuns::MarkCells(const CellRange& cells, std::size_t run)
{
    for (std::int32_t row = cells.bottom; row <= cells.top; ++row) {
        for (std::int32_t column = cells.left; column <= cells.right; ++column) {
            std::int64_t& latest = latestRun_[static_cast<std::size_t>(row * columns_ + column)];
            latest = std::max(latest, static_cast<std::int64_t>(run));
        }
    }
}

void ScreenObjectRuns::Append(std::size_t run, std::size_t object)
{
    Run& target = runs_[run];
    // The new object's own entry is already kEnd from Build's assign, which ends the list.
    next_[target.last] = object;
    target.last = object;
    ++target.size;
}

void ScreenObjectRuns::Build(const std::vector<Core::SmartPointer<ScreenObject>>& objects, std::int32_t width,
                             std::int32_t height)
{
    columns_ = std::max(1, (width + kCellSide - 1) / kCellSide);
    rows_ = std::max(1, (height + kCellSide - 1) / kCellSide);
    // Every cell starts as covered by no run.
    latestRun_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), -1);
    runs_.clear();
    next_.assign(objects.size(), kEnd);
    for (std::size_t index = 0; index < objects.size(); ++index) {
        const ScreenObject& object = *objects[index];
        const Key key{TechniqueOf(object), object.GetTexture().Get(), object.GetPrimitiveType(),
                      object.GetDrawVariant()};
        const bool shareable = key.technique != nullptr && key.texture != nullptr;
        const CellRange cells = CellsOf(object);
        const std::int64_t latest = LatestRunOver(cells);
        std::size_t run = runs_.size();
        // Runs are tried newest first; once a candidate is older than the newest run over the
        // object's cells, joining it would draw the object beneath that run, so the search stops.
        for (std::size_t candidate = runs_.size(); shareable && candidate-- > 0;) {
            if (static_cast<std::int64_t>(candidate) < latest) {
                break;
            }
            if (runs_[candidate].shareable && runs_[candidate].key == key) {
                run = candidate;
                break;
            }
        }
        if (run == runs_.size()) {
            runs_.push_back({key, shareable, index, index, 1});
        } else {
            Append(run, index);
        }
        // A run only grows newer, so the max keeps each cell at the newest run drawn over it.
        MarkCells(cells, run);
    }
}

} // namespace Engine
