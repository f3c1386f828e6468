// The form and buttons of gui_bench drawn by SFML 2.5, the GUI's peer, into an 800 x 600
// sf::RenderTexture: the form's frame strips of the skin cell in its colour and its grey
// picture stretched over the client area in one vertex array each, then every button nine
// quads of a 16 x 16 skin cell (4-texel borders kept, middles stretched) in one vertex
// array, and an sf::Text caption in DejaVu Sans. Every frame ends with glFinish and is
// timed by the drawing thread's CPU, as on the engine's side.

#include "bench/gui/GuiBenchScene.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/ThreadCpuClock.h"

#include <SFML/Graphics.hpp>
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <array>
#include <chrono>
#include <vector>

namespace {

using namespace GuiBench;

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The nine parts of a button at (left, top) in window coordinates (y down).
void AppendNineParts(sf::VertexArray& vertices, float left, float top)
{
    const auto border = static_cast<float>(kSkinBorder);
    const auto cell = static_cast<float>(kSkinCell);
    const std::array<float, 4> xs{left, left + border, left + kButtonWidth - border, left + kButtonWidth};
    const std::array<float, 4> ys{top, top + border, top + kButtonHeight - border, top + kButtonHeight};
    const std::array<float, 4> us{0.0f, border, cell - border, cell};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const sf::Vector2f corners[4] = {{xs[column], ys[row]}, {xs[column + 1], ys[row]},
                                             {xs[column + 1], ys[row + 1]}, {xs[column], ys[row + 1]}};
            const sf::Vector2f texels[4] = {{us[column], us[row]}, {us[column + 1], us[row]},
                                            {us[column + 1], us[row + 1]}, {us[column], us[row + 1]}};
            for (int corner = 0; corner < 4; ++corner) {
                vertices.append(sf::Vertex(corners[corner], texels[corner]));
            }
        }
    }
}

// A quad over the rectangle (window coordinates, y down) showing the texels (0, 0) to
// (side, side) of the texture in the colour.
void AppendQuad(sf::VertexArray& vertices, const sf::FloatRect& rect, float side, sf::Color color)
{
    vertices.append(sf::Vertex({rect.left, rect.top}, color, {0.0f, 0.0f}));
    vertices.append(sf::Vertex({rect.left + rect.width, rect.top}, color, {side, 0.0f}));
    vertices.append(sf::Vertex({rect.left + rect.width, rect.top + rect.height}, color, {side, side}));
    vertices.append(sf::Vertex({rect.left, rect.top + rect.height}, color, {0.0f, side}));
}

// The form's caption strip, bottom border and side borders.
sf::VertexArray FormFrame()
{
    const auto width = static_cast<float>(kWidth);
    const auto height = static_cast<float>(kHeight);
    const float sideHeight = height - kFormCaptionHeight - kFormBorder;
    const auto cell = static_cast<float>(kSkinCell);
    const sf::Color color(kFormColor[0], kFormColor[1], kFormColor[2]);
    sf::VertexArray frame(sf::Quads);
    AppendQuad(frame, {0.0f, 0.0f, width, kFormCaptionHeight}, cell, color);
    AppendQuad(frame, {0.0f, height - kFormBorder, width, kFormBorder}, cell, color);
    AppendQuad(frame, {0.0f, kFormCaptionHeight, kFormBorder, sideHeight}, cell, color);
    AppendQuad(frame, {width - kFormBorder, kFormCaptionHeight, kFormBorder, sideHeight}, cell, color);
    return frame;
}

sf::VertexArray FormPicture()
{
    sf::VertexArray picture(sf::Quads);
    AppendQuad(picture,
               {kFormBorder, kFormCaptionHeight, static_cast<float>(kWidth) - 2.0f * kFormBorder,
                static_cast<float>(kHeight) - kFormCaptionHeight - kFormBorder},
               static_cast<float>(kPictureSide), sf::Color::White);
    return picture;
}

} // namespace

void GuiBench::SfmlButtons(benchmark::State& state)
{
    sf::RenderTexture target;
    if (!target.create(kWidth, kHeight)) {
        state.SkipWithError("no render texture");
        return;
    }
    sf::Font font;
    if (!font.loadFromFile(kFontFile)) {
        state.SkipWithError("DejaVu Sans is missing (fonts-dejavu-core)");
        return;
    }
    sf::Image skinImage;
    skinImage.create(kSkinCell, kSkinCell, sf::Color(200, 200, 200));
    sf::Texture skin;
    skin.loadFromImage(skinImage);
    sf::Image pictureImage;
    pictureImage.create(kPictureSide, kPictureSide, sf::Color(128, 128, 128));
    sf::Texture picture;
    picture.loadFromImage(pictureImage);
    picture.setSmooth(true);
    const sf::VertexArray formFrame = FormFrame();
    const sf::VertexArray formPicture = FormPicture();
    sf::VertexArray parts(sf::Quads);
    std::vector<sf::Text> captions;
    for (int index = 0; index < state.range(0); ++index) {
        const float left = ButtonX(index);
        const float top = static_cast<float>(kHeight) - ButtonY(index) - kButtonHeight;
        AppendNineParts(parts, left, top);
        sf::Text caption(Caption(index), font, 12);
        caption.setPosition(left + 4.0f, top + 2.0f);
        captions.push_back(caption);
    }
    target.setActive(true);
    auto frame = [&] {
        target.clear(sf::Color::Black);
        target.draw(formFrame, &skin);
        target.draw(formPicture, &picture);
        target.draw(parts, &skin);
        for (const sf::Text& caption : captions) {
            target.draw(caption);
        }
        target.display();
        glFinish();
    };
    for (int warm = 0; warm < kWarmUpFrames; ++warm) {
        frame();
    }
    const std::size_t allocationsBefore = BenchSupport::GetAllocationCount();
    for (auto _ : state) {
        const BenchSupport::ThreadCpuClock::time_point start = BenchSupport::ThreadCpuClock::now();
        frame();
        state.SetIterationTime(std::chrono::duration<double>(BenchSupport::ThreadCpuClock::now() - start).count());
    }
    const auto frames = static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
    state.counters["allocs_per_frame"] =
        static_cast<double>(BenchSupport::GetAllocationCount() - allocationsBefore) / frames;
    state.counters["screen_objects"] = static_cast<double>(3 + captions.size());
    target.setActive(false);
}
