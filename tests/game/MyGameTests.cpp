/*
 * Checks the game object that levels run inside: its fixed settings, how its contact callbacks
 * treat named sprites in different levels, and how its screen machine goes through a save and a
 * load. Each test uses either the fixture's game or one made by MakeGame for a given level. The
 * contact callbacks answer in three ways: their return value, the restitution and friction passed
 * in to them, and the framework-wide one-way flag.
 */
#include "core/Core_MemoryFile.h"
#include "game/RVN_MyGame.h"
#include "physics/Physics_PhysicsEngine.h"
#include "tests/game/GameTestSupport.h"
#include "zorvex/Zorvex_Contacts.h"
#include "zorvex/Zorvex_Sprite.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using GameTests::MakeGame;
using MyGameTest = GameTests::GameTest;

// Builds a sprite that carries only a name; the pairs below differ by name alone, and the filters
// still tell them apart.
Core::SmartPointer<Zorvex::Sprite> MakeSprite(const char* name)
{
    Core::SmartPointer<Zorvex::Sprite> sprite(QEL_NEW Zorvex::Sprite());
    sprite->SetName(name);
    return sprite;
}

TEST_F(MyGameTest, FixesTheGamesSettings)
{
    EXPECT_EQ(GetMyGame(), game.Get());
    EXPECT_DOUBLE_EQ(game->GetFrameRate(), 60.0);
    EXPECT_TRUE(game->IsFixedFrameRate());
    EXPECT_FLOAT_EQ(Physics2D::PhysicsEngine::GetScale(), 15.0f);
    EXPECT_EQ(game->GetPhysicsEngine()->GetAccuracy(), 150u);
    EXPECT_STREQ(game->GetTitle(), "RVN");
    EXPECT_EQ(Core::String(game->GetIcon()), game->GetDirectory() + "\\Resources\\GameIcon\\GameIcon.ico");
    EXPECT_EQ(game->GetLastScore(), 0);
    EXPECT_FALSE(game->IsMuted());
    EXPECT_STREQ(game->GetClassName(), "Object");
}

// With the fixture's game, a credits button against the static side keeps the 0.3 and 0.5 presets.
// The game made by MakeGame(3) sets them to 1 and 0, the same values FilterContactMainMenu gives
// that pair below.
TEST_F(MyGameTest, ContactsAreFilteredByTheLevelShown)
{
    const Core::SmartPointer<Zorvex::Sprite> button = MakeSprite("creditsButton");
    float restitution = 0.3f;
    float friction = 0.5f;
    EXPECT_TRUE(game->GetContactProperties(button.Get(), nullptr, restitution, friction));
    EXPECT_EQ(restitution, 0.3f);
    EXPECT_EQ(friction, 0.5f);

    game = nullptr;
    game = MakeGame(3);
    EXPECT_TRUE(game->GetContactProperties(button.Get(), nullptr, restitution, friction));
    EXPECT_EQ(restitution, 1.0f);
    EXPECT_EQ(friction, 0.0f);
}

TEST_F(MyGameTest, OnTheMainMenuTheCreditsButtonBouncesOffWallsOnly)
{
    const Core::SmartPointer<Zorvex::Sprite> button = MakeSprite("creditsButton");
    const Core::SmartPointer<Zorvex::Sprite> other = MakeSprite("title_left");
    struct Case {
        Zorvex::GameObject* a;
        Zorvex::GameObject* b;
        float restitution;
        float friction;
    };
    // Only the credits button, named first against the static side (null), gets full bounce and no
    // friction. Against another sprite, or named second, the presets come back unchanged. Every
    // pair still gets a contact.
    const Case cases[] = {
        {button.Get(), nullptr, 1.0f, 0.0f},
        {button.Get(), other.Get(), 0.3f, 0.5f},
        {other.Get(), nullptr, 0.3f, 0.5f},
        {other.Get(), button.Get(), 0.3f, 0.5f},
    };
    for (const Case& test : cases) {
        float restitution = 0.3f;
        float friction = 0.5f;
        EXPECT_TRUE(game->FilterContactMainMenu(test.a, test.b, restitution, friction));
        EXPECT_EQ(restitution, test.restitution);
        EXPECT_EQ(friction, test.friction);
    }
}

// The screen machine's record after the game's: the current screen comes back; a
// record cut short or naming a screen the machine lacks leaves the machine alone.
TEST_F(MyGameTest, TheScreenMachineTravelsWithTheGamesRecord)
{
    constexpr float dt = 1.0f / 60.0f;
    game->PreLevelUpdate(dt); // enters the first intro screen
    // SetPending forces the next screen, and the second update enters the main menu, so the saved
    // record names a screen other than the one a fresh game starts on.
    game->GetScreenMachine()->SetPending(MyGame::kMainMenuState);
    game->PreLevelUpdate(dt);
    Core::MemoryFile saved;
    game->Save(saved);
    const std::vector<unsigned char> record(saved.GetData(), saved.GetData() + saved.GetSize());

    game = nullptr;
    game = MakeGame();
    {
        Core::MemoryFile stream(record.data(), static_cast<std::uint32_t>(record.size()));
        game->Load(stream);
        EXPECT_FALSE(stream.HasError());
    }
    EXPECT_EQ(game->GetScreenMachine()->GetCurrent(), MyGame::kMainMenuState);

    // The record ends with the time in state, the current, pending and initial
    // indices and the starting flag.
    const std::size_t currentAt = record.size() - 13;
    // Worked from the end: the flag is 1 byte and the initial index 4, so the initial index starts
    // at size - 5, the pending at size - 9 and the current at size - 13, each 4 bytes long.
    const std::size_t pendingAt = record.size() - 9;
    struct Case {
        const char* what;
        std::size_t size;
        std::size_t patchAt;
        std::int32_t value;
    };
    // Each case either keeps only a prefix of the record, or keeps it whole and overwrites one
    // index with a value outside the machine's states; patchAt 0 means nothing is overwritten.
    const Case cases[] = {
        {"cut short", record.size() - 1, 0, 0},
        {"cut in a state", 10, 0, 0},
        {"current past the states", record.size(), currentAt, 11},
        {"negative current", record.size(), currentAt, -1},
        {"pending past the states", record.size(), pendingAt, 42},
    };
    for (const Case& test : cases) {
        game = nullptr;
        game = MakeGame();
        std::vector<unsigned char> bytes(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(test.size));
        if (test.patchAt != 0) {
            // Writes the four bytes of the value over the chosen index.
            std::memcpy(bytes.data() + test.patchAt, &test.value, sizeof(test.value));
        }
        Core::MemoryFile stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        game->Load(stream);
        // In each of these cases the machine keeps the intro screen a fresh game starts on, and
        // takes nothing from the record.
        EXPECT_EQ(game->GetScreenMachine()->GetCurrent(), MyGame::kIntroMarnovi) << test.what;
        game->PreLevelUpdate(dt); // still runs from where it was
    }
}

} // namespace

namespace {

// A pair handed to the game's contact filter: whether it gets a contact and whether
// that contact is one-way. The framework's presets always stay.
struct ContactCase {
    Zorvex::GameObject* a;
    // Null stands for the static side and is printed as "static".
    Zorvex::GameObject* b;
    bool contact;
    bool oneWay;
};

template <std::size_t Count>
void ExpectContacts(MyGame& game, const ContactCase (&cases)[Count])
{
    for (const ContactCase& test : cases) {
        const char* b = test.b != nullptr ? test.b->GetName().c_str() : "static";
        // The one-way flag is global, so it is cleared before each pair; otherwise a flag raised
        // by one case would read as raised for the next.
        Zorvex::SetOneWayCollision(false);
        float restitution = 0.3f;
        float friction = 0.5f;
        EXPECT_EQ(game.GetContactProperties(test.a, test.b, restitution, friction), test.contact)
            << test.a->GetName().c_str() << " / " << b;
        EXPECT_EQ(Zorvex::GetOneWayCollision(), test.oneWay) << test.a->GetName().c_str() << " / " << b;
        EXPECT_EQ(restitution, 0.3f);
        EXPECT_EQ(friction, 0.5f);
    }
    // Cleared again, so tests that run after this one start with the flag down.
    Zorvex::SetOneWayCollision(false);
}

// In the Game level the fever bars never push the template bullet; fired bullets
// meet the bars as any other pair.
TEST(MyGameContactFilter, TheFeverBarsNeverPushTheTemplateBullet)
{
    const Core::SmartPointer<MyGame> game = GameTests::MakeGame(4);
    if (!game) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    const Core::SmartPointer<Zorvex::Sprite> masterdot = MakeSprite("masterdot");
    const Core::SmartPointer<Zorvex::Sprite> slavedot = MakeSprite("slavedot");
    const Core::SmartPointer<Zorvex::Sprite> up = MakeSprite("feversweeperup");
    const Core::SmartPointer<Zorvex::Sprite> down = MakeSprite("feversweeperdown");
    const Core::SmartPointer<Zorvex::Sprite> player = MakeSprite("morphingone");
    // Order matters: masterdot named first against a bar gets no contact, while the bar named
    // first gets a one-way contact. Slavedot, the static side, the player and the two bars
    // together all get plain contacts.
    const ContactCase cases[] = {
        {masterdot.Get(), up.Get(), false, false},   {masterdot.Get(), down.Get(), false, false},
        {up.Get(), masterdot.Get(), true, true},     {down.Get(), masterdot.Get(), true, true},
        {slavedot.Get(), up.Get(), true, false},     {down.Get(), slavedot.Get(), true, false},
        {masterdot.Get(), nullptr, true, false},     {up.Get(), nullptr, true, false},
        {masterdot.Get(), player.Get(), true, false}, {up.Get(), down.Get(), true, false},
    };
    ExpectContacts(*game, cases);
}

// In the tutorial only the upward bar is kept off the template bullet; the downward
// bar and the template meet as any other pair, in both orders.
TEST(MyGameContactFilter, InTheTutorialOnlyTheUpwardBarSparesTheTemplateBullet)
{
    const Core::SmartPointer<MyGame> game = GameTests::MakeGame(8);
    if (!game) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    const Core::SmartPointer<Zorvex::Sprite> masterdot = MakeSprite("masterdot");
    const Core::SmartPointer<Zorvex::Sprite> up = MakeSprite("feversweeperup");
    const Core::SmartPointer<Zorvex::Sprite> down = MakeSprite("feversweeperdown");
    // Unlike in the Game level, the downward bar and masterdot get a plain contact in both orders.
    // The upward bar keeps the same split as there: no contact one way, a one-way contact the
    // other.
    const ContactCase cases[] = {
        {masterdot.Get(), up.Get(), false, false},  {up.Get(), masterdot.Get(), true, true},
        {masterdot.Get(), down.Get(), true, false}, {down.Get(), masterdot.Get(), true, false},
        {masterdot.Get(), nullptr, true, false},
    };
    ExpectContacts(*game, cases);
}

} // namespace
