/*
 * A game object that plays a sound through the game's sound manager. Initialize finds or loads the
 * sound's resource, and Play creates a playback source on first use and applies the stored volume,
 * pitch and looping to it. Each frame, InternalUpdate moves the source and releases it once
 * playback has ended. Volume, pitch and looping are also kept in fields, so they persist while
 * there is no source and are applied again on the next Play. Save and Load, and the network sync
 * pair, write and read the settings in matching order.
 */
#include "zorvex/Zorvex_Sound.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "pal/PAL_Path.h"
#include "sound/Sound_Manager.h"
#include "zorvex/Zorvex_Camera.h"
#include "zorvex/Zorvex_Game.h"
#include "zorvex/Zorvex_Layer.h"

QEL_REGISTER_CLASS(Zorvex::Sound, "Zorvex::Sound")

namespace Zorvex {

namespace {

// Sounds that may stream do so from this much PCM (bytes) on.
constexpr std::uint32_t kStreamFromBytes = 262144;

// The depth used as the z coordinate of a sound's position: the layer's z order, or 0 when there
// is no layer.
float LayerDepth(const Layer* layer)
{
    return layer != nullptr ? layer->GetZOrder() : 0.0f;
}

// A saved name keeps only its last component, so that neither "\" nor "/" in a
// saved game leads out of the sounds folder.
Core::String BareFileName(const Core::String& path)
{
    // For example, "Sounds/boom.wav" is saved as "boom.wav".
    return Core::String(PAL::GetFileNamePart(path.ToStd()));
}

} // namespace

Sound::Sound(const Core::String& path, std::int32_t mode, float intensity, bool looping, float split, bool isStatic)
{
    Initialize(path, mode, intensity, looping, split, isStatic);
}

Sound::~Sound()
{
    // Hands the source back to the manager if there still is one.
    ReleaseSource();
}

void Sound::Initialize(const Core::String& path, std::int32_t mode, float intensity, bool looping, float split,
                       bool isStatic)
{
    // Load calls this on an existing sound, so every field is set again here.
    static_ = isStatic;
    resource_ = nullptr;
    filePath_.Clear();
    // Without a sound manager the sound has no resource, and Play returns false.
    if (::Sound::SoundManager* manager = GetGameSoundEngine()) {
        // A resource already loaded for this path and split is shared. Otherwise, a nonzero split
        // or a static sound is loaded whole, and any other sound goes through Load with
        // kStreamFromBytes.
        resource_ = manager->FindLoaded(path.c_str(), split);
        if (resource_ == nullptr) {
            resource_ = split != 0.0f || isStatic ? manager->LoadStatic(path.c_str(), split)
                                                  : manager->Load(path.c_str(), kStreamFromBytes);
        }
    }
    if (resource_ != nullptr) {
        // The path is taken from the resource, so Clone and Save use the name the manager
        // recorded. A failed load leaves the path empty.
        filePath_ = resource_->GetFileName();
    }
    looping_ = looping;
    split_ = split;
    mode_ = mode;
    intensity_ = intensity;
    source_ = nullptr;
    volume_ = 1.0f;
    pitch_ = 1.0f;
}

bool Sound::Play(bool restart)
{
    ::Sound::SoundManager* manager = GetGameSoundEngine();
    if (manager == nullptr || resource_ == nullptr) {
        return false;
    }
    // The source is created on the first Play and kept. With restart, an existing source is
    // stopped before PlaySource.
    if (source_ == nullptr) {
        source_ = manager->CreateSource(resource_, mode_ == kAtListener, looping_);
    } else if (restart) {
        manager->StopSource(source_);
    }
    // The stored settings are pushed to the source on every Play, so values set while there was no
    // source take effect now.
    SetVolume(volume_);
    SetPitch(pitch_);
    SetLooping(looping_);
    return manager->PlaySource(source_);
}

void Sound::Stop()
{
    if (::Sound::SoundManager* manager = GetGameSoundEngine(); manager != nullptr && source_ != nullptr) {
        manager->StopSource(source_);
    }
}

void Sound::Pause()
{
    if (::Sound::SoundManager* manager = GetGameSoundEngine(); manager != nullptr && source_ != nullptr) {
        manager->PauseSource(source_);
    }
}

void Sound::Rewind()
{
    if (::Sound::SoundManager* manager = GetGameSoundEngine(); manager != nullptr && source_ != nullptr) {
        manager->RewindSource(source_);
    }
}

bool Sound::IsPlaying() const
{
    ::Sound::SoundManager* manager = GetGameSoundEngine();
    return manager != nullptr && manager->IsSourcePlaying(source_);
}

void Sound::SetVolume(float volume)
{
    // Written negated so that NaN is rejected too: -0.5 and NaN leave the volume unchanged, while
    // 0 is accepted.
    if (!(volume >= 0.0f)) {
        return;
    }
    volume_ = volume;
    if (source_ != nullptr) {
        source_->SetGain(volume);
    }
}

float Sound::GetVolume() const
{
    // Reads from the source when there is one, otherwise the stored value.
    return source_ != nullptr ? source_->GetGain() : volume_;
}

void Sound::SetPitch(float pitch)
{
    // The pitch must be strictly positive: 0, negative values and NaN are ignored.
    if (!(pitch > 0.0f)) {
        return;
    }
    pitch_ = pitch;
    if (source_ != nullptr) {
        source_->SetPitch(pitch);
    }
}

float Sound::GetPitch() const
{
    return source_ != nullptr ? source_->GetPitch() : pitch_;
}

void Sound::SetLooping(bool looping)
{
    looping_ = looping;
    if (source_ != nullptr) {
        source_->SetLooping(looping);
    }
}

void Sound::InternalUpdate(float dt)
{
    GameObject::InternalUpdate(dt);
    // There is nothing to update before the first Play or after the source has been released.
    if (source_ == nullptr) {
        return;
    }
    // The manager's sources went with it.
    ::Sound::SoundManager* manager = GetGameSoundEngine();
    if (manager == nullptr) {
        source_ = nullptr;
        return;
    }
    // Applied every frame as the source's reference distance, so a new intensity takes effect on
    // the next update.
    source_->SetReferenceDistance(intensity_);
    FollowPosition();
    // The streaming thread marks a sound that has ended inactive, as Stop does.
    if (!manager->IsSourceActive(source_)) {
        // After the release, the next Play creates a new source.
        ReleaseSource();
    }
}

void Sound::FollowPosition()
{
    // Only the two positional modes move the source; any other mode, such as kAtListener, leaves
    // it where it was created.
    if (mode_ != kInListenerPlane && mode_ != kInOwnLayer) {
        return;
    }
    float z = LayerDepth(GetLayer());
    // In the listener's plane, z is the depth of the active listener camera's layer, or 0 without
    // a listener. For example, a listener on a layer with z order 3 puts the source at (x, y, 3).
    if (mode_ == kInListenerPlane) {
        const Camera* listener = Camera::GetActiveListener();
        z = listener != nullptr ? LayerDepth(listener->GetLayer()) : 0.0f;
    }
    source_->SetPosition(Math::Vector3D(GetPositionX(), GetPositionY(), z));
}

void Sound::ReleaseSource()
{
    if (source_ == nullptr) {
        return;
    }
    if (::Sound::SoundManager* manager = GetGameSoundEngine()) {
        manager->ReleaseSource(source_);
    }
    source_ = nullptr;
}

void Sound::Destroy()
{
    GameObject::Destroy();
    // The source is only stopped here; it is released later by ReleaseSource, from InternalUpdate
    // or from the destructor.
    Stop();
}

Core::Object* Sound::Clone() const
{
    // The copy looks its resource up again by the stored path and split, and gets its mode,
    // intensity and looping from the constructor. It has no source until it is played.
    Sound* clone = QEL_NEW Sound(filePath_, mode_, intensity_, looping_, split_, static_);
    clone->SetVolume(GetVolume());
    clone->SetPitch(GetPitch());
    clone->SetName(GetName());
    clone->SetPosition(GetPosition());
    CallOnCloneScript(*clone);
    return clone;
}

void Sound::Save(Core::File& file)
{
    GameObject::Save(file);
    // Only the bare file name is stored, and Load rebuilds the path under the game's sounds
    // folder. The playing state is saved so that Load can start playback again.
    file << BareFileName(filePath_) << mode_ << split_ << static_ << GetVolume() << GetPitch() << intensity_
         << looping_ << IsPlaying();
}

void Sound::Load(Core::File& file)
{
    GameObject::Load(file);
    Core::String fileName;
    // These defaults apply only until the read: a failed read returns before any of them is used,
    // leaving the sound as it was.
    std::int32_t mode = kAtListener;
    float split = 0.0f;
    bool isStatic = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    float intensity = 0.0f;
    bool looping = false;
    bool playing = false;
    file >> fileName >> mode >> split >> isStatic >> volume >> pitch >> intensity >> looping >> playing;
    if (file.HasError()) {
        return;
    }
    const Game* game = GetGame();
    const Core::String directory = game != nullptr ? game->GetDirectory() : Core::String();
    // For example, game directory "Game" and saved name "boom.wav" give
    // "Game\Resources\Sounds\boom.wav". Without a game, the path starts at the separator.
    Initialize(directory + "\\Resources\\Sounds\\" + BareFileName(fileName), mode, intensity, looping, split, isStatic);
    // Set after Initialize, which resets both to 1.
    SetVolume(volume);
    SetPitch(pitch);
    if (playing) {
        // Without restart: Play creates the source and applies the loaded settings.
        Play(false);
    }
}

void Sound::NetworkSyncSend(Core::File& file)
{
    GameObject::NetworkSyncSend(file);
    // Sent in the order NetworkSyncReceive reads them.
    file << GetVolume() << GetPitch() << intensity_ << looping_ << IsPlaying();
}

void Sound::NetworkSyncReceive(Core::File& file)
{
    GameObject::NetworkSyncReceive(file);
    float volume = 0.0f;
    float pitch = 0.0f;
    float intensity = 0.0f;
    bool looping = false;
    // Read as a byte even though it is sent from a bool, so any value other than 0 or 1 neither
    // starts nor stops playback.
    std::uint8_t playing = 0;
    file >> volume >> pitch >> intensity >> looping >> playing;
    if (file.HasError()) {
        return;
    }
    SetLooping(looping);
    SetIntensity(intensity);
    // These go through the setters, so a received volume or pitch that is out of range is ignored.
    SetVolume(volume);
    SetPitch(pitch);
    // Only a sound that is not already playing is started, so repeated syncs do not restart it; a
    // 0 stops it.
    if (playing == 1 && !IsPlaying()) {
        Play(true);
    } else if (playing == 0) {
        Stop();
    }
}

} // namespace Zorvex
