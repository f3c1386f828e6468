#pragma once

#include "core/Core_String.h"
#include "zorvex/Zorvex_GameObject.h"

#include <cstdint>

struct luaL_Reg;

namespace Sound {
class SoundResource;
class SoundSource;
} // namespace Sound

namespace Zorvex {

// A sound placed in a level: one resource of the game's sound manager and, while
// it plays, one managed source of it. Every frame the object gives the source its
// intensity as the reference distance and, when positional, its position; once
// the source has stopped (Stop, Destroy, or the end of a sound that does not loop)
// the object hands it back to the manager, and the next Play makes a new one.
//
// Positional modes:
//   kAtListener       0  listener-relative: heard at the listener, not attenuated
//   kInListenerPlane  1  at (x, y, z of the active listener camera's layer; 0 without one)
//   kInOwnLayer       2  at (x, y, z of the object's own layer; 0 without one)
// Sounds saved with another mode number play as world sounds that are never placed.
//
// Sounds without split and without the static flag load whole when under 256 KiB
// of PCM (shared through the manager's cache with every object of the same path)
// and stream otherwise (one stream per object). A file that does not load leaves
// the object without resource and with an empty path: Play makes no source and
// answers false, and every other operation does nothing.
//
// The resource belongs to the manager and is freed by its Reset at the next level
// switch. Without a game or a sound engine every operation does nothing. Main
// thread only.
class Sound : public GameObject {
public:
    static constexpr std::int32_t kAtListener = 0;
    static constexpr std::int32_t kInListenerPlane = 1;
    static constexpr std::int32_t kInOwnLayer = 2;
    // The intensity a script gives when it names none.
    static constexpr float kDefaultIntensity = 10.0f;

    // No resource and no source; what a stream reads is filled in by Load.
    Sound() = default;
    // path is an engine path; split (0 to 1) is the intro fraction of an intro/loop
    // pair, 0 for none; isStatic loads the whole sound into memory even when large.
    Sound(const Core::String& path, std::int32_t mode, float intensity, bool looping, float split, bool isStatic);
    // Script construction, arguments by position and each optional: path, mode (0),
    // intensity (10), looping (false), split (0), static flag (false). Without any
    // argument nothing is loaded.
    explicit Sound(lua_State* state);
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
    // Hands a source still held back to the manager.
    ~Sound() override;

    const char* GetScriptClassName() const override { return "Sound"; }
    // A new sound of the same file and settings, volume, pitch, name and position,
    // in no layer and without a source; a script-made sound's script then gets
    // "OnClone" with the clone.
    Core::Object* Clone() const override;
    // After the game-object record: the file name without folders (int32 length,
    // characters), int32 mode, float split, byte static flag, floats volume, pitch,
    // intensity, bytes looping and playing: 27 bytes and the name.
    void Save(Core::File& file) override;
    // Reads that record and loads the file of that name from the game's
    // "\Resources\Sounds\" folder; a sound saved while playing plays again.
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Zorvex::Sound"; }
    std::uint32_t GetSize() const override { return sizeof(Sound); }
    // The game object's Destroy, then Stop.
    void Destroy() override;
    // After the game object's record: floats volume, pitch, intensity, bytes
    // looping and playing (14 bytes). Receiving applies them and then starts the
    // sound over (unless it plays already) or stops it.
    void NetworkSyncSend(Core::File& file) override;
    void NetworkSyncReceive(Core::File& file) override;
    // The game object's step, then the source's reference distance and position,
    // and a stopped source handed back.
    void InternalUpdate(float dt) override;

    // Loads the sound (see the class comment); volume and pitch become 1.
    void Initialize(const Core::String& path, std::int32_t mode, float intensity, bool looping, float split,
                    bool isStatic);

    // Makes a source when there is none, or with restart stops the one there is;
    // then applies volume, pitch and looping and plays. False when the source plays
    // already (and restart was not asked) or cannot be made or started.
    bool Play(bool restart);
    void Stop();
    void Pause();
    // From the beginning, still playing if it was.
    void Rewind();
    bool IsPlaying() const;

    // A volume below 0 (or NaN) is ignored. Read back: the source's gain while
    // there is a source, else the stored volume.
    void SetVolume(float volume);
    float GetVolume() const;
    // A pitch of 0 or less (or NaN) is ignored. Read back as the volume is.
    void SetPitch(float pitch);
    float GetPitch() const;
    void SetLooping(bool looping);
    bool GetLooping() const { return looping_; }
    // The reference distance given to the source every frame (world units).
    void SetIntensity(float intensity) { intensity_ = intensity; }
    float GetIntensity() const { return intensity_; }

    // The engine path of the loaded file; empty when loading failed.
    const Core::String& GetFileName() const { return filePath_; }
    std::int32_t GetPositionalMode() const { return mode_; }
    float GetSplit() const { return split_; }
    bool IsStatic() const { return static_; }
    ::Sound::SoundResource* GetResource() const { return resource_; }
    // Null while no source is held.
    ::Sound::SoundSource* GetSource() const { return source_; }

    static const luaL_Reg* ScriptMethods();

private:
    void FollowPosition();
    void ReleaseSource();
    // Calls the script's "OnClone" with the clone, when this sound was made by a script.
    void CallOnCloneScript(Sound& clone) const;

    ::Sound::SoundResource* resource_ = nullptr;
    ::Sound::SoundSource* source_ = nullptr;
    Core::String filePath_;
    bool looping_ = false;
    float split_ = 0.0f;
    std::int32_t mode_ = kAtListener;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float intensity_ = 0.0f;
    bool static_ = false;
};

} // namespace Zorvex
