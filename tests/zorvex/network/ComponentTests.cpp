/*
 * Checks that a QelComponent wrapping a caller's memory block reports changes only when tracking
 * is on, measured against a copy taken at Synchronise. It also checks that Revert and Restore
 * switch the block between that copy and the caller's later edits. A manager and an object
 * component are each expected to keep a block only once.
 */
#include "zorvex/Zorvex_QelComponent.h"

#include <gtest/gtest.h>

namespace {

TEST(QelComponent, TracksChangesAgainstItsSynchronisedCopy)
{
    std::int32_t block[2] = {1, 2};
    // The size is in bytes (8 for two int32s), the third argument turns change tracking on (the
    // untracked one below never reports changes), and 9 comes back as the tag.
    Core::SmartPointer<Zorvex::QelComponent> component = QEL_NEW Zorvex::QelComponent(block, sizeof(block), true, 9);
    EXPECT_FALSE(component->HasChanged());
    EXPECT_EQ(component->GetTag(), 9);
    block[1] = 5;
    EXPECT_TRUE(component->HasChanged());
    component->Synchronise();
    EXPECT_FALSE(component->HasChanged());

    block[0] = 7;
    component->Revert();
    EXPECT_EQ(block[0], 1);
    component->Restore();
    EXPECT_EQ(block[0], 7);

    const std::int32_t received[2] = {3, 4};
    // Received data lands in the block and also counts as synchronised, so HasChanged stays false.
    component->CopyFrom(received);
    EXPECT_EQ(block[1], 4);
    EXPECT_FALSE(component->HasChanged());

    std::int32_t untracked = 0;
    Core::SmartPointer<Zorvex::QelComponent> plain = QEL_NEW Zorvex::QelComponent(&untracked, 4, false, 0);
    untracked = 1;
    EXPECT_FALSE(plain->HasChanged());
}

TEST(QelComponent, ListsHoldEachBlockOnce)
{
    std::int32_t a = 0;
    double b = 0.0;
    Zorvex::QelComponentManager manager;
    manager.AddComponent(QEL_NEW Zorvex::QelComponent(&a, 4, false, 0));
    // A second component over the same address as the first is dropped, so the one for b ends up
    // at index 1.
    manager.AddComponent(QEL_NEW Zorvex::QelComponent(&a, 4, true, 1));
    manager.AddComponent(QEL_NEW Zorvex::QelComponent(&b, 8, false, 2));
    ASSERT_EQ(manager.GetComponents().size(), 2u);
    EXPECT_EQ(manager.GetComponents()[1]->GetIndex(), 1);

    Core::SmartPointer<Zorvex::QelObjectComponent> object = QEL_NEW Zorvex::QelObjectComponent(nullptr);
    for (const auto& component : manager.GetComponents()) {
        object->AddComponent(component.Get());
        object->AddComponent(component.Get());
    }
    EXPECT_EQ(object->GetComponentCount(), 2);
    // Each block counts once despite the double adds: 4 bytes for a plus 8 for b gives 12.
    EXPECT_EQ(object->GetTotalSize(), 12);
}

} // namespace
