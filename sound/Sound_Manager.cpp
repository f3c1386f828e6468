/*
 * Runs the game's OpenAL audio: it opens a device and context, keeps loaded sounds, and owns two
 * std::list pools of sources, so that the pointers it hands out stay valid until an entry is
 * erased. The managed pool holds the music source at its front, and the one-shot pool holds
 * fire-and-forget sounds. A streaming thread wakes once per period and takes the manager lock,
 * then refills streams, loops intros and removes finished one-shots. Calls that change the pools
 * take the same lock. Initialize starts that thread before opening the device and undoes every
 * step on failure. Shutdown and the destructor tear down in the reverse order.
 */
#include "sound/Sound_Manager.h"

#include "pal/PAL_Sleep.h"
#include "pal/PAL_SoundLibraryErrors.h"
#include "pal/PAL_Thread.h"
#include "sound/Sound_OggEncoder.h"
#include "sound/Sound_OggEntryPoints.h"
#include "sound/Sound_OpenAL.h"

#include <AL/al.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>

namespace Sound {

namespace {

// The chunk length and buffer count that Load passes to LoadStreamed for sounds at or above its
// threshold.
constexpr float kLoadStreamSeconds = 0.5f;
constexpr std::int32_t kLoadStreamBuffers = 2;

// SetDistanceModel takes an index into this table; index 0 turns distance attenuation off.
constexpr ALenum kDistanceModels[] = {
    AL_NONE,
    AL_INVERSE_DISTANCE,
    AL_INVERSE_DISTANCE_CLAMPED,
    AL_LINEAR_DISTANCE,
    AL_LINEAR_DISTANCE_CLAMPED,
    AL_EXPONENT_DISTANCE,
    AL_EXPONENT_DISTANCE_CLAMPED,
};
constexpr std::int32_t kDistanceModelCount = static_cast<std::int32_t>(std::size(kDistanceModels));

// How long (in 1 ms polls) a fade-out waits for the mixer at most: one that stalls
// longer is not waited for.
constexpr std::int32_t kFadeOutPolls = 500;

// The manager lock for one scope; a lock that cannot be taken is not held.
class HeldLock {
public:
    // The lock is tried once, here; held_ records whether it was taken, so the destructor unlocks
    // only a mutex that is held.
    explicit HeldLock(PAL::Mutex mutex) : mutex_(mutex), held_(PAL::ThreadManager::LockMutex(mutex)) {}
    ~HeldLock()
    {
        if (held_) {
            PAL::ThreadManager::UnlockMutex(mutex_);
        }
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

    explicit operator bool() const { return held_; }

private:
    PAL::Mutex mutex_;
    bool held_;
};

// ALC lists names as zero-ended strings, the whole list ended by an empty one.
std::vector<Core::String> ReadNameList(const ALCchar* names)
{
    // Example: "a\0bc\0\0" yields {"a", "bc"}. A null or empty list yields nothing.
    std::vector<Core::String> list;
    while (names != nullptr && *names != '\0') {
        list.emplace_back(names);
        names += std::strlen(names) + 1;
    }
    return list;
}

// Listing the devices loads OpenAL's drivers and with them the system's sound library,
// whose own complaints about a missing sound card are silenced first: a failed
// Initialize says it all.
std::vector<Core::String> ReadDeviceNames()
{
    PAL::SilenceSoundLibraryErrors();
    return ReadNameList(alcGetString(nullptr, ALC_DEVICE_SPECIFIER));
}

Core::String ReadALString(ALenum name)
{
    const ALchar* text = nullptr;
    CheckedCall([&] { text = alGetString(name); });
    return Core::String(text);
}

// A playing source being turned down: its sample offset when last seen and how
// often the mixer has moved it since.
struct Fading {
    SoundSource* source;
    std::int32_t offset;
    std::int32_t moves;
};

bool HasFaded(const Fading& fading)
{
    // A source that has stopped on its own also counts as faded, so it is not waited for.
    return fading.moves >= 2 || !fading.source->IsPlaying();
}

// Stopping a playing source takes its sound from full level to nothing in one
// sample, which clicks. The mixer ramps every gain change over its next update, so
// each playing source is muted first and waited for until the mixer has moved it
// twice: the update under way when it was muted may have begun before.
void FadeOut(const std::vector<SoundSource*>& sources)
{
    std::vector<Fading> fading;
    for (SoundSource* source : sources) {
        // Only sources that are playing and accept the mute are waited for; the rest are left as
        // they are.
        if (source->IsPlaying() && source->Mute()) {
            fading.push_back(Fading{source, source->GetSampleOffset(), 0});
        }
    }
    // With an empty list all_of is true at once, so there is no sleep. Otherwise the loop ends as
    // soon as every entry has faded, or after 500 polls of about 1 ms each.
    for (std::int32_t poll = 0; poll < kFadeOutPolls && !std::all_of(fading.begin(), fading.end(), &HasFaded); ++poll) {
        PAL::Sleep(1);
        for (Fading& entry : fading) {
            const std::int32_t offset = entry.source->GetSampleOffset();
            // A move is counted only when the offset differs from the last poll, so a stalled
            // mixer adds nothing.
            entry.moves += offset != entry.offset ? 1 : 0;
            entry.offset = offset;
        }
    }
}

// A function of OpenAL Soft's loopback extension; null where the extension is missing.
template <class EntryPoint>
EntryPoint LoopbackEntryPoint(const char* name)
{
    // The extension is asked of no device, as ALC does for extensions that apply before any device
    // exists.
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        return nullptr;
    }
    return reinterpret_cast<EntryPoint>(alcGetProcAddress(nullptr, name));
}

} // namespace

SoundManager::SoundManager() : deviceNames_(ReadDeviceNames())
{
    // The default device's index is its place in the listed names, or 0 when it is not among them.
    // Without a default name, the index keeps its initial value.
    const ALCchar* defaultName = alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER);
    if (defaultName != nullptr) {
        const auto found = std::find(deviceNames_.begin(), deviceNames_.end(), Core::String(defaultName));
        defaultDeviceIndex_ = found != deviceNames_.end() ? static_cast<std::int32_t>(found - deviceNames_.begin()) : 0;
    }
    // Paired with ClearOggCallbacks, which the destructor calls last.
    SetOggCallbacks();
}

SoundManager::~SoundManager()
{
    // The thread stops first, so that no pass can touch sources while they are destroyed. Buffers
    // are then deleted while the device is still open, and Shutdown closes the device afterwards.
    StopStreamingThread();
    DestroySources();
    ReleaseAllResources();
    Shutdown();
    DestroyThreadObjects();
    ClearOggCallbacks();
}

// ---- Initialisation and shutdown ----

bool SoundManager::Initialize(std::int32_t deviceIndex, std::int32_t periodMilliseconds)
{
    return InitializeOn(periodMilliseconds, [this, deviceIndex] { return OpenDevice(deviceIndex); });
}

bool SoundManager::InitializeLoopback(std::int32_t periodMilliseconds)
{
    return InitializeOn(periodMilliseconds, [this] { return OpenLoopbackDevice(); });
}

template <class OpenDeviceStep>
bool SoundManager::InitializeOn(std::int32_t periodMilliseconds, OpenDeviceStep openDevice)
{
    // A second Initialize fails and leaves the current device untouched.
    if (initialised_) {
        return false;
    }
    // Stored before the thread starts, because the thread reads the period only once, when it
    // begins.
    streamingPeriod_.store(periodMilliseconds);
    if (!StartStreamingThread()) {
        return false;
    }
    // The steps run in order and stop at the first failure. The cleanup calls are each safe to
    // make on a step that was never reached: they check for null or an absent music source.
    if (!openDevice() || !CreateMusicSource() || !ReadContextState() || !ApplyDistanceModel(distanceModel_)) {
        RemoveMusicSource();
        CloseDevice();
        StopStreamingThread();
        DestroyThreadObjects();
        return false;
    }
    vendor_ = ReadALString(AL_VENDOR);
    version_ = ReadALString(AL_VERSION);
    renderer_ = ReadALString(AL_RENDERER);
    initialised_ = true;
    return true;
}

void SoundManager::Shutdown()
{
    // Only a successful Initialize has anything to undo.
    if (!initialised_) {
        return;
    }
    // The thread is stopped before the music source is removed and the locks are destroyed,
    // because each pass takes managerLock_.
    StopStreamingThread();
    RemoveMusicSource();
    DestroyThreadObjects();
    vendor_.Clear();
    version_.Clear();
    renderer_.Clear();
    speedOfSound_ = 0.0f;
    CloseDevice();
    initialised_ = false;
}

bool SoundManager::StartStreamingThread()
{
    // New objects are made on every start, and both flags are reset, so that a restart does not
    // see the stop request of the last stop.
    managerLock_ = threadManager_.CreateMutex();
    stopLock_ = threadManager_.CreateMutex();
    stopCondition_ = threadManager_.CreateCondition();
    threadLeft_ = false;
    stopRequested_ = false;
    if (managerLock_ != nullptr && stopLock_ != nullptr && stopCondition_ != nullptr) {
        streamingThread_ = threadManager_.CreateThread(
            &StreamingThread, nullptr, this, PAL::ThreadManager::GetPriority(PAL::ThreadPriority::Normal), false);
    }
    // When any object or the thread itself could not be made, the objects that were made are
    // destroyed again.
    if (streamingThread_ == nullptr) {
        DestroyThreadObjects();
        return false;
    }
    return true;
}

// The stop lock is held from before the stop request until the wait releases it,
// and both sides set their flags under that lock, so neither signal can be missed
// and a spurious wake-up cannot end a wait early. The thread and this call wait on
// the one stop condition, each for its own flag, so every signal wakes both. Only
// once the thread is gone may the locks it used be destroyed.
void SoundManager::StopStreamingThread()
{
    if (streamingThread_ == nullptr) {
        return;
    }
    PAL::ThreadManager::LockMutex(stopLock_);
    threadManager_.StopThread(streamingThread_, false);
    stopRequested_ = true;
    PAL::ThreadManager::Signal(stopCondition_, true);
    // The wait also ends if Wait reports failure, so a broken condition cannot hang shutdown.
    while (!threadLeft_ && PAL::ThreadManager::Wait(stopCondition_, stopLock_)) {
    }
    PAL::ThreadManager::UnlockMutex(stopLock_);
    // Joining after the handshake ensures the thread has left before its locks are destroyed.
    threadManager_.WaitForThread(streamingThread_);
    streamingThread_ = nullptr;
}

void SoundManager::DestroyThreadObjects()
{
    threadManager_.DestroyMutex(managerLock_);
    threadManager_.DestroyMutex(stopLock_);
    threadManager_.DestroyCondition(stopCondition_);
    managerLock_ = nullptr;
    stopLock_ = nullptr;
    stopCondition_ = nullptr;
}

bool SoundManager::OpenDevice(std::int32_t deviceIndex)
{
    const std::int32_t count = static_cast<std::int32_t>(deviceNames_.size());
    // An index out of range falls back to the default. Example: with 3 devices, index 5 opens
    // defaultDeviceIndex_.
    const std::int32_t index = deviceIndex >= 0 && deviceIndex < count ? deviceIndex : defaultDeviceIndex_;
    // With no listed devices the name is null, which alcOpenDevice takes to mean its default
    // device.
    device_ = alcOpenDevice(count > 0 ? deviceNames_[static_cast<std::size_t>(index)].c_str() : nullptr);
    return device_ != nullptr && MakeContextCurrent(nullptr);
}

// Float frames come out of the mixer as it made them: 16-bit ones would pass
// through OpenAL Soft's dither and limiter first.
bool SoundManager::OpenLoopbackDevice()
{
    const auto open = LoopbackEntryPoint<LPALCLOOPBACKOPENDEVICESOFT>("alcLoopbackOpenDeviceSOFT");
    const auto isSupported = LoopbackEntryPoint<LPALCISRENDERFORMATSUPPORTEDSOFT>("alcIsRenderFormatSupportedSOFT");
    const auto render = LoopbackEntryPoint<LPALCRENDERSAMPLESSOFT>("alcRenderSamplesSOFT");
    if (open == nullptr || isSupported == nullptr || render == nullptr) {
        return false;
    }
    device_ = open(nullptr);
    if (device_ == nullptr || isSupported(device_, kLoopbackRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
        return false;
    }
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, kLoopbackRate, 0};
    // Stored only once the device supports stereo float at kLoopbackRate, so RenderFrames refuses
    // on devices that were not opened as loopback.
    renderSamples_ = render;
    return MakeContextCurrent(attributes);
}

bool SoundManager::MakeContextCurrent(const ALCint* attributes)
{
    context_ = alcCreateContext(device_, attributes);
    return context_ != nullptr && alcMakeContextCurrent(context_) == ALC_TRUE;
}

bool SoundManager::RenderFrames(float* samples, std::int32_t frames)
{
    // samples must hold two floats per frame, because the loopback context renders stereo float.
    if (!initialised_ || renderSamples_ == nullptr || samples == nullptr || frames < 0 || frames > kMaxRenderFrames) {
        return false;
    }
    renderSamples_(device_, samples, frames);
    return true;
}

void SoundManager::CloseDevice()
{
    if (context_ != nullptr) {
        // The context is made non-current before it is destroyed, and the device is closed only
        // after the context is gone.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        context_ = nullptr;
    }
    if (device_ != nullptr) {
        alcCloseDevice(device_);
        device_ = nullptr;
    }
    renderSamples_ = nullptr;
}

bool SoundManager::CreateMusicSource()
{
    HeldLock lock(managerLock_);
    if (!lock) {
        // When the lock cannot be taken, initialisation goes on without a music source, and
        // musicSource_ stays null.
        return true;
    }
    // The music source goes at the front of the managed pool, so it takes part in PassManaged like
    // any other managed source.
    SoundSource& music = managedSources_.emplace_front();
    if (!music.Create(true, false)) {
        managedSources_.pop_front();
        return false;
    }
    musicSource_ = &music;
    return true;
}

void SoundManager::RemoveMusicSource()
{
    HeldLock lock(managerLock_);
    if (musicSource_ != nullptr) {
        // The music source is found by address, because sources have no other identity here.
        managedSources_.remove_if([this](const SoundSource& source) { return &source == musicSource_; });
        musicSource_ = nullptr;
    }
}

bool SoundManager::ReadContextState()
{
    float speed = 0.0f;
    if (!CheckedCall([&] { alGetFloatv(AL_SPEED_OF_SOUND, &speed); })) {
        return false;
    }
    speedOfSound_ = speed;
    return true;
}

void SoundManager::DestroySources()
{
    HeldLock lock(managerLock_);
    musicSource_ = nullptr;
    oneShotSources_.clear();
    managedSources_.clear();
}

// ---- Streaming thread ----

void SoundManager::StreamingThread(PAL::Thread* thread)
{
    SoundManager& manager = *static_cast<SoundManager*>(thread->GetData());
    // Read once, so a new period takes effect only after the thread is restarted.
    const std::int32_t period = manager.streamingPeriod_.load();
    while (thread->ShouldContinue()) {
        manager.RunStreamingPass();
        manager.WaitForNextPass(period);
    }
    // Tells StopStreamingThread, under the stop lock, that the loop has ended.
    manager.SignalThreadLeft();
}

// One wake-up per pass: a sleep in small steps to watch for the stop request cost
// about as much as the passes themselves.
void SoundManager::WaitForNextPass(std::int32_t period)
{
    // The deadline is fixed once, so wake-ups before it only shorten the wait that is left. ceil
    // keeps a remainder such as 0.4 ms at 1 ms instead of 0. A false return from WaitFor ends the
    // wait, and so does a stop request.
    const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(period);
    PAL::ThreadManager::LockMutex(stopLock_);
    while (!stopRequested_) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - std::chrono::steady_clock::now());
        if (!PAL::ThreadManager::WaitFor(stopCondition_, stopLock_, static_cast<std::int32_t>(left.count()))) {
            break;
        }
    }
    PAL::ThreadManager::UnlockMutex(stopLock_);
}

void SoundManager::SignalThreadLeft()
{
    PAL::ThreadManager::LockMutex(stopLock_);
    threadLeft_ = true;
    PAL::ThreadManager::Signal(stopCondition_, true);
    PAL::ThreadManager::UnlockMutex(stopLock_);
}

bool SoundManager::RunStreamingPass()
{
    // When the lock cannot be taken, the pass is skipped and false is returned.
    HeldLock lock(managerLock_);
    if (lock) {
        PassOneShots();
        PassManaged();
    }
    return static_cast<bool>(lock);
}

void SoundManager::PassOneShots()
{
    for (auto source = oneShotSources_.begin(); source != oneShotSources_.end();) {
        // erase returns the next element, so the loop advances either way without using an erased
        // iterator.
        source = KeepOneShot(*source) ? std::next(source) : oneShotSources_.erase(source);
    }
}

// False when the source has finished: it is then unbound, for the caller to remove.
bool SoundManager::KeepOneShot(SoundSource& source)
{
    // A source with nothing bound is kept as it is.
    if (source.GetPlaybackKind() == SoundSource::kNone) {
        return true;
    }
    // A source whose resource is gone counts as finished, just as one that has played out.
    const bool keep = source.GetResource() != nullptr && IsOneShotGoingOn(source);
    if (!keep) {
        source.ClearResource();
    }
    return keep;
}

// Whether a bound one-shot still has sound to give; feeds it on the way.
bool SoundManager::IsOneShotGoingOn(SoundSource& source)
{
    switch (source.GetPlaybackKind()) {
    case SoundSource::kStatic:
        return source.IsPlayingOrPaused();
    case SoundSource::kIntroLoop:
        // An intro-loop source keeps going for as long as it loops. Once looping is off, it
        // finishes when it stops.
        if (!source.IsActive()) {
            return false;
        }
        if (!source.GetLooping()) {
            return source.IsPlayingOrPaused();
        }
        source.ContinueIntroLoop();
        return true;
    default:
        return source.IsActive() && AdvanceStream(source);
    }
}

void SoundManager::PassManaged()
{
    for (SoundSource& source : managedSources_) {
        UpdateManaged(source);
    }
}

void SoundManager::UpdateManaged(SoundSource& source)
{
    // Inactive managed sources are skipped but stay in the pool until ReleaseSource or Reset
    // removes them.
    if (!source.IsActive()) {
        return;
    }
    switch (source.GetPlaybackKind()) {
    case SoundSource::kStatic:
        if (!source.IsPlayingOrPaused()) {
            source.Stop();
        }
        break;
    case SoundSource::kIntroLoop:
        if (source.GetLooping()) {
            source.ContinueIntroLoop();
        }
        break;
    case SoundSource::kStream:
        // A finished stream is made ready to play again from its beginning.
        if (!AdvanceStream(source)) {
            source.RequeueAndStop();
        }
        break;
    default:
        break;
    }
}

bool SoundManager::AdvanceStream(SoundSource& source)
{
    // Processed buffers are refilled before the play state is read, so a source that ran dry has
    // new data queued before it is resumed.
    source.RefillProcessed();
    if (source.IsPlayingOrPaused()) {
        return true;
    }
    // Stopped with buffers still queued: the stream ran dry and resumes.
    if (source.GetQueuedCount() > 0) {
        source.Play();
        return true;
    }
    // A stream with nothing queued either restarts from its beginning, when LoopsAgain allows it,
    // or reports that it has finished.
    if (source.LoopsAgain()) {
        source.RestartDrainedStream();
        return true;
    }
    return false;
}

// ---- Listener ----

template <class Value, class Calls>
bool SoundManager::SetRemembered(Value& remembered, const Value& value, Calls calls)
{
    // The value is remembered only when the manager is initialised and the OpenAL call succeeded,
    // so the stored listener state matches the context.
    if (!initialised_ || !CheckedCall(calls)) {
        return false;
    }
    remembered = value;
    return true;
}

bool SoundManager::SetListenerPosition(const Math::Vector3D& position)
{
    return SetRemembered(listenerPosition_, position,
                         [&] { alListener3f(AL_POSITION, position.x, position.y, position.z); });
}

bool SoundManager::SetListenerVelocity(const Math::Vector3D& velocity)
{
    return SetRemembered(listenerVelocity_, velocity,
                         [&] { alListener3f(AL_VELOCITY, velocity.x, velocity.y, velocity.z); });
}

bool SoundManager::SetListenerOrientation(const Math::Vector3D& at, const Math::Vector3D& up)
{
    const float orientation[6] = {at.x, at.y, at.z, up.x, up.y, up.z};
    // Both vectors go to OpenAL in one call; up is remembered only when that call succeeded.
    if (!SetRemembered(listenerAt_, at, [&] { alListenerfv(AL_ORIENTATION, orientation); })) {
        return false;
    }
    listenerUp_ = up;
    return true;
}

void SoundManager::GetListenerOrientation(Math::Vector3D& at, Math::Vector3D& up) const
{
    at = listenerAt_;
    up = listenerUp_;
}

bool SoundManager::SetListenerGain(float gain)
{
    return SetRemembered(listenerGain_, gain, [&] { alListenerf(AL_GAIN, gain); });
}

bool SoundManager::SetSpeedOfSound(float speed)
{
    return SetRemembered(speedOfSound_, speed, [&] { alSpeedOfSound(speed); });
}

bool SoundManager::SetDopplerFactor(float factor)
{
    return SetRemembered(dopplerFactor_, factor, [&] { alDopplerFactor(factor); });
}

bool SoundManager::SetDistanceModel(std::int32_t index)
{
    if (index >= 0 && index < kDistanceModelCount && !initialised_) {
        return false;
    }
    return ApplyDistanceModel(index);
}

bool SoundManager::ApplyDistanceModel(std::int32_t index)
{
    if (index >= 0 && index < kDistanceModelCount &&
        !CheckedCall([&] { alDistanceModel(kDistanceModels[index]); })) {
        return false;
    }
    distanceModel_ = index;
    return true;
}

// ---- Loading ----

SoundResource* SoundManager::Load(const char* path, std::uint32_t threshold)
{
    std::uint32_t pcmSize = 0;
    {
        // The probe opens the file only to read its PCM size and closes it at the end of the
        // scope. The chosen loader opens the file again.
        SoundResource probe;
        if (probe.Open(path) != 0) {
            return nullptr;
        }
        pcmSize = probe.GetPcmSize();
    }
    // Example: with a threshold of 1000000, a sound of 400000 PCM bytes is loaded whole and one of
    // 2000000 is streamed. A threshold of 0 always streams.
    return pcmSize < threshold ? LoadStatic(path, 0.0f) : LoadStreamed(path, kLoadStreamSeconds, kLoadStreamBuffers);
}

SoundResource* SoundManager::LoadStatic(const char* path, float split)
{
    if (!initialised_) {
        return nullptr;
    }
    auto resource = std::make_unique<SoundResource>();
    // A negative split means no intro, as 0 does.
    const float stored = std::clamp(split, 0.0f, 1.0f);
    if (resource->LoadAll(path) != 0 || !UploadStatic(*resource, stored)) {
        return nullptr;
    }
    // The buffers now hold the sound, so the resource's own copy of the PCM is freed.
    resource->ReleasePcm();
    SoundResource* kept = Keep(std::move(resource));
    // The cache keeps the clamped split, and FindLoaded compares splits exactly, so lookups must
    // use the clamped value.
    cache_.push_back(CachedSound{Core::String(path), stored, kept});
    return kept;
}

bool SoundManager::UploadStatic(SoundResource& resource, float split)
{
    std::vector<std::uint32_t> names;
    // One buffer when there is no intro. Otherwise the first buffer holds the intro's bytes and
    // the second holds the rest.
    if (!GenerateBuffers(split == 0.0f ? 1 : 2, names)) {
        return false;
    }
    resource.SetBufferNames(names);
    resource.SetSplit(split);
    const std::uint8_t* pcm = resource.GetPcm();
    const std::uint32_t size = resource.GetPcmSize();
    const std::uint32_t intro = split == 0.0f ? size : resource.GetIntroSize(split);
    const bool filled = FillBuffer(names[0], resource, pcm, intro) &&
                        (names.size() == 1 || FillBuffer(names[1], resource, pcm + intro, size - intro));
    if (!filled) {
        // A partly filled resource gives back its buffers, so a failed upload leaves no buffer
        // names behind.
        DeleteBuffers(resource);
    }
    return filled;
}

SoundResource* SoundManager::LoadStreamed(const char* path, float seconds, std::int32_t count)
{
    if (!initialised_) {
        return nullptr;
    }
    auto resource = std::make_unique<SoundResource>();
    if (resource->Open(path) != 0 || !UploadStream(*resource, seconds, count)) {
        return nullptr;
    }
    return Keep(std::move(resource));
}

// The file stays open: the streaming thread reads on from where the fill stopped.
bool SoundManager::UploadStream(SoundResource& resource, float seconds, std::int32_t count)
{
    std::vector<std::uint32_t> names;
    // At least two buffers are always made, so a count of 1 becomes 2.
    if (!GenerateBuffers(static_cast<std::uint32_t>(std::max(count, 2)), names)) {
        return false;
    }
    resource.SetBufferNames(names);
    resource.PrepareStreamBuffer(seconds);
    for (const std::uint32_t buffer : names) {
        std::uint32_t bytes = 0;
        resource.ReadChunk(bytes);
        if (!FillBuffer(buffer, resource, resource.GetPcm(), bytes)) {
            DeleteBuffers(resource);
            return false;
        }
    }
    return true;
}

SoundResource* SoundManager::Keep(std::unique_ptr<SoundResource> resource)
{
    // The resources are held through unique_ptr, so the pointer returned stays valid when the
    // vector grows, until ReleaseAllResources.
    resources_.push_back(std::move(resource));
    return resources_.back().get();
}

SoundResource* SoundManager::FindLoaded(const char* path, float split) const
{
    const Core::String wanted(path);
    for (const CachedSound& entry : cache_) {
        if (entry.path == wanted && entry.split == split) {
            return entry.resource;
        }
    }
    return nullptr;
}

void SoundManager::ReleaseAllResources()
{
    // Each resource's buffers are deleted before the resource is destroyed. The cache points into
    // resources_, so it is cleared together with it.
    for (const std::unique_ptr<SoundResource>& resource : resources_) {
        DeleteBuffers(*resource);
    }
    resources_.clear();
    cache_.clear();
}

SoundResource* SoundManager::FindResourceByName(const char* path) const
{
    const Core::String wanted(path);
    for (const std::unique_ptr<SoundResource>& resource : resources_) {
        if (resource->GetFileName() == wanted) {
            return resource.get();
        }
    }
    return nullptr;
}

SoundResource* SoundManager::GetResourceAt(std::int32_t index) const
{
    if (index < 0 || index >= static_cast<std::int32_t>(resources_.size())) {
        return nullptr;
    }
    return resources_[static_cast<std::size_t>(index)].get();
}

// ---- Managed sources ----

template <class Operation>
bool SoundManager::WithLock(Operation operation)
{
    HeldLock lock(managerLock_);
    return lock && operation();
}

SoundSource* SoundManager::CreateSource(SoundResource* resource, bool relative, bool looping)
{
    HeldLock lock(managerLock_);
    if (resource == nullptr || !lock) {
        return nullptr;
    }
    SoundSource& source = managedSources_.emplace_back();
    // A source that fails to be created or bound is removed again, so the pool never holds a
    // half-made entry.
    if (!source.Create(relative, looping) || !source.SetResource(resource)) {
        managedSources_.pop_back();
        return nullptr;
    }
    return &source;
}

bool SoundManager::ReleaseSource(SoundSource* source)
{
    HeldLock lock(managerLock_);
    if (source == nullptr || !lock) {
        return false;
    }
    // Both pools are searched. The music source lives in the managed pool, so releasing it also
    // clears musicSource_.
    for (std::list<SoundSource>* list : {&managedSources_, &oneShotSources_}) {
        const auto found =
            std::find_if(list->begin(), list->end(), [source](const SoundSource& entry) { return &entry == source; });
        if (found != list->end()) {
            found->Stop();
            if (source == musicSource_) {
                musicSource_ = nullptr;
            }
            list->erase(found);
            return true;
        }
    }
    return false;
}

bool SoundManager::PlaySource(SoundSource* source)
{
    // A source that is already playing is not restarted, and the call returns false.
    return source != nullptr && WithLock([source] { return !source->IsPlaying() && source->Play(); });
}

bool SoundManager::PauseSource(SoundSource* source)
{
    return source != nullptr && source->Pause();
}

bool SoundManager::StopSource(SoundSource* source)
{
    return source != nullptr && WithLock([source] { return source->Stop(); });
}

bool SoundManager::RewindSource(SoundSource* source)
{
    return source != nullptr && WithLock([source] { return source->Restart(); });
}

bool SoundManager::IsSourcePlaying(SoundSource* source) const
{
    return source != nullptr && source->IsPlaying();
}

bool SoundManager::IsSourceActive(SoundSource* source) const
{
    return source != nullptr && source->IsActive();
}

// ---- One-shot sources ----

// An id already written names nobody when a later step fails.
template <class Steps>
bool SoundManager::StartOneShot(SoundResource* resource, std::int32_t* id, bool looping, Steps steps)
{
    HeldLock lock(managerLock_);
    if (resource == nullptr || !lock) {
        return false;
    }
    // The one-shot is added under the lock, so the streaming thread sees it only once this call
    // has finished.
    SoundSource& source = oneShotSources_.emplace_back();
    if (source.Create(true, looping)) {
        if (id != nullptr) {
            *id = source.GetId();
        }
        if (source.SetResource(resource) && steps(source) && source.Play()) {
            return true;
        }
    }
    // Every failure removes the entry that was just added.
    oneShotSources_.pop_back();
    return false;
}

bool SoundManager::PlayOneShot(SoundResource* resource, std::int32_t* id, bool looping, float gain, float pitch)
{
    return StartOneShot(resource, id, looping,
                        [&](SoundSource& source) { return source.SetGain(gain) && source.SetPitch(pitch); });
}

bool SoundManager::PlayOneShot3D(SoundResource* resource, std::int32_t* id, const Math::Vector3D& position,
                                 const Math::Vector3D& velocity, float rolloff, float referenceDistance,
                                 float maxDistance, bool looping, float gain, float pitch)
{
    return StartOneShot(resource, id, looping, [&](SoundSource& source) {
        return source.SetPosition(position) && source.SetVelocity(velocity) &&
               source.SetReferenceDistance(referenceDistance) && source.SetMaxDistance(maxDistance) &&
               source.SetRolloffFactor(rolloff) && source.SetGain(gain) && source.SetPitch(pitch);
    });
}

bool SoundManager::PlayOneShotCone(SoundResource* resource, std::int32_t* id, const Math::Vector3D& position,
                                   const Math::Vector3D& velocity, const Math::Vector3D& direction, float innerAngle,
                                   float outerAngle, float outerGain, float rolloff, float referenceDistance,
                                   float maxDistance, bool looping, float gain, float pitch)
{
    // Without a direction a cone has no effect.
    return StartOneShot(resource, id, looping, [&](SoundSource& source) {
        return source.SetPosition(position) && source.SetVelocity(velocity) && source.SetDirection(direction) &&
               source.SetConeInnerAngle(innerAngle) && source.SetConeOuterAngle(outerAngle) &&
               source.SetConeOuterGain(outerGain) && source.SetReferenceDistance(referenceDistance) &&
               source.SetMaxDistance(maxDistance) && source.SetRolloffFactor(rolloff) && source.SetGain(gain) &&
               source.SetPitch(pitch);
    });
}

SoundSource* SoundManager::FindSourceById(std::int32_t id)
{
    // Both pools are searched, so the one-shot calls below also reach managed sources by their
    // ids.
    for (std::list<SoundSource>* list : {&oneShotSources_, &managedSources_}) {
        for (SoundSource& source : *list) {
            if (source.GetId() == id) {
                return &source;
            }
        }
    }
    return nullptr;
}

template <class Operation>
bool SoundManager::OnOneShot(std::int32_t id, Operation operation)
{
    // The lookup and the operation run under one lock, so the streaming thread cannot erase the
    // source in between.
    return WithLock([&] {
        SoundSource* source = FindSourceById(id);
        return source != nullptr && operation(*source);
    });
}

bool SoundManager::StopOneShot(std::int32_t id)
{
    return OnOneShot(id, [](SoundSource& source) { return source.Stop(); });
}

bool SoundManager::RewindOneShot(std::int32_t id)
{
    return OnOneShot(id, [](SoundSource& source) { return source.Restart(); });
}

bool SoundManager::IsOneShotPlaying(std::int32_t id)
{
    return OnOneShot(id, [](SoundSource& source) { return source.IsPlaying(); });
}

bool SoundManager::IsOneShotActive(std::int32_t id)
{
    return OnOneShot(id, [](SoundSource& source) { return source.IsActive(); });
}

// ---- Music ----

bool SoundManager::PlayMusic(SoundResource* resource, bool looping, float gain, float pitch)
{
    return WithLock([&] {
        SoundSource* music = musicSource_;
        // The music is stopped before the new resource is bound. Each later setter runs only if
        // the one before it succeeded.
        return music != nullptr && music->Stop() && music->SetResource(resource) && music->SetGain(gain) &&
               music->SetPitch(pitch) && music->SetLooping(looping) && music->Play();
    });
}

bool SoundManager::StopMusic()
{
    return WithLock([this] { return musicSource_ != nullptr && musicSource_->Stop(); });
}

bool SoundManager::RewindMusic()
{
    return WithLock([this] { return musicSource_ != nullptr && musicSource_->Restart(); });
}

bool SoundManager::PauseMusic()
{
    return musicSource_ != nullptr && musicSource_->Pause();
}

bool SoundManager::IsMusicPlaying() const
{
    return musicSource_ != nullptr && musicSource_->IsPlaying();
}

bool SoundManager::SetMusicGain(float gain)
{
    return musicSource_ != nullptr && musicSource_->SetGain(gain);
}

float SoundManager::GetMusicGain() const
{
    return musicSource_ != nullptr ? musicSource_->GetGain() : 0.0f;
}

bool SoundManager::SetMusicPitch(float pitch)
{
    return musicSource_ != nullptr && musicSource_->SetPitch(pitch);
}

float SoundManager::GetMusicPitch() const
{
    return musicSource_ != nullptr ? musicSource_->GetPitch() : 0.0f;
}

bool SoundManager::SetMusicLooping(bool looping)
{
    return musicSource_ != nullptr && musicSource_->SetLooping(looping);
}

bool SoundManager::GetMusicLooping() const
{
    return musicSource_ != nullptr && musicSource_->GetLooping();
}

// ---- Level switch ----

void SoundManager::Reset()
{
    HeldLock lock(managerLock_);
    if (!lock) {
        return;
    }
    // Sources are faded before they are stopped, so the level switch does not click.
    FadeOutAllSources();
    for (SoundSource& source : managedSources_) {
        source.Stop();
    }
    // Every managed source except the music source is removed. The music source stays in the pool
    // for the next level.
    managedSources_.remove_if([this](const SoundSource& source) { return &source != musicSource_; });
    if (musicSource_ != nullptr) {
        // The music source is unbound and unmuted, because FadeOutAllSources muted it.
        musicSource_->ClearResource();
        musicSource_->Unmute();
    }
    for (SoundSource& source : oneShotSources_) {
        source.Stop();
    }
    oneShotSources_.clear();
    // Released last, once no source binds a resource any more.
    ReleaseAllResources();
}

void SoundManager::FadeOutAllSources()
{
    std::vector<SoundSource*> sources;
    for (std::list<SoundSource>* list : {&managedSources_, &oneShotSources_}) {
        for (SoundSource& source : *list) {
            sources.push_back(&source);
        }
    }
    FadeOut(sources);
}

// ---- Encoding ----

bool SoundManager::EncodeWavToOgg(const char* inputPath, const char* outputPath, std::int32_t level) const
{
    // The level is turned into a Vorbis quality by VorbisQualityOfLevel before the encoder is
    // called.
    return Sound::EncodeWavToOgg(inputPath, outputPath, VorbisQualityOfLevel(level));
}

} // namespace Sound
