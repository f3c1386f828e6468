/*
 * Tests Zorvex::Sound objects against the game's sound manager on the loopback device. The tests
 * cover setters that ignore bad values, where each positional mode puts its source, when a source
 * is given back, which files share a resource and which stream, the save, load and network sync
 * records, cloning, destruction, and the script constructor. Each test writes its WAV files with
 * WriteTone and builds sounds through MakeSound, which always passes an intensity of 10.
 */
#include "tests/zorvex/GameFixture.h"
#include "tests/zorvex/SoundFixture.h"

#include "core/Core_MemoryFile.h"
#include "sound/Sound_Manager.h"
#include "zorvex/Zorvex_Camera.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_Sound.h"

#include <lua.hpp>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace ZorvexTests {
namespace {

using SoundPointer = Core::SmartPointer<Zorvex::Sound>;

class SoundObjectTest : public SoundFixture {
protected:
    // The defaults give a one-shot sound at the listener, with no split and no static resource.
    SoundPointer MakeSound(const std::string& path, std::int32_t mode = Zorvex::Sound::kAtListener,
                           bool looping = false, float split = 0.0f, bool isStatic = false)
    {
        return QEL_NEW Zorvex::Sound(Core::String(path), mode, 10.0f, looping, split, isStatic);
    }

    // The bytes the game-object record of the sound takes.
    static std::uint32_t BaseRecordSize(Zorvex::Sound& sound)
    {
        // Calling the GameObject base Save directly gives the size of the base record, which is
        // where the Sound's own fields begin in the full record.
        Core::MemoryFile base;
        sound.Zorvex::GameObject::Save(base);
        return base.GetSize();
    }
};

TEST_F(SoundObjectTest, IgnoredValuesKeepTheOldOnesAndReadingBackFollowsTheSource)
{
    SoundPointer sound = MakeSound(WriteTone("volume.wav", 1.0), Zorvex::Sound::kAtListener, true);
    sound->SetVolume(0.4f);
    // A negative volume and a zero or negative pitch are expected to be ignored, so 0.4 and 1.5
    // are the values that remain.
    sound->SetVolume(-0.5f);
    sound->SetPitch(1.5f);
    sound->SetPitch(0.0f);
    sound->SetPitch(-2.0f);
    EXPECT_FLOAT_EQ(sound->GetVolume(), 0.4f);
    EXPECT_FLOAT_EQ(sound->GetPitch(), 1.5f);

    ASSERT_TRUE(sound->Play(true));
    ::Sound::SoundSource* source = sound->GetSource();
    ASSERT_NE(source, nullptr);
    EXPECT_FLOAT_EQ(source->GetGain(), 0.4f);
    EXPECT_FLOAT_EQ(source->GetPitch(), 1.5f);
    EXPECT_TRUE(source->GetLooping());
    // While there is a source, its values are the answers.
    source->SetGain(0.25f);
    EXPECT_FLOAT_EQ(sound->GetVolume(), 0.25f);

    // After Stop, the source is let go at the next InternalUpdate. With no source, GetVolume falls
    // back to the stored 0.4 rather than the 0.25 that was set on the source.
    sound->Stop();
    sound->InternalUpdate(kFrame);
    EXPECT_EQ(sound->GetSource(), nullptr);
    EXPECT_FLOAT_EQ(sound->GetVolume(), 0.4f);
}

TEST_F(SoundObjectTest, PositionalModesPlaceTheSourceEveryFrame)
{
    const std::string path = WriteTone("positions.wav", 2.0);
    // Each layer's number becomes the z of objects placed in it: 5 for sounds in near, and 724 for
    // the camera in far.
    Core::SmartPointer<Zorvex::Layer> near(QEL_NEW Zorvex::Layer(5.0f));
    Core::SmartPointer<Zorvex::Layer> far(QEL_NEW Zorvex::Layer(724.0f));
    SoundPointer atListener = MakeSound(path, Zorvex::Sound::kAtListener, true);
    SoundPointer inListenerPlane = MakeSound(path, Zorvex::Sound::kInListenerPlane, true);
    SoundPointer inOwnLayer = MakeSound(path, Zorvex::Sound::kInOwnLayer, true);
    for (const SoundPointer& sound : {atListener, inListenerPlane, inOwnLayer}) {
        sound->SetPosition(30.0f, -40.0f);
        sound->SetIntensity(25.0f);
        near->AddGameObject(sound.Get());
        ASSERT_TRUE(sound->Play(true));
    }
    // Only kAtListener uses a listener-relative source; kInOwnLayer is placed in world space.
    EXPECT_TRUE(atListener->GetSource()->IsRelative());
    EXPECT_FALSE(inOwnLayer->GetSource()->IsRelative());

    // No listener camera yet: the listener plane is z = 0.
    ASSERT_EQ(Zorvex::Camera::GetActiveListener(), nullptr);
    near->Update(kFrame);
    // With no listener, kInListenerPlane takes z 0 while kInOwnLayer takes its own layer's z of 5.
    EXPECT_EQ(inListenerPlane->GetSource()->GetPosition(), Math::Vector3D(30.0f, -40.0f, 0.0f));
    EXPECT_EQ(inOwnLayer->GetSource()->GetPosition(), Math::Vector3D(30.0f, -40.0f, 5.0f));

    Core::SmartPointer<Zorvex::Camera> camera(QEL_NEW Zorvex::Camera(45.0f));
    far->AddGameObject(camera.Get());
    // Adding the camera to a layer makes it the active listener, so the listener plane moves to
    // far's z of 724.
    ASSERT_EQ(Zorvex::Camera::GetActiveListener(), camera.Get());
    for (const SoundPointer& sound : {atListener, inListenerPlane, inOwnLayer}) {
        sound->SetPosition(-7.0f, 8.0f);
        sound->SetIntensity(50.0f);
    }
    near->Update(kFrame);
    EXPECT_EQ(inListenerPlane->GetSource()->GetPosition(), Math::Vector3D(-7.0f, 8.0f, 724.0f));
    EXPECT_EQ(inOwnLayer->GetSource()->GetPosition(), Math::Vector3D(-7.0f, 8.0f, 5.0f));
    // A sound at the listener is never placed; every sound gets its intensity.
    EXPECT_EQ(atListener->GetSource()->GetPosition(), Math::Vector3D());
    for (const SoundPointer& sound : {atListener, inListenerPlane, inOwnLayer}) {
        // The source's reference distance is the sound's intensity, here the 50 set after the
        // camera appeared.
        EXPECT_FLOAT_EQ(sound->GetSource()->GetReferenceDistance(), 50.0f);
    }
    far->Unload();
    near->Unload();
}

TEST_F(SoundObjectTest, AOneShotSoundGivesItsSourceBackOnceItHasEnded)
{
    Core::SmartPointer<Zorvex::Layer> layer(QEL_NEW Zorvex::Layer(0.0f));
    // 0.02 s is 441 frames, a little more than one 1/60 s game frame, so the sound ends after a
    // few mixed frames.
    SoundPointer sound = MakeSound(WriteTone("short.wav", 0.02));
    layer->AddGameObject(sound.Get());
    ASSERT_TRUE(sound->Play(true));
    ::Sound::SoundSource* first = sound->GetSource();
    ASSERT_NE(first, nullptr);
    // Released by the frame after the streaming thread saw the end.
    EXPECT_TRUE(RunFramesUntil(*layer, [&] { return sound->GetSource() == nullptr; }));
    EXPECT_FALSE(sound->IsPlaying());
    // ReleaseSource returning false shows the manager already has this source back, so a second
    // release finds nothing.
    EXPECT_FALSE(Manager().ReleaseSource(first));

    // A sound whose source was returned can play again, and it takes a new source to do so.
    ASSERT_TRUE(sound->Play(false));
    EXPECT_NE(sound->GetSource(), nullptr);
    EXPECT_TRUE(sound->IsPlaying());
    layer->Unload();
}

TEST_F(SoundObjectTest, SmallSoundsShareTheirResourceAndStreamsDoNot)
{
    const std::string small = WriteTone("small.wav", 0.5);
    // 7 s of 16-bit mono at 22,050 Hz: over 256 KiB of PCM.
    const std::string large = WriteTone("large.wav", 7.0);
    // 0.5 s is 22,050 bytes of PCM and stays below the streaming size; 7 s is 308,700 bytes, above
    // 262,144.
    SoundPointer a = MakeSound(small);
    SoundPointer b = MakeSound(small);
    SoundPointer c = MakeSound(large);
    SoundPointer d = MakeSound(large);
    SoundPointer split = MakeSound(small, Zorvex::Sound::kAtListener, false, 0.5f);
    SoundPointer staticLarge = MakeSound(large, Zorvex::Sound::kAtListener, false, 0.0f, true);
    ASSERT_NE(a->GetResource(), nullptr);
    // Two sounds of the same small file get one resource, while each large file gets its own
    // resource of several buffers.
    EXPECT_EQ(a->GetResource(), b->GetResource());
    EXPECT_EQ(a->GetFileName(), Core::String(small));
    ASSERT_NE(c->GetResource(), nullptr);
    EXPECT_NE(c->GetResource(), d->GetResource());
    EXPECT_GT(c->GetResource()->GetBufferCount(), 1u);
    // A nonzero split gives even the small file a resource of its own, with two buffers.
    EXPECT_NE(split->GetResource(), a->GetResource());
    EXPECT_EQ(split->GetResource()->GetBufferCount(), 2u);
    // The static flag keeps the 7 s file in a single buffer instead of streaming it.
    EXPECT_EQ(staticLarge->GetResource()->GetBufferCount(), 1u);
    // Two streams play at once, one each.
    EXPECT_TRUE(c->Play(true));
    EXPECT_TRUE(d->Play(true));
}

TEST_F(SoundObjectTest, AMissingFileLeavesASilentObject)
{
    // The missing file gives no resource and an empty file name. Play fails, and Stop, Pause and
    // Rewind are expected to do nothing.
    SoundPointer sound = MakeSound(folder.PathOf("missing.wav"));
    EXPECT_EQ(sound->GetResource(), nullptr);
    EXPECT_TRUE(sound->GetFileName().empty());
    EXPECT_FALSE(sound->Play(true));
    EXPECT_EQ(sound->GetSource(), nullptr);
    sound->Stop();
    sound->Pause();
    sound->Rewind();
    EXPECT_FALSE(sound->IsPlaying());
}

TEST_F(SoundObjectTest, SaveWritesTheFileNameAndTheSettings)
{
    SoundPointer sound = MakeSound(WriteTone("saved.wav", 1.0), Zorvex::Sound::kInOwnLayer, true, 0.25f, true);
    sound->SetVolume(0.5f);
    sound->SetPitch(2.0f);
    sound->SetIntensity(30.0f);
    ASSERT_TRUE(sound->Play(true));
    Core::MemoryFile file;
    sound->Save(file);
    const std::uint32_t base = BaseRecordSize(*sound);
    // 27 bytes of fields follow the 9 characters of "saved.wav": length 0–3, name 4–12, mode 13,
    // split 17, static 21, volume 22, pitch 26, intensity 30, looping 34, playing 35.
    ASSERT_EQ(file.GetSize(), base + 27 + 9);
    const std::uint8_t* record = file.GetData() + base;
    std::int32_t length = 0;
    std::memcpy(&length, record, 4);
    EXPECT_EQ(length, 9);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record + 4), 9), "saved.wav");
    std::int32_t mode = 0;
    float split = 0.0f;
    float volume = 0.0f;
    float pitch = 0.0f;
    float intensity = 0.0f;
    std::memcpy(&mode, record + 13, 4);
    std::memcpy(&split, record + 17, 4);
    std::memcpy(&volume, record + 22, 4);
    std::memcpy(&pitch, record + 26, 4);
    std::memcpy(&intensity, record + 30, 4);
    // kInOwnLayer is written as 2, the same number the script constructor takes for it below.
    EXPECT_EQ(mode, 2);
    EXPECT_FLOAT_EQ(split, 0.25f);
    EXPECT_EQ(record[21], 1); // static
    EXPECT_FLOAT_EQ(volume, 0.5f);
    EXPECT_FLOAT_EQ(pitch, 2.0f);
    EXPECT_FLOAT_EQ(intensity, 30.0f);
    EXPECT_EQ(record[34], 1); // looping
    EXPECT_EQ(record[35], 1); // playing
}

TEST_F(SoundObjectTest, LoadFindsTheFileInTheGamesSoundFolderAndPlaysOn)
{
    const std::string name = "zorvex-sound-load.wav";
    // The copy placed in the game's Sounds folder is the one Load is expected to find.
    const ResourceFile placed(GetGame(), "Sounds", name, Tone(1.0));
    // Saved from another folder: only the name travels.
    SoundPointer source = MakeSound(WriteTone(name, 1.0), Zorvex::Sound::kAtListener, true);
    source->SetVolume(0.75f);
    source->SetIntensity(12.0f);
    ASSERT_TRUE(source->Play(true));
    Core::MemoryFile file;
    source->Save(file);
    source->Stop();

    SoundPointer loaded(QEL_NEW Zorvex::Sound());
    loaded->Load(file);
    EXPECT_FALSE(file.HasError());
    // Nothing is left over, so Load reads exactly the record that Save wrote.
    EXPECT_EQ(file.GetRemaining(), 0u);
    EXPECT_EQ(loaded->GetFileName(), placed.GetPath());
    EXPECT_FLOAT_EQ(loaded->GetIntensity(), 12.0f);
    EXPECT_TRUE(loaded->GetLooping());
    EXPECT_FLOAT_EQ(loaded->GetVolume(), 0.75f);
    // The saved record had the playing flag set, so the loaded sound starts playing on its own.
    EXPECT_TRUE(loaded->IsPlaying());
}

TEST_F(SoundObjectTest, ASavedNameCannotLeadOutOfTheSoundsFolder)
{
    const std::string name = "zorvex-sound-climb.wav";
    const ResourceFile placed(GetGame(), "Sounds", name, Tone(0.5));
    // Each name carries directory parts in one separator style or both, and all three are expected
    // to resolve to the file in the Sounds folder.
    for (const std::string& saved : {"..\\..\\" + name, "../../" + name, "a/b\\" + name}) {
        Core::MemoryFile file;
        Core::SmartPointer<Zorvex::GameObject>(QEL_NEW Zorvex::GameObject())->Save(file);
        // The fields are written in Save's order: name, mode 0, split 0, not static, volume 1,
        // pitch 1, intensity 10, not looping, not playing.
        file << Core::String(saved) << std::int32_t{0} << 0.0f << false << 1.0f << 1.0f << 10.0f << false << false;
        SoundPointer loaded(QEL_NEW Zorvex::Sound());
        loaded->Load(file);
        EXPECT_FALSE(file.HasError());
        EXPECT_EQ(loaded->GetFileName(), placed.GetPath()) << saved;
        EXPECT_FALSE(loaded->IsPlaying());
    }
}

TEST_F(SoundObjectTest, TheSyncRecordCarriesThePlaybackState)
{
    const std::string path = WriteTone("sync.wav", 1.0);
    SoundPointer sender = MakeSound(path);
    sender->SetVolume(0.3f);
    sender->SetPitch(0.5f);
    sender->SetIntensity(99.0f);
    sender->SetLooping(true);
    ASSERT_TRUE(sender->Play(true));
    Core::MemoryFile file;
    sender->NetworkSyncSend(file);
    Core::MemoryFile base;
    sender->Zorvex::GameObject::NetworkSyncSend(base);
    // The Sound adds 14 bytes after the GameObject's own sync record.
    ASSERT_EQ(file.GetSize(), base.GetSize() + 14);

    SoundPointer receiver = MakeSound(path);
    // The receiver starts stopped. The record makes it play with the sender's volume, pitch and
    // intensity, and its new source loops.
    receiver->NetworkSyncReceive(file);
    EXPECT_TRUE(receiver->IsPlaying());
    EXPECT_FLOAT_EQ(receiver->GetVolume(), 0.3f);
    EXPECT_FLOAT_EQ(receiver->GetPitch(), 0.5f);
    EXPECT_FLOAT_EQ(receiver->GetIntensity(), 99.0f);
    EXPECT_TRUE(receiver->GetSource()->GetLooping());

    sender->Stop();
    Core::MemoryFile stopped;
    sender->NetworkSyncSend(stopped);
    // A later record sent after Stop carries playing as false and stops the receiver.
    receiver->NetworkSyncReceive(stopped);
    EXPECT_FALSE(receiver->IsPlaying());
}

TEST_F(SoundObjectTest, ACloneHasTheSettingsButNoSourceAndNoLayer)
{
    Core::SmartPointer<Zorvex::Layer> layer(QEL_NEW Zorvex::Layer(0.0f));
    SoundPointer sound = MakeSound(WriteTone("clone.wav", 1.0), Zorvex::Sound::kInOwnLayer, true);
    sound->SetName("buttonIn");
    sound->SetPosition(3.0f, 4.0f);
    sound->SetVolume(0.6f);
    sound->SetPitch(1.25f);
    layer->AddGameObject(sound.Get());
    ASSERT_TRUE(sound->Play(true));
    // Clone returns a GameObject, so the pointer is cast back to a Sound.
    SoundPointer clone(static_cast<Zorvex::Sound*>(sound->Clone()));
    EXPECT_EQ(clone->GetFileName(), sound->GetFileName());
    EXPECT_EQ(clone->GetResource(), sound->GetResource());
    EXPECT_EQ(clone->GetPositionalMode(), Zorvex::Sound::kInOwnLayer);
    EXPECT_TRUE(clone->GetLooping());
    EXPECT_FLOAT_EQ(clone->GetVolume(), 0.6f);
    EXPECT_FLOAT_EQ(clone->GetPitch(), 1.25f);
    EXPECT_EQ(clone->GetName(), Core::String("buttonIn"));
    EXPECT_EQ(clone->GetPosition(), Math::Vector2D(3.0f, 4.0f));
    // The clone shares the resource but has no source and sits in no layer until it is added to
    // one.
    EXPECT_EQ(clone->GetSource(), nullptr);
    EXPECT_EQ(clone->GetLayer(), nullptr);
    layer->Unload();
}

TEST_F(SoundObjectTest, DestroyingASoundThatHoldsASourceGivesItBack)
{
    SoundPointer sound = MakeSound(WriteTone("leak.wav", 1.0), Zorvex::Sound::kAtListener, true);
    ASSERT_TRUE(sound->Play(true));
    ::Sound::SoundSource* source = sound->GetSource();
    // Dropping the last pointer destroys the sound, which gives its source back, so a later
    // release of the same source fails.
    sound = nullptr;
    EXPECT_FALSE(Manager().ReleaseSource(source));
}

TEST_F(SoundObjectTest, DestroyStopsTheSoundAndTheLayerLetsItGoWithItsSource)
{
    Core::SmartPointer<Zorvex::Layer> layer(QEL_NEW Zorvex::Layer(0.0f));
    SoundPointer sound = MakeSound(WriteTone("destroy.wav", 1.0), Zorvex::Sound::kAtListener, true);
    layer->AddGameObject(sound.Get());
    layer->Update(kFrame);
    ASSERT_TRUE(sound->Play(true));
    ::Sound::SoundSource* source = sound->GetSource();
    // Destroy stops playback at once. The layer drops the object at its next Update, which leaves
    // the count at 0.
    sound->Destroy();
    EXPECT_FALSE(sound->IsPlaying());
    layer->Update(kFrame);
    EXPECT_EQ(layer->GetGameObjectsCount(), 0);
    sound = nullptr;
    EXPECT_FALSE(Manager().ReleaseSource(source));
}

TEST_F(SoundObjectTest, TheScriptConstructorTakesItsArgumentsByPosition)
{
    const std::string path = WriteTone("script.wav", 0.5);
    // A bare Lua state is enough here, because the constructor reads its arguments by position
    // from the stack.
    std::unique_ptr<lua_State, decltype(&lua_close)> state(luaL_newstate(), &lua_close);
    lua_pushstring(state.get(), path.c_str());
    // With only the path on the stack, every other setting keeps its default: at the listener,
    // intensity 10, no looping, split 0, not static.
    SoundPointer defaults(QEL_NEW Zorvex::Sound(state.get()));
    EXPECT_EQ(defaults->GetFileName(), Core::String(path));
    EXPECT_EQ(defaults->GetPositionalMode(), Zorvex::Sound::kAtListener);
    EXPECT_FLOAT_EQ(defaults->GetIntensity(), 10.0f);
    EXPECT_FALSE(defaults->GetLooping());
    EXPECT_FLOAT_EQ(defaults->GetSplit(), 0.0f);
    EXPECT_FALSE(defaults->IsStatic());
    EXPECT_TRUE(defaults->HasScript());

    // Pushed after the path, these are read in order as mode 2 (kInOwnLayer), intensity 40,
    // looping, split 0.5 and static.
    lua_pushnumber(state.get(), 2);
    lua_pushnumber(state.get(), 40);
    lua_pushboolean(state.get(), 1);
    lua_pushnumber(state.get(), 0.5);
    lua_pushboolean(state.get(), 1);
    SoundPointer given(QEL_NEW Zorvex::Sound(state.get()));
    EXPECT_EQ(given->GetPositionalMode(), Zorvex::Sound::kInOwnLayer);
    EXPECT_FLOAT_EQ(given->GetIntensity(), 40.0f);
    EXPECT_TRUE(given->GetLooping());
    EXPECT_FLOAT_EQ(given->GetSplit(), 0.5f);
    EXPECT_TRUE(given->IsStatic());

    // With the stack empty there is no path, so the sound loads no resource.
    lua_settop(state.get(), 0);
    SoundPointer none(QEL_NEW Zorvex::Sound(state.get()));
    EXPECT_EQ(none->GetResource(), nullptr);
}

} // namespace
} // namespace ZorvexTests
