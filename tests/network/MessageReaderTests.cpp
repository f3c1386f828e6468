/*
 * Checks the wire framing of messages. Headers are written and read back, and Message::Build and
 * the datagram checks are held to their size limits. A MessageReader is fed streams cut at chosen
 * byte positions and must hand back each whole message once, in order, and give up on lengths
 * outside the frame. FeedInPieces drives each reader: it splits one stream into consecutive Feed
 * calls on the same reader, so a partial message must carry over between calls. It then turns
 * every block it gets into plain bytes for comparison.
 */
#include "network/Network_Message.h"
#include "network/Network_MessagePool.h"
#include "network/Network_MessageReader.h"
#include "tests/network/NetworkTestSupport.h"

#include <gtest/gtest.h>

namespace {

using NetworkTest::Bytes;
using NetworkTest::Frame;
using NetworkTest::Header;

// Concatenates the parts in order into one stream, as successive writes of a peer would arrive
// back to back.
Bytes Join(const std::vector<Bytes>& parts)
{
    Bytes joined;
    for (const Bytes& part : parts) {
        joined.insert(joined.end(), part.begin(), part.end());
    }
    return joined;
}

// Feeds the stream cut at the given positions; every block extracted, in order.
// The blocks come from a pool, as a session's do.
std::vector<Bytes> FeedInPieces(Network::MessageReader& reader, const Bytes& stream, std::vector<std::size_t> cuts,
                                bool* framed = nullptr)
{
    // Created on the first call and shared by every later call and every test in the process.
    static Network::MessagePool* pool = Network::MessagePool::Create();
    // The end of the stream becomes the last cut, so the piece after the last given cut is fed
    // too, and with no cuts the whole stream goes in one Feed. For example, a 16-byte stream with
    // cuts {5, 8} is fed as 5, 3 and 8 bytes.
    cuts.push_back(stream.size());
    std::vector<Bytes> messages;
    std::size_t from = 0;
    bool ok = true;
    for (std::size_t cut : cuts) {
        std::vector<Network::MessageBuffer> blocks;
        // Every piece is fed even after one Feed has failed, and the trailing && ok keeps a single
        // false for good. A repeated cut gives a zero-length piece, which is still fed.
        ok = reader.Feed(stream.data() + from, static_cast<std::uint32_t>(cut - from), blocks, pool) && ok;
        for (Network::MessageBuffer& block : blocks) {
            // The copy is as long as the header's length field says.
            messages.push_back(NetworkTest::TakeBlock(std::move(block)));
        }
        from = cut;
    }
    if (framed != nullptr) {
        *framed = ok;
    }
    return messages;
}

Bytes Payload(std::size_t size)
{
    Bytes payload(size);
    for (std::size_t index = 0; index < size; ++index) {
        // A position-dependent pattern, so a byte that is lost, doubled or moved changes the
        // comparison. The cast wraps: index 40 gives 283, which is stored as 27.
        payload[index] = static_cast<std::uint8_t>(index * 7 + 3);
    }
    return payload;
}

} // namespace

TEST(Message, HeaderIsLittleEndianTypeAndTotalLength)
{
    // The expected bytes put the type first and then the total length, with the 8 header bytes
    // counted, both little-endian. "hi\0" under type 10 has length 3 + 8 = 11, and an empty
    // payload under type -2 has length 8.
    EXPECT_EQ(Frame(10, std::string("hi\0", 3)), (Bytes{0x0A, 0, 0, 0, 0x0B, 0, 0, 0, 'h', 'i', 0}));
    EXPECT_EQ(Frame(-2, Bytes{}), (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 8, 0, 0, 0}));
    // A different byte in every position, so any swapped byte order shows up when the fields are
    // read back.
    const Bytes header = Header(0x01020304, 0x7F000008);
    EXPECT_EQ(Network::Message::ReadType(header.data()), 0x01020304);
    EXPECT_EQ(Network::Message::ReadLength(header.data()), 0x7F000008);
}

TEST(Message, BuildRefusesSizesNoPeerWouldTake)
{
    // kMaxLength - 7 plus the 8-byte header is kMaxLength + 1, one past the limit, so that size
    // and a negative size both give an empty buffer. A zero-length payload is still a valid
    // message made of the header alone.
    EXPECT_FALSE(Network::Message::Build(1, nullptr, -1));
    EXPECT_FALSE(Network::Message::Build(1, nullptr, Network::Message::kMaxLength - 7));
    Network::MessageBuffer empty = Network::Message::Build(3, nullptr, 0);
    ASSERT_TRUE(empty);
    EXPECT_EQ(NetworkTest::TakeBlock(std::move(empty)), Frame(3, Bytes{}));
}

TEST(MessageReader, WholeMessagesInOneReadAndTheRestLater)
{
    Network::MessageReader reader;
    const Bytes first = Frame(1, "one");
    const Bytes second = Frame(2, Bytes{});
    const Bytes third = Frame(3, "three");
    const Bytes stream = Join({first, second, third});
    // The first feed stops 3 bytes into the third frame, so two messages come out and the reader
    // is left holding a partial one. The second feed supplies the rest.
    const std::vector<Bytes> early = FeedInPieces(reader, Bytes(stream.begin(), stream.end() - (third.size() - 3)), {});
    EXPECT_EQ(early, (std::vector<Bytes>{first, second}));
    EXPECT_TRUE(reader.HasPartialMessage());
    const std::vector<Bytes> late = FeedInPieces(reader, Bytes(third.begin() + 3, third.end()), {});
    EXPECT_EQ(late, (std::vector<Bytes>{third}));
    EXPECT_FALSE(reader.HasPartialMessage());
}

TEST(MessageReader, HeaderSplitFiveAndThree)
{
    Network::MessageReader reader;
    const Bytes message = Frame(7, "payload");
    // Cuts 5 and 8 split the 8-byte header into 5 and 3 bytes, and then the payload arrives on its
    // own.
    EXPECT_EQ(FeedInPieces(reader, message, {5, 8}), (std::vector<Bytes>{message}));
}

// Every payload size that matters (none, shorter than, equal to and longer than a
// header, and large), with the stream cut at every position.
TEST(MessageReader, ReassemblesEveryPayloadCutAtEveryByte)
{
    // With these payload sizes the frames are 8, 9, 15 and 16 bytes long.
    for (std::size_t size : {0u, 1u, 7u, 8u}) {
        const Bytes message = Frame(5, Payload(size));
        const Bytes stream = Join({message, message});
        // Two copies back to back let the cut fall inside either message and also exactly on the
        // boundary between them.
        for (std::size_t cut = 1; cut < stream.size(); ++cut) {
            SCOPED_TRACE(testing::Message() << "payload " << size << ", cut at " << cut);
            Network::MessageReader reader;
            // A fresh reader for each cut, so no partial state carries from one case to the next.
            EXPECT_EQ(FeedInPieces(reader, stream, {cut}), (std::vector<Bytes>{message, message}));
        }
    }
    // For 64 KiB one reader fed a byte at a time meets every cut position at once.
    const Bytes large = Frame(6, Payload(65536));
    Network::MessageReader reader;
    std::vector<Bytes> got;
    for (std::size_t index = 0; index < large.size(); ++index) {
        // One byte per call, so the 65544-byte frame reaches the reader through 65544 separate
        // feeds.
        const std::vector<Bytes> step = FeedInPieces(reader, Bytes{large[index]}, {});
        got.insert(got.end(), step.begin(), step.end());
        // Nothing may come out before the final byte, and that byte must yield the single whole
        // message.
        if (index + 1 < large.size() && !step.empty()) {
            FAIL() << "delivered early at byte " << index;
        }
    }
    EXPECT_EQ(got, (std::vector<Bytes>{large}));
}

TEST(MessageReader, ByteAtATime)
{
    const Bytes stream = Join({Frame(1, Payload(3)), Frame(2, Payload(0)), Frame(3, Payload(20))});
    std::vector<std::size_t> cuts;
    for (std::size_t cut = 1; cut < stream.size(); ++cut) {
        cuts.push_back(cut);
    }
    Network::MessageReader reader;
    // Every cut from 1 to the end makes each Feed one byte long, yet the 3-, 0- and 20-byte
    // payloads must still give exactly three messages.
    EXPECT_EQ(FeedInPieces(reader, stream, cuts).size(), 3u);
}

// A length no peer may send breaks the stream: the messages before it are kept,
// the reader lets go of everything after it.
TEST(MessageReader, LengthsOutsideTheFrameBreakTheStream)
{
    const Bytes good = Frame(1, "ok");
    // 0 and 7 are shorter than a header, -1 and INT32_MIN are negative, and kMaxLength + 1 is past
    // the limit. Each bad header is followed by 40 bytes that must not be delivered.
    for (std::int32_t length : {0, 7, -1, Network::Message::kMaxLength + 1, INT32_MIN}) {
        SCOPED_TRACE(length);
        Network::MessageReader reader;
        bool framed = true;
        const std::vector<Bytes> got = FeedInPieces(reader, Join({good, Header(2, length), Payload(40)}), {}, &framed);
        EXPECT_FALSE(framed);
        EXPECT_EQ(got, (std::vector<Bytes>{good}));
        // After the break the reader holds nothing, neither the bad header nor the bytes after it.
        EXPECT_EQ(reader.GetHeldBytes(), 0u);
    }
    Network::MessageReader largest;
    bool framed = false;
    // A header that claims exactly kMaxLength is accepted, and it stays as a partial message
    // because no payload follows.
    FeedInPieces(largest, Header(2, Network::Message::kMaxLength), {}, &framed);
    EXPECT_TRUE(framed);
    // A reader with a lower limit takes up to it, and breaks past it.
    Network::MessageReader limited;
    // With a limit of 16, an 8-byte payload makes a 16-byte frame, the largest allowed, while a
    // header claiming 17 breaks the stream.
    limited.SetMaxLength(16);
    EXPECT_EQ(FeedInPieces(limited, Frame(1, Payload(8)), {}, &framed), (std::vector<Bytes>{Frame(1, Payload(8))}));
    EXPECT_TRUE(framed);
    FeedInPieces(limited, Header(2, 17), {}, &framed);
    EXPECT_FALSE(framed);
    EXPECT_EQ(limited.GetHeldBytes(), 0u);
    EXPECT_TRUE(largest.HasPartialMessage());
}

TEST(Message, DatagramsThatCannotHoldTheirMessageAreDropped)
{
    const Bytes good = Frame(4, "datagram");
    Bytes longer = good;
    longer.insert(longer.end(), {9, 9, 9});
    // The header claims 100 bytes, but only 20 are present.
    Bytes claimsMore = Header(4, 100);
    claimsMore.resize(20);
    struct Case {
        const char* what;
        Bytes bytes;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"whole", good, static_cast<std::int32_t>(good.size())},
        {"trailing bytes ignored", longer, static_cast<std::int32_t>(good.size())},
        {"empty", {}, 0},
        {"three bytes", {1, 2, 3}, 0},
        {"length 100 in 20 bytes", claimsMore, 0},
        {"length 7", Header(4, 7), 0},
        {"negative length", Header(4, -8), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // CheckDatagram gives the claimed length when the datagram holds it whole and 0 otherwise.
        // Bytes past that length are not counted, as the trailing-bytes case expects.
        EXPECT_EQ(Network::Message::CheckDatagram(c.bytes.data(), static_cast<std::int64_t>(c.bytes.size())),
                  c.expected);
        Network::MessageBuffer copy =
            Network::Message::CopyDatagram(c.bytes.data(), static_cast<std::int64_t>(c.bytes.size()), nullptr);
        EXPECT_EQ(static_cast<bool>(copy), c.expected != 0);
        if (copy) {
            EXPECT_EQ(NetworkTest::TakeBlock(std::move(copy)), Bytes(c.bytes.begin(), c.bytes.begin() + c.expected));
        }
    }
}
