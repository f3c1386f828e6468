/*
 * These tests pin the common behaviour of the renderer's state objects. Clone yields a separate
 * object of the same dynamic type with the same fields and tag. Reset returns a state to its class
 * defaults, though some classes keep chosen fields. Freshly built states start from fixed
 * defaults.
 */
#include "renderer/Renderer_AlphaBlendingState.h"
#include "renderer/Renderer_AlphaTestingState.h"
#include "renderer/Renderer_ColorMaskState.h"
#include "renderer/Renderer_CullingState.h"
#include "renderer/Renderer_CurrentColorState.h"
#include "renderer/Renderer_DepthBufferState.h"
#include "renderer/Renderer_FogState.h"
#include "renderer/Renderer_MaterialState.h"
#include "renderer/Renderer_ScissorState.h"
#include "renderer/Renderer_StencilBufferState.h"
#include "renderer/Renderer_TexturingState.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

using namespace Renderer;

TEST(State, CloneIsAnIndependentCopyOfTheSameClassWithCountZero)
{
    Core::SmartPointer<AlphaBlendingState> original(new (__FILE__, __LINE__) AlphaBlendingState());
    original->sourceFactor = BlendFactor::One;
    original->blendingOn = true;
    original->SetTag(42);

    // Clone's result is cast to State before wrapping, so the checks below must recover the
    // derived type through the base class.
    Core::SmartPointer<State> clone(static_cast<State*>(original->Clone()));
    // The only reference expected is the one this SmartPointer just took.
    EXPECT_EQ(clone->GetReferenceCount(), 1);
    const State& cloned = *clone;
    // For a polymorphic State, typeid on the reference gives the dynamic type, so this fails if
    // the clone is a bare State. ASSERT stops the test before the static_cast below could act on
    // the wrong type.
    ASSERT_EQ(typeid(cloned), typeid(AlphaBlendingState));
    auto& copy = static_cast<AlphaBlendingState&>(*clone);
    EXPECT_EQ(copy.sourceFactor, BlendFactor::One);
    EXPECT_TRUE(copy.blendingOn);
    EXPECT_EQ(copy.GetTag(), 42);

    // Changing the copy must leave the original as it was, which shows the fields were copied into
    // a new object.
    copy.sourceFactor = BlendFactor::Zero;
    EXPECT_EQ(original->sourceFactor, BlendFactor::One);
}

TEST(State, ResetRestoresClassDefaultsAndKeepsTheTag)
{
    StencilBufferState stencil;
    stencil.compare = Compare::Equal;
    stencil.writeMask = 0x0F;
    stencil.testOn = true;
    stencil.SetTag(7);
    stencil.Reset();
    EXPECT_EQ(stencil.compare, Compare::Always);
    // The default write mask has every bit set.
    EXPECT_EQ(stencil.writeMask, 0xFFFFFFFFu);
    EXPECT_FALSE(stencil.testOn);
    EXPECT_EQ(stencil.GetTag(), 7);

    // Unlike the stencil state, a plain State clears its tag on Reset, so keeping the tag comes
    // from the derived class.
    State base;
    base.SetTag(7);
    base.Reset();
    EXPECT_EQ(base.GetTag(), 0);
}

TEST(State, TextureUnitResetKeepsGenerationAndTarget)
{
    TextureUnit3State unit;
    unit.environmentMode = TextureEnvironment::Modulate;
    unit.filter = TextureFilter::Linear;
    unit.wrapS = TextureWrap::Clamp;
    unit.wrapT = TextureWrap::ClampToEdge;
    unit.reserved = 5;
    unit.enabled = true;
    unit.coordinateGeneration = true;
    unit.oneDimensional = true;
    // Reset restores the sampling fields and clears enabled, but coordinateGeneration and
    // oneDimensional keep their values.
    unit.Reset();
    EXPECT_EQ(unit.environmentMode, TextureEnvironment::Decal);
    EXPECT_EQ(unit.filter, TextureFilter::Nearest);
    EXPECT_EQ(unit.wrapS, TextureWrap::Repeat);
    EXPECT_EQ(unit.wrapT, TextureWrap::Repeat);
    EXPECT_EQ(unit.reserved, 0);
    EXPECT_FALSE(unit.enabled);
    EXPECT_TRUE(unit.coordinateGeneration);
    EXPECT_TRUE(unit.oneDimensional);
}

TEST(State, FogResetKeepsColourAndMaterialResetHasBlackDiffuse)
{
    const Math::Color red{1.0f, 0.0f, 0.0f, 1.0f};
    // The checks below show the argument order: mode, colour, start, end, density and the on flag.
    FogState fog(FogMode::Exponential, red, 5.0f, 50.0f, 0.5f, true);
    // Every field but the colour returns to its default, so the red passed in survives.
    fog.Reset();
    EXPECT_EQ(fog.mode, FogMode::Linear);
    EXPECT_EQ(fog.color, red);
    EXPECT_EQ(fog.start, 0.0f);
    EXPECT_EQ(fog.end, 100.0f);
    EXPECT_EQ(fog.density, 0.0f);
    EXPECT_FALSE(fog.fogOn);

    Material material(red, red, red, red, 9.0f);
    // After Reset the ambient colour is a 0.2 grey and the other colours are black, all with alpha
    // one.
    material.Reset();
    EXPECT_EQ(material.ambient, Math::Color(0.2f, 0.2f, 0.2f, 1.0f));
    EXPECT_EQ(material.diffuse, Math::Color(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(material.specular, Math::Color(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(material.emission, Math::Color(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(material.shininess, 0.0f);
}

TEST(State, DefaultValues)
{
    const DepthBufferState depth;
    EXPECT_EQ(depth.compare, Compare::Less);
    EXPECT_TRUE(depth.testOn && depth.writeOn);
    const CullingState culling;
    EXPECT_EQ(culling.face, CullFace::Back);
    EXPECT_TRUE(culling.cullingOn);
    const ScissorState scissor;
    // The scissor box defaults to 640 by 480 and starts switched off.
    EXPECT_EQ(scissor.width, 640);
    EXPECT_EQ(scissor.height, 480);
    EXPECT_FALSE(scissor.scissorOn);
    const AlphaTestingState alphaTest;
    EXPECT_EQ(alphaTest.compare, Compare::Always);
    const ColorMaskState mask;
    EXPECT_TRUE(mask.red && mask.green && mask.blue && mask.alpha);
    EXPECT_EQ(CurrentColorState().color, Math::kWhite);
}

} // namespace
