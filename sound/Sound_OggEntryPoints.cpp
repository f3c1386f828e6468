/*
 * Fills a process-wide table with the linked vorbisfile functions and ByteSource callbacks, and
 * decodes 16-bit PCM through that table. SetOggCallbacks and ClearOggCallbacks count binders under
 * one mutex. Readers check entryPoints.bound before each use, and Unbind clears that flag before
 * it nulls the pointers.
 */
#include "sound/Sound_OggEntryPoints.h"

#include "sound/Sound_ByteSource.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>
#include <utility>

namespace Sound {

namespace {

OggEntryPoints entryPoints;
std::mutex bindingMutex;
// How many SetOggCallbacks calls have not yet been matched by ClearOggCallbacks; guarded by
// bindingMutex.
std::int32_t binders = 0;

ByteSource& SourceOf(void* dataSource)
{
    return *static_cast<ByteSource*>(dataSource);
}

std::size_t ReadCallback(void* destination, std::size_t size, std::size_t count, void* dataSource)
{
    // A zero element size would divide by zero below. The result counts whole elements, so a
    // 7-byte read with size 4 reports 1.
    if (size == 0) {
        return 0;
    }
    return SourceOf(dataSource).Read(destination, size * count) / size;
}

int SeekCallback(void* dataSource, ogg_int64_t offset, int origin)
{
    // Maps the ByteSource's bool onto 0 for success and -1 for failure.
    return SourceOf(dataSource).Seek(offset, origin) ? 0 : -1;
}

int CloseCallback(void* dataSource)
{
    delete static_cast<ByteSource*>(dataSource);
    return 0;
}

long TellCallback(void* dataSource)
{
    return static_cast<long>(SourceOf(dataSource).Tell());
}

void Bind()
{
    entryPoints.clear = &ov_clear;
    entryPoints.read = &ov_read;
    entryPoints.rawSeek = &ov_raw_seek;
    entryPoints.bitrate = &ov_bitrate;
    entryPoints.pcmTotal = &ov_pcm_total;
    entryPoints.timeTotal = &ov_time_total;
    entryPoints.info = &ov_info;
    entryPoints.comment = &ov_comment;
    entryPoints.openCallbacks = &ov_open_callbacks;
    entryPoints.callbacks = ov_callbacks{&ReadCallback, &SeekCallback, &CloseCallback, &TellCallback};
}

bool AllPresent()
{
    return entryPoints.clear != nullptr && entryPoints.read != nullptr && entryPoints.rawSeek != nullptr &&
           entryPoints.pcmTotal != nullptr && entryPoints.info != nullptr && entryPoints.comment != nullptr &&
           entryPoints.openCallbacks != nullptr;
}

void Unbind()
{
    entryPoints.bound.store(false);
    entryPoints.clear = nullptr;
    entryPoints.read = nullptr;
    entryPoints.rawSeek = nullptr;
    entryPoints.bitrate = nullptr;
    entryPoints.pcmTotal = nullptr;
    entryPoints.timeTotal = nullptr;
    entryPoints.info = nullptr;
    entryPoints.comment = nullptr;
    entryPoints.openCallbacks = nullptr;
    entryPoints.callbacks = ov_callbacks{};
}

// Vorbis 5.1 order (FL, C, FR, RL, RR, LFE) to OpenAL's (FL, FR, C, LFE, RL, RR).
void ReorderFiveOne(std::uint8_t* buffer, std::uint32_t size)
{
    constexpr std::uint32_t kFrameSize = 6 * sizeof(std::int16_t);
    // A trailing partial frame of fewer than 12 bytes is left untouched.
    for (std::uint32_t offset = 0; offset + kFrameSize <= size; offset += kFrameSize) {
        std::int16_t frame[6];
        std::memcpy(frame, buffer + offset, kFrameSize);
        // Traced on one frame: FL C FR RL RR LFE becomes FL FR C RL RR LFE, then FL FR C LFE RR
        // RL, then FL FR C LFE RL RR.
        std::swap(frame[1], frame[2]);
        std::swap(frame[3], frame[5]);
        std::swap(frame[4], frame[5]);
        std::memcpy(buffer + offset, frame, kFrameSize);
    }
}

} // namespace

const OggEntryPoints& GetOggEntryPoints()
{
    return entryPoints;
}

bool SetOggCallbacks()
{
    std::lock_guard<std::mutex> lock(bindingMutex);
    ++binders;
    // The binder is counted before this check, so a second manager's false answer still keeps the
    // table bound until both have called ClearOggCallbacks.
    if (entryPoints.bound.load()) {
        return false;
    }
    Bind();
    // A failed bind unbinds again but keeps its count, so it also needs a matching
    // ClearOggCallbacks to bring binders back to 0.
    if (!AllPresent()) {
        Unbind();
        return false;
    }
    entryPoints.bound.store(true);
    return true;
}

void ClearOggCallbacks()
{
    std::lock_guard<std::mutex> lock(bindingMutex);
    // The count never drops below 0, and a clear at 0 still unbinds.
    if (binders > 0) {
        --binders;
    }
    if (binders == 0) {
        Unbind();
    }
}

std::uint32_t ReadOggPcm(OggVorbis_File* stream, std::uint8_t* buffer, std::uint32_t size, std::int32_t channels)
{
    constexpr int kLittleEndian = 0;
    constexpr int kWordSize = 2;
    constexpr int kSigned = 1;
    std::uint32_t got = 0;
    int section = 0;
    // ov_read may return fewer bytes than asked, so it is called until size is filled. A result of
    // 0 (end of stream) or below 0 (error) stops the loop with what was decoded so far.
    while (got < size) {
        // The request is capped at INT_MAX because ov_read takes an int length.
        const long read = entryPoints.read(stream, reinterpret_cast<char*>(buffer + got), static_cast<int>(std::min<std::uint32_t>(size - got, INT_MAX)),
                                           kLittleEndian, kWordSize, kSigned, &section);
        if (read <= 0) {
            break;
        }
        got += static_cast<std::uint32_t>(read);
    }
    if (channels == 6) {
        ReorderFiveOne(buffer, got);
    }
    return got;
}

} // namespace Sound
