#pragma once

#include <vorbis/vorbisfile.h>

#include <atomic>
#include <cstdint>

namespace Sound {

// The process-wide table of the vorbisfile functions that the sound readers call,
// and the file callbacks handed to ov_open_callbacks. The callbacks read from a
// Sound::ByteSource given as the data source; the close callback deletes it.
//
// The table is bound by the sound manager's constructor and cleared by its
// destructor. Managers count: binding while bound answers false but still counts,
// and the table is cleared only when the last binder lets go, so one of two
// managers may go away while the other still reads Ogg. Bind and clear on the main
// thread; readers on other threads only look at the bound flag.
struct OggEntryPoints {
    decltype(&ov_clear) clear = nullptr;
    decltype(&ov_read) read = nullptr;
    decltype(&ov_raw_seek) rawSeek = nullptr;
    decltype(&ov_bitrate) bitrate = nullptr;
    decltype(&ov_pcm_total) pcmTotal = nullptr;
    decltype(&ov_time_total) timeTotal = nullptr;
    decltype(&ov_info) info = nullptr;
    decltype(&ov_comment) comment = nullptr;
    decltype(&ov_open_callbacks) openCallbacks = nullptr;
    ov_callbacks callbacks{};
    std::atomic<bool> bound{false};
};

const OggEntryPoints& GetOggEntryPoints();

// Binds the table; false when it was bound already (the call still counts).
bool SetOggCallbacks();
// Lets go of one binding; the last one nulls the entry points and the bound flag.
void ClearOggCallbacks();

// Decodes up to size bytes of 16-bit signed little-endian PCM into buffer and
// returns the bytes decoded: fewer only at the end of the stream or on a decoding
// error. Six-channel frames are reordered from Vorbis's 5.1 order (front left,
// centre, front right, rear left, rear right, LFE) to OpenAL's (front left, front
// right, centre, LFE, rear left, rear right). Callers ask for whole frames.
std::uint32_t ReadOggPcm(OggVorbis_File* stream, std::uint8_t* buffer, std::uint32_t size, std::int32_t channels);

} // namespace Sound
