#pragma once

#include "core/Core_Object.h"
#include "core/Core_String.h"

#include <cstdint>
#include <vector>

namespace Sound {
class SoundResource;
}

namespace Zorvex {

class JukeBox;

// One entry of a playlist: a track of the owner jukebox, played 1 + repeatCount
// times in a row.
struct PlaylistEntry {
    // The path the entry was added with.
    Core::String trackPath;
    // The owner's track of that path; the sound manager owns it.
    ::Sound::SoundResource* resource = nullptr;
    // Never negative.
    std::int32_t repeatCount = 0;
    // Set once the entry has finished since the marks were last reset.
    bool played = false;
};

// A named, ordered list of a jukebox's tracks. The jukebox owns its playlists;
// the playlist only points back at it.
class Playlist : public Core::Object {
public:
    // Without owner: no entry can be added until Load gives one.
    Playlist() = default;
    Playlist(JukeBox* owner, const Core::String& name) : name_(name), owner_(owner) {}

    // Appends the owner's first track whose file name equals path exactly, with
    // the repeat count (0 for a negative one). False without owner or such a track.
    bool AddEntry(const Core::String& path, std::int32_t repeatCount);
    // True for an empty playlist.
    bool AllPlayed() const;
    void ResetPlayed();
    void MarkPlayed(std::int32_t index);
    void ClearPlayed(std::int32_t index);
    bool IsPlayed(std::int32_t index) const;

    std::int32_t GetEntriesCount() const { return static_cast<std::int32_t>(entries_.size()); }
    bool HasEntry(std::int32_t index) const { return index >= 0 && index < GetEntriesCount(); }
    // The index must satisfy HasEntry.
    const PlaylistEntry& GetEntry(std::int32_t index) const { return entries_[static_cast<std::size_t>(index)]; }
    const Core::String& GetName() const { return name_; }
    JukeBox* GetOwner() const { return owner_; }

    // Name (int32 length, characters), the owner as an object reference, int32
    // entry count, then per entry its path (string) and int32 repeat count.
    void Save(Core::File& file) override;
    // Reads that record; every entry is added again (AddEntry), so its played mark
    // is clear and an entry that names none of the owner's tracks is dropped.
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Zorvex::Playlist"; }
    std::uint32_t GetSize() const override { return sizeof(Playlist); }

private:
    std::vector<PlaylistEntry> entries_;
    Core::String name_;
    JukeBox* owner_ = nullptr;
};

} // namespace Zorvex
