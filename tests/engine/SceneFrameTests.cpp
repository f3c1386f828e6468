// Whole frames drawn by the scene graph on the real renderer, read back from the back
// buffer before any swap. Pixels count from the bottom-left corner of the 800 x 600
// window.

#include "engine/Engine_Mesh.h"
#include "renderer/Renderer_AlphaBlendingState.h"
#include "renderer/Renderer_AlphaTestingState.h"
#include "renderer/Renderer_CullingState.h"
#include "renderer/Renderer_DepthBufferState.h"
#include "renderer/Renderer_LightingState.h"
#include "renderer/Renderer_StateCodes.h"
#include "renderer/Renderer_TexturingState.h"
#include "tests/engine/SceneFixture.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

namespace SceneTests {
namespace {

using Core::SmartPointer;
using Math::Matrix4x4;

constexpr Renderer::PixelRGBA kSolidRed{255, 0, 0, 255};
constexpr Renderer::PixelRGBA kSolidWhite{255, 255, 255, 255};
const Math::Color kWhite{1, 1, 1, 1};
const Math::Color kHalfWhite{1, 1, 1, 0.5f};

// The scale is applied before the translation, so the size never moves the centre: Square(-100,
// 50, 0, 20) is a 20 x 20 square centred at (-100, 50).
Matrix4x4 Square(float x, float y, float z, float size)
{
    return Matrix4x4::Translation(x, y, z) * Matrix4x4::Scale(size, size, 1);
}

class SceneFrame : public SceneFixture {
protected:
    // A 20-pixel HUD square of a red texture centred 100 pixels left of and 50 above
    // the window's centre.
    void AddRedHudSquare(const Math::Color& color)
    {
        // At one overlay unit per pixel from the centre (400, 300), the square covers columns 290
        // to 309 and rows 340 to 359.
        Engine::RenderItem item = QuadItem(SolidTexture("red.png", kSolidRed), Square(-100, 50, 0, 20), color);
        item.screenSpace = true;
        AddItem(item);
    }
};

TEST_F(SceneFrame, TheOverlayPlacesOneUnitPerPixelFromTheWindowCentre)
{
    const SmartPointer<Engine::Camera> camera = AddCamera(500);
    AddRedHudSquare(kWhite);

    ClearToBlack();
    DrawFrame(camera, {MakeViewport(0, 0, kWidth, kHeight)});

    // 20 x 20 = 400 pixels. The checks find the first and last red pixels inside and black one
    // pixel beyond each edge.
    EXPECT_EQ(CountPixels(kRed), 400);
    ExpectColor(ReadPixel(290, 340), kRed);
    ExpectColor(ReadPixel(309, 359), kRed);
    ExpectColor(ReadPixel(289, 350), kBlack);
    ExpectColor(ReadPixel(310, 350), kBlack);
    ExpectColor(ReadPixel(300, 339), kBlack);
    ExpectColor(ReadPixel(300, 360), kBlack);
}

TEST_F(SceneFrame, TheOverlayIsDrawnOnceAfterTheLastOfTwoViewports)
{
    const SmartPointer<Engine::Camera> camera = AddCamera(500);
    AddRedHudSquare(kHalfWhite);

    ClearToBlack();
    DrawFrame(camera, {MakeViewport(0, 0, kWidth / 2, kHeight), MakeViewport(kWidth / 2, 0, kWidth / 2, kHeight)});

    // Half alpha over black gives red 128. If the overlay were drawn after each of the two
    // viewports, the second draw would give 0.5 * 255 + 0.5 * 128, about 191.
    ExpectColor(ReadPixel(300, 350), {128, 0, 0});
    EXPECT_EQ(CountPixels({128, 0, 0}), 400);
}

TEST_F(SceneFrame, TransparentItemsAreDrawnBackToFrontWhateverTheOrderTheyCameIn)
{
    const auto texture = SolidTexture("white.png", kSolidWhite);
    const Engine::RenderItem red = QuadItem(texture, Square(0, 0, -5, 100), {1, 0, 0, 0.5f});
    // Blue at z = 3 is nearer the camera at 500 than red at z = -5. Drawn back to front, red over
    // black gives (128, 0, 0), and blue at half alpha over that gives (64, 0, 128).
    const Engine::RenderItem blue = QuadItem(texture, Square(0, 0, 3, 100), {0, 0, 1, 0.5f});
    for (const bool redFirst : {true, false}) {
        // A new scene on the same renderer for each order, so the items of the first order are
        // gone.
        scene_ = new Engine::SceneGraph(GetRenderer());
        const SmartPointer<Engine::Camera> camera = AddCamera(500);
        AddItem(redFirst ? red : blue);
        AddItem(redFirst ? blue : red);
        DrawFrame(camera, {MakeViewport(0, 0, kWidth, kHeight)});
        ExpectColor(ReadPixel(400, 300), {64, 0, 128});
    }
}

// Quads faded out completely (a transition layer at rest, alpha a rounding step below
// 0) cover the middle of the window: nothing of them is drawn, and the quads before
// and after them, which share their set-up, still are.
TEST_F(SceneFrame, FadedQuadsAreLeftOutAndTheQuadsAroundThemStillDraw)
{
    const auto texture = SolidTexture("white.png", kSolidWhite);
    for (const bool hud : {false, true}) {
        SCOPED_TRACE(hud ? "overlay" : "scene");
        scene_ = new Engine::SceneGraph(GetRenderer());
        const SmartPointer<Engine::Camera> camera = AddCamera(500);
        const Engine::RenderItem quads[] = {
            QuadItem(texture, Square(0, 0, -2, 400), {1, 1, 1, 0}),
            QuadItem(texture, Square(-100, 0, -1, 20), {1, 0, 0, 1}),
            QuadItem(texture, Square(0, 0, 0, 400), {0, 1, 0, -1.5e-7f}),
            QuadItem(texture, Square(100, 0, 1, 20), {0, 0, 1, 1}),
            QuadItem(texture, Square(0, 0, 2, 400), {1, 1, 1, 0}),
        };
        // The item is taken by value, so screenSpace is set on a copy and the array stays
        // unchanged for the next pass.
        for (Engine::RenderItem item : quads) {
            item.screenSpace = hud;
            AddItem(item);
        }
        ClearToBlack();
        // The count of generated primitives must be 4 in both the scene and the overlay.
        EXPECT_EQ(TestSupport::CountWhileDrawing(GL_PRIMITIVES_GENERATED, [&] { DrawFrame(camera, {MakeViewport(0, 0, kWidth, kHeight)}); }), 4u);
        const std::int32_t red = CountPixels(kRed);
        const std::int32_t blue = CountPixels(kBlue);
        EXPECT_GT(red, 300);
        EXPECT_GT(blue, 300);
        // Every pixel that is not red or blue is black, so none of the three large faded quads
        // left any colour.
        EXPECT_EQ(CountPixels(kBlack), kWidth * kHeight - red - blue);
    }
}

TEST_F(SceneFrame, AnEyeSpaceItemIgnoresTheViewAndTheNextOneUsesItAgain)
{
    const SmartPointer<Engine::Camera> camera = AddCamera(500);
    const auto texture = SolidTexture("white.png", kSolidWhite);
    // 500 units in front of the eye, 100 to the right: about 145 pixels right of the
    // centre when the view is ignored, about 72 when the camera's view applies.
    Engine::RenderItem eye = QuadItem(texture, Square(100, 0, -500, 20), {0, 1, 0, 1});
    eye.eyeSpace = true;
    AddItem(eye);
    AddItem(QuadItem(texture, Square(-100, 0, 0, 20), {0, 0, 1, 1}));

    ClearToBlack();
    DrawFrame(camera, {MakeViewport(0, 0, kWidth, kHeight)});

    // Column 545 is 400 + 145. With the view ignored, the green square is 500 units in front of
    // the eye, and 100 units there give about 145 pixels (600 / 414.2 per unit).
    ExpectColor(ReadPixel(545, 300), kGreen);
    // Column 472 is 400 + 72, where the green square would be if the camera's view applied: 1000
    // units away, so half the pixels per unit.
    ExpectColor(ReadPixel(472, 300), kBlack);
    // Column 255 is 400 - 145: the blue square is 500 units from the camera, so the view is in use
    // again for the next item.
    ExpectColor(ReadPixel(255, 300), kBlue);
}

// A unit square of two triangles with texture coordinates, its sub-mesh flagged.
SmartPointer<Engine::Mesh> SquareMesh()
{
    SmartPointer<Engine::Mesh> mesh(new Engine::Mesh());
    const Math::Vector3D corners[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    const Math::Vector2D texCoords[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        mesh->AddVertex(corners[i]);
        mesh->AddTexCoord(texCoords[i]);
    }
    for (std::int32_t index : {0, 1, 2, 0, 2, 3}) {
        mesh->AddIndex(index);
    }
    mesh->AddSubMesh({0, 5, -1, true});
    return mesh;
}

// The renderer's record of the states the queue's effects set.
struct EffectStates {
    bool blendingOn;
    std::int32_t sourceFactor;
    std::int32_t destinationFactor;
    bool depthTestOn;
    bool depthWriteOn;
    bool alphaTestOn;
    bool cullingOn;
    bool lightingOn;
    bool textureOn;
    std::int32_t textureEnvironment;
    bool operator==(const EffectStates&) const = default;
};

// Reads each state through the renderer's getters and not from GL.
EffectStates ReadEffectStates(Renderer::IRenderer& renderer)
{
    Renderer::AlphaBlendingState blending;
    Renderer::DepthBufferState depth;
    Renderer::AlphaTestingState alphaTest;
    Renderer::CullingState culling;
    Renderer::LightingState lighting;
    Renderer::TextureUnit0State texture;
    renderer.GetAlphaBlending(blending);
    renderer.GetDepthBuffer(depth);
    renderer.GetAlphaTesting(alphaTest);
    renderer.GetCulling(culling);
    renderer.GetLighting(lighting);
    renderer.GetTextureUnit0(texture);
    return {blending.blendingOn, blending.sourceFactor, blending.destinationFactor, depth.testOn,
            depth.writeOn,       alphaTest.testOn,      culling.cullingOn,           lighting.lightingOn,
            texture.enabled,     texture.environmentMode};
}

TEST_F(SceneFrame, TheQueueEffectBlendsWithTheItemsFactorsAndPutsEveryStateBack)
{
    const SmartPointer<Engine::Camera> camera = AddCamera(500);
    const auto texture = SolidTexture("white.png", kSolidWhite);
    const SmartPointer<Engine::Mesh> mesh = SquareMesh();
    Engine::RenderItem additive;
    additive.mesh = mesh;
    additive.subMesh = 0;
    additive.texture = texture;
    // With takeQueueEffect the queue supplies the effect, blending with the item's own factors,
    // here One/One.
    additive.takeQueueEffect = true;
    additive.sourceBlend = Renderer::BlendFactor::One;
    additive.destinationBlend = Renderer::BlendFactor::One;
    // At z = -1 it is farther than the blended square at z = 0, so it is drawn first.
    additive.worldTransform = Square(0, 0, -1, 100);
    additive.color = {0.5f, 0, 0, 1};
    Engine::RenderItem blended = additive;
    blended.sourceBlend = Renderer::BlendFactor::SourceAlpha;
    blended.destinationBlend = Renderer::BlendFactor::OneMinusSourceAlpha;
    blended.worldTransform = Square(0, 0, 0, 100);
    blended.color = {0, 1, 0, 0.5f};
    AddItem(additive);
    AddItem(blended);
    const SmartPointer<Engine::Viewport> viewport = MakeViewport(0, 0, kWidth, kHeight);
    viewport->SetClearColor({0, 0, 0.5f, 1});

    const EffectStates before = ReadEffectStates(GetRenderer());
    DrawFrame(camera, {viewport});

    // (0.5, 0, 0) added to the blue clear, then green at half opacity over that.
    ExpectColor(ReadPixel(400, 300), {64, 128, 64});
    EXPECT_EQ(ReadEffectStates(GetRenderer()), before);
}

TEST_F(SceneFrame, ClearAllChangesExactlyTheViewportsRectangle)
{
    // Columns 100 to 299 and rows 50 to 149; the checks find both corners inside and black one
    // pixel past the right and top edges.
    const SmartPointer<Engine::Viewport> viewport = MakeViewport(100, 50, 200, 100);
    viewport->SetClearColor({0, 1, 0, 1});
    ClearToBlack();
    viewport->Begin(GetRenderer());
    viewport->ClearAll(GetRenderer());
    viewport->End(GetRenderer());

    EXPECT_EQ(CountPixels(kGreen), 200 * 100);
    ExpectColor(ReadPixel(100, 50), kGreen);
    ExpectColor(ReadPixel(299, 149), kGreen);
    ExpectColor(ReadPixel(99, 50), kBlack);
    ExpectColor(ReadPixel(300, 149), kBlack);
    ExpectColor(ReadPixel(100, 150), kBlack);

    // A viewport of zero width clears no pixels.
    const SmartPointer<Engine::Viewport> empty = MakeViewport(400, 300, 0, 100);
    empty->SetClearColor({1, 0, 0, 1});
    empty->Begin(GetRenderer());
    empty->ClearAll(GetRenderer());
    empty->End(GetRenderer());
    EXPECT_EQ(CountPixels(kRed), 0);
}

TEST_F(SceneFrame, ABackgroundFillsItsViewportBehindTheScene)
{
    const SmartPointer<Engine::Camera> camera = AddCamera(500);
    // The left half of the image is red and the right half blue, so the 200-pixel-wide viewport
    // shows red near x = 110 and blue near x = 290.
    const Renderer::Image halves = TestSupport::MakeImage(64, 64, [](int x, int) {
        return x < 32 ? Renderer::PixelRGBA{255, 0, 0, 255} : Renderer::PixelRGBA{0, 0, 255, 255};
    });
    const std::string path = folder_.Write("halves.png", TestSupport::EncodePng(halves));
    const SmartPointer<Engine::Viewport> viewport = MakeViewport(100, 50, 200, 100);
    viewport->SetBackground(path.c_str());
    ASSERT_TRUE(viewport->GetBackground());
    EXPECT_FALSE(viewport->GetBackground()->IsMipmapped());

    ClearToBlack();
    DrawFrame(camera, {viewport});

    ExpectColor(ReadPixel(110, 100), kRed);
    ExpectColor(ReadPixel(290, 100), kBlue);
    // One pixel outside each edge of the viewport stays black.
    for (const auto& [x, y] : {std::pair{99, 100}, {300, 100}, {110, 49}, {110, 150}}) {
        ExpectColor(ReadPixel(x, y), kBlack);
    }
}

TEST_F(SceneFrame, AMeshDrawsItsReplacementVerticesAndALineItemItsOwnColour)
{
    const SmartPointer<Engine::Camera> camera = AddCamera(500);
    SmartPointer<Engine::Mesh> mesh = SquareMesh();
    // Loops over a copy of the vertices and not over the mesh's own container.
    for (const Math::Vector3D& corner : std::vector<Math::Vector3D>(mesh->GetVertices())) {
        mesh->AddReplacementVertex(corner + Math::Vector3D(1.0f, 0, 0));
    }
    Engine::RenderItem moved;
    moved.mesh = mesh;
    moved.subMesh = 0;
    moved.effect = Renderer::CreateColoredEffect();
    // Each replacement vertex moves one unit, which the scale of 40 turns into 40 units, so the
    // square's centre goes from x = -100 to x = -60 at y = 100.
    moved.worldTransform = Square(-100, 100, 0, 40);
    moved.color = {0, 1, 0, 1};
    AddItem(moved);

    const Math::Vector3D line[2] = {{-200, -100, 0}, {200, -100, 0}};
    Engine::RenderItem lineItem;
    lineItem.primitiveType = 1;
    lineItem.vertexArray = line;
    lineItem.vertexCount = 2;
    lineItem.color = {1, 0, 0, 1};
    AddItem(lineItem);

    ClearToBlack();
    DrawFrame(camera, {MakeViewport(0, 0, kWidth, kHeight)});

    // The replacement square sits one square width right of the plain one.
    const int centreX = 400 + static_cast<int>(-60 * 600 / 414.2f);
    ExpectColor(ReadPixel(centreX, 300 + 145), kGreen);
    // Column 256, the centre of the square without replacement, stays black.
    ExpectColor(ReadPixel(400 + static_cast<int>(-100 * 600 / 414.2f), 300 + 145), kBlack);
    // The line crosses the column about 145 pixels below the centre; smoothing may
    // share it between two rows.
    int red = 0;
    // Rows 140 to 169 in column 400 include row 155, which is 145 pixels below the centre at y =
    // -100.
    for (const Rgb& pixel : ReadRect(400, 300 - 160, 1, 30)) {
        red += pixel[0];
        // Green and blue are zero in every row, so the line is drawn in its own red only.
        EXPECT_EQ(pixel[1] + pixel[2], 0);
    }
    // The red summed over the rows has to reach 250, which still holds when smoothing splits the
    // line between two rows.
    EXPECT_GE(red, 250);
}

} // namespace
} // namespace SceneTests
