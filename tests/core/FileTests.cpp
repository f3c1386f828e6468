/*
 * Exercises the binary object stream of Core::File through a MemoryFile and a DiskFile. Scalars
 * are fixed-width little-endian, strings are a 4-byte length then their bytes, and an object
 * reference is a presence byte, a length-prefixed class name, a 4-byte id and, only the first time
 * that id is written, the object's own Save output. The test Node class links to other nodes, so
 * it can build cyclic graphs; Unlink breaks those cycles after use. Reads are also fed bad bytes,
 * every truncation, a class mismatch and over-deep nesting; each must fail, set the error state
 * and make later reads yield zero.
 */
#include "core/Core_ClassRegistry.h"
#include "core/Core_DiskFile.h"
#include "core/Core_MemoryFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// A graph node: a value and references to other nodes (cycles and nulls allowed).
class Node : public Core::Object {
public:
    // Saved as 4 bytes before the links.
    std::int32_t value = 0;
    std::vector<Core::SmartPointer<Node>> links;

    void Save(Core::File& file) override
    {
        file << value;
        // Written as a 4-byte count followed by one object reference per link, as the hostile
        // vector cases build by hand.
        Core::WriteVector(file, links);
    }
    void Load(Core::File& file) override
    {
        file >> value;
        Core::ReadVector(file, links);
    }
    const char* GetClassName() const override { return "Tests::Node"; }
    std::uint32_t GetSize() const override { return sizeof(Node); }
};

Core::SmartPointer<Node> MakeNode(std::int32_t value)
{
    Core::SmartPointer<Node> node(new (__FILE__, __LINE__) Node());
    node->value = value;
    return node;
}

// Clears every link reachable from the root so that reference cycles let go.
void Unlink(Node* root)
{
    std::set<Node*> seen;
    // The root is held by a smart pointer like every other node, so the loop treats it the same
    // way.
    std::vector<Core::SmartPointer<Node>> pending{Core::SmartPointer<Node>(root)};
    std::vector<Core::SmartPointer<Node>> all;
    while (!pending.empty()) {
        Core::SmartPointer<Node> node = pending.back();
        pending.pop_back();
        // Null links are skipped, and the seen set stops the walk from looping forever around a
        // cycle.
        if (node && seen.insert(node.Get()).second) {
            pending.insert(pending.end(), node->links.begin(), node->links.end());
            all.push_back(node);
        }
    }
    // Links are cleared only after the walk, while all still holds a reference to each node, so
    // clearing one node cannot free another that has yet to be visited or cleared.
    for (auto& node : all) {
        node->links.clear();
    }
}

// a -> [b, a, null], b -> [c, a], c -> [b]: a self-reference, two cycles and a null.
Core::SmartPointer<Node> MakeCyclicGraph()
{
    auto a = MakeNode(1);
    auto b = MakeNode(2);
    auto c = MakeNode(3);
    a->links = {b, a, nullptr};
    b->links = {c, a};
    c->links = {b};
    return a;
}

// Checks identities as well as values: a, b and c must each be one shared object, just as in the
// written graph.
void ExpectCyclicGraphShape(Node* a)
{
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->links.size(), 3u);
    Node* b = a->links[0].Get();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->value, 1);
    EXPECT_EQ(a->links[1].Get(), a);
    EXPECT_EQ(a->links[2].Get(), nullptr);
    EXPECT_EQ(b->value, 2);
    ASSERT_EQ(b->links.size(), 2u);
    EXPECT_EQ(b->links[1].Get(), a);
    Node* c = b->links[0].Get();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->value, 3);
    ASSERT_EQ(c->links.size(), 1u);
    EXPECT_EQ(c->links[0].Get(), b);
}

Bytes Contents(const Core::MemoryFile& file)
{
    return Bytes(file.GetData(), file.GetData() + file.GetSize());
}

Bytes Written(const std::function<void(Core::File&)>& write)
{
    Core::MemoryFile file;
    write(file);
    EXPECT_FALSE(file.HasError());
    return Contents(file);
}

// Builds an expected reference: the prefix bytes, the name length as four little-endian bytes
// (only the low byte is set, so names must be under 256 chars), the name, then the suffix.
// WithName({1}, "Object", {1,0,0,0}) gives 1, 6,0,0,0, "Object", 1,0,0,0.
Bytes WithName(Bytes prefix, const std::string& name, Bytes suffix = {})
{
    const auto length = static_cast<unsigned char>(name.size());
    prefix.insert(prefix.end(), {length, 0, 0, 0});
    prefix.insert(prefix.end(), name.begin(), name.end());
    prefix.insert(prefix.end(), suffix.begin(), suffix.end());
    return prefix;
}

std::string TempPath()
{
    // The process id keeps separate test processes off the same file.
    return testing::TempDir() + "quivala_stream_" + std::to_string(getpid()) + ".bin";
}

Bytes ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// Registering the class name lets ReadObject construct a Node from the name in the stream; an
// unknown name fails.
QEL_REGISTER_CLASS(Node, "Tests::Node")

// Saves the node it holds, but its reader lets the node go at once, as a reader does
// that replaces a part it cannot use.
class Discarder : public Core::Object {
public:
    Core::SmartPointer<Node> part;

    void Save(Core::File& file) override { file.WriteObject(part); }
    // The object read here lives only in a local, so nothing in this reader keeps it.
    void Load(Core::File& file) override
    {
        Core::SmartPointer<Node> unusable;
        file.ReadObject(unusable);
    }
    const char* GetClassName() const override { return "Tests::Discarder"; }
    std::uint32_t GetSize() const override { return sizeof(Discarder); }
};

QEL_REGISTER_CLASS(Discarder, "Tests::Discarder")

TEST(File, ScalarsAreFixedWidthLittleEndian)
{
    struct Case {
        const char* what;
        std::function<void(Core::File&)> write;
        Bytes bytes;
    };
    // For example, int32 -2 is FE FF FF FF in two's complement, and float 1.0 is 0x3F800000 stored
    // low byte first.
    const Case cases[] = {
        {"bool", [](Core::File& f) { f << true << false; }, {1, 0}},
        {"char", [](Core::File& f) { f << 'A' << static_cast<unsigned char>(0xFE); }, {0x41, 0xFE}},
        {"int32", [](Core::File& f) { f << std::int32_t{-2}; }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"uint32", [](Core::File& f) { f << std::uint32_t{0x01020304}; }, {4, 3, 2, 1}},
        {"float", [](Core::File& f) { f << 1.0f; }, {0, 0, 0x80, 0x3F}},
        {"double", [](Core::File& f) { f << -2.0; }, {0, 0, 0, 0, 0, 0, 0, 0xC0}},
        {"empty string", [](Core::File& f) { f << Core::String(); }, {0, 0, 0, 0}},
        {"string", [](Core::File& f) { f.WriteString("ab"); }, {2, 0, 0, 0, 'a', 'b'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Written(c.write), c.bytes);
    }
}

TEST(File, ScalarsReadBackAndStringLengthZeroKeepsTarget)
{
    Core::MemoryFile file;
    file << true << 'x' << std::int32_t{-7} << std::uint32_t{4000000000u} << 0.5f << 1e300 << Core::String("hi")
         << Core::String();
    bool flag = false;
    char character = 0;
    std::int32_t signedValue = 0;
    std::uint32_t unsignedValue = 0;
    float single = 0;
    double wide = 0;
    Core::String text;
    Core::String kept("kept");
    // The empty string arrives with length zero, so kept must keep its old value, and all bytes
    // must be used up.
    file >> flag >> character >> signedValue >> unsignedValue >> single >> wide >> text >> kept;
    EXPECT_FALSE(file.HasError());
    EXPECT_TRUE(flag);
    EXPECT_EQ(character, 'x');
    EXPECT_EQ(signedValue, -7);
    EXPECT_EQ(unsignedValue, 4000000000u);
    EXPECT_EQ(single, 0.5f);
    EXPECT_EQ(wide, 1e300);
    EXPECT_EQ(text, "hi");
    EXPECT_EQ(kept, "kept");
    EXPECT_EQ(file.GetRemaining(), 0u);
}

TEST(File, ObjectReferenceFormat)
{
    // A null reference is just a presence byte of 0.
    EXPECT_EQ(Written([](Core::File& f) { f.WriteObject(static_cast<Core::Object*>(nullptr)); }), Bytes{0});

    Core::SmartPointer<Core::Object> plain(new (__FILE__, __LINE__) Core::Object());
    // A plain Object writes no body: both references are the same 15 bytes, id 1 each time.
    const Bytes reference = WithName({1}, "Object", {1, 0, 0, 0});
    Bytes twice = reference;
    twice.insert(twice.end(), reference.begin(), reference.end());
    EXPECT_EQ(Written([&](Core::File& f) { f.WriteObject(plain); f.WriteObject(plain); }), twice);

    auto node = MakeNode(5);
    const Bytes first = WithName({1}, "Tests::Node", {1, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0});
    Bytes again = WithName(first, "Tests::Node", {1, 0, 0, 0});
    // The second reference repeats the presence byte and the name but carries only the id, no
    // value or link count.
    again.insert(again.begin() + static_cast<std::ptrdiff_t>(first.size()), 1);
    EXPECT_EQ(Written([&](Core::File& f) { f.WriteObject(node); f.WriteObject(node); }), again);
}

TEST(File, KnownIdReturnsTheSameObjectWithoutReadingMore)
{
    auto node = MakeNode(9);
    const Bytes bytes = Written([&](Core::File& f) { f.WriteObject(node); f.WriteObject(node); });
    Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    Core::SmartPointer<Node> first;
    Core::SmartPointer<Node> second;
    EXPECT_TRUE(file.ReadObject(first));
    const std::uint32_t afterFirst = file.GetReadPosition();
    EXPECT_TRUE(file.ReadObject(second));
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(first->value, 9);
    // The second read takes 20 bytes: presence 1, length 4, the 11-character name and the 4-byte
    // id.
    EXPECT_EQ(file.GetReadPosition() - afterFirst, 1u + 4u + 11u + 4u);
}

// The stream keeps every object it made: a later reference to an object that a
// reader dropped gets that object alive, not freed memory.
TEST(File, ReferenceToAnObjectItsReaderDroppedStaysValid)
{
    Core::SmartPointer<Discarder> discarder(new (__FILE__, __LINE__) Discarder());
    discarder->part = MakeNode(7);
    const Bytes bytes = Written([&](Core::File& f) {
        f.WriteObject(discarder);
        f.WriteObject(discarder->part);
    });
    Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    Core::SmartPointer<Discarder> readDiscarder;
    Core::SmartPointer<Node> dropped;
    EXPECT_TRUE(file.ReadObject(readDiscarder));
    EXPECT_TRUE(file.ReadObject(dropped));
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->value, 7);
    EXPECT_EQ(file.GetRemaining(), 0u);
}

TEST(File, HostileStreamsFailCleanly)
{
    // Presence, name, id 1 and value 0; each vector case then appends a link count.
    const Bytes nodeHeader = WithName({1}, "Tests::Node", {1, 0, 0, 0, 0, 0, 0, 0});
    Bytes hugeVector = nodeHeader;
    // A count of 0x7FFFFFFF with a single byte behind it.
    hugeVector.insert(hugeVector.end(), {0xFF, 0xFF, 0xFF, 0x7F, 0});
    Bytes negativeVector = nodeHeader;
    negativeVector.insert(negativeVector.end(), {0xFF, 0xFF, 0xFF, 0xFF});
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // A presence byte may only be 0 or 1; the other cases break the name, the class or the link
    // count.
    const Case cases[] = {
        {"presence byte 2", {2}},
        {"negative name length", {1, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0}},
        {"name longer than the stream", {1, 0xFF, 0xFF, 0xFF, 0x7F, 'A'}},
        {"empty name", {1, 0, 0, 0, 0, 1, 0, 0, 0}},
        {"unregistered class", WithName({1}, "No::Such", {1, 0, 0, 0})},
        {"vector count past the end", hugeVector},
        {"negative vector count", negativeVector},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Core::MemoryFile file(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()));
        Core::SmartPointer<Node> node;
        EXPECT_FALSE(file.ReadObject(node));
        EXPECT_TRUE(file.HasError());
        // After the failure a further read must yield 0 instead of reading on.
        std::int32_t after = 1;
        file >> after;
        EXPECT_EQ(after, 0);
    }
}

TEST(File, ObjectOfAnotherClassFailsTheTypedRead)
{
    Core::SmartPointer<Core::Object> plain(new (__FILE__, __LINE__) Core::Object());
    const Bytes bytes = Written([&](Core::File& f) { f.WriteObject(plain); });
    Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    Node* node = nullptr;
    // A plain Object in the stream does not match Node, so the typed read fails and the pointer
    // stays null.
    EXPECT_FALSE(file.ReadObjectPointer(node));
    EXPECT_EQ(node, nullptr);
}

TEST(File, NestingDeeperThanTheLimitFails)
{
    auto head = MakeNode(0);
    Node* tail = head.Get();
    // A chain ten nodes deeper than kMaxObjectDepth; it has no cycles, so it needs no Unlink.
    for (int depth = 0; depth < Core::File::kMaxObjectDepth + 10; ++depth) {
        tail->links = {MakeNode(depth + 1)};
        tail = tail->links[0].Get();
    }
    const Bytes bytes = Written([&](Core::File& f) { f.WriteObject(head); });
    Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    Core::SmartPointer<Node> read;
    EXPECT_FALSE(file.ReadObject(read));
}

TEST(MemoryFile, SizeCountsAllBytesAndEmptyHasNoData)
{
    Core::MemoryFile file;
    EXPECT_EQ(file.GetData(), nullptr);
    file << std::int32_t{1} << std::int32_t{2};
    std::int32_t value = 0;
    file >> value;
    // The size counts all 8 bytes written, whatever has been read; only the remaining count drops
    // to 4.
    EXPECT_EQ(file.GetSize(), 8u);
    EXPECT_EQ(file.GetRemaining(), 4u);
}

TEST(MemoryFile, ResetStartsAfreshOnTheSameStorage)
{
    Core::MemoryFile file;
    file << std::int32_t{1} << std::int32_t{2};
    std::int32_t value = 0;
    // The third read runs past the 8 bytes and sets the error.
    file >> value >> value >> value;
    ASSERT_TRUE(file.HasError());
    const unsigned char* storage = file.GetData();
    file.Reset();
    EXPECT_FALSE(file.HasError());
    EXPECT_EQ(file.GetSize(), 0u);
    file << std::int32_t{3};
    // The same data pointer shows Reset kept the old buffer.
    EXPECT_EQ(file.GetData(), storage);
    const std::int32_t bytes[2] = {7, 8};
    // Loading 8 outside bytes also lands in that same buffer.
    file.Reset(bytes, sizeof(bytes));
    file >> value;
    EXPECT_EQ(value, 7);
    EXPECT_EQ(file.GetRemaining(), 4u);
    EXPECT_EQ(file.GetData(), storage);
}

TEST(DiskFile, ModesAndReopening)
{
    const std::string path = TempPath();
    // 2 is a mode value the constructor does not accept, so nothing opens.
    Core::DiskFile invalid(path.c_str(), 2);
    EXPECT_FALSE(invalid.IsOpen());
    EXPECT_TRUE(invalid.HasError());
    Core::DiskFile missing((path + ".missing").c_str(), Core::DiskFile::kModeRead);
    EXPECT_TRUE(missing.HasError());

    auto node = MakeNode(4);
    Core::DiskFile file(path.c_str(), Core::DiskFile::kModeWrite);
    file.WriteObject(node);
    EXPECT_TRUE(file.Close());
    const Bytes once = ReadWholeFile(path);
    // Reopening starts a new object table: the object is written in full again.
    ASSERT_TRUE(file.Open(path.c_str(), Core::DiskFile::kModeWrite));
    file.WriteObject(node);
    file.Close();
    EXPECT_EQ(ReadWholeFile(path), once);

    ASSERT_TRUE(file.Open(path.c_str(), Core::DiskFile::kModeRead));
    std::int32_t ignored = 0;
    // Writing to a file opened for reading sets the error.
    file.Write(&ignored, 4);
    EXPECT_TRUE(file.HasError());
    std::remove(path.c_str());
}

// The same graph through each kind of stream: round trip and every truncation.
class ObjectStream : public testing::TestWithParam<bool> {
protected:
    // The parameter is true for a DiskFile, false for a MemoryFile.
    bool OnDisk() const { return GetParam(); }
    void TearDown() override { std::remove(TempPath().c_str()); }

    Bytes WriteGraph(Node* root)
    {
        if (!OnDisk()) {
            return Written([&](Core::File& f) { f.WriteObjectPointer(root); });
        }
        Core::DiskFile file(TempPath().c_str(), Core::DiskFile::kModeWrite);
        file.WriteObjectPointer(root);
        EXPECT_FALSE(file.HasError());
        file.Close();
        return ReadWholeFile(TempPath());
    }

    // Gives a reader over only the first length bytes; on disk they are written to the temporary
    // file first.
    std::unique_ptr<Core::File> Reader(const Bytes& bytes, std::size_t length)
    {
        if (!OnDisk()) {
            return std::make_unique<Core::MemoryFile>(bytes.data(), static_cast<std::uint32_t>(length));
        }
        {
            // The inner scope ends this writer before the same path is opened for reading.
            Core::DiskFile out(TempPath().c_str(), Core::DiskFile::kModeWrite);
            out.Write(bytes.data(), static_cast<std::uint32_t>(length));
        }
        return std::make_unique<Core::DiskFile>(TempPath().c_str(), Core::DiskFile::kModeRead);
    }
};

TEST_P(ObjectStream, CyclicGraphRoundTripsWithItsIdentities)
{
    auto graph = MakeCyclicGraph();
    const Bytes bytes = WriteGraph(graph.Get());
    // The original graph is freed before reading, so the read graph cannot share its nodes.
    Unlink(graph.Get());

    auto reader = Reader(bytes, bytes.size());
    Core::SmartPointer<Node> read;
    EXPECT_TRUE(reader->ReadObject(read));
    ExpectCyclicGraphShape(read.Get());
    EXPECT_EQ(reader->GetRemaining(), 0u);
    Unlink(read.Get());
}

TEST_P(ObjectStream, EveryTruncationFailsCleanly)
{
    auto graph = MakeCyclicGraph();
    const Bytes bytes = WriteGraph(graph.Get());
    Unlink(graph.Get());

    // Every prefix shorter than the full stream, from 0 bytes up, must fail.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        auto reader = Reader(bytes, length);
        Core::SmartPointer<Node> read;
        EXPECT_FALSE(reader->ReadObject(read));
        EXPECT_TRUE(reader->HasError());
        // A failed read may still hand back part of a graph, which can hold cycles and must be
        // unlinked.
        if (read) {
            Unlink(read.Get());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Streams, ObjectStream, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Disk" : "Memory"; });
