// Network message framing (Network::MessageReader, Network::Message::CopyDatagram):
// the input is a few read sizes and then a byte stream, fed to one stream reader in
// reads of those sizes, as a connection would deliver it, and each read also checked
// as a datagram. Every message handed out has a valid length and is exactly the next
// bytes of the stream; a stream that cannot be framed is given up, as its connection
// would be closed; the reader holds no more than one message and one read.

#include "network/Network_Message.h"
#include "network/Network_MessageReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The first byte tells how many read sizes follow (1 to 16), each byte one size:
// 0 to 63 read 1 to 64 bytes, 64 to 255 read 64 to 12288 in steps of 64.
std::size_t ReadSize(std::uint8_t code)
{
    return code < 64 ? static_cast<std::size_t>(code) + 1 : static_cast<std::size_t>(code - 63) * 64;
}

void CheckDatagram(const std::uint8_t* bytes, std::size_t size)
{
    std::uint8_t* message = Network::Message::CopyDatagram(bytes, static_cast<std::int64_t>(size));
    if (message == nullptr) {
        return;
    }
    const std::int32_t length = Network::Message::ReadLength(message);
    if (length < Network::Message::kHeaderSize || static_cast<std::size_t>(length) > size ||
        std::memcmp(message, bytes, static_cast<std::size_t>(length)) != 0) {
        std::abort();
    }
    delete[] message;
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

    Network::MessageReader reader;
    std::size_t fed = 0;
    std::size_t delivered = 0;
    std::vector<std::uint8_t*> messages;
    for (std::size_t read = 0; fed < streamSize; ++read) {
        const std::size_t count =
            std::min(sizeCount > 0 ? ReadSize(sizes[read % sizeCount]) : streamSize, streamSize - fed);
        CheckDatagram(stream + fed, count);
        const bool framed = reader.Feed(stream + fed, static_cast<std::uint32_t>(count), messages);
        fed += count;
        for (std::uint8_t* message : messages) {
            const std::int32_t length = Network::Message::ReadLength(message);
            if (!Network::Message::IsValidLength(length) || delivered + static_cast<std::size_t>(length) > fed ||
                std::memcmp(message, stream + delivered, static_cast<std::size_t>(length)) != 0) {
                std::abort();
            }
            delivered += static_cast<std::size_t>(length);
            delete[] message;
        }
        messages.clear();
        if (!framed) {
            break;
        }
        if (reader.GetHeldBytes() != fed - delivered ||
            reader.GetHeldBytes() > static_cast<std::size_t>(Network::Message::kMaxLength) + count) {
            std::abort();
        }
    }
    return 0;
}
