// The links between game objects (mounts, mount support, layer) as streams and the
// mounting calls make them: whichever object goes first, no link names freed memory.
// No game is needed, so these also run under AddressSanitizer with the pool off.

#include "core/Core_MemoryFile.h"
#include "zorvex/Zorvex_Camera.h"
#include "zorvex/Zorvex_GameObject.h"
#include "zorvex/Zorvex_Layer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace ZorvexTests {
namespace {

using Zorvex::GameObject;
using Bytes = std::vector<unsigned char>;

Bytes SavedInPlace(Core::Object& object)
{
    Core::MemoryFile file;
    object.Save(file);
    return Bytes(file.GetData(), file.GetData() + file.GetSize());
}

// Loads the bytes into the object in place; the stream, with the objects only it
// holds, is gone when this returns.
bool LoadInPlace(Core::Object& object, const Bytes& bytes)
{
    Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    object.Load(file);
    return !file.HasError();
}

// A reference in a hand-made object stream: null (id 0), one to an id read before,
// or a new game object with that id whose record has these mounts and this support.
struct Reference {
    std::int32_t id = 0;
    bool fresh = false;
    std::vector<Reference> mounts;
    std::shared_ptr<Reference> support;
};

Reference Known(std::int32_t id)
{
    return {id, false, {}, nullptr};
}

Reference Fresh(std::int32_t id, std::vector<Reference> mounts = {}, const Reference& support = {})
{
    return {id, true, std::move(mounts), std::make_shared<Reference>(support)};
}

// A record written by hand: pose and the fields after the links as a plain object has
// them (its record begins with 20 bytes of pose, then the mounts, support and layer).
class RecordWriter {
public:
    RecordWriter()
    {
        const Core::SmartPointer<GameObject> plain(QEL_NEW GameObject());
        const Bytes record = SavedInPlace(*plain);
        pose_.assign(record.begin(), record.begin() + 20);
        rest_.assign(record.begin() + 26, record.end());
    }

    void Write(Core::File& file, const Reference& reference) const
    {
        if (reference.id == 0) {
            file << static_cast<unsigned char>(0);
            return;
        }
        file << static_cast<unsigned char>(1) << Core::String("Zorvex::GameObject") << reference.id;
        if (reference.fresh) {
            WriteRecord(file, reference.mounts, *reference.support);
        }
    }

    void WriteRecord(Core::File& file, const std::vector<Reference>& mounts, const Reference& support) const
    {
        file.Write(pose_.data(), static_cast<std::uint32_t>(pose_.size()));
        file << static_cast<std::int32_t>(mounts.size());
        for (const Reference& mount : mounts) {
            Write(file, mount);
        }
        Write(file, support);
        file << static_cast<unsigned char>(0); // no layer
        file.Write(rest_.data(), static_cast<std::uint32_t>(rest_.size()));
    }

private:
    Bytes pose_;
    Bytes rest_;
};

TEST(GameObjectLinks, AnObjectLoadedInPlaceKeepsNoLinkToWhatOnlyItsStreamHeld)
{
    // What the sound-record fuzz target found: a mount whose support the stream made
    // apart, freed with the stream before the loaded object went.
    const RecordWriter writer;
    Core::MemoryFile hostile;
    writer.WriteRecord(hostile, {Fresh(1, {}, Fresh(2))}, {});
    const Bytes bytes(hostile.GetData(), hostile.GetData() + hostile.GetSize());
    Core::SmartPointer<GameObject> loaded(QEL_NEW GameObject());
    LoadInPlace(*loaded, bytes);
    EXPECT_EQ(loaded->GetMountsCount(), 0);
    loaded->SetPosition(1.0f, 2.0f);
    loaded->RemoveFromWorld();
    loaded = nullptr;

    // A support saved in place writes its child, whose support is then written again
    // as an object of its own.
    Core::SmartPointer<GameObject> support(QEL_NEW GameObject());
    Core::SmartPointer<GameObject> child(QEL_NEW GameObject());
    support->Mount(child.Get());
    loaded = QEL_NEW GameObject();
    LoadInPlace(*loaded, SavedInPlace(*support));
    EXPECT_EQ(loaded->GetMountsCount(), 0);
    EXPECT_FALSE(loaded->IsMounted());
    loaded->SetRotationAngle(30.0f);
}

TEST(GameObjectLinks, AnObjectLoadedWithoutItsLayerHasNone)
{
    const Core::SmartPointer<Zorvex::Layer> layer(QEL_NEW Zorvex::Layer());
    Core::SmartPointer<GameObject> object(QEL_NEW GameObject());
    object->SetName("kept");
    layer->AddGameObject(object.Get());
    ASSERT_EQ(object->GetLayer(), layer.Get());

    const Core::SmartPointer<GameObject> loaded(QEL_NEW GameObject());
    EXPECT_TRUE(LoadInPlace(*loaded, SavedInPlace(*object)));
    EXPECT_EQ(loaded->GetName(), Core::String("kept"));
    EXPECT_EQ(loaded->GetLayer(), nullptr);
    loaded->SetName("renamed");
    loaded->Destroy();
    EXPECT_TRUE(loaded->IsDestroyRequested());
}

TEST(GameObjectLinks, ALayerThatGoesFirstLeavesItsPendingObjectsWithoutALayer)
{
    Core::SmartPointer<Zorvex::Layer> layer(QEL_NEW Zorvex::Layer());
    const Core::SmartPointer<GameObject> added(QEL_NEW GameObject());
    const Core::SmartPointer<GameObject> removed(QEL_NEW GameObject());
    layer->AddGameObject(removed.Get());
    layer->Update(0.1f);
    layer->RemoveGameObject(removed.Get());
    layer->AddGameObject(added.Get());
    layer = nullptr;
    EXPECT_EQ(added->GetLayer(), nullptr);
    EXPECT_EQ(removed->GetLayer(), nullptr);
    added->Destroy();
    removed->SetName("after");
}

TEST(GameObjectLinks, StreamsThatDoNotFormAMountTreeFail)
{
    const RecordWriter writer;
    const struct {
        const char* what;
        Reference top;
    } cases[] = {
        {"the object mounted on itself", Fresh(1, {Known(1)})},
        {"a child listed twice", Fresh(1, {Fresh(2), Known(2)})},
        {"a child mounted on two supports", Fresh(1, {Fresh(2, {Fresh(3)}), Known(3)})},
        {"a child holding its support", Fresh(1, {Fresh(2, {Known(1)})})},
        {"a support that lists the object while its record names none", Fresh(1, {Fresh(2, {}, Fresh(3, {Known(1)}))})},
    };
    for (const auto& [what, top] : cases) {
        SCOPED_TRACE(what);
        Core::MemoryFile file;
        writer.Write(file, top);
        Core::SmartPointer<GameObject> loaded;
        EXPECT_FALSE(file.ReadObject(loaded));
    }
}

TEST(GameObjectLinks, AMountTreeComesBackWhicheverSideIsWrittenFirst)
{
    const RecordWriter writer;
    for (const Reference& top : {Fresh(1, {Fresh(2, {}, Known(1))}), Fresh(2, {}, Fresh(1, {Known(2)}))}) {
        Core::MemoryFile file;
        writer.Write(file, top);
        Core::SmartPointer<GameObject> first;
        ASSERT_TRUE(file.ReadObject(first));
        GameObject* support = first->IsMounted() ? first->GetMountSupport() : first.Get();
        ASSERT_EQ(support->GetMountsCount(), 1);
        EXPECT_EQ(support->GetMount(0)->GetMountSupport(), support);
    }
}

TEST(GameObjectLinks, WhicheverMountedObjectGoesFirstLeavesTheOthersLists)
{
    Core::SmartPointer<GameObject> support(QEL_NEW GameObject());
    Core::SmartPointer<GameObject> other(QEL_NEW GameObject());
    Core::SmartPointer<GameObject> child(QEL_NEW GameObject());
    support->Mount(child.Get());
    support->Mount(child.Get());
    other->Mount(child.Get());
    support->UnMount(child.Get());
    child->RemoveFromWorld();
    child = nullptr;
    EXPECT_EQ(support->GetMountsCount(), 0);
    EXPECT_EQ(other->GetMountsCount(), 0);

    child = QEL_NEW GameObject();
    support->Mount(child.Get());
    support->RemoveFromWorld();
    support = nullptr;
    EXPECT_FALSE(child->IsMounted());
    child->SetPosition(3.0f, 4.0f);
}

TEST(GameObjectLinks, MountingAnObjectUnderItsOwnTreeIsIgnored)
{
    const Core::SmartPointer<GameObject> top(QEL_NEW GameObject());
    const Core::SmartPointer<GameObject> middle(QEL_NEW GameObject());
    const Core::SmartPointer<GameObject> bottom(QEL_NEW GameObject());
    top->Mount(middle.Get());
    middle->Mount(bottom.Get());
    bottom->Mount(top.Get());
    middle->Mount(middle.Get());
    EXPECT_EQ(bottom->GetMountsCount(), 0);
    EXPECT_EQ(middle->GetMountsCount(), 1);
    top->SetPosition(1.0f, 0.0f);
    EXPECT_FLOAT_EQ(bottom->GetPositionX(), 1.0f);
}

TEST(GameObjectLinks, ACameraThatGoesIsNoLongerTheListener)
{
    using Zorvex::Camera;
    {
        const Core::SmartPointer<Camera> removed(QEL_NEW Camera());
        removed->RemoveFromWorld();
        removed->MakeActiveListener();
    }
    EXPECT_EQ(Camera::GetActiveListener(), nullptr);

    // Read while no camera listens, a camera becomes the listener as it is made, and
    // only then reads that it was removed.
    Core::SmartPointer<Camera> source(QEL_NEW Camera());
    source->RemoveFromWorld();
    Core::MemoryFile written;
    written.WriteObject(source);
    source = nullptr;
    {
        Core::MemoryFile reader(written.GetData(), written.GetSize());
        Core::SmartPointer<Camera> loaded;
        ASSERT_TRUE(reader.ReadObject(loaded));
        EXPECT_FALSE(loaded->IsActiveListener());
    }
    EXPECT_EQ(Camera::GetActiveListener(), nullptr);
}

} // namespace
} // namespace ZorvexTests
