#pragma once

#include "core/Core_SmartPointer.h"
#include "engine/Engine_ScreenObject.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

// Orders the screen objects of a frame into runs of objects that draw with the same
// set-up (technique, texture, primitive kind and variant), so that each run can set its
// states once. An object joins the last run of its set-up only when it overlaps no
// object of a later run: drawn earlier than those, it changes no pixel they cover, so
// the frame looks as it does in the given order. Overlap is judged on a grid of cells
// over the window, which can only find too much of it.
// The lists keep their storage from frame to frame.
class ScreenObjectRuns {
public:
    // The objects, in drawing order, on a window of width x height pixels.
    void Build(const std::vector<Core::SmartPointer<ScreenObject>>& objects, std::int32_t width,
               std::int32_t height);

    std::size_t GetRunCount() const { return runs_.size(); }
    // The indexes (into Build's list) of run r's objects in drawing order, one after
    // another through Next; kEnd after the last.
    std::size_t GetFirst(std::size_t run) const { return runs_[run].first; }
    std::size_t GetSize(std::size_t run) const { return runs_[run].size; }
    std::size_t Next(std::size_t object) const { return next_[object]; }

    static constexpr std::size_t kEnd = static_cast<std::size_t>(-1);

private:
    struct Key {
        const void* technique = nullptr;
        const void* texture = nullptr;
        std::int32_t primitiveType = 0;
        std::int32_t variant = 0;
        bool operator==(const Key&) const = default;
    };
    struct Run {
        Key key;
        bool shareable = false;
        std::size_t first = 0;
        std::size_t last = 0;
        std::size_t size = 0;
    };
    struct CellRange {
        std::int32_t left = 0;
        std::int32_t bottom = 0;
        std::int32_t right = -1;
        std::int32_t top = -1;
    };

    CellRange CellsOf(const ScreenObject& object) const;
    // The latest run index among the cells, or -1.
    std::int64_t LatestRunOver(const CellRange& cells) const;
    void MarkCells(const CellRange& cells, std::size_t run);
    void Append(std::size_t run, std::size_t object);

    std::vector<Run> runs_;
    std::vector<std::size_t> next_;
    // Per cell, the latest run with an object over it, or -1.
    std::vector<std::int64_t> latestRun_;
    std::int32_t columns_ = 0;
    std::int32_t rows_ = 0;
};

} // namespace Engine
