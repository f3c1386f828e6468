/*
 * Drives one OpenAL source, making every call as a CheckedCall, and plays a SoundResource in one
 * of three ways chosen from its buffers. A single buffer is attached and looped by OpenAL. An
 * intro/loop pair is queued once and then switched to OpenAL looping. A stream has its processed
 * buffers refilled by RefillProcessed. For streams, loopsRead_ counts passes read ahead into
 * buffers and loopsPlayed_ counts passes heard; they are linked through seamBuffers_, the buffers
 * that hold a wrap back to the start. resource_ and playbackKind_ change together, which HasStream
 * asserts.
 */
#include "sound/Sound_Source.h"

#include "sound/Sound_OpenAL.h"
#include "sound/Sound_Resource.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace Sound {

namespace {

// Shared by all sources. Ids start at 1 because the counter is incremented before use, and only a
// successful Create takes one.
std::atomic<std::int32_t> lastId{0};

} // namespace

SoundSource::~SoundSource()
{
    if (created_) {
        // Detaching the buffers first leaves the source empty before OpenAL deletes it.
        ClearResource();
        CheckedCall([this] { alDeleteSources(1, &alSource_); });
    }
}

bool SoundSource::Create(bool relative, bool looping)
{
    if (created_) {
        return false;
    }
    ALuint source = 0;
    const bool made = CheckedCall([&] { alGenSources(1, &source); });
    if (!made) {
        return false;
    }
    alSource_ = source;
    // A source that cannot take its relative flag or looping state is deleted again, so created_
    // stays false and Create may be retried.
    if (!CheckedCall([&] { alSourcei(source, AL_SOURCE_RELATIVE, relative ? AL_TRUE : AL_FALSE); }) ||
        !SetLooping(looping)) {
        CheckedCall([&] { alDeleteSources(1, &source); });
        alSource_ = 0;
        return false;
    }
    relative_ = relative;
    id_ = ++lastId;
    created_ = true;
    return true;
}

bool SoundSource::SetResource(SoundResource* resource)
{
    if (resource == nullptr) {
        return ClearResource();
    }
    // The source is stopped and emptied first, so Bind starts from a source with no buffers. On
    // any failure the source is left empty with resource_ null.
    Stop();
    if (resource_ != nullptr && !ClearResource()) {
        return false;
    }
    // Loop counts and the loop limit start over for the new resource, with the limit lifted.
    ForgetLoops();
    if (resource->GetBufferCount() == 0 || !Bind(*resource)) {
        ClearResource();
        return false;
    }
    resource_ = resource;
    return true;
}

// Queued sources loop through the streaming thread, never through OpenAL: a loop
// flag left on from an earlier static or intro/loop binding would keep every
// buffer from ever counting as processed.
bool SoundSource::Bind(SoundResource& resource)
{
    const std::vector<std::uint32_t>& buffers = resource.GetBufferNames();
    if (buffers.size() == 1) {
        if (!CheckedCall([&] { alSourcei(alSource_, AL_BUFFER, static_cast<ALint>(buffers[0])); })) {
            return false;
        }
        // The kind is set before SetLooping, which touches AL_LOOPING only for static sources.
        playbackKind_ = kStatic;
        return SetLooping(looping_.load());
    }
    // Two buffers with a nonzero split are an intro and its loop. Two buffers with split 0, or
    // three or more buffers, stream.
    const std::int32_t kind = buffers.size() == 2 && resource.GetSplit() != 0.0f ? kIntroLoop : kStream;
    if (!CheckedCall([&] { alSourcei(alSource_, AL_LOOPING, AL_FALSE); }) ||
        !Queue(static_cast<std::int32_t>(buffers.size()), buffers.data())) {
        return false;
    }
    playbackKind_ = kind;
    return true;
}

bool SoundSource::ClearResource()
{
    Stop();
    playbackKind_ = kNone;
    resource_ = nullptr;
    // Setting AL_BUFFER to 0 detaches every attached or queued buffer. The result returned is that
    // of the detach, not of Stop.
    return CheckedCall([this] { alSourcei(alSource_, AL_BUFFER, 0); });
}

bool SoundSource::Play()
{
    if (!CheckedCall([this] { alSourcePlay(alSource_); })) {
        return false;
    }
    // active_ turns true only when OpenAL accepted the play.
    active_.store(true);
    return true;
}

bool SoundSource::Pause()
{
    return CheckedCall([this] { alSourcePause(alSource_); });
}

// A stream turns inactive only once it is refilled: whoever sees it inactive may
// play it again at once.
bool SoundSource::Stop()
{
    if (!CheckedCall([this] { alSourceStop(alSource_); })) {
        return false;
    }
    const bool ready = playbackKind_ == kStream ? Restart() : true;
    active_.store(false);
    return ready;
}

bool SoundSource::Restart()
{
    // This is read before the stop below. When Stop calls this the source is already stopped, so
    // the stream is refilled but not played again.
    const bool wasPlaying = IsPlaying();
    if (playbackKind_ == kStream) {
        if (!CheckedCall([this] { alSourceStop(alSource_); })) {
            return false;
        }
        // After a stop every queued buffer counts as processed.
        const std::int32_t processed = GetProcessedCount();
        // processed is -1 when the query fails, which skips the refill.
        if (resource_ != nullptr && processed > 0 && !RefillFromStart(processed)) {
            return false;
        }
    }
    if (!CheckedCall([this] { alSourceRewind(alSource_); })) {
        return false;
    }
    return wasPlaying ? Play() : true;
}

// The refills read ahead no more: the seams they read are forgotten with them.
bool SoundSource::RefillFromStart(std::int32_t processed)
{
    resource_->Rewind();
    loopsRead_ = loopsPlayed_.load();
    seamBuffers_.clear();
    if (!Unqueue(processed)) {
        return false;
    }
    for (const std::uint32_t buffer : resource_->GetBufferNames()) {
        std::uint32_t bytes = 0;
        resource_->ReadChunk(bytes);
        // When the sound has fewer chunks than buffers, a chunk of 0 bytes leaves that buffer out
        // of the queue.
        if (bytes > 0 && (!FillBuffer(buffer, *resource_, resource_->GetPcm(), bytes) || !Queue(1, &buffer))) {
            return false;
        }
    }
    return true;
}

bool SoundSource::IsPlaying() const
{
    // A failed query gives -1, which reads as not playing.
    return GetSourceInteger(AL_SOURCE_STATE) == AL_PLAYING;
}

bool SoundSource::IsPlayingOrPaused() const
{
    const std::int32_t state = GetSourceInteger(AL_SOURCE_STATE);
    return state == AL_PLAYING || state == AL_PAUSED;
}

bool SoundSource::SetLooping(bool looping)
{
    // Streams and intro/loop pairs keep AL_LOOPING as Bind or ContinueIntroLoop set it. For them
    // only looping_ changes, and LoopsAgain reads it.
    if (playbackKind_ == kStatic &&
        !CheckedCall([&] { alSourcei(alSource_, AL_LOOPING, looping ? AL_TRUE : AL_FALSE); })) {
        return false;
    }
    looping_.store(looping);
    return true;
}

bool SoundSource::LoopsAgain() const
{
    const std::int32_t limit = loopLimit_.load();
    // A negative limit loops without end. With limit 2, reads at loopsRead_ 0 and 1 may wrap but
    // the read at 2 may not, so at most two wraps are read.
    return looping_.load() && (limit < 0 || loopsRead_ < limit);
}

bool SoundSource::SetPosition(const Math::Vector3D& position)
{
    return SetSourceVector(AL_POSITION, position, position_);
}

bool SoundSource::SetVelocity(const Math::Vector3D& velocity)
{
    return SetSourceVector(AL_VELOCITY, velocity, velocity_);
}

bool SoundSource::SetDirection(const Math::Vector3D& direction)
{
    return SetSourceVector(AL_DIRECTION, direction, direction_);
}

bool SoundSource::SetConeInnerAngle(float degrees)
{
    return SetSourceFloat(AL_CONE_INNER_ANGLE, degrees, coneInnerAngle_);
}

bool SoundSource::SetConeOuterAngle(float degrees)
{
    return SetSourceFloat(AL_CONE_OUTER_ANGLE, degrees, coneOuterAngle_);
}

bool SoundSource::SetGain(float gain)
{
    return SetSourceFloat(AL_GAIN, gain, gain_);
}

bool SoundSource::SetMinGain(float gain)
{
    return SetSourceFloat(AL_MIN_GAIN, gain, minGain_);
}

bool SoundSource::SetMaxGain(float gain)
{
    return SetSourceFloat(AL_MAX_GAIN, gain, maxGain_);
}

bool SoundSource::SetConeOuterGain(float gain)
{
    return SetSourceFloat(AL_CONE_OUTER_GAIN, gain, coneOuterGain_);
}

bool SoundSource::SetPitch(float pitch)
{
    return SetSourceFloat(AL_PITCH, pitch, pitch_);
}

bool SoundSource::SetRolloffFactor(float factor)
{
    return SetSourceFloat(AL_ROLLOFF_FACTOR, factor, rolloffFactor_);
}

bool SoundSource::SetReferenceDistance(float distance)
{
    return SetSourceFloat(AL_REFERENCE_DISTANCE, distance, referenceDistance_);
}

bool SoundSource::SetMaxDistance(float distance)
{
    return SetSourceFloat(AL_MAX_DISTANCE, distance, maxDistance_);
}

bool SoundSource::Mute()
{
    // gain_ is left as it was, so Unmute restores the last gain that was set.
    return CheckedCall([this] { alSourcef(alSource_, AL_GAIN, 0.0f); });
}

bool SoundSource::Unmute()
{
    return CheckedCall([this] { alSourcef(alSource_, AL_GAIN, gain_); });
}

bool SoundSource::SetSourceFloat(int parameter, float value, float& remembered)
{
    if (!CheckedCall([&] { alSourcef(alSource_, parameter, value); })) {
        return false;
    }
    // The remembered value changes only when OpenAL accepted it.
    remembered = value;
    return true;
}

bool SoundSource::SetSourceVector(int parameter, const Math::Vector3D& value, Math::Vector3D& remembered)
{
    if (!CheckedCall([&] { alSource3f(alSource_, parameter, value.x, value.y, value.z); })) {
        return false;
    }
    remembered = value;
    return true;
}

std::int32_t SoundSource::GetSourceInteger(int parameter) const
{
    ALint value = 0;
    return CheckedCall([&] { alGetSourcei(alSource_, parameter, &value); }) ? value : -1;
}

std::int32_t SoundSource::GetProcessedCount() const
{
    return GetSourceInteger(AL_BUFFERS_PROCESSED);
}

std::int32_t SoundSource::GetQueuedCount() const
{
    return GetSourceInteger(AL_BUFFERS_QUEUED);
}

std::int32_t SoundSource::GetSampleOffset() const
{
    return GetSourceInteger(AL_SAMPLE_OFFSET);
}

bool SoundSource::Unqueue(std::int32_t count)
{
    // The unqueued names are dropped, since the resource keeps the list of every buffer.
    std::vector<std::uint32_t> names(static_cast<std::size_t>(count));
    return CheckedCall([&] { alSourceUnqueueBuffers(alSource_, count, names.data()); });
}

bool SoundSource::UnqueueOne(std::uint32_t& buffer)
{
    return CheckedCall([&] { alSourceUnqueueBuffers(alSource_, 1, &buffer); });
}

bool SoundSource::Queue(std::int32_t count, const std::uint32_t* names)
{
    return CheckedCall([&] { alSourceQueueBuffers(alSource_, count, names); });
}

// A playback kind other than kNone always comes with a bound resource.
bool SoundSource::HasStream() const
{
    assert((playbackKind_ == kNone) == (resource_ == nullptr));
    return resource_ != nullptr;
}

bool SoundSource::RefillProcessed()
{
    if (!HasStream()) {
        return false;
    }
    const std::int32_t processed = GetProcessedCount();
    // Each processed buffer is unqueued, checked for a seam it carried, and refilled. A failed
    // count of -1 runs no iteration.
    for (std::int32_t index = 0; index < processed; ++index) {
        std::uint32_t buffer = 0;
        if (!UnqueueOne(buffer)) {
            return false;
        }
        CountPlayedSeam(buffer);
        // LoopsAgain is asked per buffer, after the seam count. A wrap that reaches the limit
        // therefore turns the following reads into plain ones that stop at the end of the data.
        if (!QueueNextChunk(buffer, LoopsAgain())) {
            return false;
        }
    }
    return true;
}

// A looping stream's buffers are always full, the one across the end carrying the
// last samples and then the first: a short one could play out before the next pass.
bool SoundSource::QueueNextChunk(std::uint32_t buffer, bool looping)
{
    std::uint32_t bytes = 0;
    if (looping) {
        bool wrapped = false;
        resource_->ReadLoopedChunk(bytes, wrapped);
        // The buffer holding the wrap is remembered, so that loopsPlayed_ rises only once OpenAL
        // has played it.
        if (wrapped) {
            ++loopsRead_;
            seamBuffers_.push_back(buffer);
        }
    } else {
        resource_->ReadChunk(bytes);
    }
    // With nothing left to read, the buffer stays unqueued and the queue shortens until the stream
    // drains.
    if (bytes == 0) {
        return true;
    }
    return FillBuffer(buffer, *resource_, resource_->GetPcm(), bytes) && Queue(1, &buffer);
}

void SoundSource::CountPlayedSeam(std::uint32_t buffer)
{
    // Only the first match is removed, giving one played loop per seam buffer.
    const auto seam = std::find(seamBuffers_.begin(), seamBuffers_.end(), buffer);
    if (seam != seamBuffers_.end()) {
        seamBuffers_.erase(seam);
        ++loopsPlayed_;
    }
}

void SoundSource::ForgetLoops()
{
    // -1 lifts the loop limit.
    loopLimit_.store(-1);
    loopsRead_ = 0;
    loopsPlayed_.store(0);
    seamBuffers_.clear();
}

// The restart is a seam of its own, read and played at once.
bool SoundSource::RestartDrainedStream()
{
    if (!HasStream()) {
        return false;
    }
    resource_->Rewind();
    // Both counters move together because this wrap is heard at once, and no earlier seam is still
    // queued.
    ++loopsRead_;
    ++loopsPlayed_;
    seamBuffers_.clear();
    for (const std::uint32_t buffer : resource_->GetBufferNames()) {
        std::uint32_t bytes = 0;
        resource_->ReadChunk(bytes);
        // Each of the resource's buffers is refilled from the start, in list order, before the
        // source plays.
        if (!FillBuffer(buffer, *resource_, resource_->GetPcm(), bytes) || !Queue(1, &buffer)) {
            return false;
        }
    }
    return Play();
}

bool SoundSource::RequeueAndStop()
{
    if (!HasStream()) {
        return false;
    }
    const std::vector<std::uint32_t>& buffers = resource_->GetBufferNames();
    // For a stream, Stop runs Restart, which finds every buffer just queued counted as processed
    // and refills them all from the start.
    return Queue(static_cast<std::int32_t>(buffers.size()), buffers.data()) && Stop();
}

bool SoundSource::ContinueIntroLoop()
{
    if (!HasStream()) {
        return false;
    }
    const std::vector<std::uint32_t>& buffers = resource_->GetBufferNames();
    switch (GetProcessedCount()) {
    // One processed buffer means the intro, queued first, has played. Unqueuing it leaves
    // buffers[1] alone in the queue, and OpenAL then loops it.
    case 1:
        return Unqueue(1) && CheckedCall([this] { alSourcei(alSource_, AL_LOOPING, AL_TRUE); });
    // Two processed buffers mean the queue ran out and the source stopped, so the loop buffer is
    // queued again, set to loop and played.
    case 2:
        return Unqueue(2) && Queue(1, &buffers[1]) &&
               CheckedCall([this] { alSourcei(alSource_, AL_LOOPING, AL_TRUE); }) && Play();
    // A count of 0 means the intro is still playing, and -1 is a failed query; either way this
    // waits for a later call.
    default:
        return true;
    }
}

} // namespace Sound
