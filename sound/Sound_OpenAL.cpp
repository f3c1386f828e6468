/*
 * Serializes every checked OpenAL call sequence behind one process-wide mutex, and uses that to
 * generate, delete and fill the buffers a SoundResource names.
 */
#include "sound/Sound_OpenAL.h"

#include "sound/Sound_BufferFormat.h"
#include "sound/Sound_Resource.h"

#include <AL/alc.h>

namespace Sound {

namespace {

std::mutex openALMutex;

} // namespace

ALCall::ALCall() : lock_(openALMutex)
{
    // Clears any error left by calls made outside an ALCall, so Succeeded reports only this
    // sequence.
    alGetError();
}

bool ALCall::Succeeded()
{
    return alGetError() == AL_NO_ERROR && alcGetCurrentContext() != nullptr;
}

bool GenerateBuffers(std::uint32_t count, std::vector<std::uint32_t>& names)
{
    names.assign(count, 0);
    ALCall call;
    alGenBuffers(static_cast<ALsizei>(count), names.data());
    if (!call.Succeeded()) {
        // On failure names ends empty rather than holding count zeros.
        names.clear();
        return false;
    }
    return true;
}

void DeleteBuffers(SoundResource& resource)
{
    const std::vector<std::uint32_t>& names = resource.GetBufferNames();
    if (!names.empty()) {
        ALCall call;
        alDeleteBuffers(static_cast<ALsizei>(names.size()), names.data());
        // The outcome is read only to consume the error; the names are forgotten either way.
        call.Succeeded();
    }
    resource.SetBufferNames({});
}

bool FillBuffer(ALuint buffer, const SoundResource& resource, const std::uint8_t* pcm, std::uint32_t size)
{
    const std::uint32_t bytesPerSample = resource.GetBytesPerSample();
    std::vector<std::uint8_t> narrowed;
    // Narrowing runs before the ALCall is made, which keeps the allocation outside the lock. Only
    // WAV data can be wider than 16 bits.
    if (resource.GetKind() == SoundResource::kWave && bytesPerSample > 2) {
        ToSixteenBit(pcm, size, bytesPerSample, narrowed);
        pcm = narrowed.data();
        size = static_cast<std::uint32_t>(narrowed.size());
    }
    const char* formatName = resource.GetFormatName();
    ALCall call;
    const ALenum format = formatName != nullptr ? alGetEnumValue(formatName) : 0;
    alBufferData(buffer, format, pcm, static_cast<ALsizei>(size), static_cast<ALsizei>(resource.GetSampleRate()));
    return call.Succeeded();
}

} // namespace Sound
