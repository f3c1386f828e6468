/*
 * Tests sprite-sheet animation definitions and the sprites built from them, against the game that
 * GameFixture provides. WriteSheet writes an opaque red PNG of a given size into a temporary
 * folder. SpriteAnimationTests cut such sheets into grids of cells. SpriteTests build sprites with
 * a two-frame animation of 16 x 16 cells in a layer of their own. Bodies take their frames from a
 * collision actor that AddActor registers among the game's collision assets. MakeSpriteWithBody
 * runs one layer update and one collision pass, so that the body holds world-space shapes before a
 * test looks at it. TearDown unloads the layer and, while a game still exists, deletes the
 * collision assets.
 */
#include "tests/zorvex/GameFixture.h"

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_Engine.h"
#include "core/Core_MemoryFile.h"
#include "tests/support/ImageFiles.h"
#include "tests/support/ScriptTestSupport.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_Sprite.h"
#include "zorvex/Zorvex_SpriteAnimation.h"

namespace ZorvexTests {
namespace {

using Zorvex::Sprite;
using Zorvex::SpriteAnimation;

// An opaque red sprite-sheet file of the size; the tests only cut it.
std::string WriteSheet(const TestSupport::TemporaryFolder& folder, const std::string& name, std::int32_t width,
                       std::int32_t height)
{
    // Every pixel gets the same colour, because the tests read only the cell sizes and never the
    // contents.
    const Renderer::Image image = TestSupport::MakeImage(
        width, height, [](std::int32_t, std::int32_t) { return Renderer::PixelRGBA{255, 0, 0, 255}; });
    // The path of the written file is returned, for loading by the constructors under test.
    return folder.Write(name, TestSupport::EncodePng(image));
}

class SpriteAnimationTests : public GameFixture {
protected:
    TestSupport::TemporaryFolder folder;
};

TEST_F(SpriteAnimationTests, DelaysNumberTheCellsInReadingOrder)
{
    const std::string path = WriteSheet(folder, "sheet.png", 256, 128);
    // A 256 x 128 sheet in 4 columns and 2 rows gives 64 x 64 cells. The six delays make six
    // frames, so the last two cells are never used.
    Core::SmartPointer<SpriteAnimation> animation(
        QEL_NEW SpriteAnimation(path, 4, 2, std::vector<float>{1, 2, 3, 4, 5, 6}));

    EXPECT_EQ(animation->GetFrameWidth(), 64);
    EXPECT_EQ(animation->GetFrameHeight(), 64);
    ASSERT_EQ(animation->GetFramesCount(), 6);
    // Frames walk each row left to right before moving down, so frame 4 is column 0 of row 1.
    const std::pair<int, int> cells[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}};
    for (std::int32_t k = 0; k < 6; ++k) {
        const auto frame = animation->GetEngineAnimation()->GetFrame(static_cast<std::uint32_t>(k));
        EXPECT_EQ(frame.column, cells[k].first) << "frame " << k;
        EXPECT_EQ(frame.row, cells[k].second) << "frame " << k;
        EXPECT_FLOAT_EQ(animation->GetFrameDelay(k), static_cast<float>(k + 1));
    }
    // An index past the last frame answers with a delay of 0 rather than failing.
    EXPECT_FLOAT_EQ(animation->GetFrameDelay(6), 0.0f) << "past the frames";
    EXPECT_EQ(animation->GetImageFileName(), Core::String(path));
}

TEST_F(SpriteAnimationTests, CellSizesFollowTheImageTheGridAndTheGuards)
{
    const std::string narrow = WriteSheet(folder, "narrow.png", 100, 30);
    const std::string missing = folder.PathOf("missing.png");
    struct Case {
        std::string path;
        std::int32_t columns;
        std::int32_t rows;
        std::int32_t width;
        std::int32_t height;
    };
    // 100 / 3 = 33.33 truncates to 33. A missing file falls back to a 256 x 256 pattern, so 256 /
    // 4 = 64. With 0 columns and -2 rows, each counts as one, so the cell is the whole 100 x 30
    // image.
    const Case cases[] = {
        {narrow, 3, 1, 33, 30},   // truncated
        {missing, 4, 4, 64, 64},  // the 256 x 256 test pattern
        {narrow, 0, -2, 100, 30}, // no columns or rows count as one
    };
    for (const Case& c : cases) {
        SpriteAnimation animation(c.path, c.columns, c.rows, 1, 0.5f);
        EXPECT_EQ(animation.GetFrameWidth(), c.width) << c.path << " " << c.columns;
        EXPECT_EQ(animation.GetFrameHeight(), c.height) << c.path << " " << c.rows;
    }
}

TEST_F(SpriteAnimationTests, LoopAndNameReachTheEngineAnimation)
{
    const std::string path = WriteSheet(folder, "loop.png", 48, 16);
    // 48 / 3 gives three 16 x 16 frames, and by default the loop spans frame 0 to frame 2, the
    // last one.
    SpriteAnimation animation(path, 3, 1, std::vector<float>{1, 1, 1});
    EXPECT_EQ(animation.GetLoopStartingFrame(), 0);
    EXPECT_EQ(animation.GetLoopEndingFrame(), 2);
    animation.SetLoopStartingFrame(1);
    animation.SetName("walk");
    // The setters are forwarded to the engine animation as well as kept on the definition.
    EXPECT_EQ(animation.GetEngineAnimation()->GetLoopStartingFrame(), 1);
    EXPECT_EQ(animation.GetEngineAnimation()->GetName(), Core::String("walk"));
    EXPECT_EQ(animation.GetName(), Core::String("walk"));
}

TEST_F(SpriteAnimationTests, AnEmptyDefinitionAnswersFromItsOwnFields)
{
    // A default definition has no engine animation, so its getters answer from its own fields. A
    // loop end of 5 is kept even though there are no frames at all.
    SpriteAnimation animation;
    EXPECT_EQ(animation.GetEngineAnimation().Get(), nullptr);
    EXPECT_EQ(animation.GetFramesCount(), 0);
    EXPECT_EQ(animation.GetFrameWidth(), 0);
    EXPECT_FLOAT_EQ(animation.GetFrameDelay(0), 0.0f);
    EXPECT_EQ(animation.GetName(), Core::String());
    animation.SetLoopEndingFrame(5);
    animation.SetName("idle");
    EXPECT_EQ(animation.GetLoopEndingFrame(), 5);
    EXPECT_EQ(animation.GetName(), Core::String("idle"));
}

TEST_F(SpriteAnimationTests, ScriptsCreateAndQueryDefinitions)
{
    const std::string path = WriteSheet(folder, "script.png", 64, 32);
    lua_State* state = ScriptTest::NewState();
    ScriptTest::RegisterMethods(state, "SpriteAnimation", SpriteAnimation::ScriptMethods());

    lua_settop(state, 0);
    // Only a path, 2 columns and 1 row are on the stack, and with these three arguments the
    // constructor builds no engine animation.
    lua_pushstring(state, path.c_str());
    lua_pushnumber(state, 2);
    lua_pushnumber(state, 1);
    Core::SmartPointer<SpriteAnimation> empty(QEL_NEW SpriteAnimation(state));
    EXPECT_EQ(empty->GetEngineAnimation().Get(), nullptr) << "three arguments make no animation";

    // The test expects the first constructor to leave the stack unchanged, so these two delays
    // join the three values already there. With 2 columns that makes two frames of 64 / 2 = 32
    // pixels.
    lua_pushnumber(state, 0.25);
    lua_pushnumber(state, 0.5);
    Core::SmartPointer<SpriteAnimation> animation(QEL_NEW SpriteAnimation(state));
    lua_settop(state, 0);
    ASSERT_EQ(animation->GetFramesCount(), 2);
    EXPECT_EQ(animation->GetFrameWidth(), 32);

    // The definition is pushed as a script object and bound to a global, so the Lua chunk can call
    // its methods.
    animation->PushToScript(state);
    lua_setglobal(state, "animation");
    ASSERT_EQ(luaL_dostring(state, R"(
        animation:SetName("blink")
        name = animation:GetName()
        width = animation:GetFrameWidth()
        count = animation:GetFramesCount()
        delay = animation:GetFrameDelay(1.9)
        animation:SetLoopEndingFrame(1)
        loopEnd = animation:GetLoopEndingFrame()
    )"), 0) << lua_tostring(state, -1);
    lua_getglobal(state, "name");
    EXPECT_STREQ(lua_tostring(state, -1), "blink");
    EXPECT_EQ(ScriptTest::GlobalNumber(state, "width"), 32.0);
    EXPECT_EQ(ScriptTest::GlobalNumber(state, "count"), 2.0);
    // GetFrameDelay(1.9) reads index 1 after truncation, whose delay is 0.5.
    EXPECT_EQ(ScriptTest::GlobalNumber(state, "delay"), 0.5) << "indices truncate toward zero";
    EXPECT_EQ(ScriptTest::GlobalNumber(state, "loopEnd"), 1.0);
    // A string where a number is expected raises a Lua error, so luaL_dostring returns non-zero.
    EXPECT_NE(luaL_dostring(state, "animation:SetLoopEndingFrame('x')"), 0) << "a wrong type is a script error";
    lua_close(state);
}

} // namespace
} // namespace ZorvexTests

namespace ZorvexTests {
namespace {

using Zorvex::Circle;
using Zorvex::Layer;
using Zorvex::Line;

// One frame of a 60 Hz step, used for every layer and collision update.
constexpr float kStep = 1.0f / 60.0f;

// A sprite of one 2-frame animation of 16 x 16 cells in a layer of its own, with a
// collision body whose frames come from a collision actor of the game's assets.
class SpriteTests : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        // A 32 x 16 sheet cut into 2 columns gives the two 16 x 16 frames that MakeAnimation
        // builds.
        sheet = WriteSheet(folder, "sprite.png", 32, 16);
        layer = QEL_NEW Layer(0.0f);
    }

    void TearDown() override
    {
        // The layer is unloaded first. The collision assets are deleted only while a game exists
        // to hold them.
        if (layer) {
            layer->Unload();
        }
        if (Zorvex::GetGame() != nullptr) {
            GetGame().DeleteCollisionAssets();
        }
    }

    Core::SmartPointer<SpriteAnimation> MakeAnimation() const
    {
        // Two columns of one row, each frame shown for 0.5 s.
        return QEL_NEW SpriteAnimation(sheet, 2, 1, std::vector<float>{0.5f, 0.5f});
    }

    Core::SmartPointer<Sprite> MakeSprite() const { return QEL_NEW Sprite(MakeAnimation()); }

    // One animation of one frame: three segments forming a U and one circle, in a
    // bounding rectangle of (top 5, left -2, right 6, bottom -1).
    Collision2D::CollisionActor* AddActor()
    {
        auto* frame = new Collision2D::CollisionFrame();
        frame->AddCollisionLineSegment(Math::Point2D(0, 0), Math::Point2D(4, 0), 1, false);
        frame->AddCollisionLineSegment(Math::Point2D(4, 0), Math::Point2D(4, 4), 2, false);
        frame->AddCollisionLineSegment(Math::Point2D(0, 4), Math::Point2D(0, 0), 3, false);
        frame->AddCollisionCircle(Math::Point2D(2, 2), 1.5f, 4, false);
        // The bounding rectangle is given as (top, left, right, bottom), and the box tests add the
        // sprite's position to it.
        frame->SetBoundingRectangle(Collision2D::QelRect(5, -2, 6, -1), false);
        auto* animation = new Collision2D::CollisionAnimation();
        animation->AddCollisionFrame(frame);
        auto* actor = new Collision2D::CollisionActor();
        actor->AddCollisionAnimation(animation);
        // The game takes the actor into its collision assets. In a fresh fixture this is asset 0,
        // which the actor index of the sprites names.
        GetGame().AddCollisionAssets(actor);
        return actor;
    }

    // A sprite at (10, 20), depth 3, with a body of the actor, live in the layer after
    // one collision pass, so that its body holds its shapes in world space.
    Core::SmartPointer<Sprite> MakeSpriteWithBody()
    {
        Collision2D::CollisionActor* actor = AddActor();
        Core::SmartPointer<Sprite> sprite = MakeSprite();
        sprite->SetPosition(10.0f, 20.0f);
        sprite->SetZOrder(3.0f);
        sprite->AddCollision(new Collision2D::DynamicObject(), layer->GetCollisionId());
        sprite->GetCollisionObject()->AddCollisionData(actor, 0, 0);
        // Index 0 matches the asset position of the actor just registered.
        sprite->SetCollisionActorIndex(0);
        layer->AddGameObject(sprite.Get());
        // The layer update hands the current frame to the body, and the collision pass then places
        // that frame's shapes at the sprite's position.
        layer->Update(kStep);
        GetGame().GetCollisionEngine()->Update(kStep);
        return sprite;
    }

    TestSupport::TemporaryFolder folder;
    std::string sheet;
    Core::SmartPointer<Layer> layer;
};

TEST_F(SpriteTests, ASpriteHangsItsEngineSpriteUnderItsNode)
{
    Core::SmartPointer<Sprite> sprite = MakeSprite();
    // The engine sprite is the node's first child, and the animation's 32 / 2 split gives a
    // 16-pixel frame width.
    ASSERT_NE(sprite->GetRenderSprite().Get(), nullptr);
    EXPECT_EQ(sprite->GetNode()->GetChild(0).Get(), sprite->GetRenderSprite().Get());
    EXPECT_EQ(sprite->GetAnimationsCount(), 1);
    EXPECT_EQ(sprite->GetFramesCount(0), 2);
    EXPECT_EQ(sprite->GetFrameWidth(0), 16);
    EXPECT_FLOAT_EQ(sprite->GetFrameDelay(0, 1), 0.5f);
    // Animation 1 does not exist, so its frame count is 0 rather than an error. With no actor set,
    // the actor index stays at -1.
    EXPECT_EQ(sprite->GetFramesCount(1), 0) << "no animation 1";
    EXPECT_EQ(sprite->GetCollisionActorIndex(), -1);

    // A sprite made from a file name alone gets one frame that covers the whole 32-pixel-wide
    // image.
    Core::SmartPointer<Sprite> single(QEL_NEW Sprite(Core::String(sheet)));
    EXPECT_EQ(single->GetFramesCount(0), 1);
    EXPECT_EQ(single->GetFrameWidth(0), 32) << "one frame covers the whole image";
}

TEST_F(SpriteTests, ASpriteWithoutEngineSpriteAnswersQuietly)
{
    // A default sprite has no engine sprite. Every call here must return quietly and leave the
    // defaults untouched.
    Sprite sprite;
    sprite.Play(true);
    sprite.SetCurrentFrameIndex(1, true);
    sprite.SetFlipHorizontal(true);
    sprite.InternalUpdate(kStep);
    EXPECT_EQ(sprite.GetAnimationsCount(), 0);
    EXPECT_FALSE(sprite.IsPlaying());
    EXPECT_FALSE(sprite.GetFlipHorizontal());
    EXPECT_EQ(sprite.GetCurrentAnimationName(), Core::String());
}

TEST_F(SpriteTests, PlaybackControlsKeepTheirGuards)
{
    Core::SmartPointer<Sprite> sprite = MakeSprite();
    // A negative speed is clamped to 0, so an update of 0.3 s does not move the frame.
    sprite->SetAnimationSpeed(-2.0f);
    EXPECT_FLOAT_EQ(sprite->GetAnimationSpeed(), 0.0f);
    sprite->Play(true);
    sprite->GetRenderSprite()->Update(0.3f);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0) << "speed 0 stands still";

    sprite->SetAnimationSpeed(1.0f);
    sprite->GetRenderSprite()->Update(0.3f);
    // At speed 1 the timer reaches 0.3, still short of the first frame's 0.5 s delay.
    ASSERT_FLOAT_EQ(sprite->GetRenderSprite()->GetFrameTimer(), 0.3f);
    // Asking for the frame already shown leaves its timer running. Moving to frame 1 with false
    // restarts the timer at 0.
    sprite->SetCurrentFrameIndex(0, true);
    EXPECT_FLOAT_EQ(sprite->GetRenderSprite()->GetFrameTimer(), 0.3f) << "the current frame is not restarted";
    sprite->SetCurrentFrameIndex(1, false);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 1);
    EXPECT_FLOAT_EQ(sprite->GetRenderSprite()->GetFrameTimer(), 0.0f);
}

TEST_F(SpriteTests, OpacityAndTintReachTheEngineSpriteInTheStep)
{
    Core::SmartPointer<Sprite> sprite = MakeSprite();
    sprite->SetOpacity(0.25f);
    sprite->SetModulationColor(Math::Color(0, 1, 0, 1));
    // Opacity and tint are stored on the sprite and copied to the engine sprite only during
    // InternalUpdate.
    sprite->InternalUpdate(kStep);
    EXPECT_FLOAT_EQ(sprite->GetRenderSprite()->GetAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(sprite->GetRenderSprite()->GetColor().r, 0.0f);
    EXPECT_FLOAT_EQ(sprite->GetRenderSprite()->GetColor().g, 1.0f);
}

TEST_F(SpriteTests, TheStepHandsTheFrameShownToTheBody)
{
    Core::SmartPointer<Sprite> sprite = MakeSpriteWithBody();
    Collision2D::DynamicObject* body = sprite->GetCollisionObject();
    ASSERT_NE(body, nullptr);
    // After the collision pass, the body shows frame 0 of animation 0 of the registered actor.
    EXPECT_EQ(body->GetCurrentCollisionFrame(), GetGame().GetCollisionAssets()[0]->GetFrame(0, 0));
    // The frame index and the flip reach the body only through the next layer update.
    sprite->SetCurrentFrameIndex(1, false);
    sprite->SetFlipHorizontal(true);
    layer->Update(kStep);
    EXPECT_EQ(body->currentAnimationIndex, 0);
    EXPECT_EQ(body->currentFrameIndex, 1);
    EXPECT_TRUE(body->flipHorizontal);
    EXPECT_FALSE(body->flipVertical);
}

TEST_F(SpriteTests, TheCollisionDisplayShowsTheBodysShapesUntilSwitchedOff)
{
    Core::SmartPointer<Sprite> sprite = MakeSpriteWithBody();
    sprite->SetCollisionDataColor(Math::Color(0, 0, 1, 1));
    // With the display on, the layer update creates one line per segment and one circle per circle
    // of the body's current frame.
    sprite->SetVisibleCollisionData(true);
    layer->Update(kStep);

    ASSERT_EQ(sprite->GetCollisionDataLines().size(), 3u);
    ASSERT_EQ(sprite->GetCollisionDataCircles().size(), 1u);
    EXPECT_EQ(sprite->GetCollisionDataLinesInUse(), 3);
    EXPECT_EQ(sprite->GetCollisionDataCirclesInUse(), 1);
    const Line& first = *sprite->GetCollisionDataLines()[0];
    // The first segment, from (0, 0) to (4, 0), moves by the sprite's (10, 20) to run from (10,
    // 20) to (14, 20).
    EXPECT_FLOAT_EQ(first.GetStartPoint().x, 10.0f);
    EXPECT_FLOAT_EQ(first.GetStartPoint().y, 20.0f);
    EXPECT_FLOAT_EQ(first.GetEndPoint().x, 14.0f);
    // The display shapes sit 0.1 above the sprite's depth of 3.
    EXPECT_FLOAT_EQ(first.GetZOrder(), 3.1f);
    EXPECT_FLOAT_EQ(first.GetModulationColor().b, 1.0f);
    EXPECT_EQ(first.GetLayer(), layer.Get());
    const Circle& circle = *sprite->GetCollisionDataCircles()[0];
    EXPECT_FLOAT_EQ(circle.GetRadius(), 1.5f);
    // The circle's centre (2, 2) moves by (10, 20) to (12, 22).
    EXPECT_FLOAT_EQ(circle.GetPositionX(), 12.0f);
    EXPECT_FLOAT_EQ(circle.GetPositionY(), 22.0f);
    EXPECT_FLOAT_EQ(circle.GetZOrder(), 3.1f);

    // A second update moves the same objects.
    layer->Update(kStep);
    // The same three lines remain after a second update; no new ones are added.
    EXPECT_EQ(sprite->GetCollisionDataLines().size(), 3u);

    // A reference is kept so that the line can still be checked after the sprite lets go of it.
    const Core::SmartPointer<Line> kept = sprite->GetCollisionDataLines()[2];
    // Switching the display off asks for each shape to be destroyed and empties both lists and the
    // in-use counts.
    sprite->SetVisibleCollisionData(false);
    EXPECT_TRUE(kept->IsDestroyRequested());
    EXPECT_TRUE(sprite->GetCollisionDataLines().empty());
    EXPECT_TRUE(sprite->GetCollisionDataCircles().empty());
    EXPECT_EQ(sprite->GetCollisionDataLinesInUse(), 0);
}

TEST_F(SpriteTests, TheBoundingRectangleRunsClockwiseFromTheTopLeft)
{
    Core::SmartPointer<Sprite> sprite = MakeSpriteWithBody();
    sprite->SetVisibleBoundingRectangle(true);
    layer->Update(kStep);

    const auto& edges = sprite->GetBoundingRectangleLines();
    // World box: the frame's left -2 and right 6 plus x 10 give 8 and 16, and its top 5 and bottom
    // -1 plus y 20 give 25 and 19.
    const float top = 25.0f;
    const float left = 8.0f;
    const float right = 16.0f;
    const float bottom = 19.0f;
    const Math::Point2D corners[] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    // Edge i runs from corner i to corner i + 1 (mod 4), so the edges run top, right, bottom, then
    // left.
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_NE(edges[i].Get(), nullptr);
        EXPECT_FLOAT_EQ(edges[i]->GetStartPoint().x, corners[i].x) << "edge " << i;
        EXPECT_FLOAT_EQ(edges[i]->GetStartPoint().y, corners[i].y) << "edge " << i;
        EXPECT_FLOAT_EQ(edges[i]->GetEndPoint().x, corners[(i + 1) % 4].x) << "edge " << i;
        EXPECT_FLOAT_EQ(edges[i]->GetEndPoint().y, corners[(i + 1) % 4].y) << "edge " << i;
    }
    const Core::SmartPointer<Line> topEdge = edges[0];
    // Switching the box off asks each edge to be destroyed and clears its slot to null.
    sprite->SetVisibleBoundingRectangle(false);
    EXPECT_TRUE(topEdge->IsDestroyRequested());
    EXPECT_EQ(sprite->GetBoundingRectangleLines()[0].Get(), nullptr);
}

TEST_F(SpriteTests, ACopyStartsWithoutDisplayObjects)
{
    Core::SmartPointer<Sprite> source = MakeSpriteWithBody();
    source->SetVisibleCollisionData(true);
    source->SetCollisionDataColor(Math::Color(1, 1, 0, 1));
    layer->Update(kStep);
    ASSERT_FALSE(source->GetCollisionDataLines().empty());

    // The clone gets its own engine sprite under its own node, and keeps the display settings and
    // actor index. It has no display lines until its own update runs, while the source keeps its
    // three.
    Core::SmartPointer<Sprite> copy(static_cast<Sprite*>(source->Clone()));
    EXPECT_NE(copy->GetRenderSprite().Get(), source->GetRenderSprite().Get());
    EXPECT_EQ(copy->GetNode()->GetChild(0).Get(), copy->GetRenderSprite().Get());
    EXPECT_TRUE(copy->GetVisibleCollisionData());
    EXPECT_FLOAT_EQ(copy->GetCollisionDataColor().g, 1.0f);
    EXPECT_EQ(copy->GetCollisionActorIndex(), 0);
    EXPECT_TRUE(copy->GetCollisionDataLines().empty());
    EXPECT_EQ(copy->GetCollisionDataLinesInUse(), 0);
    EXPECT_EQ(source->GetCollisionDataLines().size(), 3u);
}

TEST_F(SpriteTests, ALoadedSpriteResumesItsPlayback)
{
    // One sprite plays flipped vertically. The other is paused on frame 1 and marked as a HUD
    // object, so both playback states are saved and restored.
    Core::SmartPointer<Sprite> playing = MakeSprite();
    playing->Play(true);
    playing->SetFlipVertical(true);
    Core::SmartPointer<Sprite> paused = MakeSprite();
    paused->Play(true);
    paused->SetCurrentFrameIndex(1, false);
    paused->Pause();
    paused->SetHUDObject(true);

    for (const Core::SmartPointer<Sprite>& source : {playing, paused}) {
        Core::MemoryFile file;
        // WriteObject and ReadObject round-trip the sprite, and the loaded one must rebuild its
        // engine sprite under its node.
        file.WriteObject(source);
        Core::SmartPointer<Sprite> loaded;
        ASSERT_TRUE(file.ReadObject(loaded));
        ASSERT_NE(loaded->GetRenderSprite().Get(), nullptr);
        EXPECT_EQ(loaded->GetNode()->GetChild(0).Get(), loaded->GetRenderSprite().Get());
        EXPECT_EQ(loaded->GetFramesCount(0), 2);
        EXPECT_EQ(loaded->IsPlaying(), source->IsPlaying());
        EXPECT_EQ(loaded->IsPaused(), source->IsPaused());
        EXPECT_EQ(loaded->GetCurrentFrameIndex(), source->GetCurrentFrameIndex());
        EXPECT_EQ(loaded->GetFlipVertical(), source->GetFlipVertical());
        EXPECT_EQ(loaded->IsHUDObject(), source->IsHUDObject());
    }
}

TEST_F(SpriteTests, ALoadedSpriteAttachesItsActorWhenTheIndexNamesOne)
{
    // Only asset 0 exists, so index 7 names no actor.
    AddActor();
    for (const std::int32_t index : {0, 7}) {
        // A body without actor, saved with the sprite: the loaded sprite names it by
        // the collision id of the record.
        Core::SmartPointer<Sprite> source = MakeSprite();
        source->AddCollision(new Collision2D::DynamicObject(), layer->GetCollisionId());
        source->SetCollisionActorIndex(index);
        Core::MemoryFile file;
        // The body is saved without collision data, so whether an actor is attached on load
        // depends only on the saved index.
        source->Save(file);

        Core::SmartPointer<Sprite> loaded(QEL_NEW Sprite());
        loaded->Load(file);
        EXPECT_FALSE(file.HasError());
        EXPECT_EQ(loaded->GetCollisionActorIndex(), index);
        ASSERT_NE(loaded->GetCollisionObject(), nullptr);
        EXPECT_EQ(loaded->GetCollisionObject()->GetOwner(), loaded.Get());
        // A current collision frame shows that the actor was attached, which happens only when
        // index 0 names the registered actor.
        const bool attached = loaded->GetCollisionObject()->GetCurrentCollisionFrame() != nullptr;
        EXPECT_EQ(attached, index == 0) << "actor index " << index;
    }
}

TEST_F(SpriteTests, EveryTruncatedSpriteStreamFailsCleanly)
{
    Core::SmartPointer<Sprite> source = MakeSpriteWithBody();
    source->SetVisibleCollisionData(true);
    layer->Update(kStep);
    Core::MemoryFile file;
    file.WriteObject(source);
    const std::vector<unsigned char> bytes(file.GetData(), file.GetData() + file.GetSize());

    // Every prefix shorter than the full stream, down to zero bytes, must make ReadObject report
    // failure.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        Core::MemoryFile truncated(bytes.data(), static_cast<std::uint32_t>(length));
        Core::SmartPointer<Sprite> read;
        EXPECT_FALSE(truncated.ReadObject(read));
        // A sprite partly built before the data ran out is taken out of the world, so it does not
        // linger in the game.
        if (read) {
            read->RemoveFromWorld();
        }
    }
}

TEST_F(SpriteTests, ScriptsBuildSpritesFromANameOrDefinitions)
{
    lua_State* state = ScriptTest::NewState();
    // A single string argument is taken as an image file name, giving a one-frame sprite.
    lua_pushstring(state, sheet.c_str());
    Core::SmartPointer<Sprite> named(QEL_NEW Sprite(state));
    EXPECT_EQ(named->GetFramesCount(0), 1);

    lua_settop(state, 0);
    Core::SmartPointer<SpriteAnimation> first = MakeAnimation();
    Core::SmartPointer<SpriteAnimation> second = MakeAnimation();
    first->PushToScript(state);
    // A sprite on the stack between two definitions is skipped, so only the two definitions become
    // animations.
    named->PushToScript(state); // not a definition: left out
    second->PushToScript(state);
    Core::SmartPointer<Sprite> animated(QEL_NEW Sprite(state));
    EXPECT_EQ(animated->GetAnimationsCount(), 2);
    EXPECT_TRUE(animated->HasScript());

    lua_settop(state, 0);
    // A lone boolean is neither a name nor a definition, so no engine sprite is made.
    lua_pushboolean(state, 1);
    Core::SmartPointer<Sprite> nothing(QEL_NEW Sprite(state));
    EXPECT_EQ(nothing->GetRenderSprite().Get(), nullptr);
    lua_close(state);
}

} // namespace
} // namespace ZorvexTests
