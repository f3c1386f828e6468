/*
 * Checks the byte records GameObject writes through Save and NetworkSave, and reads them back
 * through Load, NetworkLoad and the sync calls, all in memory files. Record sizes are pinned to
 * exact byte counts, so a field added to or dropped from a record fails a test. Round trips
 * confirm that each field comes back and that a load uses every byte the save wrote.
 */
#include "tests/zorvex/GameFixture.h"

#include "core/Core_MemoryFile.h"
#include "zorvex/Zorvex_GameObject.h"

namespace ZorvexTests {
namespace {

using Zorvex::GameObject;

class GameObjectRecordTests : public GameFixture {};

TEST_F(GameObjectRecordTests, ASavedRecordHoldsTheFieldsAndTheManagedObjectByte)
{
    Core::SmartPointer<GameObject> object(QEL_NEW GameObject());
    object->SetName("ab");
    Core::MemoryFile file;
    object->Save(file);
    // This pins the full record size for a two-letter name.
    ASSERT_EQ(file.GetSize(), 97u);
    // The last byte says no managed objects follow.
    EXPECT_EQ(file.GetData()[96], 0);
}

TEST_F(GameObjectRecordTests, SaveAndLoadRestoreThePoseAndFlags)
{
    Core::SmartPointer<GameObject> source(QEL_NEW GameObject());
    source->SetName("hero");
    source->SetPosition(1.0f, 2.0f);
    source->SetCenter(3.0f, 4.0f);
    source->SetRotationAngle(30.0f);
    source->SetScale(2.0f, 3.0f);
    source->SetOpacity(0.5f);
    source->SetModulationColor(Math::Color(0.1f, 0.2f, 0.3f, 0.4f));
    source->SetVisible(false);
    source->SetLifeTime(9.0f);
    source->SetZOrder(-2.0f);
    source->SetScript("Hero.lua");
    source->Destroy();
    Core::MemoryFile file;
    source->Save(file);

    Core::SmartPointer<GameObject> loaded(QEL_NEW GameObject());
    loaded->Load(file);

    EXPECT_FALSE(file.HasError());
    // Load uses exactly the bytes Save wrote.
    EXPECT_EQ(file.GetRemaining(), 0u);
    EXPECT_EQ(loaded->GetName(), Core::String("hero"));
    EXPECT_FLOAT_EQ(loaded->GetPositionY(), 2.0f);
    EXPECT_FLOAT_EQ(loaded->GetCenterX(), 3.0f);
    EXPECT_FLOAT_EQ(loaded->GetRotationAngle(), 30.0f);
    EXPECT_FLOAT_EQ(loaded->GetScaleY(), 3.0f);
    EXPECT_FLOAT_EQ(loaded->GetOpacity(), 0.5f);
    EXPECT_FLOAT_EQ(loaded->GetModulationColor().a, 0.4f);
    EXPECT_FALSE(loaded->GetVisible());
    EXPECT_FLOAT_EQ(loaded->GetLifeTime(), 9.0f);
    EXPECT_FLOAT_EQ(loaded->GetZOrder(), -2.0f);
    // The id is read from the record, so the loaded object takes the source's id.
    EXPECT_EQ(loaded->GetID(), source->GetID());
    EXPECT_TRUE(loaded->IsDestroyRequested());
    EXPECT_EQ(loaded->GetScriptFileName(), Core::String("Hero.lua"));
}

TEST_F(GameObjectRecordTests, AnEmptySavedNameKeepsTheName)
{
    Core::SmartPointer<GameObject> source(QEL_NEW GameObject());
    Core::MemoryFile file;
    source->Save(file);
    Core::SmartPointer<GameObject> loaded(QEL_NEW GameObject());
    loaded->SetName("kept");
    // An empty name in the record leaves the loaded object's name as it was.
    loaded->Load(file);
    EXPECT_EQ(loaded->GetName(), Core::String("kept"));
}

TEST_F(GameObjectRecordTests, MountsComeBackAsReferences)
{
    Core::SmartPointer<GameObject> support(QEL_NEW GameObject());
    Core::SmartPointer<GameObject> child(QEL_NEW GameObject());
    support->Mount(child.Get());
    Core::MemoryFile file;
    file.WriteObject(support);

    Core::SmartPointer<GameObject> loaded;
    // ReadObject makes a new support and rebuilds its child from the same stream.
    ASSERT_TRUE(file.ReadObject(loaded));
    ASSERT_EQ(loaded->GetMountsCount(), 1);
    // In a level the layer owns the child; here the test does.
    const Core::SmartPointer<GameObject> loadedChild(loaded->GetMount(0));
    EXPECT_EQ(loadedChild->GetMountSupport(), loaded.Get());
    // Layers are not restored from a stream.
    EXPECT_EQ(loaded->GetLayer(), nullptr);
}

TEST_F(GameObjectRecordTests, AManagedObjectBlockThatTheObjectCannotRebuildFailsTheStream)
{
    Core::SmartPointer<GameObject> source(QEL_NEW GameObject());
    Core::MemoryFile saved;
    source->Save(saved);
    // The same record claiming two managed objects.
    std::vector<unsigned char> bytes(saved.GetData(), saved.GetData() + saved.GetSize());
    // The last byte is the managed-object byte (0 means none). Setting it to 1 and appending a
    // count of 2 in host byte order promises two objects that never follow.
    bytes.back() = 1;
    const std::int32_t count = 2;
    bytes.insert(bytes.end(), reinterpret_cast<const unsigned char*>(&count),
                 reinterpret_cast<const unsigned char*>(&count) + 4);
    Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    Core::SmartPointer<GameObject> loaded(QEL_NEW GameObject());
    loaded->Load(file);
    // The load runs out of bytes for the promised objects, so the stream reports an error.
    EXPECT_TRUE(file.HasError());
}

TEST_F(GameObjectRecordTests, ACreationRecordWithoutNetworkIdSkipsTheIdFields)
{
    Core::SmartPointer<GameObject> source(QEL_NEW GameObject());
    source->SetName("ab");
    source->SetPosition(5.0f, 6.0f);
    Core::MemoryFile file;
    source->NetworkSave(file);
    // name 6, pose 20, scales 8, visible 1, times and z 12, colour 16, placeholders 8,
    // has network id 1, script flags and name 7.
    ASSERT_EQ(file.GetSize(), 79u);
    // The seven groups before it take 6+20+8+1+12+16+8 = 71 bytes, so byte 71 is the
    // has-network-id flag, and 0 means the id fields are skipped.
    EXPECT_EQ(file.GetData()[71], 0) << "field 14";

    Core::SmartPointer<GameObject> loaded(QEL_NEW GameObject());
    loaded->NetworkLoad(file);
    EXPECT_EQ(file.GetRemaining(), 0u);
    EXPECT_FALSE(loaded->HasNetObjectID());
    // The target position is set from the saved pose.
    EXPECT_FLOAT_EQ(loaded->GetNetworkTargetPosition().x, 5.0f);
}

TEST_F(GameObjectRecordTests, SynchronisationSnapsOnceThenOnlySetsTheTarget)
{
    Core::SmartPointer<GameObject> sender(QEL_NEW GameObject());
    Core::SmartPointer<GameObject> receiver(QEL_NEW GameObject());
    Core::MemoryFile creation;
    sender->NetworkSave(creation);
    receiver->NetworkLoad(creation);

    sender->SetPosition(10.0f, 0.0f);
    Core::MemoryFile first;
    sender->NetworkSyncSend(first);
    // Without script the record ends after the script-loaded flag.
    EXPECT_EQ(first.GetSize(), 4u + 8 + 8 + 4 + 8 + 1 + 16 + 2);
    receiver->NetworkSyncReceive(first);
    // The first sync snaps the received position to the sent one.
    EXPECT_FLOAT_EQ(receiver->GetPositionX(), 10.0f);

    sender->SetPosition(20.0f, 0.0f);
    Core::MemoryFile second;
    sender->NetworkSyncSend(second);
    receiver->NetworkSyncReceive(second);
    // Later syncs leave the position alone and only move the target, here to 20.
    EXPECT_FLOAT_EQ(receiver->GetPositionX(), 10.0f);
    EXPECT_FLOAT_EQ(receiver->GetNetworkTargetPosition().x, 20.0f);
}

} // namespace
} // namespace ZorvexTests
