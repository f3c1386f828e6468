/*
 * Declares the field set shared by all eight texture unit states and the eight final classes that
 * carry it. Each unit class passes itself and TexturingState to StateOf through
 * TextureUnitStateOf. TextureUnitStateOf adds a ResetValues that forwards to ResetTexturing. Each
 * unit class also names its unit's IRenderer setter and getter as kSet and kGet. The constructors
 * are protected, so only derived classes can make a TexturingState.
 */
#pragma once

#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_State.h"
#include "renderer/Renderer_StateCodes.h"

#include <cstdint>

namespace Renderer {

// The settings of one texture unit; TextureUnit0State to TextureUnit7State differ only
// in the unit their renderer operations address.
class TexturingState : public State {
public:
    // These hold codes from the TextureEnvironment, TextureFilter and TextureWrap groups, stored
    // as plain int32 values.
    std::int32_t environmentMode = TextureEnvironment::Decal;
    std::int32_t filter = TextureFilter::Nearest;
    std::int32_t wrapS = TextureWrap::Repeat;
    std::int32_t wrapT = TextureWrap::Repeat;
    // Carried along; no operation reads it.
    std::int32_t reserved = 0;
    // Whether the unit is switched on; ResetTexturing sets it to false.
    bool enabled = false;
    bool coordinateGeneration = false;
    bool oneDimensional = false;

protected:
    TexturingState() = default;
    TexturingState(const TexturingState&) = default;
    TexturingState& operator=(const TexturingState&) = default;

    // Restores the defaults of the first six fields; coordinate generation and the
    // one-dimensional target stay as they are.
    void ResetTexturing();
};

// This is the shared base for the eight unit classes. Derived is the final class, so StateOf
// receives both the final class and TexturingState.
template <class Derived>
class TextureUnitStateOf : public StateOf<Derived, TexturingState> {
public:
    // this-> is needed because ResetTexturing lives in a dependent base class.
    void ResetValues() { this->ResetTexturing(); }
};

class TextureUnit0State final : public TextureUnitStateOf<TextureUnit0State> {
public:
    // These are member pointers into IRenderer; the other seven unit classes differ from this one
    // only in these two.
    static constexpr auto kSet = &IRenderer::SetTextureUnit0;
    static constexpr auto kGet = &IRenderer::GetTextureUnit0;
};

class TextureUnit1State final : public TextureUnitStateOf<TextureUnit1State> {
public:
    static constexpr auto kSet = &IRenderer::SetTextureUnit1;
    static constexpr auto kGet = &IRenderer::GetTextureUnit1;
};

class TextureUnit2State final : public TextureUnitStateOf<TextureUnit2State> {
public:
    static constexpr auto kSet = &IRenderer::SetTextureUnit2;
    static constexpr auto kGet = &IRenderer::GetTextureUnit2;
};

class TextureUnit3State final : public TextureUnitStateOf<TextureUnit3State> {
public:
    static constexpr auto kSet = &IRenderer::SetTextureUnit3;
    static constexpr auto kGet = &IRenderer::GetTextureUnit3;
};

class TextureUnit4State final : public TextureUnitStateOf<TextureUnit4State> {
public:
    static constexpr auto kSet = &IRenderer::SetTextureUnit4;
    static constexpr auto kGet = &IRenderer::GetTextureUnit4;
};

class TextureUnit5State final : public TextureUnitStateOf<TextureUnit5State> {
public:
    static constexpr auto kSet = &IRenderer::SetTextureUnit5;
    static constexpr auto kGet = &IRenderer::GetTextureUnit5;
};

class TextureUnit6State final : public TextureUnitStateOf<TextureUnit6State> {
public:
    static constexpr auto kSet = &IRenderer::SetTextureUnit6;
    static constexpr auto kGet = &IRenderer::GetTextureUnit6;
};

class TextureUnit7State final : public TextureUnitStateOf<TextureUnit7State> {
public:
    static constexpr auto kSet = &IRenderer::SetTextureUnit7;
    static constexpr auto kGet = &IRenderer::GetTextureUnit7;
};

} // namespace Renderer
