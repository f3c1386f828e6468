/*
 * Holds the collision shape table and builds the actors from it. Rows are written with small
 * constexpr helpers that fill the unused shapes with empty values. BuildCollisionActors then walks
 * the table once with a single cursor. It gathers each run of rows with the same actor number into
 * one actor, each row into one animation and each frame into one collision frame.
 */
#include "game/levels/RVN_CollisionActors.h"

#include "collision/Collision_CollisionActor.h"
#include "zorvex/Zorvex_Game.h"

namespace {

// A zero radius and a false present flag are what BuildFrame reads as no circle and no segment.
constexpr ActorCircle kNoCircle{0.0f, 0.0f, 0.0f};
constexpr ActorSegment kNoSegment{0.0f, 0.0f, 0.0f, 0.0f, false};
constexpr ActorBox kNoBox{0.0f, 0.0f, 0.0f, 0.0f};

// A box centred on the sprite, halfHeight up and down, halfWidth left and right.
constexpr ActorBox Centred(float halfWidth, float halfHeight)
{
    // Centred(16, 16) gives {16, -16, 16, -16}: top, left, right, bottom.
    return {halfHeight, -halfWidth, halfWidth, -halfHeight};
}

// An animation whose every frame has only this box.
constexpr ActorAnimation Boxed(std::int32_t actor, std::string_view image, std::int32_t frames, ActorBox box)
{
    return {actor, image, frames, box, kNoCircle, kNoSegment, 0, kNoBox};
}

constexpr ActorAnimation WithCircle(ActorAnimation animation, ActorCircle circle)
{
    animation.circle = circle;
    return animation;
}

// The frames of the bullet's image whose shine reaches out to the lower right.
constexpr std::uint64_t kReachingDotFrames = 0b11'0000'0111'1000;

} // namespace

// Actor 27 has two rows, DOT then COLLECTEFFECT, which is why 35 rows serve 34 actors; rows must
// stay sorted by actor for the builder's single pass.
const std::array<ActorAnimation, 35> kActorAnimations = {{
    Boxed(0, "BACKGROUND", 1, Centred(400, 300)),
    Boxed(1, "MARNOVI", 1, Centred(177, 52)),
    Boxed(2, "ZORVEX", 1, Centred(214, 52)),
    Boxed(3, "LOGO", 1, Centred(250, 250)),
    Boxed(4, "TITLE_LEFT", 1, {65, -139, 140, -65}),
    Boxed(5, "TITLE_RIGHT", 1, {65, -203, 203, -66}),
    Boxed(6, "TITLE_LINK", 1, {72, -52, 52, -73}),
    Boxed(7, "MUTE", 2, Centred(32, 32)),
    Boxed(8, "THUMPER", 9, Centred(64, 16)),
    Boxed(9, "HELPBUTTON", 40, Centred(78, 32)),
    Boxed(10, "HIGHSCOREBUTTON", 40, Centred(78, 32)),
    Boxed(11, "STARTBUTTON", 40, Centred(78, 32)),
    Boxed(12, "FULLSCREEN", 2, Centred(32, 32)),
    Boxed(13, "EXITBUTTON", 40, Centred(78, 32)),
    Boxed(14, "COPYRIGHT", 1, Centred(400, 16)),
    WithCircle(Boxed(15, "MORPHINGONE", 41, Centred(16, 16)), {-1, 1, 13}),
    Boxed(16, "SIDESWEEPER", 1, Centred(6, 300)),
    {17, "FEVERSWEEPER", 1, Centred(400, 8), kNoCircle, {-400, 0, 400, 0, true}, 0, kNoBox},
    Boxed(18, "HIGHSCORE_BG", 1, Centred(148, 21)),
    Boxed(19, "LIFE_BG", 1, Centred(148, 21)),
    Boxed(20, "COUNTDOWN1", 1, Centred(64, 16)),
    Boxed(21, "COUNTDOWN2", 1, Centred(64, 16)),
    Boxed(22, "PAUSEOVERLAY", 1, Centred(400, 300)),
    Boxed(23, "POINTER", 1, Centred(64, 64)),
    Boxed(24, "MENUBUTTON", 40, Centred(78, 32)),
    Boxed(25, "EMITTER", 35, Centred(16, 16)),
    Boxed(26, "MASTERMIND", 1, Centred(32, 32)),
    {27, "DOT", 14, Centred(8, 8), {0, 0, 6}, kNoSegment, kReachingDotFrames, {8, -8, 120, -120}},
    Boxed(27, "COLLECTEFFECT", 21, Centred(32, 32)),
    Boxed(28, "UPBUTTON", 9, Centred(32, 32)),
    Boxed(29, "BACKBUTTON", 9, Centred(32, 32)),
    Boxed(30, "HIGH", 1, Centred(94, 44)),
    Boxed(31, "SCORE", 1, {48, -113, 114, -49}),
    Boxed(32, "DEVFACE1", 1, Centred(60, 87)),
    Boxed(33, "DEVFACE2", 1, Centred(60, 91)),
}};

namespace {

Collision2D::QelRect ToRect(const ActorBox& box)
{
    return Collision2D::QelRect(box.top, box.left, box.right, box.bottom);
}

Collision2D::CollisionFrame* BuildFrame(const ActorAnimation& row, std::int32_t frame)
{
    // The frame < 64 test keeps the shift inside the 64-bit mask, and later frames take the plain
    // box. With reachingFrames 0b1000 only frame 3 takes reachingBox.
    const bool reaching = frame < 64 && ((row.reachingFrames >> frame) & 1u) != 0;
    auto* built = new Collision2D::CollisionFrame();
    built->SetBoundingRectangle(ToRect(reaching ? row.reachingBox : row.box), true);
    if (row.circle.radius > 0.0f) {
        built->AddCollisionCircle(Math::Point2D(row.circle.x, row.circle.y), row.circle.radius, 0, true);
    }
    if (row.segment.present) {
        built->AddCollisionLineSegment(Math::Point2D(row.segment.startX, row.segment.startY),
                                       Math::Point2D(row.segment.endX, row.segment.endY), 0, true);
    }
    return built;
}

Collision2D::CollisionAnimation* BuildAnimation(const ActorAnimation& row)
{
    auto* animation = new Collision2D::CollisionAnimation();
    // One collision frame per image frame, in order, so frame indices line up with the sprite's
    // frames.
    for (std::int32_t frame = 0; frame < row.frames; ++frame) {
        animation->AddCollisionFrame(BuildFrame(row, frame));
    }
    return animation;
}

} // namespace

void BuildCollisionActors(Zorvex::Game& game, std::array<Collision2D::CollisionActor*, kCollisionActorCount>& actors)
{
    std::size_t row = 0;
    for (std::size_t index = 0; index < kCollisionActorCount; ++index) {
        auto* actor = new Collision2D::CollisionActor();
        // The row cursor carries over between actors, so each row is used once; an actor number
        // with no rows yields an actor with no animations.
        for (; row < kActorAnimations.size() && kActorAnimations[row].actor == static_cast<std::int32_t>(index); ++row) {
            actor->AddCollisionAnimation(BuildAnimation(kActorAnimations[row]));
        }
        actors[index] = actor;
        // Every actor, empty or not, is registered with the game in index order right after its
        // slot is filled.
        game.AddCollisionAssets(actor);
    }
}
