#include "core/Core_ClassRegistry.h"
#include "game/RVN_Ingame_MenuButton.h"

#include <gtest/gtest.h>

namespace {

// The game level's HUD classes are made by name, and their copies keep the class.
TEST(HudClassRegistry, MakesThePanelsAndThePauseButtonByName)
{
    for (const char* name : {"HighScore", "LifeCounter", "Ingame_MenuButton"}) {
        Core::SmartPointer<Core::Object> object(Core::CreateObject(name));
        ASSERT_NE(object.Get(), nullptr) << name;
        EXPECT_STREQ(object->GetClassName(), name);
        EXPECT_STREQ(Core::SmartPointer<Core::Object>(object->Clone())->GetClassName(), name);
    }
}

// A copy of the pause button gets a machine of its own, in the same state.
TEST(HudClassRegistry, APauseButtonCopyOwnsItsMachine)
{
    const Core::SmartPointer<Ingame_MenuButton> button(QEL_NEW Ingame_MenuButton());
    const Core::SmartPointer<Ingame_MenuButton> copy(static_cast<Ingame_MenuButton*>(button->Clone()));
    ASSERT_NE(copy->GetPauseMachine(), button->GetPauseMachine());
    EXPECT_EQ(copy->GetPauseMachine()->GetOwner(), copy.Get());
    EXPECT_EQ(copy->GetPauseMachine()->GetCurrent(), 1);
    EXPECT_FALSE(copy->IsClicked());
}

} // namespace
