#include "zorvex/Zorvex_Jukebox.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Math_Random.h"
#include "sound/Sound_Manager.h"
#include "zorvex/Zorvex_Game.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

QEL_REGISTER_CLASS(Zorvex::JukeBox, "Zorvex::JukeBox")

namespace Zorvex {

namespace {

// A saved track path as the int32 length of an empty one.
constexpr std::uint32_t kSmallestPathBytes = 4;

// The part of a track path that a save keeps: from its last "\resources" (or,
// when there is none, its last "\Resources") to the end; "" without either.
Core::String SavedTrackPath(const Core::String& path)
{
    const std::string_view text(path.data(), path.size());
    std::size_t start = text.rfind("\\resources");
    if (start == std::string_view::npos) {
        start = text.rfind("\\Resources");
    }
    return start != std::string_view::npos ? Core::String(text.substr(start)) : Core::String();
}

// A saved path must not climb out of the game's folder.
bool ClimbsOut(const Core::String& path)
{
    std::string_view rest(path.data(), path.size());
    while (!rest.empty()) {
        const std::size_t separator = rest.find_first_of("\\/");
        if (rest.substr(0, separator) == "..") {
            return true;
        }
        rest = separator == std::string_view::npos ? std::string_view() : rest.substr(separator + 1);
    }
    return false;
}

float FiniteOr(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}

} // namespace

JukeBox::JukeBox(const std::vector<Core::String>& trackPaths)
{
    Initialize(trackPaths);
}

void JukeBox::Initialize(const std::vector<Core::String>& trackPaths)
{
    tracks_.clear();
    if (::Sound::SoundManager* manager = GetGameSoundEngine()) {
        for (const Core::String& path : trackPaths) {
            if (::Sound::SoundResource* track = manager->Load(path.c_str(), kStreamFromBytes)) {
                tracks_.push_back(track);
            }
        }
    }
    playlists_.clear();
    currentPlaylist_ = nullptr;
    entryIndex_ = -1;
    repeatCounter_ = 0;
    Playlist* all = AddPlaylist("Default");
    for (const Core::String& path : trackPaths) {
        all->AddEntry(path, 0);
    }
    currentSource_ = nullptr;
    fadingSource_ = nullptr;
    playing_ = false;
    repeat_ = false;
    shuffle_ = false;
    musicVolume_ = 1.0f;
    fadeTime_ = 0.0f;
    fadeInRate_ = 0.0f;
    fadeOutRate_ = 0.0f;
    elapsed_ = 0.0f;
}

// ---- Playlists ----

Playlist* JukeBox::AddPlaylist(const Core::String& name)
{
    Playlist* playlist = QEL_NEW Playlist(this, name);
    playlists_.emplace_back(playlist);
    if (currentPlaylist_ == nullptr) {
        currentPlaylist_ = playlist;
    }
    return playlist;
}

Playlist* JukeBox::FindPlaylist(const Core::String& name) const
{
    const auto found = std::find_if(playlists_.begin(), playlists_.end(),
                                    [&name](const Core::SmartPointer<Playlist>& playlist) { return playlist->GetName() == name; });
    return found != playlists_.end() ? found->Get() : nullptr;
}

bool JukeBox::SetCurrentPlaylist(const Core::String& name)
{
    Playlist* playlist = FindPlaylist(name);
    if (playlist == nullptr) {
        return false;
    }
    StopMusic();
    entryIndex_ = -1;
    repeatCounter_ = 0;
    if (currentPlaylist_ != nullptr) {
        currentPlaylist_->ResetPlayed();
    }
    currentPlaylist_ = playlist;
    return true;
}

// ---- Playing ----

bool JukeBox::PlayMusic(std::int32_t index)
{
    ::Sound::SoundManager* manager = GetGameSoundEngine();
    if (manager == nullptr || currentPlaylist_ == nullptr || currentPlaylist_->GetEntriesCount() == 0) {
        return false;
    }
    if (currentPlaylist_->AllPlayed()) {
        currentPlaylist_->ResetPlayed();
    }
    if (!currentPlaylist_->HasEntry(index)) {
        index = shuffle_ ? ChooseNextEntry() : 0;
    }
    currentPlaylist_->ClearPlayed(index);
    ReleaseFading();
    // A stream serves one source at a time: the entry playing now is not faded
    // against itself but cut.
    if (currentSource_ != nullptr && currentSource_->GetResource() == currentPlaylist_->GetEntry(index).resource) {
        manager->ReleaseSource(currentSource_);
        currentSource_ = nullptr;
    }
    FadeOutCurrent(fadeTime_);
    if (!StartSource(*manager, index)) {
        return false;
    }
    playing_ = true;
    return true;
}

void JukeBox::StopMusic()
{
    ReleaseFading();
    FadeOutCurrent(fadeTime_);
    if (currentPlaylist_ != nullptr) {
        currentPlaylist_->ResetPlayed();
    }
    entryIndex_ = -1;
    repeatCounter_ = 0;
    elapsed_ = 0.0f;
    playing_ = false;
}

void JukeBox::PauseMusic()
{
    if (::Sound::SoundManager* manager = GetGameSoundEngine(); manager != nullptr && currentSource_ != nullptr) {
        manager->PauseSource(currentSource_);
    }
}

void JukeBox::RewindMusic()
{
    if (::Sound::SoundManager* manager = GetGameSoundEngine(); manager != nullptr && currentSource_ != nullptr) {
        manager->RewindSource(currentSource_);
        elapsed_ = 0.0f;
    }
}

bool JukeBox::IsPlaying() const
{
    ::Sound::SoundManager* manager = GetGameSoundEngine();
    return manager != nullptr && manager->IsSourcePlaying(currentSource_);
}

void JukeBox::SetMusicVolume(float volume, float seconds)
{
    if (currentSource_ == nullptr) {
        return;
    }
    musicVolume_ = volume;
    fadeInRate_ = seconds != 0.0f ? (volume - currentSource_->GetGain()) / seconds : 0.0f;
}

float JukeBox::GetMusicVolume() const
{
    return currentSource_ != nullptr ? currentSource_->GetGain() : 0.0f;
}

void JukeBox::SetFadeTime(float seconds)
{
    fadeTime_ = seconds > 0.0f ? seconds : 0.0f;
}

void JukeBox::NextTrack()
{
    if (currentPlaylist_ != nullptr && entryIndex_ + 1 < currentPlaylist_->GetEntriesCount()) {
        PlayMusic(entryIndex_ + 1);
    }
}

void JukeBox::PreviousTrack()
{
    if (currentPlaylist_ != nullptr && entryIndex_ - 1 >= 0) {
        PlayMusic(entryIndex_ - 1);
    }
}

// ---- The frame step ----

void JukeBox::Update(float dt)
{
    ::Sound::SoundManager* manager = GetGameSoundEngine();
    if (manager == nullptr) {
        return;
    }
    if (currentSource_ != nullptr && !AdvanceCurrent(*manager, dt)) {
        return;
    }
    if (currentSource_ == nullptr) {
        elapsed_ = 0.0f;
    }
    FadeIn(dt);
    FadeOut(*manager, dt);
}

bool JukeBox::AdvanceCurrent(::Sound::SoundManager& manager, float dt)
{
    // The streaming thread marks a finished track inactive.
    if (!manager.IsSourceActive(currentSource_)) {
        return OnCurrentEnded(manager);
    }
    CountSeamsPlayed();
    LimitLoops();
    if (!playing_ || !manager.IsSourcePlaying(currentSource_)) {
        return true;
    }
    elapsed_ += dt;
    if (HasRepeatsLeft() || LoopsAfterThisPlay() != 0) {
        return true;
    }
    const float remaining = static_cast<float>(currentSource_->GetResource()->GetDuration()) - elapsed_;
    if (fadeTime_ >= remaining) {
        ReleaseFading();
        FadeOutCurrent(remaining);
        repeatCounter_ = 0;
        elapsed_ = 0.0f;
        MoveOnFromCurrent(manager);
    }
    return true;
}

bool JukeBox::OnCurrentEnded(::Sound::SoundManager& manager)
{
    if (!playing_) {
        manager.ReleaseSource(currentSource_);
        currentSource_ = nullptr;
        return false;
    }
    if (HasRepeatsLeft()) {
        ++repeatCounter_;
        manager.PlaySource(currentSource_);
        currentSource_->SetGain(musicVolume_);
        elapsed_ = 0.0f;
        return false;
    }
    repeatCounter_ = 0;
    manager.ReleaseSource(currentSource_);
    currentSource_ = nullptr;
    elapsed_ = 0.0f;
    MoveOnFromCurrent(manager);
    return true;
}

// A looping stream has gone round once more: the entry played again, or the
// next one, which plays the same track, has taken over without a new source.
void JukeBox::CountSeamsPlayed()
{
    const double duration = currentSource_->GetResource()->GetDuration();
    for (const std::int32_t played = currentSource_->GetLoopsPlayed(); loopsSeen_ < played; ++loopsSeen_) {
        elapsed_ = std::max(elapsed_ - static_cast<float>(duration), 0.0f);
        if (HasRepeatsLeft()) {
            ++repeatCounter_;
            currentSource_->SetGain(musicVolume_);
            continue;
        }
        repeatCounter_ = 0;
        if (const std::int32_t next = MarkPlayedAndChooseNext(); next >= 0) {
            entryIndex_ = next;
        }
        SetMusicVolume(musicVolume_, fadeTime_);
    }
}

// A streamed track that is to play again right away loops in the sound layer,
// which goes from its last sample to its first without a gap; the limit lets it
// end where the entry's repeats and the playlist say.
void JukeBox::LimitLoops()
{
    if (currentSource_ == nullptr || currentSource_->GetPlaybackKind() != ::Sound::SoundSource::kStream) {
        return;
    }
    const std::int32_t more = LoopsAfterThisPlay();
    currentSource_->SetLoopLimit(more == kLoopsWithoutEnd ? kLoopsWithoutEnd : loopsSeen_ + more);
    currentSource_->SetLooping(more != 0);
}

std::int32_t JukeBox::LoopsAfterThisPlay() const
{
    if (currentSource_ == nullptr || currentSource_->GetPlaybackKind() != ::Sound::SoundSource::kStream ||
        currentPlaylist_ == nullptr || !currentPlaylist_->HasEntry(entryIndex_)) {
        return 0;
    }
    if (FollowedBySameTrack()) {
        return kLoopsWithoutEnd;
    }
    return std::max(currentPlaylist_->GetEntry(entryIndex_).repeatCount - repeatCounter_, 0);
}

// Whether the entry MoveOnFromCurrent would start once the current one has
// played out plays the same track. Shuffle makes that a draw, and a fade time
// hands over before the end: both keep the hand-over.
bool JukeBox::FollowedBySameTrack() const
{
    if (shuffle_ || fadeTime_ != 0.0f) {
        return false;
    }
    bool othersPlayed = true;
    for (std::int32_t index = 0; index < currentPlaylist_->GetEntriesCount(); ++index) {
        othersPlayed = othersPlayed && (index == entryIndex_ || currentPlaylist_->IsPlayed(index));
    }
    if (othersPlayed && !repeat_) {
        return false;
    }
    const std::int32_t next = ChooseNextEntry();
    return currentPlaylist_->HasEntry(next) &&
           currentPlaylist_->GetEntry(next).resource == currentPlaylist_->GetEntry(entryIndex_).resource;
}

std::int32_t JukeBox::MarkPlayedAndChooseNext()
{
    if (currentPlaylist_ == nullptr) {
        return -1;
    }
    currentPlaylist_->MarkPlayed(entryIndex_);
    if (repeat_ && currentPlaylist_->AllPlayed()) {
        currentPlaylist_->ResetPlayed();
    }
    if (currentPlaylist_->AllPlayed()) {
        return -1;
    }
    const std::int32_t next = ChooseNextEntry();
    return currentPlaylist_->HasEntry(next) ? next : -1;
}

void JukeBox::MoveOnFromCurrent(::Sound::SoundManager& manager)
{
    const std::int32_t next = MarkPlayedAndChooseNext();
    if (next < 0) {
        return;
    }
    // A stream serves one source at a time.
    if (fadingSource_ != nullptr && fadingSource_->GetResource() == currentPlaylist_->GetEntry(next).resource) {
        ReleaseFading();
    }
    StartSource(manager, next);
}

// Without a positive rate the gain goes straight to the music volume; otherwise it
// moves towards it and stops there.
void JukeBox::FadeIn(float dt)
{
    if (currentSource_ == nullptr) {
        return;
    }
    float gain = musicVolume_;
    if (fadeInRate_ != 0.0f) {
        const float next = currentSource_->GetGain() + fadeInRate_ * dt;
        gain = fadeInRate_ > 0.0f ? std::min(next, musicVolume_) : std::max(next, musicVolume_);
    }
    currentSource_->SetGain(gain);
}

// A source faded to silence is released rather than given a gain below 0, which
// OpenAL refuses; a source without a falling rate (fade time 0) goes at once.
void JukeBox::FadeOut(::Sound::SoundManager& manager, float dt)
{
    if (fadingSource_ == nullptr) {
        return;
    }
    const bool sameStream = currentSource_ != nullptr && currentSource_->GetResource() == fadingSource_->GetResource();
    if (sameStream || !(fadeOutRate_ < 0.0f)) {
        ReleaseFading();
        return;
    }
    const float gain = fadingSource_->GetGain() + fadeOutRate_ * dt;
    if (gain <= 0.0f) {
        fadeOutRate_ = 0.0f;
        ReleaseFading();
        return;
    }
    fadingSource_->SetGain(gain);
}

// ---- Helpers ----

std::int32_t JukeBox::ChooseNextEntry() const
{
    const std::int32_t count = currentPlaylist_->GetEntriesCount();
    if (shuffle_) {
        // The callers make sure that an entry is left unplayed.
        std::int32_t index = 0;
        do {
            index = Math::RandomRaw() % count;
        } while (currentPlaylist_->IsPlayed(index));
        return index;
    }
    const std::int32_t next = entryIndex_ + 1;
    return repeat_ && next >= count ? 0 : next;
}

bool JukeBox::StartSource(::Sound::SoundManager& manager, std::int32_t index)
{
    currentSource_ = manager.CreateSource(currentPlaylist_->GetEntry(index).resource, true, false);
    entryIndex_ = index;
    repeatCounter_ = 0;
    loopsSeen_ = 0;
    LimitLoops();
    const bool started = manager.PlaySource(currentSource_);
    if (started) {
        currentSource_->SetGain(0.0f);
        SetMusicVolume(musicVolume_, fadeTime_);
    }
    elapsed_ = 0.0f;
    return started;
}

// A time of 0 or less (no fade, or a track already at its end) gives no rate: the
// source is released at the fade-out step.
void JukeBox::FadeOutCurrent(float seconds)
{
    if (currentSource_ == nullptr) {
        return;
    }
    fadingSource_ = currentSource_;
    fadeOutRate_ = seconds > 0.0f ? -fadingSource_->GetGain() / seconds : 0.0f;
    currentSource_ = nullptr;
}

bool JukeBox::HasRepeatsLeft() const
{
    return currentPlaylist_ != nullptr && currentPlaylist_->HasEntry(entryIndex_) &&
           currentPlaylist_->GetEntry(entryIndex_).repeatCount > repeatCounter_;
}

void JukeBox::ReleaseFading()
{
    if (fadingSource_ == nullptr) {
        return;
    }
    if (::Sound::SoundManager* manager = GetGameSoundEngine()) {
        manager->ReleaseSource(fadingSource_);
    }
    fadingSource_ = nullptr;
}

// ---- Records ----

// int32 track count and each saved track path (string); int32 playlist count and
// each playlist (object reference); the current playlist (object reference); int32
// entry index and repeat counter; bytes playing, repeat and shuffle; floats music
// volume, fade time, fade-in rate, fade-out rate and elapsed; a byte that is 1
// when the current source is playing.
void JukeBox::Save(Core::File& file)
{
    file << static_cast<std::int32_t>(tracks_.size());
    for (const ::Sound::SoundResource* track : tracks_) {
        file << SavedTrackPath(track->GetFileName());
    }
    file << static_cast<std::int32_t>(playlists_.size());
    for (const Core::SmartPointer<Playlist>& playlist : playlists_) {
        file.WriteObject(playlist);
    }
    file.WriteObject(currentPlaylist_);
    file << entryIndex_ << repeatCounter_ << playing_ << repeat_ << shuffle_;
    file << musicVolume_ << fadeTime_ << fadeInRate_ << fadeOutRate_ << elapsed_ << IsPlaying();
}

// The tracks are loaded before the playlists are read: each playlist adds its
// entries again from its owner's tracks.
void JukeBox::Load(Core::File& file)
{
    std::vector<Core::String> paths;
    if (!ReadTrackPaths(file, paths)) {
        return;
    }
    Initialize(paths);
    ReadPlaylists(file);
    Playlist* current = nullptr;
    file.ReadObjectPointer(current);
    std::int32_t entryIndex = -1;
    std::int32_t repeatCounter = 0;
    bool playing = false;
    bool repeat = false;
    bool shuffle = false;
    float volume = 1.0f;
    float fadeTime = 0.0f;
    float fadeInRate = 0.0f;
    float fadeOutRate = 0.0f;
    float elapsed = 0.0f;
    bool sourcePlaying = false;
    file >> entryIndex >> repeatCounter >> playing >> repeat >> shuffle;
    file >> volume >> fadeTime >> fadeInRate >> fadeOutRate >> elapsed >> sourcePlaying;
    // -1 (none) or below an entry count, which is an int32 itself.
    if (entryIndex < -1 || entryIndex == std::numeric_limits<std::int32_t>::max()) {
        file.SetError();
    }
    if (file.HasError()) {
        return;
    }
    if (IsOwnPlaylist(current)) {
        currentPlaylist_ = current;
    }
    entryIndex_ = entryIndex;
    repeatCounter_ = std::max(repeatCounter, 0);
    playing_ = playing;
    repeat_ = repeat;
    shuffle_ = shuffle;
    musicVolume_ = std::max(FiniteOr(volume, 1.0f), 0.0f);
    SetFadeTime(fadeTime);
    fadeInRate_ = FiniteOr(fadeInRate, 0.0f);
    fadeOutRate_ = FiniteOr(fadeOutRate, 0.0f);
    elapsed_ = FiniteOr(elapsed, 0.0f);
    if (sourcePlaying) {
        PlayMusic(entryIndex_);
    }
}

// Re-rooted at this program's folder; a path that climbs out of it is dropped.
bool JukeBox::ReadTrackPaths(Core::File& file, std::vector<Core::String>& paths)
{
    std::int32_t count = 0;
    if (!file.ReadCount(count, kSmallestPathBytes)) {
        return false;
    }
    const Game* game = GetGame();
    const Core::String directory = game != nullptr ? game->GetDirectory() : Core::String();
    for (std::int32_t index = 0; index < count; ++index) {
        Core::String saved;
        file >> saved;
        if (!ClimbsOut(saved)) {
            paths.push_back(directory + saved);
        }
    }
    return !file.HasError();
}

// Appended after "Default"; a playlist that names another owner is not ours.
void JukeBox::ReadPlaylists(Core::File& file)
{
    std::int32_t count = 0;
    file.ReadCount(count);
    for (std::int32_t index = 0; index < count && !file.HasError(); ++index) {
        Core::SmartPointer<Playlist> playlist;
        file.ReadObject(playlist);
        if (playlist && playlist->GetOwner() == this && !IsOwnPlaylist(playlist.Get())) {
            playlists_.push_back(playlist);
        }
    }
}

bool JukeBox::IsOwnPlaylist(const Playlist* playlist) const
{
    return playlist != nullptr &&
           std::any_of(playlists_.begin(), playlists_.end(),
                       [playlist](const Core::SmartPointer<Playlist>& own) { return own.Get() == playlist; });
}

} // namespace Zorvex
