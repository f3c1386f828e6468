/*
 * Tests the scene-tree node classes: how a Group keeps its child list and parent links, finds
 * nodes by name, spreads visibility flags and checks itself for cycles; how TransformationGroups
 * compose world transforms and bounding boxes during Update; how controllers attach and detach;
 * and how nodes clone, register by class name and round-trip through a MemoryFile. The helpers at
 * the top build parentless transformation groups, read where a node's world transform puts its
 * local origin, and reduce bounding boxes to per-axis extents so that containment can be compared.
 */
#include "core/Core_ClassRegistry.h"
#include "core/Core_MemoryFile.h"
#include "engine/Engine_Group.h"
#include "engine/Engine_Node.h"
#include "engine/Engine_TransformationGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using Core::SmartPointer;
using Engine::Group;
using Engine::Node;
using Engine::TransformationGroup;

// A drawable leaf that counts its updates and draws.
class CountingLeaf : public Node {
public:
    // Counts the call first and then defers to Node::Update, so the base update behaviour still
    // runs for this leaf.
    void Update(float dt) override
    {
        ++updates;
        Node::Update(dt);
    }
    void Draw() override { ++draws; }
    // DrawTree draws only the leaf itself, so the draw count equals the number of times a parent
    // reached it.
    void DrawTree() override { Draw(); }

    int updates = 0;
    int draws = 0;
};

// The group has no parent yet, so until it is added to a tree its world transform is this
// transform alone.
SmartPointer<TransformationGroup> MakeTransformationGroup(const Math::Matrix4x4& transform)
{
    SmartPointer<TransformationGroup> group(new TransformationGroup());
    group->SetTransform(transform);
    return group;
}

// The point that the node's world transform sends its local origin to. For a pure translation,
// this is the translation itself.
Math::Vector3D OriginOf(const Node& node)
{
    return Math::TransformPoint(node.GetWorldTransform(), {});
}

// Compares per component with a 1e-3 tolerance, which absorbs the float error of a 90-degree
// rotation.
void ExpectNear(const Math::Vector3D& actual, const Math::Vector3D& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

struct Extent {
    Math::Vector3D minimum;
    Math::Vector3D maximum;
};

// Seeding both min and max with corner 0 needs no infinity sentinel, and the result does not
// depend on the order of the corners.
Extent ExtentOf(const Math::BoundingBox& box)
{
    Extent extent{box.corners[0], box.corners[0]};
    for (const Math::Vector3D& corner : box.corners) {
        extent.minimum = {std::min(extent.minimum.x, corner.x), std::min(extent.minimum.y, corner.y),
                          std::min(extent.minimum.z, corner.z)};
        extent.maximum = {std::max(extent.maximum.x, corner.x), std::max(extent.maximum.y, corner.y),
                          std::max(extent.maximum.z, corner.z)};
    }
    return extent;
}

// Inclusive on every axis, so a box encloses an identical box. The comparison uses axis extents,
// not the individual corners.
bool Encloses(const Math::BoundingBox& outer, const Math::BoundingBox& inner)
{
    const Extent a = ExtentOf(outer);
    const Extent b = ExtentOf(inner);
    return a.minimum.x <= b.minimum.x && a.minimum.y <= b.minimum.y && a.minimum.z <= b.minimum.z &&
           a.maximum.x >= b.maximum.x && a.maximum.y >= b.maximum.y && a.maximum.z >= b.maximum.z;
}

// Copies the bytes out, so they can feed a separate reader after the writing file is done with.
std::vector<unsigned char> BytesOf(const Core::MemoryFile& file)
{
    return {file.GetData(), file.GetData() + file.GetSize()};
}

// Duplicates stay as separate entries while a null child is dropped. Three AddChild calls give two
// entries, and the one leaf is updated and drawn once per entry.
TEST(Group, AChildAddedTwiceIsListedUpdatedAndDrawnTwice)
{
    SmartPointer<Group> group(new Group());
    SmartPointer<CountingLeaf> leaf(new CountingLeaf());
    group->AddChild(leaf);
    group->AddChild(leaf);
    group->AddChild(nullptr);

    group->Update(0.1f);
    group->DrawTree();

    EXPECT_EQ(group->GetChildCount(), 2);
    EXPECT_EQ(leaf->updates, 2);
    EXPECT_EQ(leaf->draws, 2);
    EXPECT_EQ(leaf->GetParent(), group.Get());
}

// Removing a node that was never added changes nothing. Removing a duplicated node erases only its
// earliest entry, so [first, second, first] becomes [second, first].
TEST(Group, RemoveChildTakesOnlyTheFirstEntryAndIgnoresStrangers)
{
    SmartPointer<Group> group(new Group());
    SmartPointer<Node> first(new Node());
    SmartPointer<Node> second(new Node());
    group->AddChild(first);
    group->AddChild(second);
    group->AddChild(first);

    group->RemoveChild(SmartPointer<Node>(new Node()));
    EXPECT_EQ(group->GetChildCount(), 3);

    group->RemoveChild(first);
    ASSERT_EQ(group->GetChildCount(), 2);
    EXPECT_EQ(group->GetChild(0), second);
    EXPECT_EQ(group->GetChild(1), first);
    EXPECT_EQ(first->GetParent(), group.Get()) << "a removed node keeps its parent reference";
}

// FindByName answers with the group's own name before looking at children, so the root wins over
// the leaf also called "ship". It descends into nested groups and matches whole names only: "shi"
// finds nothing.
TEST(Group, FindByNameAnswersForTheGroupBeforeItsChildren)
{
    SmartPointer<Group> group(new Group());
    group->SetName("ship");
    SmartPointer<Group> inner(new Group());
    inner->SetName("hull");
    SmartPointer<Node> leaf(new Node());
    leaf->SetName("ship");
    SmartPointer<Node> gun(new Node());
    gun->SetName("gun");
    group->AddChild(inner);
    group->AddChild(leaf);
    inner->AddChild(gun);

    EXPECT_EQ(group->FindByName("ship"), group.Get());
    EXPECT_EQ(group->FindByName("gun"), gun.Get());
    EXPECT_EQ(group->FindByName("hull"), inner.Get());
    EXPECT_FALSE(group->FindByName("sail"));
    EXPECT_FALSE(group->FindByName("shi"));
}

TEST(Group, SetVisibleReachesTheSubtreeOnlyWhenRecursive)
{
    SmartPointer<Group> group(new Group());
    SmartPointer<Group> inner(new Group());
    SmartPointer<Node> leaf(new Node());
    group->AddChild(inner);
    inner->AddChild(leaf);

    // Non-recursive: only the group's own flag changes.
    group->SetVisible(false, false);
    EXPECT_FALSE(group->GetVisible());
    EXPECT_TRUE(inner->GetVisible());
    EXPECT_TRUE(leaf->GetVisible());

    group->SetVisible(false, true);
    EXPECT_FALSE(inner->GetVisible());
    EXPECT_FALSE(leaf->GetVisible());

    // Bounding-volume display follows the same rule. The recursive call reaches the leaf, and
    // switching the leaf off alone leaves its parent showing.
    group->ShowBoundingVolume(true, true);
    EXPECT_TRUE(leaf->IsBoundingVolumeShown());
    leaf->ShowBoundingVolume(false, false);
    EXPECT_TRUE(inner->IsBoundingVolumeShown());
}

TEST(TransformationGroup, TransformsApplyOutermostFirst)
{
    SmartPointer<Group> root(new Group());
    SmartPointer<TransformationGroup> turned = MakeTransformationGroup(Math::Matrix4x4::RotationZ(90));
    SmartPointer<TransformationGroup> moved = MakeTransformationGroup(Math::Matrix4x4::Translation(100, 0, 0));
    SmartPointer<CountingLeaf> leaf(new CountingLeaf());
    root->AddChild(turned);
    turned->AddChild(moved);
    moved->AddChild(leaf);

    root->Update(0.0f);

    EXPECT_TRUE(root->Validate());
    // The outer rotation applies after the inner translation. The origin first goes to (100,0,0),
    // and the 90-degree Z rotation turns that into (0,100,0); composed the other way round, it
    // would stay at (100,0,0).
    ExpectNear(OriginOf(*leaf), {0, 100, 0});
    ExpectNear(OriginOf(*moved), {0, 100, 0});
    EXPECT_EQ(moved->GetNodeType(), 4);
}

TEST(TransformationGroup, WithoutParentItsWorldTransformIsItsOwn)
{
    const Math::Matrix4x4 own = Math::Matrix4x4::Translation(3, 4, 5) * Math::Matrix4x4::RotationZ(30);
    const SmartPointer<TransformationGroup> group = MakeTransformationGroup(own);
    // No Update is needed for a parentless group: the world transform matches the local one
    // element for element.
    const Math::Matrix4x4 world = group->GetWorldTransform();
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(world.m[i], own.m[i]);
    }
}

TEST(Group, AfterOneUpdateEveryGroupBoxEnclosesItsContributingDescendants)
{
    SmartPointer<Group> root(new Group());
    SmartPointer<TransformationGroup> near = MakeTransformationGroup(Math::Matrix4x4::Translation(100, 0, 0));
    SmartPointer<TransformationGroup> nested = MakeTransformationGroup(Math::Matrix4x4::Translation(0, 50, 0));
    SmartPointer<TransformationGroup> far = MakeTransformationGroup(Math::Matrix4x4::Translation(-1000, 0, 0));
    // Only nested gets an explicit local box, one unit each way, so after both translations its
    // world box spans x 99..101.
    nested->GetBoundingVolume().SetLocalBox(Math::BoundingBox::FromMinMax({-1, -1, -1}, {1, 1, 1}));
    // far opts out of its parent's box, so the root's box is built from near and nested only.
    far->SetContributesToParent(false);
    root->AddChild(near);
    near->AddChild(nested);
    root->AddChild(far);

    root->Update(0.0f);

    const Math::BoundingBox& rootBox = root->GetBoundingVolume().GetWorldBox();
    const Math::BoundingBox& nearBox = near->GetBoundingVolume().GetWorldBox();
    const Math::BoundingBox& nestedBox = nested->GetBoundingVolume().GetWorldBox();
    EXPECT_TRUE(Encloses(nearBox, nestedBox));
    EXPECT_TRUE(Encloses(rootBox, nearBox));
    EXPECT_TRUE(Encloses(rootBox, nestedBox));
    EXPECT_FALSE(Encloses(rootBox, far->GetBoundingVolume().GetWorldBox()));
    // 100 plus the box's half-width of 1 gives 101.
    EXPECT_FLOAT_EQ(ExtentOf(nestedBox).maximum.x, 101.0f);
    EXPECT_FLOAT_EQ(ExtentOf(rootBox).maximum.x, 105.0f);
    // With far left out, the root's x range stays -5..105; merging far's box at x -1000 would
    // drive the minimum far below -5.
    EXPECT_FLOAT_EQ(ExtentOf(rootBox).minimum.x, -5.0f);
}

TEST(Group, AChildMayLeaveItsGroupWhileItUpdates)
{
    SmartPointer<Group> group(new Group());
    SmartPointer<Node> leaving(new Node());
    // The callback removes its own node from the parent in the middle of the parent's update loop.
    leaving->SetUpdateCallback([](const SmartPointer<Node>& node, float) { node->GetParent()->RemoveChild(node); });
    group->AddChild(leaving);
    // Drops the test's reference, so the group holds the only one.
    leaving = nullptr;
    SmartPointer<CountingLeaf> staying(new CountingLeaf());
    group->AddChild(staying);

    group->Update(0.0f);
    group->Update(0.0f);

    // After the first pass, the leaving node is gone from the list. staying ends with one update
    // over two passes, so the first pass skipped it after it shifted into the vacated slot.
    ASSERT_EQ(group->GetChildCount(), 1);
    EXPECT_EQ(group->GetChild(0), staying);
    EXPECT_EQ(staying->updates, 1) << "it moved into the leaving node's place during the first pass";
}

TEST(Group, AChildThatOutlivesItsGroupHasNoParentAndUpdatesAtTheOrigin)
{
    SmartPointer<TransformationGroup> leaf = MakeTransformationGroup(Math::Matrix4x4::Translation(1, 2, 3));
    {
        SmartPointer<TransformationGroup> group = MakeTransformationGroup(Math::Matrix4x4::Translation(100, 0, 0));
        group->AddChild(leaf);
        group->Update(0.0f);
        ExpectNear(OriginOf(*leaf), {101, 2, 3});
        // As in the RemoveChild test, removal leaves the parent pointer set. The group's
        // destruction at the end of this scope is what clears it.
        group->RemoveChild(leaf);
        EXPECT_EQ(leaf->GetParent(), group.Get());
    }
    EXPECT_EQ(leaf->GetParent(), nullptr);
    // A parentless Update recomputes the world transform from the leaf's own translation alone, so
    // the earlier 100 offset disappears.
    leaf->Update(0.0f);
    ExpectNear(OriginOf(*leaf), {1, 2, 3});
    Math::BoundingBox box;
    leaf->GetWorldBoundingBox(box);
    EXPECT_FLOAT_EQ(box.corners[0].x, 5.0f);
}

TEST(Node, ControllersAreAttachedOnceAndUpdatedWithTheNode)
{
    struct CountingController : Engine::Controller {
        void OnAttach(Node* node) override { attached.push_back(node); }
        void Update(float dt) override { elapsed += dt; }
        std::vector<Node*> attached;
        float elapsed = 0.0f;
    };
    SmartPointer<CountingController> controller(new CountingController());
    {
        SmartPointer<Node> node(new Node());
        node->AddController(controller);
        // Adding the same controller again is ignored, so the count stays at one.
        node->AddController(controller);
        EXPECT_EQ(node->GetControllerCount(), 1);
        node->Update(0.25f);
        EXPECT_EQ(controller->GetNode(), node.Get());
    }
    // Over its life, the controller got one 0.25 update and two OnAttach calls: one with the node
    // and one with nullptr when the node died.
    EXPECT_FLOAT_EQ(controller->elapsed, 0.25f);
    ASSERT_EQ(controller->attached.size(), 2u);
    EXPECT_EQ(controller->attached[1], nullptr) << "a dying node detaches its controllers";
    EXPECT_EQ(controller->GetNode(), nullptr);
}

TEST(Group, ACloneCopiesTheSubtreeUnderItself)
{
    SmartPointer<TransformationGroup> group = MakeTransformationGroup(Math::Matrix4x4::Translation(7, 0, 0));
    SmartPointer<Node> leaf(new Node());
    leaf->SetName("leaf");
    group->AddChild(leaf);

    // Clone returns a raw pointer that the SmartPointer adopts. The static_cast assumes Clone
    // builds the same class as the original.
    SmartPointer<TransformationGroup> copy(static_cast<TransformationGroup*>(group->Clone()));

    ASSERT_EQ(copy->GetChildCount(), 1);
    // The copy is deep: a new child with the same name, parented to the copy. m[12] holds the x
    // translation, 7.
    EXPECT_NE(copy->GetChild(0), leaf);
    EXPECT_EQ(copy->GetChild(0)->GetName(), "leaf");
    EXPECT_EQ(copy->GetChild(0)->GetParent(), copy.Get());
    EXPECT_FLOAT_EQ(copy->GetTransform().m[12], 7.0f);
    EXPECT_TRUE(copy->Validate());
}

TEST(Group, ValidateFindsAGroupHungBelowItself)
{
    SmartPointer<Group> outer(new Group());
    SmartPointer<Group> inner(new Group());
    outer->AddChild(inner);
    inner->AddChild(SmartPointer<Node>(new Node()));
    // Listing the same child twice still counts as a valid tree.
    inner->AddChild(inner->GetChild(0));
    EXPECT_TRUE(outer->Validate());

    // Hanging outer below inner forms a cycle, which Validate reports from either group.
    inner->AddChild(outer);
    EXPECT_FALSE(outer->Validate());
    EXPECT_FALSE(inner->Validate());
    // Removing the back edge makes the tree valid again.
    inner->RemoveChild(outer);
    EXPECT_TRUE(outer->Validate());
}

TEST(Node, TheThreeNodeClassesAreRegistered)
{
    const char* names[] = {"Engine::Node", "Engine::Group", "Engine::TransformationGroup"};
    for (const char* name : names) {
        // CreateObject builds an instance from its registered class name; a null result would mean
        // the class is not registered.
        SmartPointer<Core::Object> object(Core::CreateObject(name));
        ASSERT_TRUE(object) << name;
        EXPECT_STREQ(object->GetClassName(), name);
    }
}

TEST(Group, AGroupWithoutChildrenWritesCountZeroAndNothingAfter)
{
    SmartPointer<Group> empty(new Group());
    Core::MemoryFile record;
    empty->Save(record);
    // 64 bytes of matrix, no parent, five flags, empty name, child count.
    ASSERT_EQ(record.GetSize(), 64u + 1 + 5 + 4 + 4);
    const std::vector<unsigned char> bytes = BytesOf(record);
    // The record ends with the four-byte child count, which is zero here.
    EXPECT_TRUE(std::all_of(bytes.end() - 4, bytes.end(), [](unsigned char b) { return b == 0; }));

    SmartPointer<Group> holder(new Group());
    holder->AddChild(SmartPointer<Node>(new Node()));
    Core::MemoryFile reader(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    // Loading a zero-count record into a group that already has a child leaves that child in place
    // and raises no read error.
    holder->Load(reader);
    EXPECT_FALSE(reader.HasError());
    EXPECT_EQ(holder->GetChildCount(), 1);
}

TEST(Group, ATreeReadsBackWithItsTransformsNamesFlagsAndParents)
{
    SmartPointer<TransformationGroup> group = MakeTransformationGroup(Math::Matrix4x4::Translation(1, 2, 3));
    group->SetName("group");
    SmartPointer<Node> leaf(new Node());
    leaf->SetName("leaf");
    leaf->SetHUD(true);
    leaf->SetVisible(false, false);
    group->AddChild(leaf);
    Core::MemoryFile written;
    written.WriteObject(group);
    // A trailing value written after the object.
    written << std::int32_t{1234};

    const std::vector<unsigned char> bytes = BytesOf(written);
    Core::MemoryFile reader(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    SmartPointer<TransformationGroup> read;
    ASSERT_TRUE(reader.ReadObject(read));
    std::int32_t tail = 0;
    reader >> tail;
    // Reading 1234 back shows that ReadObject consumed exactly the group and its child, no more.
    EXPECT_EQ(tail, 1234);

    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetName(), "group");
    // m[13] holds the y translation, 2.
    EXPECT_FLOAT_EQ(read->GetTransform().m[13], 2.0f);
    ASSERT_EQ(read->GetChildCount(), 1);
    const SmartPointer<Node> child = read->GetChild(0);
    EXPECT_EQ(child->GetName(), "leaf");
    EXPECT_TRUE(child->IsHUD());
    EXPECT_FALSE(child->GetVisible());
    // Loading re-links the child to the group that was read with it.
    EXPECT_EQ(child->GetParent(), read.Get());
    EXPECT_TRUE(read->Validate());
}

// Reading a node whose group reaches the stream only through the node's parent field:
// the group lives while the stream is open, then goes without leaving the node
// pointing at it.
TEST(Node, AParentReadOnlyThroughTheParentFieldLivesWithTheStream)
{
    SmartPointer<Group> group(new Group());
    SmartPointer<Node> leaf(new Node());
    group->AddChild(leaf);
    Core::MemoryFile written;
    // Only the leaf is written, so its parent field is the only way the group reaches the stream.
    written.WriteObject(leaf);
    const std::vector<unsigned char> bytes = BytesOf(written);

    SmartPointer<Node> read;
    {
        Core::MemoryFile reader(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        ASSERT_TRUE(reader.ReadObject(read));
        ASSERT_NE(read->GetParent(), nullptr);
        // The group rebuilt from the parent field lists the leaf as its single child.
        EXPECT_EQ(read->GetParent()->GetChildCount(), 1);
        EXPECT_EQ(read->GetReferenceCount(), 3) << "held by the caller, by its group and by the stream";
    }
    // Once the reader is destroyed, the group is released and the node's parent pointer is cleared
    // rather than left dangling.
    EXPECT_EQ(read->GetParent(), nullptr);
    EXPECT_EQ(read->GetReferenceCount(), 1) << "the group is gone with the stream";
}

} // namespace
