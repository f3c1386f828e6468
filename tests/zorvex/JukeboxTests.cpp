/*
 * Tests Zorvex::JukeBox and its playlists against real OpenAL sources. WAV tones are written to
 * disk, and the jukebox is driven one kFrame at a time with Step, or with RunUntil when sound must
 * actually be mixed so that tracks end. The tests cover tracks gathered into the Default playlist,
 * choosing entries, repeats, fades and cross-fades between the current and the fading source,
 * volume fades, saving and loading including damaged and escaping records, the script constructor
 * and the script method table.
 */
#include "tests/zorvex/SoundFixture.h"

#include "core/Core_MemoryFile.h"
#include "core/Math_Random.h"
#include "sound/Sound_Manager.h"
#include "zorvex/Zorvex_Jukebox.h"

#include <AL/al.h>
#include <lua.hpp>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ZorvexTests {
namespace {

using JukeBoxPointer = Core::SmartPointer<Zorvex::JukeBox>;

class JukeBoxTest : public SoundFixture {
protected:
    // Turns plain paths into the Core::String track list the constructor takes. Each path becomes
    // a track only if it loads.
    JukeBoxPointer MakeJukeBox(const std::vector<std::string>& paths)
    {
        std::vector<Core::String> tracks;
        for (const std::string& path : paths) {
            tracks.emplace_back(path);
        }
        return QEL_NEW Zorvex::JukeBox(tracks);
    }

    // Tracks of that many seconds, named track0.wav, track1.wav, ...
    std::vector<std::string> WriteTracks(std::size_t count, double seconds)
    {
        std::vector<std::string> paths;
        for (std::size_t index = 0; index < count; ++index) {
            paths.push_back(WriteTone("track" + std::to_string(index) + ".wav", seconds));
        }
        return paths;
    }

    // Updates without mixing sound. Time passes for fades, but tracks do not play to their end.
    static void Step(Zorvex::JukeBox& jukeBox, int frames)
    {
        for (int frame = 0; frame < frames; ++frame) {
            jukeBox.Update(kFrame);
        }
    }

    // Frames with a game frame of sound mixed before each, so that tracks play and
    // end; false after 10 s of sound.
    bool RunUntil(Zorvex::JukeBox& jukeBox, const std::function<bool()>& condition)
    {
        // Before each Update a game frame of sound is mixed, so tracks play and end. It gives up
        // after kGiveUpFrames.
        return Output().MixUntil(condition, SoundTest::LoopbackOutput::kGiveUpFrames,
                                 [&] { jukeBox.Update(kFrame); });
    }

    // The gain OpenAL itself holds for the source.
    static float OpenALGain(const ::Sound::SoundSource& source)
    {
        // Starts at -1, so a query that fails shows up as -1 and not as a valid gain.
        float gain = -1.0f;
        alGetSourcef(source.GetALSource(), AL_GAIN, &gain);
        return gain;
    }
};

TEST_F(JukeBoxTest, TracksThatDoNotLoadAreLeftOutOfTheTracksAndOfDefault)
{
    const std::vector<std::string> tracks = WriteTracks(2, 0.1);
    // The missing file in the middle is dropped, leaving two tracks. The second good file becomes
    // entry 1 of Default, sharing the jukebox's resource.
    JukeBoxPointer jukeBox = MakeJukeBox({tracks[0], folder.PathOf("missing.wav"), tracks[1]});
    EXPECT_EQ(jukeBox->GetTracks().size(), 2u);
    Zorvex::Playlist* all = jukeBox->GetCurrentPlaylist();
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->GetName(), Core::String("Default"));
    ASSERT_EQ(all->GetEntriesCount(), 2);
    EXPECT_EQ(all->GetEntry(1).trackPath, Core::String(tracks[1]));
    EXPECT_EQ(all->GetEntry(1).resource, jukeBox->GetTracks()[1]);
    EXPECT_FALSE(jukeBox->IsPlaying());
    // Nothing plays until asked, and -1 marks no current track.
    EXPECT_EQ(jukeBox->GetCurrentTrack(), -1);
    // A playlist entry must name a track.
    Zorvex::Playlist* other = jukeBox->AddPlaylist("other");
    EXPECT_FALSE(other->AddEntry(Core::String(folder.PathOf("missing.wav")), 0));
    // A negative repeat count is stored as 0.
    EXPECT_TRUE(other->AddEntry(Core::String(tracks[0]), -4));
    EXPECT_EQ(other->GetEntry(0).repeatCount, 0);
    // Adding a playlist does not make it current.
    EXPECT_EQ(jukeBox->GetCurrentPlaylist(), all);
}

TEST_F(JukeBoxTest, PlayMusicWithoutAnIndexTakesTheFirstEntryOrAShuffledOne)
{
    JukeBoxPointer jukeBox = MakeJukeBox(WriteTracks(5, 1.0));
    // Index -1 takes the first entry. The out-of-range 9 also falls back to entry 0.
    EXPECT_TRUE(jukeBox->PlayMusic(-1));
    EXPECT_EQ(jukeBox->GetCurrentTrack(), 0);
    EXPECT_TRUE(jukeBox->PlayMusic(9));
    EXPECT_EQ(jukeBox->GetCurrentTrack(), 0);

    // With the same seed the shuffled choice is RandomRaw() % 5, the first random number taken
    // modulo the five entries.
    Math::SetRandomSeed(11);
    const std::int32_t expected = Math::RandomRaw() % 5;
    Math::SetRandomSeed(11);
    jukeBox->SetShuffle(true);
    EXPECT_TRUE(jukeBox->PlayMusic(-1));
    EXPECT_EQ(jukeBox->GetCurrentTrack(), expected);
    EXPECT_TRUE(jukeBox->IsPlaying());
}

TEST_F(JukeBoxTest, AnEntryWithTwoRepeatsPlaysThreeTimesInARow)
{
    const std::vector<std::string> tracks = WriteTracks(2, 0.05);
    JukeBoxPointer jukeBox = MakeJukeBox(tracks);
    Zorvex::Playlist* list = jukeBox->AddPlaylist("twice more");
    ASSERT_TRUE(list->AddEntry(Core::String(tracks[0]), 2));
    ASSERT_TRUE(list->AddEntry(Core::String(tracks[1]), 0));
    ASSERT_TRUE(jukeBox->SetCurrentPlaylist("twice more"));
    // Entry 0 has two repeats. Each repeat reuses the same source, and the repeat counter runs 0,
    // 1, 2 before the playlist moves on to entry 1.
    ASSERT_TRUE(jukeBox->PlayMusic(0));
    ::Sound::SoundSource* first = jukeBox->GetCurrentSource();
    std::set<std::int32_t> repeatsSeen;
    ASSERT_TRUE(RunUntil(*jukeBox, [&] {
        if (jukeBox->GetCurrentTrack() == 0) {
            repeatsSeen.insert(jukeBox->GetRepeatCounter());
            EXPECT_EQ(jukeBox->GetCurrentSource(), first);
        }
        return jukeBox->GetCurrentTrack() == 1;
    }));
    EXPECT_EQ(repeatsSeen, (std::set<std::int32_t>{0, 1, 2}));
    // Moving to a new entry resets the counter.
    EXPECT_EQ(jukeBox->GetRepeatCounter(), 0);
}

TEST_F(JukeBoxTest, WithoutRepeatThePlaylistEndsInSilenceAndWithRepeatItStartsOver)
{
    for (const bool repeat : {false, true}) {
        JukeBoxPointer jukeBox = MakeJukeBox(WriteTracks(2, 0.05));
        jukeBox->SetRepeat(repeat);
        ASSERT_TRUE(jukeBox->PlayMusic(-1));
        ASSERT_TRUE(RunUntil(*jukeBox, [&] { return jukeBox->GetCurrentTrack() == 1; }));
        if (repeat) {
            EXPECT_TRUE(RunUntil(*jukeBox, [&] { return jukeBox->GetCurrentTrack() == 0; }));
            EXPECT_NE(jukeBox->GetCurrentSource(), nullptr);
        } else {
            // Without repeat, the end of the last entry drops the source, and ten more updates
            // start nothing. IsMeantToPlay stays true, since StopMusic was never called.
            EXPECT_TRUE(RunUntil(*jukeBox, [&] { return jukeBox->GetCurrentSource() == nullptr; }));
            Step(*jukeBox, 10);
            EXPECT_EQ(jukeBox->GetCurrentSource(), nullptr);
            EXPECT_FALSE(jukeBox->IsPlaying());
            EXPECT_TRUE(jukeBox->IsMeantToPlay());
        }
    }
}

TEST_F(JukeBoxTest, NegativeFadeTimesBecomeZero)
{
    // An empty jukebox takes no tracks, so PlayMusic finds nothing to play.
    JukeBoxPointer jukeBox = MakeJukeBox({});
    jukeBox->SetFadeTime(-3.0f);
    EXPECT_EQ(jukeBox->GetFadeTime(), 0.0f);
    jukeBox->SetFadeTime(1.5f);
    EXPECT_EQ(jukeBox->GetFadeTime(), 1.5f);
    EXPECT_FALSE(jukeBox->PlayMusic(-1));
}

TEST_F(JukeBoxTest, SetMusicVolumeFadesAtItsRateAndHoldsTheTarget)
{
    JukeBoxPointer jukeBox = MakeJukeBox(WriteTracks(1, 5.0));
    ASSERT_TRUE(jukeBox->PlayMusic(-1));
    jukeBox->Update(kFrame);
    ASSERT_FLOAT_EQ(jukeBox->GetMusicVolume(), 1.0f);
    // The expected values put the volume at 0.75 after 60 steps, halfway along the 2 s fade from
    // 1.0 to 0.5. After 150 steps it holds at 0.5, and OpenAL's gain matches.
    jukeBox->SetMusicVolume(0.5f, 2.0f);
    Step(*jukeBox, 60);
    EXPECT_NEAR(jukeBox->GetMusicVolume(), 0.75f, 1e-4f);
    Step(*jukeBox, 90);
    EXPECT_FLOAT_EQ(jukeBox->GetMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(OpenALGain(*jukeBox->GetCurrentSource()), 0.5f);
}

TEST_F(JukeBoxTest, SetMusicVolumeWithoutASourceChangesNothing)
{
    JukeBoxPointer jukeBox = MakeJukeBox(WriteTracks(1, 1.0));
    // With no current source, the call sets nothing and the volume stays 0.
    jukeBox->SetMusicVolume(0.2f, 0.0f);
    EXPECT_EQ(jukeBox->GetMusicVolume(), 0.0f);
    ASSERT_TRUE(jukeBox->PlayMusic(-1));
    // A new source starts silent and fades in to the music volume.
    EXPECT_EQ(jukeBox->GetMusicVolume(), 0.0f);
    jukeBox->Update(kFrame);
    // With a fade time of 0, the first Update reaches the full volume of 1.0.
    EXPECT_FLOAT_EQ(jukeBox->GetMusicVolume(), 1.0f);
}

TEST_F(JukeBoxTest, PlayingTheEntryThatPlaysCutsTheOldSourceInsteadOfFadingIt)
{
    JukeBoxPointer jukeBox = MakeJukeBox(WriteTracks(2, 5.0));
    jukeBox->SetFadeTime(2.0f);
    ASSERT_TRUE(jukeBox->PlayMusic(0));
    Step(*jukeBox, 10);
    ::Sound::SoundSource* old = jukeBox->GetCurrentSource();
    const std::int32_t oldId = old->GetId();
    // Replaying the current entry stops its source at once and starts a new one instead of fading
    // it.
    ASSERT_TRUE(jukeBox->PlayMusic(0));
    EXPECT_EQ(jukeBox->GetFadingSource(), nullptr);
    EXPECT_NE(jukeBox->GetCurrentSource()->GetId(), oldId);
    // The manager may hand out the freed source's place again.
    if (jukeBox->GetCurrentSource() != old) {
        // The old source is already released, so a second release is refused.
        EXPECT_FALSE(Manager().ReleaseSource(old));
    }

    // Another entry fades the old one out over the fade time.
    old = jukeBox->GetCurrentSource();
    Step(*jukeBox, 10);
    // Moving to another entry keeps the old source fading for 2 s. Thirty steps later its gain is
    // three quarters of what it was, and after 121 steps in all it is gone.
    ASSERT_TRUE(jukeBox->PlayMusic(1));
    EXPECT_EQ(jukeBox->GetFadingSource(), old);
    const float before = old->GetGain();
    ASSERT_GT(before, 0.0f);
    Step(*jukeBox, 30);
    EXPECT_NEAR(old->GetGain(), before * 0.75f, 1e-4f);
    Step(*jukeBox, 91);
    EXPECT_EQ(jukeBox->GetFadingSource(), nullptr);
    EXPECT_EQ(jukeBox->GetCurrentTrack(), 1);
}

TEST_F(JukeBoxTest, WithoutFadeTimeEveryHandOverIsCleanAndTheOldSourceGoesAtTheNextUpdate)
{
    JukeBoxPointer jukeBox = MakeJukeBox(WriteTracks(3, 0.2));
    ASSERT_TRUE(jukeBox->PlayMusic(0));
    jukeBox->Update(kFrame);
    ASSERT_TRUE(jukeBox->PlayMusic(1));
    // Even with no fade time, the old source stays as the fading source until the next Update
    // removes it.
    ASSERT_NE(jukeBox->GetFadingSource(), nullptr);
    jukeBox->Update(kFrame);
    EXPECT_EQ(jukeBox->GetFadingSource(), nullptr);
    // Through the hand-over from entry 1 to entry 2 the gain OpenAL holds is the music volume.
    ASSERT_TRUE(RunUntil(*jukeBox, [&] {
        if (::Sound::SoundSource* current = jukeBox->GetCurrentSource(); current != nullptr && current->IsActive()) {
            EXPECT_EQ(jukeBox->GetFadingSource(), nullptr);
            EXPECT_FLOAT_EQ(OpenALGain(*current), 1.0f);
        }
        return jukeBox->GetCurrentTrack() == 2;
    }));
    // StopMusic drops the current source at once and clears the intent to play.
    jukeBox->StopMusic();
    EXPECT_FALSE(jukeBox->IsMeantToPlay());
    EXPECT_EQ(jukeBox->GetCurrentSource(), nullptr);
    jukeBox->Update(kFrame);
    EXPECT_EQ(jukeBox->GetFadingSource(), nullptr);
}

TEST_F(JukeBoxTest, AFadeTimeStartsTheNextEntryThatLongBeforeTheEndAndCrossFades)
{
    JukeBoxPointer jukeBox = MakeJukeBox(WriteTracks(2, 3.0));
    jukeBox->SetFadeTime(1.0f);
    ASSERT_TRUE(jukeBox->PlayMusic(0));
    // The tracks last 3 s and the fade time is 1 s, so entry 1 starts 1 s before entry 0 ends.
    // That is just after step 118, and by step 121 it has started.
    Step(*jukeBox, 118);
    EXPECT_EQ(jukeBox->GetCurrentTrack(), 0);
    EXPECT_EQ(jukeBox->GetFadingSource(), nullptr);
    ::Sound::SoundSource* first = jukeBox->GetCurrentSource();
    Step(*jukeBox, 3);
    ASSERT_EQ(jukeBox->GetCurrentTrack(), 1);
    EXPECT_EQ(jukeBox->GetFadingSource(), first);
    // Half-way: the old entry at about half its gain, the new one at about half the volume.
    Step(*jukeBox, 30);
    // Thirty steps into the 1 s cross-fade, the old source is near half gain and the new one near
    // half volume. Sixty-two steps finish the fade.
    EXPECT_NEAR(first->GetGain(), 0.5f, 0.05f);
    EXPECT_NEAR(jukeBox->GetMusicVolume(), 0.5f, 0.05f);
    Step(*jukeBox, 32);
    EXPECT_EQ(jukeBox->GetFadingSource(), nullptr);
    EXPECT_FLOAT_EQ(jukeBox->GetMusicVolume(), 1.0f);
}

TEST_F(JukeBoxTest, SavedTrackPathsStartAtTheResourcesFolder)
{
    const ResourceFile music(GetGame(), "JukeBoxes\\GameMusic", "zorvex-gameloop.wav", Tone(0.1));
    JukeBoxPointer jukeBox = MakeJukeBox({music.GetPath().ToStd(), WriteTone("elsewhere.wav", 0.1)});
    ASSERT_EQ(jukeBox->GetTracks().size(), 2u);
    Core::MemoryFile file;
    // Each track is saved as its path from the executable's folder, starting at \Resources with
    // backslashes. A track outside that folder is saved as an empty path.
    jukeBox->Save(file);
    Core::MemoryFile reader(file.GetData(), file.GetSize());
    std::int32_t count = 0;
    Core::String first;
    Core::String second;
    reader >> count >> first >> second;
    EXPECT_FALSE(reader.HasError());
    EXPECT_EQ(count, 2);
    EXPECT_EQ(first, Core::String("\\Resources\\JukeBoxes\\GameMusic\\zorvex-gameloop.wav"));
    EXPECT_TRUE(second.empty());
}

TEST_F(JukeBoxTest, ALoadedJukeBoxIsSilentOrRestartsItsEntryAsItWasSaved)
{
    const ResourceFile one(GetGame(), "JukeBoxes", "zorvex-load-one.wav", Tone(2.0));
    const ResourceFile two(GetGame(), "JukeBoxes", "zorvex-load-two.wav", Tone(2.0));
    for (const bool playing : {false, true}) {
        JukeBoxPointer jukeBox = MakeJukeBox({one.GetPath().ToStd(), two.GetPath().ToStd()});
        Zorvex::Playlist* list = jukeBox->AddPlaylist("reverse");
        // In "reverse", entry 1 is track one, so PlayMusic(1) plays the jukebox's first track.
        list->AddEntry(two.GetPath(), 1);
        list->AddEntry(one.GetPath(), 0);
        ASSERT_TRUE(jukeBox->SetCurrentPlaylist("reverse"));
        jukeBox->SetRepeat(true);
        ASSERT_TRUE(jukeBox->PlayMusic(1));
        jukeBox->Update(kFrame);
        if (!playing) {
            jukeBox->StopMusic();
        }
        Core::MemoryFile file;
        // The record is written while the jukebox plays or after StopMusic. It must restore either
        // state.
        file.WriteObject(jukeBox);
        jukeBox->StopMusic();
        jukeBox->Update(kFrame);

        JukeBoxPointer loaded;
        ASSERT_TRUE(file.ReadObject(loaded));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetTracks().size(), 2u);
        // The new "Default", then the two saved playlists, each pointing back at the loaded jukebox.
        ASSERT_EQ(loaded->GetPlaylists().size(), 3u);
        for (const Core::SmartPointer<Zorvex::Playlist>& playlist : loaded->GetPlaylists()) {
            EXPECT_EQ(playlist->GetOwner(), loaded.Get());
        }
        ASSERT_NE(loaded->GetCurrentPlaylist(), nullptr);
        EXPECT_EQ(loaded->GetCurrentPlaylist()->GetName(), Core::String("reverse"));
        EXPECT_EQ(loaded->GetCurrentPlaylist()->GetEntriesCount(), 2);
        EXPECT_TRUE(loaded->GetRepeat());
        if (playing) {
            EXPECT_EQ(loaded->GetCurrentTrack(), 1);
            ASSERT_NE(loaded->GetCurrentSource(), nullptr);
            EXPECT_EQ(loaded->GetCurrentSource()->GetResource(), loaded->GetTracks()[0]);
            // A loaded jukebox that was playing restarts the saved entry on a new source that
            // starts silent.
            EXPECT_EQ(loaded->GetMusicVolume(), 0.0f);
            EXPECT_TRUE(loaded->IsPlaying());
        } else {
            EXPECT_EQ(loaded->GetCurrentSource(), nullptr);
            EXPECT_FALSE(loaded->IsMeantToPlay());
        }
        loaded->StopMusic();
        loaded->Update(kFrame);
    }
}

// The record closes with the entry index (int32), the repeat counter (int32), three
// flags, five floats and a flag: 32 bytes. An index is -1 (none) or below an entry
// count, itself an int32: anything else is a damaged record, which the next or the
// previous track would otherwise step past the int32 range from.
TEST_F(JukeBoxTest, AnEntryIndexNoPlaylistHasIsADamagedRecord)
{
    const ResourceFile track(GetGame(), "JukeBoxes", "zorvex-index.wav", Tone(0.1));
    JukeBoxPointer jukeBox = MakeJukeBox({track.GetPath().ToStd()});
    jukeBox->AddPlaylist("one")->AddEntry(track.GetPath(), 0);
    ASSERT_TRUE(jukeBox->SetCurrentPlaylist("one"));
    Core::MemoryFile written;
    written.WriteObject(jukeBox);
    for (const std::int32_t index : {std::numeric_limits<std::int32_t>::max(), -2,
                                     std::numeric_limits<std::int32_t>::min()}) {
        SCOPED_TRACE(index);
        std::vector<std::uint8_t> bytes(written.GetData(), written.GetData() + written.GetSize());
        // The entry index is the first field of the closing 32 bytes, so only it is overwritten
        // with each bad value.
        std::memcpy(bytes.data() + bytes.size() - 32, &index, sizeof(index));
        Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        JukeBoxPointer loaded;
        file.ReadObject(loaded);
        EXPECT_TRUE(file.HasError());
    }
}

TEST_F(JukeBoxTest, ASavedTrackPathThatClimbsOutIsDropped)
{
    const ResourceFile inside(GetGame(), "JukeBoxes", "zorvex-inside.wav", Tone(0.1));
    Core::MemoryFile file;
    // The record holds two saved track paths, followed by the remaining fields in the layout Load
    // reads. The second path leaves Resources through "..".
    file << std::int32_t{2} << Core::String("\\Resources\\JukeBoxes\\zorvex-inside.wav")
         << Core::String("\\Resources\\..\\Resources\\JukeBoxes\\zorvex-inside.wav") << std::int32_t{0};
    file.WriteObject(nullptr);
    file << std::int32_t{-1} << std::int32_t{0} << false << false << false;
    file << 1.0f << 0.0f << 0.0f << 0.0f << 0.0f << false;
    JukeBoxPointer loaded(QEL_NEW Zorvex::JukeBox());
    loaded->Load(file);
    EXPECT_FALSE(file.HasError());
    // Only the path that stays inside Resources becomes a track, and Default gets one entry for
    // it.
    ASSERT_EQ(loaded->GetTracks().size(), 1u);
    EXPECT_EQ(loaded->GetTracks()[0]->GetFileName(), inside.GetPath());
    EXPECT_EQ(loaded->GetCurrentPlaylist()->GetEntriesCount(), 1);
}

TEST_F(JukeBoxTest, TheScriptConstructorTakesEveryArgumentAsATrack)
{
    const std::vector<std::string> tracks = WriteTracks(2, 0.1);
    // Each string on the Lua stack becomes a track. The state is closed when the test ends.
    std::unique_ptr<lua_State, decltype(&lua_close)> state(luaL_newstate(), &lua_close);
    lua_pushstring(state.get(), tracks[0].c_str());
    lua_pushstring(state.get(), tracks[1].c_str());
    JukeBoxPointer jukeBox(QEL_NEW Zorvex::JukeBox(state.get()));
    EXPECT_EQ(jukeBox->GetTracks().size(), 2u);
    EXPECT_EQ(jukeBox->GetCurrentPlaylist()->GetEntriesCount(), 2);
}

TEST(JukeBoxScriptMethods, TheJukeBoxRowsInOrder)
{
    const char* const expected[] = {"PlayMusic",     "SetCurrentPlaylist", "StopMusic",  "PauseMusic",
                                    "RewindMusic",   "IsPlaying",          "SetMusicVolume", "GetMusicVolume",
                                    "SetRepeat",     "GetRepeat",          "SetShuffle", "GetShuffle",
                                    "SetFadeTime",   "GetFadeTime",        "GetCurrentTrack", "NextTrack",
                                    "PreviousTrack"};
    const luaL_Reg* rows = Zorvex::JukeBox::ScriptMethods();
    std::size_t count = 0;
    // The table ends at the row whose name is null. Names must match the expected list in order,
    // and the count must match too.
    for (; rows[count].name != nullptr; ++count) {
        ASSERT_LT(count, std::size(expected));
        EXPECT_STREQ(rows[count].name, expected[count]);
    }
    EXPECT_EQ(count, std::size(expected));
}

} // namespace
} // namespace ZorvexTests
