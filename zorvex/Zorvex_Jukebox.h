#pragma once

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "zorvex/Zorvex_Playlist.h"

#include <cstdint>
#include <list>
#include <vector>

struct luaL_Reg;

namespace Sound {
class SoundManager;
class SoundResource;
class SoundSource;
} // namespace Sound

namespace Zorvex {

// The music of a level: tracks loaded through the game's sound manager (streamed
// from 256 KiB of PCM on, one resource per track and jukebox) in named playlists,
// played entry after entry with per-entry repeats, optional shuffle and repeat of
// the whole playlist, and cross-fades. The level runs Update once a frame.
//
// While it plays the jukebox holds a current source, fading in towards the music
// volume, and after a hand-over the previous source, fading out until it is
// released. With a fade time of 0 an entry starts at full volume, the previous one
// is released at the next Update, and an entry hands over only once it has ended;
// with a fade time of t the next entry starts t seconds before the current one
// ends and the two cross-fade. The fade rates are gains per second; a gain handed
// to a source always lies between 0 and the music volume.
//
// A streamed entry that plays again right away (its own repeats, or a next entry
// of the same track without shuffle or fade time, as in a one-entry playlist that
// repeats) loops in the sound layer, from its last sample to its first without a
// gap: the repeat counter and the entry index move on as the seam plays, and the
// loop is limited so that the source ends where the repeats run out.
//
// Shuffle draws from the engine's generator (Math::RandomRaw).
//
// The sources and tracks belong to the sound manager: they are released by the
// manager's Reset at the next level switch, and a jukebox destroyed before that
// only forgets them. Without a game or a sound engine nothing loads and nothing
// plays. Main thread only.
class JukeBox : public Core::Object {
public:
    // The threshold in bytes of PCM from which a track streams.
    static constexpr std::uint32_t kStreamFromBytes = 262144;
    static constexpr std::int32_t kLoopsWithoutEnd = -1;

    // No tracks and no playlists; Load fills them.
    JukeBox() = default;
    explicit JukeBox(const std::vector<Core::String>& trackPaths);
    // Script construction: every argument is a track path.
    explicit JukeBox(lua_State* state);
    JukeBox(const JukeBox&) = delete;
    JukeBox& operator=(const JukeBox&) = delete;

    const char* GetScriptClassName() const override { return "JukeBox"; }
    // The track paths from their last "\resources" (or else "\Resources") on, the
    // playlists, the current playlist and the play state; see the source for the
    // layout.
    void Save(Core::File& file) override;
    // Reads that record, loads the tracks from the game's folder and, when the
    // jukebox was saved playing, starts its entry again from its beginning. A track
    // path with a ".." component is dropped like a track that does not load.
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Zorvex::JukeBox"; }
    std::uint32_t GetSize() const override { return sizeof(JukeBox); }

    // Loads each path (a track that does not load is left out) and makes the
    // playlist "Default" of every loaded track; silent, volume 1, fade time 0.
    void Initialize(const std::vector<Core::String>& trackPaths);

    // A new playlist of that name (names may repeat); it becomes current when
    // there is no current playlist.
    Playlist* AddPlaylist(const Core::String& name);
    // The first playlist of that name, or null.
    Playlist* FindPlaylist(const Core::String& name) const;
    // Stops the music and makes the playlist current from its start; false (and
    // nothing changes) when there is no playlist of that name.
    bool SetCurrentPlaylist(const Core::String& name);

    // Starts entry index of the current playlist with a fade-in; an index outside
    // the playlist picks the first entry, or with shuffle a random one not yet
    // played. The source now playing fades out. False without a current playlist,
    // with an empty one, or when the entry cannot be started.
    bool PlayMusic(std::int32_t index = -1);
    // The current source fades out; the jukebox is silent and not playing.
    virtual void StopMusic();
    void PauseMusic();
    // The current entry from its beginning.
    void RewindMusic();
    // The current source is in the playing state.
    bool IsPlaying() const;
    // Sets the music volume and fades the current source's gain towards it over
    // seconds (at once for 0). Nothing at all without a current source.
    void SetMusicVolume(float volume, float seconds = 0.0f);
    // The current source's gain; 0 without one.
    float GetMusicVolume() const;
    void SetRepeat(bool repeat) { repeat_ = repeat; }
    bool GetRepeat() const { return repeat_; }
    void SetShuffle(bool shuffle) { shuffle_ = shuffle; }
    bool GetShuffle() const { return shuffle_; }
    // Seconds; a negative time becomes 0.
    void SetFadeTime(float seconds);
    float GetFadeTime() const { return fadeTime_; }
    // The entry index now playing; -1 for none.
    std::int32_t GetCurrentTrack() const { return entryIndex_; }
    // How many times the current entry has played again so far.
    std::int32_t GetRepeatCounter() const { return repeatCounter_; }
    // The next or previous entry, when there is one.
    void NextTrack();
    void PreviousTrack();
    // The per-frame step: hand-overs, repeats, the fade-in and the fade-out. dt in seconds.
    virtual void Update(float dt);

    const std::vector<::Sound::SoundResource*>& GetTracks() const { return tracks_; }
    const std::list<Core::SmartPointer<Playlist>>& GetPlaylists() const { return playlists_; }
    Playlist* GetCurrentPlaylist() const { return currentPlaylist_; }
    // True between PlayMusic and StopMusic, even once the playlist has run out.
    bool IsMeantToPlay() const { return playing_; }
    ::Sound::SoundSource* GetCurrentSource() const { return currentSource_; }
    ::Sound::SoundSource* GetFadingSource() const { return fadingSource_; }

    static const luaL_Reg* ScriptMethods();

private:
    // Update's steps. AdvanceCurrent and OnCurrentEnded answer false when this
    // Update ends there (the music stopped, or the entry plays again).
    bool AdvanceCurrent(::Sound::SoundManager& manager, float dt);
    bool OnCurrentEnded(::Sound::SoundManager& manager);
    void FadeIn(float dt);
    void FadeOut(::Sound::SoundManager& manager, float dt);

    // Marks the current entry played and starts the next one, if one is left.
    void MoveOnFromCurrent(::Sound::SoundManager& manager);
    // Marks the current entry played; the entry to start next, or -1 for none.
    std::int32_t MarkPlayedAndChooseNext();
    // Repeats and hand-overs to the same track that the looping current source
    // has played since the last Update.
    void CountSeamsPlayed();
    void LimitLoops();
    // How many more times the current source goes round after this play
    // (kLoopsWithoutEnd: for as long as it stays current); 0 for a source that
    // does not stream.
    std::int32_t LoopsAfterThisPlay() const;
    bool FollowedBySameTrack() const;
    // Shuffle: a random entry not yet played (there must be one); else the next
    // index, wrapped to 0 with repeat.
    std::int32_t ChooseNextEntry() const;
    // A new current source for the entry, started at gain 0 with a fade-in; false
    // when it does not start.
    bool StartSource(::Sound::SoundManager& manager, std::int32_t index);
    // The current source becomes the fading one, falling to silence over seconds
    // (released at the next fade-out step for 0 or less).
    void FadeOutCurrent(float seconds);
    bool HasRepeatsLeft() const;
    void ReleaseFading();

    bool ReadTrackPaths(Core::File& file, std::vector<Core::String>& paths);
    void ReadPlaylists(Core::File& file);
    bool IsOwnPlaylist(const Playlist* playlist) const;

    std::vector<::Sound::SoundResource*> tracks_;
    std::list<Core::SmartPointer<Playlist>> playlists_;
    Playlist* currentPlaylist_ = nullptr;
    std::int32_t entryIndex_ = -1;
    std::int32_t repeatCounter_ = 0;
    ::Sound::SoundSource* currentSource_ = nullptr;
    ::Sound::SoundSource* fadingSource_ = nullptr;
    bool playing_ = false;
    bool repeat_ = false;
    bool shuffle_ = false;
    float musicVolume_ = 1.0f;
    float fadeTime_ = 0.0f;
    float fadeInRate_ = 0.0f;
    float fadeOutRate_ = 0.0f;
    float elapsed_ = 0.0f;
    // The times the current source has gone round, as counted so far.
    std::int32_t loopsSeen_ = 0;
};

} // namespace Zorvex
