/*
 * Draws a small scene of textured quads into the fixture's renderer, then checks the pixels read
 * back and the GL states left afterwards. Each texture is an 8x8 image written as a PNG into a
 * temporary folder and loaded through the texture manager. DrawQuad binds the vertex and
 * coordinate arrays and the effect's texture on unit 0. It then records the technique's restore
 * states, applies pass 0, draws a four-vertex fan and restores. The four quads are drawn in order,
 * so later ones blend over earlier ones.
 */
#include "renderer/Renderer_Effect.h"
#include "renderer/Renderer_StateCodes.h"
#include "renderer/Renderer_TextureManager.h"
#include "tests/support/ImageFiles.h"
#include "tests/renderer/RendererFixture.h"

#include <cstdlib>

namespace {

using namespace Renderer;
using TestSupport::MakeImage;
using RendererTests::Rgb;

// A small scene drawn the way the render queue draws: a few textured quads, each
// through its effect (texture on unit 0, pass applied, draw, states put back).
class TexturedQuadsDemo : public RendererTests::RendererFixture {
protected:
    Core::SmartPointer<ITexture> LoadTexture(const std::string& name, PixelRGBA left, PixelRGBA right)
    {
        // Columns 0 to 3 take the left colour and 4 to 7 the right, so a quad shows the left
        // colour on its left half.
        const auto image = MakeImage(8, 8, [&](int x, int) { return x < 4 ? left : right; });
        return GetTextureManager()->GetTexture(folder_.Write(name, TestSupport::EncodePng(image)).c_str(), false);
    }

    void DrawQuad(Effect& effect, float left, float bottom, float right, float top)
    {
        // Corners run bottom-left, bottom-right, top-right, top-left at z = 0, and the coordinates
        // below map them to the texture's corners in the same order.
        const float positions[] = {left, bottom, 0, right, bottom, 0, right, top, 0, left, top, 0};
        const float coordinates[] = {0, 0, 1, 0, 1, 1, 0, 1};
        GetRenderer().SetVertexArray(positions);
        GetRenderer().SetTexCoordArray(0, coordinates);
        GetRenderer().SetPrimitiveType(PrimitiveKind::TriangleFan);
        GetRenderer().SetTexture(0, effect.GetTexture(0));
        const Core::SmartPointer<Technique> technique = effect.GetTechnique(0);
        // States are brought up to date before the technique records what to put back, and
        // recording comes before Apply so it captures the states from before this quad.
        effect.UpdateStates();
        technique->RetrieveRestoreStates();
        technique->GetPass(0)->Apply();
        GetRenderer().Draw(4);
        // Putting the recorded states back is what leaves blending, alpha test and texturing off
        // for the next quad and for the checks at the end.
        technique->ApplyRestoreStates();
        // The arrays point at locals of this call, so they are cleared before those locals go out
        // of scope.
        GetRenderer().SetVertexArray(nullptr);
        GetRenderer().SetTexCoordArray(0, nullptr);
    }

    static void ExpectColour(const Rgb& actual, const Rgb& expected)
    {
        for (std::size_t channel = 0; channel < 3; ++channel) {
            // Up to 2 per channel is allowed for rounding in blending; 127 against an expected 128
            // passes.
            EXPECT_LE(std::abs(actual[channel] - expected[channel]), 2)
                << "channel " << channel << ": " << int(actual[channel]) << " instead of " << int(expected[channel]);
        }
    }

    TestSupport::TemporaryFolder folder_;
};

TEST_F(TexturedQuadsDemo, BlendedQuadsMatchTheExpectedColours)
{
    const PixelRGBA red{255, 0, 0, 255};
    const PixelRGBA halfBlue{0, 0, 255, 128};
    const PixelRGBA green{0, 255, 0, 255};
    const PixelRGBA clear{0, 0, 0, 0};

    const Core::SmartPointer<Effect> opaque = CreateTexturedEffect();
    opaque->SetTexture(0, LoadTexture("red.png", red, red));
    const Core::SmartPointer<Effect> glass = CreateColoredTexturedEffect();
    glass->SetTexture(0, LoadTexture("glass.png", halfBlue, halfBlue));
    const Core::SmartPointer<Effect> cutout = CreateTexturedEffect();
    cutout->SetTexture(0, LoadTexture("cutout.png", green, clear));
    const Core::SmartPointer<Effect> tinted = CreateTexturedEffect();
    // Shares the red texture, so its colour differs from opaque's only through the current colour
    // set before drawing it.
    tinted->SetTexture(0, opaque->GetTexture(0));

    UsePixelCoordinates();
    // 0.2 of 255 gives 51, the background value checked below.
    GetRenderer().ClearAll({0.2f, 0.2f, 0.2f, 1.0f}, 1.0f, 0);
    GetRenderer().SetCurrentColor(Math::kWhite);
    DrawQuad(*opaque, 10, 10, 60, 60);
    DrawQuad(*glass, 40, 40, 90, 90);
    DrawQuad(*cutout, 100, 10, 150, 60);
    GetRenderer().SetCurrentColor({1.0f, 1.0f, 1.0f, 0.5f});
    DrawQuad(*tinted, 100, 70, 150, 110);

    const Rgb background{51, 51, 51};
    ExpectColour(ReadPixel(20, 20), {255, 0, 0});
    // Alpha 128 of 255 keeps 255 × 127/255 = 127 of the red and adds 255 × 128/255 = 128 of blue.
    ExpectColour(ReadPixel(50, 50), {127, 0, 128});  // half blue over red
    // The background keeps 51 × 127/255 ≈ 25 per channel, and blue becomes 128 + 25 = 153.
    ExpectColour(ReadPixel(80, 80), {25, 25, 153});  // half blue over the background
    ExpectColour(ReadPixel(110, 30), {0, 255, 0});
    ExpectColour(ReadPixel(140, 30), background);    // transparent texels fail the alpha test
    // Half of 255 red plus half of 51 background gives 153, while green and blue are half of 51,
    // about 25.
    ExpectColour(ReadPixel(125, 90), {153, 25, 25}); // red at half the current colour's alpha
    // (5, 100) lies outside every quad.
    ExpectColour(ReadPixel(5, 100), background);

    // The draws left the renderer as they found it.
    EXPECT_FALSE(IsEnabled(GL_BLEND));
    EXPECT_FALSE(IsEnabled(GL_ALPHA_TEST));
    EXPECT_FALSE(IsEnabled(GL_TEXTURE_2D));
}

} // namespace
