#pragma once

// Helpers shared by the Write and Read operations of the collision snapshot (the collision
// world in a saved game). Readers trust nothing: each count is read through the stream's
// bounded reads, each rule the writers keep is checked, and a broken rule fails the
// stream. Once the stream has failed every later read gives zeros, so a reader may run on
// to its end and look at the error once; the helpers give false as soon as it is set.

#include "core/Core_File.h"

#include <cassert>
#include <cstdint>
#include <vector>

namespace Collision2D::Snapshot {

// Highest process-wide id counter a snapshot may restore: far beyond any number of shapes
// or maps a game makes, and far enough below the int32 limit that counting on from it
// cannot overflow.
constexpr std::int32_t kMaxIdCounter = INT32_MAX / 2;

// Largest growth step a result list or record may carry: a step sizes the next growth of
// its list, so an absurd one would make the next pass allocate without bound.
constexpr std::int32_t kMaxGrowthStep = 1024;

// Fails the stream unless the condition holds; false once the stream has failed.
inline bool Require(Core::File& file, bool condition)
{
    if (!condition) {
        file.SetError();
    }
    return !file.HasError();
}

// The number of objects, then each object; an empty one stands in for a missing one, so
// that the positions of the objects after it keep their meaning.
template <class T>
void WriteObjects(Core::File& file, const std::vector<T*>& objects)
{
    file << static_cast<std::int32_t>(objects.size());
    for (const T* object : objects) {
        if (object != nullptr) {
            object->Write(file);
        } else {
            T().Write(file);
        }
    }
}

// Reads what WriteObjects wrote, appending each new object to the list before it reads
// itself, so that the list holds everything made also when the read fails (the list's
// owner deletes them). A count whose objects of at least minimumBytes could not fit in
// the bytes left fails the stream before anything is made.
template <class T>
bool AppendNewObjects(Core::File& file, std::vector<T*>& objects, std::uint32_t minimumBytes)
{
    std::int32_t count = 0;
    file.ReadCount(count, minimumBytes);
    for (std::int32_t k = 0; k < count && !file.HasError(); ++k) {
        objects.push_back(new T());
        objects.back()->Read(file);
    }
    return !file.HasError();
}

// int32 n, then n int32 values.
template <class Container>
void WriteIntList(Core::File& file, const Container& values)
{
    file << static_cast<std::int32_t>(values.size());
    for (std::int32_t value : values) {
        file << value;
    }
}

// An int list whose length the bytes left can hold; empty and false on failure.
inline bool ReadIntList(Core::File& file, std::vector<std::int32_t>& values)
{
    std::int32_t count = 0;
    if (!file.ReadCount(count, sizeof(std::int32_t))) {
        values.clear();
        return false;
    }
    values.assign(static_cast<std::size_t>(count), 0);
    for (std::int32_t& value : values) {
        file >> value;
    }
    return !file.HasError();
}

// The room a list read back keeps: the capacity written, cut to the count plus the list's
// initial room. Room beyond the count holds no data, only spares for later growth, so
// the memory a reader takes follows the bytes it reads; the list grows again on demand.
inline std::int32_t RoomKept(std::int32_t capacity, std::int32_t count, std::int32_t initialRoom)
{
    return capacity - count > initialRoom ? count + initialRoom : capacity;
}

// int32 capacity, int32 count, then the first count entries. The capacity counts as the
// list's length, whether or not every entry is allocated.
template <class Entry, class Number>
void WriteCountedEntries(Core::File& file, const std::vector<Entry>& entries, Number capacity, Number count)
{
    assert(static_cast<std::size_t>(count) <= entries.size());
    file << static_cast<std::int32_t>(capacity) << static_cast<std::int32_t>(count);
    for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) {
        entries[k].Write(file);
    }
}

// Reads what WriteCountedEntries wrote into a list whose entry at the count is where the
// next result goes: the count must stay below the capacity, and every counted entry of
// at least entryBytes bytes must be there. The list is rebuilt with RoomKept entries of
// their default state, the first count of them read; capacity becomes the room kept.
template <class Entry, class Number>
bool ReadCountedEntries(Core::File& file, std::vector<Entry>& entries, Number& capacity, Number& count,
                        std::uint32_t entryBytes, std::int32_t initialRoom)
{
    std::int32_t storedCapacity = 0;
    std::int32_t storedCount = 0;
    file >> storedCapacity;
    if (!file.ReadCount(storedCount, entryBytes) || !Require(file, storedCount < storedCapacity)) {
        return false;
    }
    const std::int32_t room = RoomKept(storedCapacity, storedCount, initialRoom);
    entries.clear();
    entries.resize(static_cast<std::size_t>(room));
    for (std::size_t k = 0; k < static_cast<std::size_t>(storedCount) && !file.HasError(); ++k) {
        entries[k].Read(file);
    }
    capacity = static_cast<Number>(room);
    count = static_cast<Number>(storedCount);
    return !file.HasError();
}

} // namespace Collision2D::Snapshot
