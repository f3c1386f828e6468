#pragma once

#include "core/Core_String.h"
#include "core/Math_Vector3D.h"
#include "pal/PAL_ThreadManager.h"
#include "sound/Sound_Resource.h"
#include "sound/Sound_Source.h"

#include <AL/alc.h>
#include <AL/alext.h>

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

namespace Sound {

// One entry of the resource cache: a file path and split (both compared exactly).
struct CachedSound {
    Core::String path;
    float split = 0.0f;
    SoundResource* resource = nullptr;
};

// The sound engine: the OpenAL device and context, the listener, the loaded
// resources and every source, and the streaming thread that keeps streams fed,
// turns intro/loop pairs into loops and clears away finished one-shot sounds.
//
// Until Initialize succeeds (and after Shutdown) the manager is a silent backend:
// every operation gives its quiet answer (false, null, 0 or the remembered value)
// and touches no device.
//
// Threads and locks. The main thread makes every call (but RenderFrames, which a
// test may also make from a mixing thread of its own); the streaming thread runs
// one pass every period.
// - The manager lock guards both source lists and every source operation that can
//   read or rewind a stream (create, release, play, stop, rewind, the one-shot and
//   music operations, Reset). The pass holds it throughout. Operations marked
//   "locked" below return false or null at once when it cannot be taken; no
//   operation that holds it calls another locked one.
// - The OpenAL lock (ALCall, Sound_OpenAL.h) guards OpenAL's error state around
//   each checked call sequence; it is taken inside the manager lock, never around it.
// - The stop lock and stop condition serve only the streaming thread's waits and
//   the shutdown handshake: the thread waits out its period on the condition until
//   the stop request (flag under the stop lock) signals it, and the stopping call
//   waits on it for the thread's "left" flag.
// - Lock order: manager lock, OpenAL lock, memory lock. The manager lock is never
//   taken while the memory lock is held.
// - Without a lock: the active and looping flags of sources and the streaming
//   period are atomics; pausing, state queries, gain, pitch, looping, the listener
//   and the distance model touch only OpenAL and values the pass does not write;
//   the resource list and cache are the main thread's alone.
//
// Ownership: the manager owns every resource (deleted by ReleaseAllResources and
// Reset) and every source (kept by value in lists; the pointers handed out stay
// valid until the source is released or Reset).
class SoundManager {
public:
    // The PCM size (bytes) from which Load streams a sound instead of loading it whole.
    static constexpr std::uint32_t kStreamThreshold = 0x40000;
    // The loopback device's frames a second (each a left and a right float).
    static constexpr std::int32_t kLoopbackRate = 44100;
    // The most frames one RenderFrames call mixes.
    static constexpr std::int32_t kMaxRenderFrames = 1 << 20;

    // Lists the OpenAL devices and binds the Ogg entry points. The system sound
    // library's own error messages are kept off stderr from here on
    // (PAL::SilenceSoundLibraryErrors).
    SoundManager();
    // Stops the streaming thread, deletes every source and resource while the
    // context is still current, then closes the context and the device.
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Opens device deviceIndex of GetDeviceNames (the default one for any index
    // out of range, OpenAL's default when none is listed), makes its context
    // current, makes the music source and starts the streaming thread with a pass
    // every periodMilliseconds. False when already initialised or on any failure,
    // which undoes everything and leaves the manager uninitialised.
    bool Initialize(std::int32_t deviceIndex, std::int32_t periodMilliseconds);
    // For tests: as Initialize, but on OpenAL Soft's loopback device
    // (ALC_SOFT_loopback) instead of a sound card. Nothing is mixed until
    // RenderFrames asks for it, so the test decides how far every source has
    // played, however fast or slow the machine runs. False where the extension is
    // missing, and as Initialize.
    bool InitializeLoopback(std::int32_t periodMilliseconds);
    // Loopback device only: mixes the next frames (at most kMaxRenderFrames) into
    // samples, 2 x frames floats of left and right interleaved, at
    // kLoopbackRate frames a second. False on any other device or count. It takes
    // no manager lock, so it may mix beside an operation that holds it (Reset's
    // fade-out waits for the mixer), but never beside Initialize or Shutdown.
    bool RenderFrames(float* samples, std::int32_t frames);
    // One streaming pass on the calling thread, now: what the streaming thread
    // does every period, under the manager lock (false when it cannot be taken).
    // A test that mixes on the loopback device runs one after each block, so
    // that what the block consumed is refilled before the next is mixed.
    bool RunStreamingPass();
    // Stops and joins the streaming thread, removes the music source (its OpenAL
    // source goes with the context), then closes the context and the device.
    // Other sources and resources stay until Reset or destruction.
    void Shutdown();
    bool IsInitialized() const { return initialised_; }

    const std::vector<Core::String>& GetDeviceNames() const { return deviceNames_; }
    const Core::String& GetVendor() const { return vendor_; }
    const Core::String& GetVersion() const { return version_; }
    const Core::String& GetRenderer() const { return renderer_; }
    // The period between passes in milliseconds; the thread reads it once, when it starts.
    void SetThreadSleep(std::int32_t milliseconds) { streamingPeriod_.store(milliseconds); }
    std::int32_t GetThreadSleep() const { return streamingPeriod_.load(); }
    // The thread manager that runs the streaming thread (for inspection).
    const PAL::ThreadManager& GetThreadManager() const { return threadManager_; }

    // The listener; each setter remembers its value on success.
    bool SetListenerPosition(const Math::Vector3D& position);
    bool SetListenerVelocity(const Math::Vector3D& velocity);
    bool SetListenerOrientation(const Math::Vector3D& at, const Math::Vector3D& up);
    // The master volume.
    bool SetListenerGain(float gain);
    bool SetSpeedOfSound(float speed);
    bool SetDopplerFactor(float factor);
    const Math::Vector3D& GetListenerPosition() const { return listenerPosition_; }
    const Math::Vector3D& GetListenerVelocity() const { return listenerVelocity_; }
    void GetListenerOrientation(Math::Vector3D& at, Math::Vector3D& up) const;
    float GetListenerGain() const { return listenerGain_; }
    float GetSpeedOfSound() const { return speedOfSound_; }
    float GetDopplerFactor() const { return dopplerFactor_; }
    // 0 none, 1 inverse, 2 inverse clamped, 3 linear, 4 linear clamped, 5 exponent,
    // 6 exponent clamped. Any other index is only remembered (and gives true).
    bool SetDistanceModel(std::int32_t index);
    std::int32_t GetDistanceModel() const { return distanceModel_; }

    // Loading, on the main thread without the manager lock; null on any failure.
    // Load: whole in one buffer when the PCM is under threshold bytes, else a
    // stream of 2 buffers of half a second. Not cached.
    SoundResource* Load(const char* path, std::uint32_t threshold = kStreamThreshold);
    // The whole sound in one buffer (split 0, or below 0), or split into an intro
    // buffer of that fraction (at most 1) and a loop buffer. Cached by path and split.
    SoundResource* LoadStatic(const char* path, float split);
    // A stream of count buffers (at least 2) of seconds each, which the streaming
    // thread refills; it serves one source at a time. Not cached.
    SoundResource* LoadStreamed(const char* path, float seconds, std::int32_t count);
    SoundResource* FindLoaded(const char* path, float split) const;
    // Deletes every resource; no source may still be bound to one.
    void ReleaseAllResources();
    SoundResource* FindResourceByName(const char* path) const;
    SoundResource* GetResourceAt(std::int32_t index) const;

    // Managed sources (locked, but for pause and the queries). Null arguments give false.
    SoundSource* CreateSource(SoundResource* resource, bool relative, bool looping);
    bool ReleaseSource(SoundSource* source);
    // False for a source that is already playing (it is not restarted).
    bool PlaySource(SoundSource* source);
    bool PauseSource(SoundSource* source);
    bool StopSource(SoundSource* source);
    bool RewindSource(SoundSource* source);
    bool IsSourcePlaying(SoundSource* source) const;
    bool IsSourceActive(SoundSource* source) const;

    // Fire-and-forget sources (locked), listener-relative, known by the id written
    // to id (when not null) and removed by the streaming thread once finished.
    bool PlayOneShot(SoundResource* resource, std::int32_t* id, bool looping, float gain, float pitch);
    bool PlayOneShot3D(SoundResource* resource, std::int32_t* id, const Math::Vector3D& position,
                       const Math::Vector3D& velocity, float rolloff, float referenceDistance, float maxDistance,
                       bool looping, float gain, float pitch);
    bool PlayOneShotCone(SoundResource* resource, std::int32_t* id, const Math::Vector3D& position,
                         const Math::Vector3D& velocity, const Math::Vector3D& direction, float innerAngle,
                         float outerAngle, float outerGain, float rolloff, float referenceDistance, float maxDistance,
                         bool looping, float gain, float pitch);
    bool StopOneShot(std::int32_t id);
    bool RewindOneShot(std::int32_t id);
    bool IsOneShotPlaying(std::int32_t id);
    bool IsOneShotActive(std::int32_t id);

    // The music source, made by Initialize (play, stop and rewind are locked).
    bool PlayMusic(SoundResource* resource, bool looping, float gain, float pitch);
    bool StopMusic();
    bool RewindMusic();
    bool PauseMusic();
    bool IsMusicPlaying() const;
    bool SetMusicGain(float gain);
    float GetMusicGain() const;
    bool SetMusicPitch(float pitch);
    float GetMusicPitch() const;
    bool SetMusicLooping(bool looping);
    bool GetMusicLooping() const;

    // Locked: stops and removes every source but the music source, which is
    // unbound and kept, then deletes every resource. Sources that are playing are
    // faded out over one update of the mixer first (the call waits for it, at most
    // half a second), so the level switch does not click.
    void Reset();

    // Encodes a WAV file into an Ogg Vorbis file at the quality of the encoder level
    // (VorbisQualityOfLevel, Sound_OggEncoder.h). Needs no device and takes no lock.
    bool EncodeWavToOgg(const char* inputPath, const char* outputPath, std::int32_t level) const;

private:
    static void StreamingThread(PAL::Thread* thread);
    void PassOneShots();
    void PassManaged();
    bool KeepOneShot(SoundSource& source);
    bool IsOneShotGoingOn(SoundSource& source);
    void UpdateManaged(SoundSource& source);
    // Feeds a bound stream; false once it has finished.
    bool AdvanceStream(SoundSource& source);
    // Waits the period out on the stop condition; returns early once a stop is asked for.
    void WaitForNextPass(std::int32_t period);
    void SignalThreadLeft();

    bool StartStreamingThread();
    void StopStreamingThread();
    void DestroyThreadObjects();
    template <class OpenDeviceStep>
    bool InitializeOn(std::int32_t periodMilliseconds, OpenDeviceStep openDevice);
    bool OpenDevice(std::int32_t deviceIndex);
    bool OpenLoopbackDevice();
    bool MakeContextCurrent(const ALCint* attributes);
    void CloseDevice();
    bool CreateMusicSource();
    void RemoveMusicSource();
    bool ReadContextState();
    bool ApplyDistanceModel(std::int32_t index);
    // Runs the calls when initialised and remembers the value when they succeed.
    template <class Value, class Calls>
    bool SetRemembered(Value& remembered, const Value& value, Calls calls);
    void DestroySources();
    void FadeOutAllSources();

    bool UploadStatic(SoundResource& resource, float split);
    bool UploadStream(SoundResource& resource, float seconds, std::int32_t count);
    SoundResource* Keep(std::unique_ptr<SoundResource> resource);

    template <class Steps>
    bool StartOneShot(SoundResource* resource, std::int32_t* id, bool looping, Steps steps);
    template <class Operation>
    bool WithLock(Operation operation);
    // Under the manager lock: the one-shot list first, then the managed list.
    SoundSource* FindSourceById(std::int32_t id);
    template <class Operation>
    bool OnOneShot(std::int32_t id, Operation operation);

    // Declared first so that it goes last: it stops any thread it still runs.
    PAL::ThreadManager threadManager_;
    bool initialised_ = false;
    PAL::Thread* streamingThread_ = nullptr;
    PAL::Mutex managerLock_ = nullptr;
    PAL::Mutex stopLock_ = nullptr;
    PAL::Condition stopCondition_ = nullptr;
    // Set by the streaming thread, under the stop lock, when it has left its loop.
    bool threadLeft_ = false;
    // Set under the stop lock when the streaming thread is asked to stop.
    bool stopRequested_ = false;
    std::vector<Core::String> deviceNames_;
    std::int32_t defaultDeviceIndex_ = 0;
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    // Set only while a loopback device is open.
    LPALCRENDERSAMPLESSOFT renderSamples_ = nullptr;
    Core::String vendor_;
    Core::String version_;
    Core::String renderer_;
    std::vector<std::unique_ptr<SoundResource>> resources_;
    std::vector<CachedSound> cache_;
    Math::Vector3D listenerPosition_;
    Math::Vector3D listenerVelocity_;
    Math::Vector3D listenerAt_;
    Math::Vector3D listenerUp_;
    float listenerGain_ = 1.0f;
    float speedOfSound_ = 0.0f;
    float dopplerFactor_ = 1.0f;
    std::int32_t distanceModel_ = 2;
    // The first source of the managed list once initialised.
    SoundSource* musicSource_ = nullptr;
    std::list<SoundSource> managedSources_;
    std::list<SoundSource> oneShotSources_;
    std::atomic<std::int32_t> streamingPeriod_{1};
};

} // namespace Sound
