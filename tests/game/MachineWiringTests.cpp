#include "core/Core_ClassRegistry.h"
#include "core/Core_SmartPointer.h"
#include "game/RVN_Bullet.h"
#include "game/RVN_Emitter.h"
#include "game/RVN_HelpBullet.h"
#include "game/RVN_HelpEmitter.h"
#include "game/RVN_HelpIngame_MenuButton.h"
#include "game/RVN_HelperMind.h"
#include "game/RVN_HelpingOne.h"
#include "game/RVN_Ingame_MenuButton.h"
#include "game/RVN_MorphingOne.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The classes whose objects carry state machines, made the way the factory makes them
// (by class name, default-constructed) and the way the level copies them (Clone),
// with no game or level around: every machine must drive the object it belongs to.
// These run under UndefinedBehaviorSanitizer too, which checks that no constructor
// treats the object as a class it is not yet.
namespace MachineWiringTests {

constexpr float kFrameTime = 1.0f / 60.0f;

template <class Machine>
std::vector<std::string> StateNames(const Machine& machine)
{
    std::vector<std::string> names;
    for (const auto& state : machine.GetStates()) {
        names.emplace_back(state->name.c_str());
    }
    return names;
}

// The object the registry makes under its class name, and a clone of it.
template <class T>
struct MadeAndCloned {
    explicit MadeAndCloned(const char* className)
        : made(dynamic_cast<T*>(Core::CreateObject(className))),
          cloned(made ? dynamic_cast<T*>(made->Clone()) : nullptr)
    {
    }
    std::vector<T*> Both() const { return {made.Get(), cloned.Get()}; }

    Core::SmartPointer<T> made;
    Core::SmartPointer<T> cloned;
};

// Both objects own their pause machine, which starts in "GAME" with the same states,
// and their own updates step it: the first enters "GAME", the second stays a frame.
template <class T>
void ExpectPauseMachineDrivesItsObject(const char* className)
{
    const MadeAndCloned<T> objects(className);
    ASSERT_NE(objects.made.Get(), nullptr) << className;
    ASSERT_NE(objects.cloned.Get(), nullptr) << className;
    EXPECT_EQ(StateNames(*objects.cloned->GetPauseMachine()), StateNames(*objects.made->GetPauseMachine()))
        << className;
    for (T* object : objects.Both()) {
        auto* machine = object->GetPauseMachine();
        EXPECT_EQ(machine->GetOwner(), object) << className;
        const std::int32_t initial = machine->GetCurrent();
        EXPECT_EQ(StateNames(*machine).at(static_cast<std::size_t>(initial)), "GAME") << className;
        object->Update(kFrameTime);
        object->Update(kFrameTime);
        EXPECT_EQ(machine->GetCurrent(), initial) << className;
        EXPECT_FLOAT_EQ(machine->GetTimeInState(), kFrameTime) << className;
    }
}

TEST(MachineWiring, EveryPauseMachineDrivesTheObjectItWasMadeOrClonedFor)
{
    ExpectPauseMachineDrivesItsObject<Bullet>("Bullet");
    ExpectPauseMachineDrivesItsObject<HelpBullet>("HelpBullet");
    ExpectPauseMachineDrivesItsObject<Emitter>("Emitter");
    ExpectPauseMachineDrivesItsObject<HelpEmitter>("HelpEmitter");
    ExpectPauseMachineDrivesItsObject<MorphingOne>("MorphingOne");
    ExpectPauseMachineDrivesItsObject<HelpingOne>("HelpingOne");
    ExpectPauseMachineDrivesItsObject<Ingame_MenuButton>("Ingame_MenuButton");
    ExpectPauseMachineDrivesItsObject<HelpIngame_MenuButton>("HelpIngame_MenuButton");
}

// The emitter's logic reads the pattern of its own object: set on the clone, it takes
// the clone's machine from "Starting" to "Burst".
template <class T>
void ExpectLogicMachineFollowsItsObjectsPattern(const char* className)
{
    const MadeAndCloned<T> objects(className);
    ASSERT_NE(objects.cloned.Get(), nullptr) << className;
    for (T* object : objects.Both()) {
        auto* machine = object->GetLogicMachine();
        EXPECT_EQ(machine->GetOwner(), object) << className;
        machine->Update(kFrameTime);
        EXPECT_EQ(machine->GetCurrent(), T::kLogicOrder.starting) << className;
        object->SetFiringPattern(T::kBurst);
        machine->Update(kFrameTime);
        EXPECT_EQ(machine->GetCurrent(), T::kLogicOrder.burst) << className;
    }
}

TEST(MachineWiring, AnEmittersLogicSwitchesOnItsOwnPattern)
{
    ExpectLogicMachineFollowsItsObjectsPattern<Emitter>("Emitter");
    ExpectLogicMachineFollowsItsObjectsPattern<HelpEmitter>("HelpEmitter");
}

// The first step of a button's machine enters "GAME", which hides that button only.
template <class T>
void ExpectFirstStepHidesOnlyItsButton(const char* className)
{
    const MadeAndCloned<T> objects(className);
    ASSERT_NE(objects.cloned.Get(), nullptr) << className;
    objects.made->SetVisible(true);
    objects.cloned->SetVisible(true);
    objects.cloned->Update(kFrameTime);
    EXPECT_FALSE(objects.cloned->GetVisible()) << className;
    EXPECT_TRUE(objects.made->GetVisible()) << className;
}

TEST(MachineWiring, APauseButtonsMachineHidesItsOwnButton)
{
    ExpectFirstStepHidesOnlyItsButton<Ingame_MenuButton>("Ingame_MenuButton");
    ExpectFirstStepHidesOnlyItsButton<HelpIngame_MenuButton>("HelpIngame_MenuButton");
}

// The tutorial's director builds its page machine itself; a clone's copy of it drives
// the clone.
TEST(MachineWiring, TheTutorialDirectorsPageMachineDrivesItsOwnDirector)
{
    const MadeAndCloned<HelperMind> directors("HelperMind");
    ASSERT_NE(directors.cloned.Get(), nullptr);
    for (HelperMind* director : directors.Both()) {
        EXPECT_EQ(director->GetPageMachine()->GetOwner(), director);
    }
    EXPECT_EQ(StateNames(*directors.cloned->GetPageMachine()), StateNames(*directors.made->GetPageMachine()));
}

} // namespace MachineWiringTests
