/*
 * Checks the Game level built by the level factory against tables of expected content. Each object
 * is found by name and checked for its class, position, z order and id. The tests also cover the
 * sprites' animations, collision objects and physics bodies, the particle systems' settings, the
 * sounds' files and the HUD layer. Each table also fixes an order: ids must rise along the table,
 * and after one frame the names a layer reports must match the table's names in the same order.
 * Lookups go through Named and NamedAs, which end the run when an object is missing or has another
 * class, so later checks can use a plain reference.
 */
#include "collision/Collision_DynamicObject.h"
#include "physics/Physics_MassProperties.h"
#include "physics/Physics_PhysicsEngine.h"
#include "tests/game/levels/GamePlayFixture.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_ParticleSystem.h"
#include "zorvex/Zorvex_Sound.h"
#include "zorvex/Zorvex_Sprite.h"
#include "zorvex/Zorvex_Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The Game level as the real factory builds it, before and after its objects start.
namespace {

using GameLevelContent = GamePlay::GamePlayTest;

// Returns a reference, so a missing name has nothing to hand back. The failure is recorded first,
// then std::abort ends the whole test program instead of letting a null be dereferenced.
Zorvex::GameObject& Named(const char* name)
{
    Zorvex::GameObject* found = Zorvex::FindObjectByName<Zorvex::GameObject>(name);
    if (found == nullptr) {
        ADD_FAILURE() << "no " << name;
        std::abort();
    }
    return *found;
}

// Narrows the named object to T. On failure the message gives the class the object really has, for
// example a Text looked up as a Sprite reports its own class name.
template <class T>
T& NamedAs(const char* name)
{
    T* found = dynamic_cast<T*>(&Named(name));
    if (found == nullptr) {
        ADD_FAILURE() << name << " is a " << Named(name).GetClassName();
        std::abort();
    }
    return *found;
}

// Keeps the order in which the layer hands out its objects, so comparing with a table checks order
// as well as membership.
std::vector<std::string> NamesOfLayer(const Zorvex::Layer& layer)
{
    std::vector<Zorvex::GameObject*> objects;
    layer.GetGameObjects(objects);
    std::vector<std::string> names;
    for (const Zorvex::GameObject* object : objects) {
        // Copied into std::string so the vector compares by value with the
        // std::vector<std::string> built from the tables.
        names.push_back(object->GetName().c_str());
    }
    return names;
}

bool EndsWith(const Core::String& text, const std::string& end)
{
    const std::string whole = text.c_str();
    // The size test must come first because the offset is an unsigned subtraction. With "ab" and
    // "abc", 2 - 3 would wrap around, so short text returns false before compare runs.
    return whole.size() >= end.size() && whole.compare(whole.size() - end.size(), end.size(), end) == 0;
}

// "layer1" in driver order, which is also the order of the ids and of the updates.
struct Placed {
    const char* name;
    const char* className;
    float x;
    float y;
    // z values such as 0.1 and 0.4 are compared with EXPECT_FLOAT_EQ, which allows for float
    // rounding.
    float z;
};
// Fifteen sounds, then the background, the game sprites and the three particle systems. The id
// checks below require the factory to create them in exactly this order.
const Placed kLayerOne[] = {
    {"collectSound1", "Zorvex::Sound", 0, 0, 0},
    {"deathSound", "Zorvex::Sound", 0, 0, 0},
    {"collectSound2", "Zorvex::Sound", 0, 0, 0},
    {"collectSound3", "Zorvex::Sound", 0, 0, 0},
    {"collectSound4", "Zorvex::Sound", 0, 0, 0},
    {"buttonOut", "Zorvex::Sound", 0, 0, 0},
    {"buttonIn", "Zorvex::Sound", 0, 0, 0},
    {"countdown", "Zorvex::Sound", 0, 0, 0},
    {"loopstart", "Zorvex::Sound", 0, 0, 0},
    {"mochange", "Zorvex::Sound", 0, 0, 0},
    {"whoosher", "Zorvex::Sound", 0, 0, 0},
    {"feverSpawn", "Zorvex::Sound", 0, 0, 0},
    {"almostFever", "Zorvex::Sound", 0, 0, 0},
    {"bullettimeStart", "Zorvex::Sound", 0, 0, 0},
    {"bullettimeEnd", "Zorvex::Sound", 0, 0, 0},
    {"background", "Zorvex::Sprite", 0, 0, 0},
    {"masteremitter", "Emitter", -500, 260, 0},
    {"mastermind", "Mastermind", -480, 322, 0},
    {"masterdot", "Bullet", -456, 265, 0.1f},
    {"feversweeperup", "FeverSweeper", 1, -311, 1},
    {"feversweeperdown", "FeverSweeper", -6, 324, 1},
    {"morphingone", "MorphingOne", 0, 0, 3},
    {"vortexPS", "Zorvex::ParticleSystem", 0, 0, 0},
    {"explodePS", "Zorvex::ParticleSystem", 0, 0, 0.1f},
    {"bulletTimePS", "Zorvex::ParticleSystem", 0, 0, 0.4f},
};

TEST_F(GameLevelContent, LayerOneHoldsItsTwentyFiveObjectsInDriverOrder)
{
    // Starts below any valid id, so the first object passes EXPECT_GT. Each later object must then
    // have a strictly larger id than the entry before it.
    std::int32_t previousId = -1;
    std::vector<std::string> names;
    for (const Placed& placed : kLayerOne) {
        // Tags every failure in this iteration with the object's name, since the same checks run
        // for all twenty-five entries.
        SCOPED_TRACE(placed.name);
        const Zorvex::GameObject& object = Named(placed.name);
        EXPECT_STREQ(object.GetClassName(), placed.className);
        EXPECT_EQ(object.GetPosition(), Math::Vector2D(placed.x, placed.y));
        EXPECT_FLOAT_EQ(object.GetZOrder(), placed.z);
        EXPECT_GT(object.GetID(), previousId);
        previousId = object.GetID();
        names.push_back(placed.name);
    }
    // One frame runs before the layers are read, so the order is checked on the layer as it stands
    // after its objects have started.
    Frame({});
    EXPECT_EQ(NamesOfLayer(*game->GetCurrentLevel()->GetLayer(1)), names);
    // Layer 2 is expected to hold the camera and nothing else.
    EXPECT_EQ(NamesOfLayer(*game->GetCurrentLevel()->GetLayer(2)), std::vector<std::string>{"camera0"});
}

// The sprites' animations, collision objects and bodies. A collision type of -1 means
// no collision object at all.
TEST_F(GameLevelContent, SpritesCarryTheirFramesCollisionAndBodies)
{
    // frames holds one frame count per animation, so its size is the expected animation count.
    // mass is read only when body is true.
    struct Look {
        const char* name;
        std::vector<std::int32_t> frames;  // per animation
        const char* firstAnimation;
        float speed;
        std::int32_t actor;
        std::int32_t collisionType;
        std::uint8_t zCollision;
        bool admitsGroupZero;
        bool body;
        float mass;
    };
    const Look looks[] = {
        {"background", {1}, "BACKGROUND", 1, 0, 0, 0, true, false, 0},
        {"masteremitter", {35}, "EMITTER", 12, 25, -1, 0, false, false, 0},
        {"mastermind", {1}, "MASTERMIND", 1, 26, 0, 0, true, false, 0},
        {"masterdot", {14, 21}, "DOT", 24, 27, 1, 0, false, true, 1},
        {"feversweeperup", {1}, "FEVERSWEEPER", 1, 17, 1, 0, true, true, 0},
        {"feversweeperdown", {1}, "FEVERSWEEPER", 1, 17, 1, 0, true, true, 0},
        {"morphingone", {41}, "MORPHINGONE", 12, 15, 1, 1, true, true, 0},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        const auto& sprite = NamedAs<Zorvex::Sprite>(look.name);
        // ASSERT rather than EXPECT: on a mismatch the loop below could ask for frame counts of
        // animations the sprite lacks, so this iteration's test stops here.
        ASSERT_EQ(sprite.GetAnimationsCount(), static_cast<std::int32_t>(look.frames.size()));
        for (std::size_t animation = 0; animation < look.frames.size(); ++animation) {
            EXPECT_EQ(sprite.GetFramesCount(static_cast<std::int32_t>(animation)), look.frames[animation]);
        }
        EXPECT_EQ(sprite.GetCurrentAnimationName(), look.firstAnimation);
        EXPECT_EQ(sprite.GetCurrentFrameIndex(), 0);
        EXPECT_FLOAT_EQ(sprite.GetAnimationSpeed(), look.speed);
        EXPECT_TRUE(sprite.GetVisible());
        EXPECT_FALSE(sprite.IsHUDObject());
        EXPECT_EQ(sprite.GetCollisionActorIndex(), look.actor);
        const Collision2D::DynamicObject* collision = sprite.GetCollisionObject();
        // There are three outcomes. Either no collision object is expected, or one is expected and
        // present and its type, z collision and group-0 answer are compared, or one is expected
        // but absent, which is recorded as a failure without being dereferenced.
        if (look.collisionType < 0) {
            EXPECT_EQ(collision, nullptr);
        } else if (collision != nullptr) {
            EXPECT_EQ(collision->GetCollisionType(), look.collisionType);
            EXPECT_EQ(collision->GetZCollision(), look.zCollision);
            EXPECT_EQ(collision->GetCanCollid(0), look.admitsGroupZero);
        } else {
            ADD_FAILURE() << "no collision object";
        }
        Physics2D::MassProperties mass;
        // GetMassProperties reports whether the sprite's physics id has a body and fills mass only
        // then. Only masterdot expects a non-zero mass (1), and every body is expected to have
        // zero inertia.
        EXPECT_EQ(game->GetPhysicsEngine()->GetMassProperties(sprite.GetPhysicsId(), mass), look.body);
        if (look.body) {
            EXPECT_EQ(mass.GetMass(), look.mass);
            EXPECT_EQ(mass.GetInertia(), 0.0f);
        }
    }
    // The bullet's template admits no group at all.
    for (std::uint8_t group : {0, 1, 2}) {
        EXPECT_FALSE(NamedAs<Zorvex::Sprite>("masterdot").GetCollisionObject()->GetCanCollid(group)) << int(group);
    }
}

// The three systems stand ready and silent; the bullet-time ring rides on the player.
TEST_F(GameLevelContent, ParticleSystemsStartSilentAndTheRingFollowsThePlayer)
{
    // count, speed, spin and direction differ per system. Only the first value of each scale pair
    // is compared.
    struct System {
        const char* name;
        const char* texture;
        std::int32_t count;
        float slowest;
        float fastest;
        float slowestSpin;
        float fastestSpin;
        std::int32_t directionMode;
        Math::Vector2D firstStartScale;
        Math::Vector2D firstEndScale;
    };
    const System systems[] = {
        {"vortexPS", "\\Resources\\ParticleSystems\\DeathSwirl.png", 4, 0, 0, 5, 50, 1, {1, 1}, {0, 0}},
        {"explodePS", "\\Resources\\ParticleSystems\\Particle_Texture.png", 128, 128, 256, 0, 0, 0, {1, 1}, {0, 0}},
        {"bulletTimePS", "\\Resources\\ParticleSystems\\BulletTime0.png", 1, 0, 0, 0, 0, 0, {0, 0}, {64, 64}},
    };
    // One frame runs first, so the settings are read after the systems have started.
    Frame({});
    for (const System& expected : systems) {
        SCOPED_TRACE(expected.name);
        const auto& system = NamedAs<Zorvex::ParticleSystem>(expected.name);
        EXPECT_EQ(system.GetParticleCount(), expected.count);
        EXPECT_FLOAT_EQ(system.GetBoundingSize(), 256);
        EXPECT_TRUE(system.GetVisible());
        EXPECT_TRUE(system.GetRecycleParticles());
        EXPECT_EQ(system.GetSrcBlendFactor(), 6);
        EXPECT_EQ(system.GetDstBlendFactor(), 1);
        EXPECT_EQ(system.GetGravity(), Math::Vector2D(0, 0));
        // Both outputs start at -1, so a getter that leaves them untouched shows up as a mismatch
        // against the expected values instead of passing by accident. The same two variables are
        // reused for speed, spin and lifetime.
        float minimum = -1;
        float maximum = -1;
        system.GetEmissionRate(minimum, maximum);
        // An emission rate of 0 to 0 with no spawned particles is what keeps all three systems
        // silent at the start.
        EXPECT_EQ(minimum, 0.0f);
        EXPECT_EQ(maximum, 0.0f);
        EXPECT_EQ(system.GetSpawnedCount(), 0);
        system.GetParticleSpeed(minimum, maximum);
        EXPECT_EQ(minimum, expected.slowest);
        EXPECT_EQ(maximum, expected.fastest);
        system.GetParticleRotationSpeed(minimum, maximum);
        EXPECT_EQ(minimum, expected.slowestSpin);
        EXPECT_EQ(maximum, expected.fastestSpin);
        EXPECT_EQ(system.GetParticleDirection(), expected.directionMode);
        Math::Vector2D first;
        Math::Vector2D second;
        system.GetParticleStartingScale(first, second);
        EXPECT_EQ(first, expected.firstStartScale);
        system.GetParticleEndingScale(first, second);
        EXPECT_EQ(first, expected.firstEndScale);
        system.GetParticleLifeTime(minimum, maximum);
        EXPECT_EQ(minimum, 2.0f);
        EXPECT_EQ(maximum, 2.0f);
    }
    // A frame with the pointer at world point (100, 50). The player sprite and the bullet-time
    // system are both expected there, while the vortex stays at the origin.
    Frame({.x = 100, .y = 50});
    EXPECT_EQ(Named("morphingone").GetPosition(), Math::Vector2D(100, 50));
    EXPECT_EQ(Named("bulletTimePS").GetPosition(), Math::Vector2D(100, 50));
    EXPECT_EQ(Named("vortexPS").GetPosition(), Math::Vector2D(0, 0));
}

// The fifteen sounds: listener-relative, intensity 10, one static buffer, silent
// until the rules play them; only "almostFever" loops.
TEST_F(GameLevelContent, SoundsNameTheirFilesAndOnlyAlmostFeverLoops)
{
    struct Cue {
        const char* name;
        const char* file;
    };
    const Cue cues[] = {
        {"collectSound1", "Beep_SynthTone01.wav"},  {"deathSound", "Explo_Medium_15_Deep.wav"},
        {"collectSound2", "Menu_SynthTone01.wav"},  {"collectSound3", "Menu_SynthTone02.wav"},
        {"collectSound4", "Menu_SynthTone07.wav"},  {"buttonOut", "Whoosh_Deep010.wav"},
        {"buttonIn", "Whoosh_BigJump10.wav"},       {"countdown", "countdown.wav"},
        {"loopstart", "loopstart.wav"},             {"mochange", "Whoosh_Deep05.wav"},
        {"whoosher", "Whoosh_BigJump3.wav"},        {"feverSpawn", "College_Yeah.wav"},
        {"almostFever", "College_Chant_Go_Loop.wav"}, {"bullettimeStart", "Scifi_PowerDown_MechArm2.wav"},
        {"bullettimeEnd", "Scifi_PowerUp_MechArm3.wav"},
    };
    for (const Cue& cue : cues) {
        SCOPED_TRACE(cue.name);
        const auto& sound = NamedAs<Zorvex::Sound>(cue.name);
        // A suffix match, because the stored file name may carry a path before \Resources\Sounds\.
        // For deathSound, the name must end in \Resources\Sounds\Explo_Medium_15_Deep.wav.
        EXPECT_TRUE(EndsWith(sound.GetFileName(), std::string("\\Resources\\Sounds\\") + cue.file))
            << sound.GetFileName().c_str();
        // The expected flag is true for the single name almostFever and false for the other
        // fourteen.
        EXPECT_EQ(sound.GetLooping(), std::string(cue.name) == "almostFever");
        EXPECT_EQ(sound.GetPositionalMode(), 0);
        EXPECT_EQ(sound.GetIntensity(), 10.0f);
        EXPECT_FALSE(sound.IsPlaying());
    }
}

// The HUD layer as built, before anything starts: six texts, then fourteen sprites.
TEST_F(GameLevelContent, TheHudLayerPlacesItsTextsAndSprites)
{
    struct Text {
        const char* name;
        const char* text;
        float x;
        float y;
        float z;
        bool visible;
    };
    // PauseText is the only text built hidden.
    const Text texts[] = {
        {"HighScore2", "000000000", -593, 201, 1.1f, true}, {"PlayerLife2", "3 x Life", 262, -273, 1.1f, true},
        {"timer", "00:00", -21, 262, 1, true},             {"HighScore", "000000000", 181, 261, 1.1f, true},
        {"PlayerLife", "3 x Life", -390, -282, 1.1f, true}, {"PauseText", "test", -328, 149, 2.2f, false},
    };
    struct Sprite {
        const char* name;
        const char* className;
        const char* image;
        std::int32_t frames;
        float x;
        float y;
        float z;
        std::int32_t actor;
        bool visible;
    };
    // Class and first animation are checked separately. HighScoreHUD, LifeCounterHUD,
    // ingame_menubutton and transitionlayer have their own classes but must still cast to Sprite.
    // Only ingame_menubutton's animation has more than one frame (40).
    const Sprite sprites[] = {
        {"leftFeverUI", "Zorvex::Sprite", "SIDESWEEPER", 1, -395, 0, 0, 16, true},
        {"rightFeverUI", "Zorvex::Sprite", "SIDESWEEPER", 1, 395, 0, 0, 16, true},
        {"topFeverUI", "Zorvex::Sprite", "FEVERSWEEPER", 1, 0, 292, 0, 17, true},
        {"bottomFeverUI", "Zorvex::Sprite", "FEVERSWEEPER", 1, 0, -292, 0, 17, true},
        {"HighScoreHUD2", "Zorvex::Sprite", "HIGHSCORE_BG", 1, -312, 352, 1, 18, true},
        {"LifeCounterHUD2", "Zorvex::Sprite", "LIFE_BG", 1, -21, 406, 1, 19, true},
        {"countdown1", "Zorvex::Sprite", "COUNTDOWN1", 1, 0, 0, 1, 20, false},
        {"countdown2", "Zorvex::Sprite", "COUNTDOWN2", 1, 0, 0, 1, 21, false},
        {"HighScoreHUD", "HighScore", "HIGHSCORE_BG", 1, -25, 351, 1, 18, true},
        {"LifeCounterHUD", "LifeCounter", "LIFE_BG", 1, -313, 397, 1, 19, true},
        {"pauseoverlay", "Zorvex::Sprite", "PAUSEOVERLAY", 1, 0, 0, 2, 22, true},
        {"pointer", "Zorvex::Sprite", "POINTER", 1, -478, -47, 2.2f, 23, false},
        {"ingame_menubutton", "Ingame_MenuButton", "MENUBUTTON", 40, -3, -236, 3, 24, true},
        {"transitionlayer", "TransitionLayer", "BACKGROUND", 1, 0, 0, 10, 0, true},
    };
    // One id counter runs across both tables, so every sprite's id must also exceed every text's
    // id.
    std::int32_t previousId = -1;
    std::vector<std::string> names;
    for (const Text& expected : texts) {
        SCOPED_TRACE(expected.name);
        const auto& text = NamedAs<Zorvex::Text>(expected.name);
        EXPECT_EQ(text.GetText(), expected.text);
        EXPECT_EQ(text.GetPosition(), Math::Vector2D(expected.x, expected.y));
        EXPECT_FLOAT_EQ(text.GetZOrder(), expected.z);
        EXPECT_EQ(text.GetVisible(), expected.visible);
        EXPECT_TRUE(text.IsHUDObject());
        EXPECT_GT(text.GetID(), previousId);
        previousId = text.GetID();
        names.push_back(expected.name);
    }
    for (const Sprite& expected : sprites) {
        SCOPED_TRACE(expected.name);
        const auto& sprite = NamedAs<Zorvex::Sprite>(expected.name);
        EXPECT_STREQ(sprite.GetClassName(), expected.className);
        EXPECT_EQ(sprite.GetCurrentAnimationName(), expected.image);
        EXPECT_EQ(sprite.GetFramesCount(0), expected.frames);
        EXPECT_EQ(sprite.GetPosition(), Math::Vector2D(expected.x, expected.y));
        EXPECT_FLOAT_EQ(sprite.GetZOrder(), expected.z);
        EXPECT_EQ(sprite.GetCollisionActorIndex(), expected.actor);
        EXPECT_EQ(sprite.GetVisible(), expected.visible);
        EXPECT_TRUE(sprite.IsHUDObject());
        EXPECT_GT(sprite.GetID(), previousId);
        previousId = sprite.GetID();
        names.push_back(expected.name);
    }
    // The last HUD sprite's id must be below the first layer1 object's, so the whole HUD layer is
    // expected to be built before layer1.
    EXPECT_LT(previousId, Named("collectSound1").GetID());
    Frame({});
    // Layer 0 is compared with the texts' names followed by the sprites' names, the order in which
    // names was filled.
    EXPECT_EQ(NamesOfLayer(*game->GetCurrentLevel()->GetLayer(0)), names);
}

} // namespace
