#pragma once

#include <AL/al.h>

#include <cstdint>
#include <mutex>
#include <vector>

namespace Sound {

class SoundResource;

// A checked OpenAL call sequence. The one current context, and with it OpenAL's
// error state, is shared by the main thread and the streaming thread; an ALCall
// holds the process-wide OpenAL lock from before the pending error is cleared until
// Succeeded() has read the outcome, so neither thread reads or clears the other's
// error. Keep it short: no allocation and no other lock inside it.
//
// Lock order: the sound manager's lock, then this lock, then the memory lock.
// Used only by the sound manager and sound sources.
class ALCall {
public:
    ALCall();
    ALCall(const ALCall&) = delete;
    ALCall& operator=(const ALCall&) = delete;

    // True when the calls since construction raised no error (and a context is current).
    bool Succeeded();

private:
    std::unique_lock<std::mutex> lock_;
};

// Runs one sequence of OpenAL calls as an ALCall; true when it raised no error.
// The calls must not start another ALCall.
template <class Calls>
bool CheckedCall(Calls calls)
{
    ALCall call;
    calls();
    return call.Succeeded();
}

// New buffer names in names; false, with nothing generated, on an OpenAL error.
bool GenerateBuffers(std::uint32_t count, std::vector<std::uint32_t>& names);
// Deletes the resource's buffers and forgets their names.
void DeleteBuffers(SoundResource& resource);
// Loads size bytes of the resource's PCM into a buffer in its format; 24- and
// 32-bit samples go in as 16-bit ones. False on an OpenAL error.
bool FillBuffer(ALuint buffer, const SoundResource& resource, const std::uint8_t* pcm, std::uint32_t size);

} // namespace Sound
