/*
 * Tests how render passes, techniques and effects hold their states, and check that the predefined
 * effect builders build the expected states and leave the renderer as they found it. A Pass keeps
 * one state per class. A Technique builds a restore list from its passes. Effects come from
 * factory functions and can be cloned. One table, BuilderCases, drives both the state check and
 * the drawing check. The drawing fixture follows the queue's order: update states, retrieve
 * restore states, apply the pass, draw, apply restore states. It compares raw GL readings taken
 * before and after.
 */
#include "renderer/Renderer_AlphaBlendingState.h"
#include "renderer/Renderer_AlphaTestingState.h"
#include "renderer/Renderer_CullingState.h"
#include "renderer/Renderer_CurrentColorState.h"
#include "renderer/Renderer_DepthBufferState.h"
#include "renderer/Renderer_Effect.h"
#include "renderer/Renderer_LightingState.h"
#include "renderer/Renderer_ParticleEffect.h"
#include "renderer/Renderer_TexturingState.h"
#include "renderer/Renderer_TextureManager.h"
#include "tests/support/ImageFiles.h"
#include "tests/renderer/RendererFixture.h"

#include <functional>
#include <typeindex>
#include <typeinfo>

namespace {

using namespace Renderer;

template <class T>
Core::SmartPointer<T> Make()
{
    // Default-constructs T through the placement operator new that takes the source file and line,
    // and gives the result to a SmartPointer.
    return Core::SmartPointer<T>(new (__FILE__, __LINE__) T());
}

// Returns the dynamic class of each state in pass order. State is polymorphic, so typeid on the
// dereferenced state names the derived class rather than State.
std::vector<std::type_index> ClassesOf(const Pass& pass)
{
    std::vector<std::type_index> classes;
    for (std::int32_t index = 0; index < pass.GetStateCount(); ++index) {
        const auto& state = *pass.GetState(index);
        classes.emplace_back(typeid(state));
    }
    return classes;
}

// AddState returns the slot index. A second AlphaBlendingState takes over slot 1 instead of being
// appended, so the count stays at 4. TextureUnit0State and TextureUnit1State count as different
// classes.
TEST(Pass, AStateReplacesTheOneOfItsClass)
{
    Pass pass;
    const auto firstBlending = Make<AlphaBlendingState>();
    EXPECT_EQ(pass.AddState(Make<DepthBufferState>()), 0);
    EXPECT_EQ(pass.AddState(firstBlending), 1);
    EXPECT_EQ(pass.AddState(Make<TextureUnit0State>()), 2);
    EXPECT_EQ(pass.AddState(Make<TextureUnit1State>()), 3);
    const auto secondBlending = Make<AlphaBlendingState>();
    EXPECT_EQ(pass.AddState(secondBlending), 1);
    EXPECT_EQ(pass.GetStateCount(), 4);
    EXPECT_EQ(pass.GetState(1).Get(), secondBlending.Get());
    // A count of one means the pass released the replaced state, and only the local pointer still
    // holds it.
    EXPECT_EQ(firstBlending->GetReferenceCount(), 1);
}

// Three classes appear across the two passes (depth, fog, culling), so the list has three entries.
// The second depth state, tagged 22, is not the one copied.
TEST(Technique, RestoreListHoldsOneResetCloneOfTheFirstStateOfEachClass)
{
    const auto firstDepth = Make<DepthBufferState>();
    firstDepth->compare = Compare::Greater;
    firstDepth->SetTag(11);
    const auto secondDepth = Make<DepthBufferState>();
    secondDepth->SetTag(22);
    const auto fog = Core::SmartPointer<FogState>(new (__FILE__, __LINE__) FogState(FogMode::Exponential, {1, 0, 0, 1}, 1, 2, 3, true));
    Core::SmartPointer<Pass> first = Make<Pass>();
    first->AddState(firstDepth);
    first->AddState(fog);
    Core::SmartPointer<Pass> second = Make<Pass>();
    second->AddState(Make<CullingState>());
    second->AddState(secondDepth);
    Technique technique;
    technique.AddPass(first);
    technique.AddPass(second);
    technique.BuildRestoreStates();
    ASSERT_EQ(technique.GetRestoreStateCount(), 3);

    const DepthBufferState* restoreDepth = nullptr;
    const FogState* restoreFog = nullptr;
    // The order of the restore list is not assumed, so the loop takes the first entry of each
    // wanted class wherever it sits.
    for (std::int32_t index = 0; index < 3; ++index) {
        State* state = technique.GetRestoreState(index).Get();
        // Each restore entry is its own object, never the pass's state itself.
        EXPECT_NE(state, firstDepth.Get());
        restoreDepth = restoreDepth != nullptr ? restoreDepth : dynamic_cast<const DepthBufferState*>(state);
        restoreFog = restoreFog != nullptr ? restoreFog : dynamic_cast<const FogState*>(state);
    }
    ASSERT_NE(restoreDepth, nullptr);
    EXPECT_EQ(restoreDepth->GetTag(), 11);
    // The restore clone keeps the tag and the fog colour, but compare comes back as Less and fog
    // is off, even though the source said Greater and on.
    EXPECT_EQ(restoreDepth->compare, Compare::Less);
    ASSERT_NE(restoreFog, nullptr);
    EXPECT_FALSE(restoreFog->fogOn);
    EXPECT_EQ(restoreFog->color, Math::Color(1, 0, 0, 1));

    // Rebuilding replaces the list rather than appending to it, so the count stays at 3.
    technique.BuildRestoreStates();
    EXPECT_EQ(technique.GetRestoreStateCount(), 3);

    // Clone returns a base pointer, which is cast and wrapped. The copy holds new passes and new
    // states, not the originals.
    const auto copy = Core::SmartPointer<Technique>(static_cast<Technique*>(technique.Clone()));
    EXPECT_EQ(copy->GetPassCount(), 2);
    EXPECT_EQ(copy->GetRestoreStateCount(), 3);
    EXPECT_NE(copy->GetPass(0).Get(), first.Get());
    EXPECT_NE(copy->GetPass(0)->GetState(0).Get(), firstDepth.Get());
}

// One predefined effect: a trace name, its factory, the expected IsTransparent value and the
// expected state classes in pass order.
struct BuilderCase {
    const char* name;
    std::function<Core::SmartPointer<Effect>()> build;
    bool transparent;
    std::vector<std::type_index> classes;
};

std::vector<BuilderCase> BuilderCases()
{
    const std::type_index color = typeid(CurrentColorState);
    const std::type_index unit0 = typeid(TextureUnit0State);
    const std::type_index depth = typeid(DepthBufferState);
    const std::type_index blending = typeid(AlphaBlendingState);
    const std::type_index alphaTest = typeid(AlphaTestingState);
    const std::type_index lighting = typeid(LightingState);
    const std::type_index culling = typeid(CullingState);
    // Order matters because ClassesOf is compared element by element. For example, "textured
    // nearest" has no culling state, and the coloured effects put the colour state first except
    // "coloured", where lighting follows it.
    return {
        {"blended", CreateBlendedEffect, true, {depth, blending, culling}},
        {"textured", CreateTexturedEffect, false, {unit0, depth, blending, alphaTest, lighting, culling}},
        {"textured nearest", CreateTexturedNearestEffect, false, {unit0, depth, blending, alphaTest, lighting}},
        {"texture replace", CreateTextureReplaceEffect, false, {unit0, depth}},
        {"coloured textured", CreateColoredTexturedEffect, true,
         {color, unit0, depth, blending, alphaTest, lighting, culling}},
        {"particle", CreateColoredTexturedParticleEffect, true,
         {color, unit0, depth, blending, alphaTest, lighting, culling}},
        {"coloured", CreateColoredEffect, false, {color, lighting, depth, blending, alphaTest}},
        {"second coloured", CreateSecondColoredEffect, false, {color, lighting, depth, blending, alphaTest}},
    };
}

TEST(PredefinedEffects, StatesAndFlags)
{
    for (const BuilderCase& c : BuilderCases()) {
        SCOPED_TRACE(c.name);
        const Core::SmartPointer<Effect> effect = c.build();
        EXPECT_EQ(effect->IsTransparent(), c.transparent);
        ASSERT_EQ(effect->GetTechniqueCount(), 1);
        const Core::SmartPointer<Technique> technique = effect->GetTechnique(0);
        ASSERT_EQ(technique->GetPassCount(), 1);
        const Core::SmartPointer<Pass> pass = technique->GetPass(0);
        EXPECT_EQ(ClassesOf(*pass), c.classes);
        // Every builder makes a single pass, so the restore list has one entry per state class.
        EXPECT_EQ(technique->GetRestoreStateCount(), static_cast<std::int32_t>(c.classes.size()));

        // Whatever the builder, each state of a given class is expected to hold the same settings:
        // depth tested with Less but not written, standard alpha blending, alpha test NotEqual,
        // culling off, unit 0 on, white colour.
        for (std::int32_t index = 0; index < pass->GetStateCount(); ++index) {
            State* state = pass->GetState(index).Get();
            if (auto* depth = dynamic_cast<DepthBufferState*>(state)) {
                EXPECT_TRUE(depth->testOn && !depth->writeOn && depth->compare == Compare::Less);
            } else if (auto* blending = dynamic_cast<AlphaBlendingState*>(state)) {
                EXPECT_TRUE(blending->blendingOn);
                EXPECT_EQ(blending->sourceFactor, BlendFactor::SourceAlpha);
                EXPECT_EQ(blending->destinationFactor, BlendFactor::OneMinusSourceAlpha);
            } else if (auto* alphaTest = dynamic_cast<AlphaTestingState*>(state)) {
                EXPECT_TRUE(alphaTest->testOn);
                EXPECT_EQ(alphaTest->compare, Compare::NotEqual);
            } else if (auto* culling = dynamic_cast<CullingState*>(state)) {
                EXPECT_FALSE(culling->cullingOn);
            } else if (auto* unit = dynamic_cast<TextureUnit0State*>(state)) {
                EXPECT_TRUE(unit->enabled);
            } else if (auto* color = dynamic_cast<CurrentColorState*>(state)) {
                EXPECT_EQ(color->color, Math::kWhite);
            }
        }
        // A second call shares nothing with the first.
        const Core::SmartPointer<Effect> other = c.build();
        EXPECT_NE(other->GetTechnique(0).Get(), technique.Get());
        EXPECT_NE(other->GetTechnique(0)->GetPass(0)->GetState(0).Get(), pass->GetState(0).Get());
    }
}

TEST(PredefinedEffects, TextureUnitSettings)
{
    const auto unitOf = [](const Core::SmartPointer<Effect>& effect) {
        // In the transparent cases below the colour state comes first and unit 0 sits at index 1.
        // In the opaque ones it is at index 0. The cast relies on that position.
        return static_cast<TextureUnit0State&>(*effect->GetTechnique(0)->GetPass(0)->GetState(effect->IsTransparent() ? 1 : 0));
    };
    // Environment, filter and wrap are compared as plain int32 values against the unit's fields.
    const struct {
        Core::SmartPointer<Effect> effect;
        std::int32_t environment;
        std::int32_t filter;
        std::int32_t wrap;
    } cases[] = {
        {CreateTexturedEffect(), TextureEnvironment::Modulate, TextureFilter::Linear, TextureWrap::Repeat},
        {CreateTexturedNearestEffect(), TextureEnvironment::Modulate, TextureFilter::Nearest, TextureWrap::ClampToEdge},
        {CreateTextureReplaceEffect(), TextureEnvironment::Replace, TextureFilter::Linear, TextureWrap::Repeat},
        {CreateColoredTexturedEffect(), TextureEnvironment::Modulate, TextureFilter::Linear, TextureWrap::ClampToEdge},
        {CreateColoredTexturedParticleEffect(), TextureEnvironment::Modulate, TextureFilter::Linear, TextureWrap::Repeat},
    };
    for (const auto& c : cases) {
        const TextureUnit0State& unit = unitOf(c.effect);
        EXPECT_EQ(unit.environmentMode, c.environment);
        EXPECT_EQ(unit.filter, c.filter);
        EXPECT_EQ(unit.wrapS, c.wrap);
        EXPECT_EQ(unit.wrapT, c.wrap);
        EXPECT_FALSE(unit.coordinateGeneration);
        EXPECT_FALSE(unit.oneDimensional);
    }
}

TEST(ParticleEffect, BlendingLinkIsThePassState)
{
    const Core::SmartPointer<Effect> effect = CreateColoredTexturedParticleEffect();
    auto& particle = dynamic_cast<ParticleEffect&>(*effect);
    // Index 3 follows the particle effect's order: colour, unit 0, depth, blending.
    const Core::SmartPointer<State> passBlending = effect->GetTechnique(0)->GetPass(0)->GetState(3);
    EXPECT_EQ(static_cast<State*>(particle.GetBlendingLink().Get()), passBlending.Get());
    // The setters change only the effect's stored factors. UpdateStates then carries them into the
    // linked pass state.
    particle.SetSourceFactor(BlendFactor::One);
    particle.SetDestinationFactor(BlendFactor::One);
    particle.UpdateStates();
    EXPECT_EQ(particle.GetBlendingLink()->sourceFactor, BlendFactor::One);
    EXPECT_EQ(particle.GetBlendingLink()->destinationFactor, BlendFactor::One);

    // The copy draws with the values its cloned pass holds; its factors change nothing.
    const auto copy = Core::SmartPointer<ParticleEffect>(static_cast<ParticleEffect*>(particle.Clone()));
    // The clone has no blending link, so its UpdateStates has nothing to write into, and its pass
    // keeps the factors it was cloned with.
    EXPECT_FALSE(copy->GetBlendingLink());
    EXPECT_TRUE(copy->IsTransparent());
    EXPECT_EQ(copy->GetSourceFactor(), BlendFactor::One);
    copy->SetSourceFactor(BlendFactor::Zero);
    copy->UpdateStates();
    const auto& copiedBlending =
        static_cast<AlphaBlendingState&>(*copy->GetTechnique(0)->GetPass(0)->GetState(3));
    EXPECT_EQ(copiedBlending.sourceFactor, BlendFactor::One);
    // Changing the copy leaves the original's linked state at One.
    EXPECT_EQ(particle.GetBlendingLink()->sourceFactor, BlendFactor::One);
}

// A texture stand-in: effects only hold it.
class FakeTexture : public ITexture {
public:
    // Fixed sizes, type and ID; Reload and Unload do nothing.
    std::int32_t GetWidth() const override { return 1; }
    std::int32_t GetHeight() const override { return 1; }
    std::int32_t GetDepth() const override { return 0; }
    std::int32_t GetType() const override { return 1; }
    std::uint32_t GetID() const override { return 0; }
    void Reload() override {}
    void Unload() override {}
    bool IsMipmapped() const override { return false; }
    const Core::String& GetFileName() const override { return name_; }

private:
    // Kept as a member so the reference that GetFileName returns stays valid after the call.
    Core::String name_;
};

TEST(Effect, CloneSharesTexturesAndCopiesTechniques)
{
    const Core::SmartPointer<Effect> effect = CreateBlendedEffect();
    const auto texture = Make<FakeTexture>();
    effect->SetTexture(0, texture);
    const auto copy = Core::SmartPointer<Effect>(static_cast<Effect*>(effect->Clone()));
    EXPECT_EQ(copy->GetTexture(0).Get(), texture.Get());
    // Three holders: the local pointer, the effect and the copy, since Clone shares the texture
    // pointer instead of copying the texture.
    EXPECT_EQ(texture->GetReferenceCount(), 3);
    EXPECT_TRUE(copy->IsTransparent());
    EXPECT_NE(copy->GetTechnique(0).Get(), effect->GetTechnique(0).Get());

    const auto later = Make<FakeTexture>();
    // A texture set after cloning does not reach the copy. Slot 31 is accepted.
    effect->SetTexture(31, later);
    EXPECT_FALSE(copy->GetTexture(31));
    effect->SetTexture(0, nullptr);
    // Clearing slot 0 on the original drops its reference. The copy still holds one.
    EXPECT_EQ(texture->GetReferenceCount(), 2);
}

class EffectDrawing : public RendererTests::RendererFixture {
protected:
    void SetUp() override
    {
        RendererFixture::SetUp();
        // When the base fixture skips the test there is no renderer to set up, so nothing more is
        // done.
        if (IsSkipped()) {
            return;
        }
        // A uniform 4 x 4 image is written as a PNG into the temporary folder, loaded through the
        // texture manager and set on unit 0. The snapshot's texture binding and parameter readings
        // then have a texture to report on.
        const auto image = TestSupport::MakeImage(4, 4, [](int, int) { return PixelRGBA{9, 9, 9, 255}; });
        texture_ = GetTextureManager()->GetTexture(folder_.Write("t.png", TestSupport::EncodePng(image)).c_str(), true);
        GetRenderer().SetTexture(0, texture_);
    }

    // Puts the renderer in a state unlike any effect's.
    void SetUnusualStates()
    {
        // Every value below differs from what any predefined effect sets (for example
        // GreaterOrEqual with writes on, against Less with writes off). A restore that misses a
        // setting therefore shows up as a changed snapshot.
        DepthBufferState depth;
        depth.compare = Compare::GreaterOrEqual;
        depth.writeOn = true;
        GetRenderer().SetDepthBuffer(depth);
        AlphaBlendingState blending;
        blending.sourceFactor = BlendFactor::DestinationColor;
        blending.destinationFactor = BlendFactor::Zero;
        GetRenderer().SetAlphaBlending(blending);
        CullingState culling;
        culling.face = CullFace::Front;
        GetRenderer().SetCulling(culling);
        AlphaTestingState alphaTest;
        alphaTest.compare = Compare::Greater;
        alphaTest.reference = 0.5f;
        GetRenderer().SetAlphaTesting(alphaTest);
        LightingState lighting;
        lighting.lightingOn = true;
        GetRenderer().SetLighting(lighting);
        GetRenderer().SetCurrentColor({0.5f, 0.25f, 0.125f, 1.0f});
        TextureUnit0State unit;
        unit.environmentMode = TextureEnvironment::Decal;
        unit.filter = TextureFilter::Nearest;
        unit.wrapS = TextureWrap::Clamp;
        unit.wrapT = TextureWrap::ClampToBorder;
        GetRenderer().SetTextureUnit0(unit);
    }

    // Twelve integers: eight glGetIntegerv readings followed by four texture parameters. Six
    // capability flags and the current colour. The defaulted operator== compares all of them.
    struct Snapshot {
        std::array<GLint, 12> integers;
        std::array<bool, 6> enabled;
        std::array<GLfloat, 4> color;
        bool operator==(const Snapshot&) const = default;
    };

    static Snapshot TakeSnapshot()
    {
        // Zero-initialised so every field has a defined value before comparison.
        Snapshot snapshot{};
        const GLenum names[] = {GL_DEPTH_FUNC,    GL_DEPTH_WRITEMASK, GL_BLEND_SRC,           GL_BLEND_DST,
                                GL_CULL_FACE_MODE, GL_ALPHA_TEST_FUNC, GL_TEXTURE_ENV_MODE,    GL_TEXTURE_BINDING_2D};
        for (std::size_t index = 0; index < std::size(names); ++index) {
            glGetIntegerv(names[index], &snapshot.integers[index]);
        }
        const GLenum parameters[] = {GL_TEXTURE_MAG_FILTER, GL_TEXTURE_MIN_FILTER, GL_TEXTURE_WRAP_S,
                                     GL_TEXTURE_WRAP_T};
        for (std::size_t index = 0; index < std::size(parameters); ++index) {
            // The parameters go after the eight integer readings, into slots 8 to 11.
            glGetTexParameteriv(GL_TEXTURE_2D, parameters[index], &snapshot.integers[std::size(names) + index]);
        }
        const GLenum capabilities[] = {GL_DEPTH_TEST, GL_BLEND,    GL_CULL_FACE,
                                       GL_ALPHA_TEST, GL_LIGHTING, GL_TEXTURE_2D};
        // The bound of six matches the six capabilities listed.
        for (std::size_t index = 0; index < snapshot.enabled.size(); ++index) {
            snapshot.enabled[index] = IsEnabled(capabilities[index]);
        }
        glGetFloatv(GL_CURRENT_COLOR, snapshot.color.data());
        return snapshot;
    }

    // The draw order of the render queue: save, apply the pass, draw, restore.
    void DrawWith(Effect& effect)
    {
        const Core::SmartPointer<Technique> technique = effect.GetTechnique(0);
        // UpdateStates runs first so the pass holds the effect's current values.
        // RetrieveRestoreStates must come before Apply, or the restore list would record the
        // pass's own settings instead of the renderer's earlier ones.
        effect.UpdateStates();
        technique->RetrieveRestoreStates();
        technique->GetPass(0)->Apply();
        GetRenderer().DrawRect(0.0f, 0.0f, 0.5f, 0.5f);
        technique->ApplyRestoreStates();
    }

    TestSupport::TemporaryFolder folder_;
    Core::SmartPointer<ITexture> texture_;
};

// Each case starts again from the unusual states. Depth and culling are also read back through the
// renderer, not only through GL.
TEST_F(EffectDrawing, EveryEffectPutsBackWhatItsPassChanged)
{
    for (const BuilderCase& c : BuilderCases()) {
        SCOPED_TRACE(c.name);
        SetUnusualStates();
        const Snapshot before = TakeSnapshot();
        const Core::SmartPointer<Effect> effect = c.build();
        DrawWith(*effect);
        EXPECT_EQ(TakeSnapshot(), before);
        DepthBufferState depth;
        GetRenderer().GetDepthBuffer(depth);
        EXPECT_EQ(depth.compare, Compare::GreaterOrEqual);
        EXPECT_TRUE(depth.writeOn);
        CullingState culling;
        GetRenderer().GetCulling(culling);
        EXPECT_EQ(culling.face, CullFace::Front);
    }
}

TEST_F(EffectDrawing, PassStatesAreInForceDuringTheDraw)
{
    SetUnusualStates();
    const Core::SmartPointer<Effect> effect = CreateBlendedEffect();
    const Core::SmartPointer<Technique> technique = effect->GetTechnique(0);
    technique->RetrieveRestoreStates();
    technique->GetPass(0)->Apply();
    // While the pass is in force, blending uses the source alpha, culling is off and the depth
    // test is Less. After the restore, blending is disabled again and the source factor is back to
    // the unusual DST_COLOR.
    EXPECT_TRUE(IsEnabled(GL_BLEND));
    EXPECT_EQ(GetInteger(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_FALSE(IsEnabled(GL_CULL_FACE));
    EXPECT_EQ(GetInteger(GL_DEPTH_FUNC), GL_LESS);
    technique->ApplyRestoreStates();
    EXPECT_FALSE(IsEnabled(GL_BLEND));
    EXPECT_EQ(GetInteger(GL_BLEND_SRC), GL_DST_COLOR);
}

// The nearest effect has no CullingState, so nothing in its pass or restore list touches culling,
// and culling enabled beforehand stays enabled.
TEST_F(EffectDrawing, NearestEffectLeavesCullingAlone)
{
    CullingState culling;
    culling.cullingOn = true;
    GetRenderer().SetCulling(culling);
    const Core::SmartPointer<Effect> effect = CreateTexturedNearestEffect();
    DrawWith(*effect);
    EXPECT_TRUE(IsEnabled(GL_CULL_FACE));
}

} // namespace
