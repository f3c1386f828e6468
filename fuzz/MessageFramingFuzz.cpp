// Network message framing (Network::MessageReader, Network::Message::CopyDatagram):
// the input is a few read sizes and then a byte stream, fed to one stream reader in
// reads of those sizes, as a connection would deliver it, and each read also checked
// as a datagram. Every message handed out has a valid length and is exactly the next
// bytes of the stream; a stream that cannot be framed is given up, as its connection
// would be closed; the reader holds no more than one message and one read. Messages
// travel in the slots of a message pool, as a session's do; with the first byte's
// top bit set the reader takes messages of at most kSmallLimit bytes, as a
// connection that has not joined does.

#include "network/Network_Message.h"
#include "network/Network_MessagePool.h"
#include "network/Network_MessageReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The first byte tells how many read sizes follow (1 to 16), each byte one size:
// 0 to 63 read 1 to 64 bytes, 64 to 255 read 64 to 12288 in steps of 64.
constexpr std::int32_t kSmallLimit = 4096;

std::size_t ReadSize(std::uint8_t code)
{
    return code < 64 ? static_cast<std::size_t>(code) + 1 : static_cast<std::size_t>(code - 63) * 64;
}

void CheckDatagram(const std::uint8_t* bytes, std::size_t size)
{
    const Network::MessageBuffer message =
        Network::Message::CopyDatagram(bytes, static_cast<std::int64_t>(size), nullptr);
    if (!message) {
        return;
    }
    const std::int32_t length = Network::Message::ReadLength(message.Get());
    if (length < Network::Message::kHeaderSize || static_cast<std::size_t>(length) > size ||
        std::memcmp(message.Get(), bytes, static_cast<std::size_t>(length)) != 0) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::size_t sizeCount = std::min<std::size_t>(data[0] % 16 + 1, size - 1);
    const std::uint8_t* sizes = data + 1;
    const std::uint8_t* stream = data + 1 + sizeCount;
    const std::size_t streamSize = size - 1 - sizeCount;

    static Network::MessagePool* pool = Network::MessagePool::Create();
    Network::MessageReader reader;
    if ((data[0] & 0x80) != 0) {
        reader.SetMaxLength(kSmallLimit);
    }
    std::size_t fed = 0;
    std::size_t delivered = 0;
    std::vector<Network::MessageBuffer> messages;
    for (std::size_t read = 0; fed < streamSize; ++read) {
        const std::size_t count =
            std::min(sizeCount > 0 ? ReadSize(sizes[read % sizeCount]) : streamSize, streamSize - fed);
        CheckDatagram(stream + fed, count);
        const bool framed = reader.Feed(stream + fed, static_cast<std::uint32_t>(count), messages, pool);
        fed += count;
        for (const Network::MessageBuffer& message : messages) {
            const std::int32_t length = Network::Message::ReadLength(message.Get());
            if (!Network::Message::IsValidLength(length) || length > reader.GetMaxLength() ||
                message.GetCapacity() < static_cast<std::uint32_t>(length) ||
                delivered + static_cast<std::size_t>(length) > fed ||
                std::memcmp(message.Get(), stream + delivered, static_cast<std::size_t>(length)) != 0) {
                std::abort();
            }
            delivered += static_cast<std::size_t>(length);
        }
        messages.clear();
        if (!framed) {
            break;
        }
        if (reader.GetHeldBytes() != fed - delivered ||
            reader.GetHeldBytes() > static_cast<std::size_t>(reader.GetMaxLength()) + count) {
            std::abort();
        }
    }
    // Every slot is back once its message is gone.
    if (pool->GetLentCount() != 0) {
        std::abort();
    }
    return 0;
}
