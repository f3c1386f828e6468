/*
 * Keeps a jukebox's named, ordered playlist. An entry is added only when the owner jukebox has a
 * track with exactly that file name. Each entry carries a played mark that callers set, clear and
 * query by index. The list is written to and read back from a Core::File. Load reads the whole
 * record into locals and changes the playlist only when the stream shows no error. It then sets
 * the owner before rebuilding the entries through AddEntry, because AddEntry resolves each path
 * through that owner.
 */
#include "zorvex/Zorvex_Playlist.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "sound/Sound_Resource.h"
#include "zorvex/Zorvex_Jukebox.h"

#include <algorithm>
#include <utility>

// Registers the class with Core's class registry under the same name GetClassName returns.
QEL_REGISTER_CLASS(Zorvex::Playlist, "Zorvex::Playlist")

namespace Zorvex {

namespace {

// The smallest entry a stream can hold: an empty path (its int32 length) and the repeat count.
constexpr std::uint32_t kSmallestEntryBytes = 8;

} // namespace

bool Playlist::AddEntry(const Core::String& path, std::int32_t repeatCount)
{
    // With no owner there is no track list to match a path against.
    if (owner_ == nullptr) {
        return false;
    }
    const std::vector<::Sound::SoundResource*>& tracks = owner_->GetTracks();
    // Linear search over the owner's tracks with an exact string comparison, so the first track
    // with an equal file name wins.
    const auto track = std::find_if(tracks.begin(), tracks.end(), [&path](const ::Sound::SoundResource* resource) {
        return resource->GetFileName() == path;
    });
    if (track == tracks.end()) {
        return false;
    }
    // The repeat count is clamped at 0, so -3 is stored as 0; a new entry always starts unplayed.
    entries_.push_back(PlaylistEntry{path, *track, std::max(repeatCount, 0), false});
    return true;
}

bool Playlist::AllPlayed() const
{
    return std::all_of(entries_.begin(), entries_.end(), [](const PlaylistEntry& entry) { return entry.played; });
}

void Playlist::ResetPlayed()
{
    for (PlaylistEntry& entry : entries_) {
        entry.played = false;
    }
}

void Playlist::MarkPlayed(std::int32_t index)
{
    // An index outside 0..count-1 is ignored rather than touching the vector.
    if (HasEntry(index)) {
        entries_[static_cast<std::size_t>(index)].played = true;
    }
}

void Playlist::ClearPlayed(std::int32_t index)
{
    if (HasEntry(index)) {
        entries_[static_cast<std::size_t>(index)].played = false;
    }
}

bool Playlist::IsPlayed(std::int32_t index) const
{
    return HasEntry(index) && GetEntry(index).played;
}

void Playlist::Save(Core::File& file)
{
    // The field order here must match the reads in Load.
    file << name_;
    file.WriteObject(owner_);
    file << static_cast<std::int32_t>(entries_.size());
    for (const PlaylistEntry& entry : entries_) {
        file << entry.trackPath << entry.repeatCount;
    }
}

void Playlist::Load(Core::File& file)
{
    Core::String name;
    JukeBox* owner = nullptr;
    std::int32_t count = 0;
    file >> name;
    file.ReadObjectPointer(owner);
    file.ReadCount(count, kSmallestEntryBytes);
    // The entries are read into locals first, so a failed read leaves the current entries as they
    // were.
    std::vector<std::pair<Core::String, std::int32_t>> read(static_cast<std::size_t>(count));
    for (auto& [path, repeatCount] : read) {
        file >> path >> repeatCount;
    }
    if (file.HasError()) {
        return;
    }
    name_ = name;
    // The owner is set before the entries are added, because AddEntry looks up tracks through
    // owner_.
    owner_ = owner;
    entries_.clear();
    for (const auto& [path, repeatCount] : read) {
        AddEntry(path, repeatCount);
    }
}

} // namespace Zorvex
