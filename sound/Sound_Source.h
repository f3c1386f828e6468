#pragma once

#include "core/Math_Vector3D.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace Sound {

class SoundResource;

// One OpenAL source with the values last set on it and the resource bound to it.
// The sound manager keeps sources by value in its lists and hands out plain
// pointers. The getters return the remembered values, which are not pushed to
// OpenAL at creation: until a setter runs, OpenAL keeps its own defaults (a
// reference distance of 1, say) while GetReferenceDistance reports 0.
//
// How the bound resource lies in buffers is the playback kind:
//   kNone       no resource (AL_BUFFER 0)
//   kStatic     one buffer, looped by OpenAL through AL_LOOPING
//   kIntroLoop  an intro and a loop buffer, both queued; the streaming thread
//               unqueues the intro once played and loops the loop buffer
//   kStream     two or more buffers, all queued; the streaming thread refills
//               processed buffers and rewinds at the end when looping
//
// Every operation returns false on an OpenAL error (remembered values change only
// on success) and reports nothing further. Ids are process-wide: 1, 2, 3, ...,
// given by Create and never reused.
//
// Threads: SetResource, ClearResource, Stop, Restart and the stream operations at
// the bottom may read or rewind the bound stream, so they run under the sound
// manager's lock (the manager calls them). The plain setters, Pause and the state
// queries may run without it: they touch only OpenAL state and remembered values
// that the streaming thread does not write. The active and looping flags are
// atomic: the streaming thread writes active and reads looping, the main thread
// the other way round.
class SoundSource {
public:
    static constexpr std::int32_t kNone = 0;
    static constexpr std::int32_t kStatic = 1;
    static constexpr std::int32_t kIntroLoop = 2;
    static constexpr std::int32_t kStream = 3;

    SoundSource() = default;
    // Unbinds the resource and deletes the OpenAL source.
    ~SoundSource();
    SoundSource(const SoundSource&) = delete;
    SoundSource& operator=(const SoundSource&) = delete;

    // Makes the OpenAL source; false when one exists already. Cleans up after a failure.
    bool Create(bool relative, bool looping);
    // Stops, unbinds the old resource and binds this one (null only unbinds); false
    // for a resource without buffers, which leaves the source unbound.
    bool SetResource(SoundResource* resource);
    bool ClearResource();

    // Play sets the active flag and Stop clears it; a stopped stream is refilled
    // from its beginning, ready to play again.
    bool Play();
    bool Pause();
    bool Stop();
    // Rewinds (a stream: refills every buffer from the first byte), playing on if
    // it was playing. An intro/loop source whose intro is gone restarts at the loop.
    bool Restart();
    bool IsPlaying() const;
    bool IsPlayingOrPaused() const;

    // Static sources loop through AL_LOOPING; for other kinds only the wish is
    // remembered and the streaming thread acts on it.
    bool SetLooping(bool looping);
    bool GetLooping() const { return looping_.load(); }
    // A looping stream goes back to its start only until it has done so total
    // times since its resource was bound; a negative total sets no limit (the
    // default). Set before the stream reaches its end, the limit makes it end
    // exactly there however far the refills read ahead.
    void SetLoopLimit(std::int32_t total) { loopLimit_.store(total); }
    // How many times the playback of a looping stream has crossed from its end
    // to its start since its resource was bound; counted by the streaming pass
    // once the buffer that carries the seam has played.
    std::int32_t GetLoopsPlayed() const { return loopsPlayed_.load(); }
    // Looping, and the loop limit not yet reached by the refills.
    bool LoopsAgain() const;

    bool SetPosition(const Math::Vector3D& position);
    bool SetVelocity(const Math::Vector3D& velocity);
    bool SetDirection(const Math::Vector3D& direction);
    const Math::Vector3D& GetPosition() const { return position_; }
    const Math::Vector3D& GetVelocity() const { return velocity_; }
    const Math::Vector3D& GetDirection() const { return direction_; }

    // Angles in degrees; distances in world units.
    bool SetConeInnerAngle(float degrees);
    bool SetConeOuterAngle(float degrees);
    bool SetGain(float gain);
    bool SetMinGain(float gain);
    bool SetMaxGain(float gain);
    bool SetConeOuterGain(float gain);
    bool SetPitch(float pitch);
    bool SetRolloffFactor(float factor);
    bool SetReferenceDistance(float distance);
    bool SetMaxDistance(float distance);
    // Silences the source in OpenAL, or gives it back the gain last set; the
    // remembered gain stays as it is.
    bool Mute();
    bool Unmute();
    float GetConeInnerAngle() const { return coneInnerAngle_; }
    float GetConeOuterAngle() const { return coneOuterAngle_; }
    float GetGain() const { return gain_; }
    float GetMinGain() const { return minGain_; }
    float GetMaxGain() const { return maxGain_; }
    float GetConeOuterGain() const { return coneOuterGain_; }
    float GetPitch() const { return pitch_; }
    float GetRolloffFactor() const { return rolloffFactor_; }
    float GetReferenceDistance() const { return referenceDistance_; }
    float GetMaxDistance() const { return maxDistance_; }

    SoundResource* GetResource() const { return resource_; }
    std::int32_t GetPlaybackKind() const { return playbackKind_; }
    std::int32_t GetId() const { return id_; }
    bool IsCreated() const { return created_; }
    bool IsActive() const { return active_.load(); }
    bool IsRelative() const { return relative_; }
    // The OpenAL source name; 0 before Create.
    std::uint32_t GetALSource() const { return alSource_; }

    // Stream work of the streaming pass, under the sound manager's lock.
    std::int32_t GetProcessedCount() const;
    std::int32_t GetQueuedCount() const;
    // Where playback stands, in samples into the queue (or the buffer).
    std::int32_t GetSampleOffset() const;
    // Unqueues each processed buffer, refills it with the next chunk and queues it
    // again; at the end of a looping stream the resource is rewound first. A buffer
    // for which no bytes come stays out of the queue.
    bool RefillProcessed();
    // A looping stream that ran dry: every buffer refilled from the start, queued, played.
    bool RestartDrainedStream();
    // A finished stream: its buffers queued again as they are, then Stop.
    bool RequeueAndStop();
    // A looping intro/loop pair: once the intro has played it is unqueued and the
    // loop buffer loops; when both ran out, the loop buffer is queued again and played.
    bool ContinueIntroLoop();

private:
    bool SetSourceFloat(int parameter, float value, float& remembered);
    bool SetSourceVector(int parameter, const Math::Vector3D& value, Math::Vector3D& remembered);
    std::int32_t GetSourceInteger(int parameter) const;
    bool HasStream() const;
    bool Bind(SoundResource& resource);
    bool RefillFromStart(std::int32_t processed);
    bool QueueNextChunk(std::uint32_t buffer, bool looping);
    // A processed buffer leaves the queue: a seam it carried has now played.
    void CountPlayedSeam(std::uint32_t buffer);
    void ForgetLoops();
    bool Unqueue(std::int32_t count);
    bool UnqueueOne(std::uint32_t& buffer);
    bool Queue(std::int32_t count, const std::uint32_t* names);

    bool created_ = false;
    std::int32_t playbackKind_ = kNone;
    std::int32_t id_ = 0;
    Math::Vector3D position_;
    Math::Vector3D velocity_;
    Math::Vector3D direction_;
    float coneInnerAngle_ = 360.0f;
    float coneOuterAngle_ = 360.0f;
    bool relative_ = false;
    std::atomic<bool> looping_{false};
    std::atomic<bool> active_{false};
    std::atomic<std::int32_t> loopLimit_{-1};
    std::atomic<std::int32_t> loopsPlayed_{0};
    // Under the manager lock: the seams read into the queue so far, and the
    // queued buffers that carry one.
    std::int32_t loopsRead_ = 0;
    std::vector<std::uint32_t> seamBuffers_;
    float gain_ = 1.0f;
    float minGain_ = 1.0f;
    float maxGain_ = 1.0f;
    float coneOuterGain_ = 0.0f;
    float pitch_ = 1.0f;
    float rolloffFactor_ = 1.0f;
    float referenceDistance_ = 0.0f;
    float maxDistance_ = 0.0f;
    std::uint32_t alSource_ = 0;
    SoundResource* resource_ = nullptr;
};

} // namespace Sound
