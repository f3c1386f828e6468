/*
 * Tests the game's screen sprites that the class registry makes by name: a transition layer that
 * uncovers and covers the screen, an intro logo that fades in and out, and a pulsing, swaying
 * title. UpdatesUntil feeds 1/60 s updates and counts them, so each test can pin exact step
 * counts. The title's tests fix the random seed so its targets and drifts repeat from run to run.
 * Their updates pass zero time, which shows the steps are taken per update.
 */
#include "core/Core_ClassRegistry.h"
#include "core/Math_Random.h"
#include "game/RVN_IntroLogo.h"
#include "game/RVN_PhasingClass.h"
#include "game/RVN_TransitionLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// Updates until the condition holds; the number of updates it took, or -1 after 1000.
template <class Sprite, class Condition>
int UpdatesUntil(Sprite& sprite, Condition condition)
{
    // Counting from 1 makes the result the update in which the condition first held.
    for (int updates = 1; updates <= 1000; ++updates) {
        sprite.Update(1.0f / 60.0f);
        if (condition()) {
            return updates;
        }
    }
    return -1;
}

TEST(GameClassRegistry, MakesTheScreenSpritesByTheirNames)
{
    for (const char* name : {"TransitionLayer", "IntroLogo", "PhasingClass"}) {
        Core::SmartPointer<Core::Object> object(Core::CreateObject(name));
        ASSERT_NE(object.Get(), nullptr) << name;
        EXPECT_STREQ(object->GetClassName(), name);
    }
}

TEST(TransitionLayer, UncoversTheScreenInTwentyStepsThenCoversItOnRequest)
{
    TransitionLayer fade;
    fade.OnStart();
    EXPECT_EQ(fade.GetOpacity(), 1.0f);
    // Twenty steps down, and the step that finds the screen uncovered ends the fade-in.
    EXPECT_EQ(UpdatesUntil(fade, [&] { return !fade.IsFadingIn(); }), 21);
    // Once uncovered, the screen stays uncovered for 1000 updates unless a fade-out is asked for.
    EXPECT_EQ(UpdatesUntil(fade, [&] { return fade.GetOpacity() > 0.0f; }), -1);
    fade.RequestFadeOut();
    EXPECT_EQ(UpdatesUntil(fade, [&] { return fade.IsFinished(); }), 20);
    // A finished fade stays finished after a further update.
    fade.Update(0.0f);
    EXPECT_TRUE(fade.IsFinished());
}

TEST(TransitionLayer, AFadeOutAskedForAtOnceWaitsForTheFadeIn)
{
    TransitionLayer fade;
    fade.OnStart();
    fade.RequestFadeOut();
    // 41 is the 21 updates of the fade-in plus 20 of the fade-out: the early request waits until
    // the fade-in ends.
    EXPECT_EQ(UpdatesUntil(fade, [&] { return fade.IsFinished(); }), 41);
}

TEST(IntroLogo, FadesInAndOutAndFinishesInItsUpdate203)
{
    IntroLogo logo;
    logo.OnStart();
    EXPECT_EQ(logo.GetOpacity(), 0.0f);
    // After 101 updates of fading in, the next 102 updates end the logo, so it finishes in update
    // 203 overall.
    EXPECT_EQ(UpdatesUntil(logo, [&] { return logo.IsFadingOut(); }), 101);
    EXPECT_EQ(UpdatesUntil(logo, [&] { return logo.IsFinished(); }), 102);
    logo.Update(0.0f);
    // The opacity goes below zero, and the logo still reports itself as finished.
    EXPECT_LT(logo.GetOpacity(), 0.0f);
    EXPECT_TRUE(logo.IsFinished());
}

TEST(PhasingClass, PulsesBetweenFullAndADimTarget)
{
    // A fixed seed makes the dim targets the same in every run.
    Math::SetRandomSeed(7);
    PhasingClass title;
    title.OnStart();
    EXPECT_EQ(title.GetOpacity(), 0.0f);
    EXPECT_EQ(title.GetTargetOpacity(), 1.0f);
    float target = 1.0f;
    int changes = 0;
    for (int frame = 0; frame < 2000; ++frame) {
        title.Update(0.0f);
        EXPECT_GE(title.GetOpacity(), 0.0f);
        EXPECT_LE(title.GetOpacity(), 1.0f);
        if (title.GetTargetOpacity() != target) {
            // A new target is chosen only once the opacity has reached the old one.
            EXPECT_EQ(title.GetOpacity(), target);
            if (target == 1.0f) {
                // The 1e-6 slack lets float rounding at either end of 0.201..0.250 pass.
                EXPECT_GE(title.GetTargetOpacity(), 0.201f - 1e-6f);
                EXPECT_LE(title.GetTargetOpacity(), 0.250f + 1e-6f);
            } else {
                EXPECT_EQ(title.GetTargetOpacity(), 1.0f);
            }
            target = title.GetTargetOpacity();
            ++changes;
        }
    }
    // At least 10 changes in 2000 updates shows the pulse keeps going rather than settling.
    EXPECT_GE(changes, 10);
}

// Each drift ends with a frame standing still, in which the next one is drawn.
TEST(PhasingClass, SwaysByATenthPerFrameAndNeverDriftsLeftTwiceInARow)
{
    Math::SetRandomSeed(11);
    PhasingClass title;
    title.SetPosition(100.0f, 50.0f);
    title.OnStart();
    int drift = 0;      // -1 left, +1 right, 0 standing
    int lastDrift = 0;  // of the drift before the standing frame
    int drifts = 0;
    for (int frame = 0; frame < 6000; ++frame) {
        const float before = title.GetPositionX();
        title.Update(0.0f);
        const float moved = title.GetPositionX() - before;
        EXPECT_EQ(title.GetPositionY(), 50.0f);
        if (moved == 0.0f) {
            // A standing frame records the direction of the drift that just ended; further
            // standing frames keep it.
            lastDrift = drift != 0 ? drift : lastDrift;
            drift = 0;
            continue;
        }
        // Every move is a tenth of a unit in x, within 1e-3.
        EXPECT_NEAR(std::fabs(moved), 0.1f, 1e-3f);
        const int now = moved < 0.0f ? -1 : 1;
        if (drift == 0) {
            ++drifts;
            // A drift that starts after a left drift must go right.
            if (lastDrift == -1) {
                EXPECT_EQ(now, 1) << "frame " << frame;
            }
        } else {
            // Within one drift, the direction never changes.
            EXPECT_EQ(now, drift) << "frame " << frame;
        }
        drift = now;
    }
    EXPECT_GE(drifts, 10);
}

} // namespace
