// The scenes of scene_bench drawn by SFML 2.5, the engine's peer: sprites with texture
// rectangles of the same sheet, alpha-blended; sf::Text in DejaVu Sans with the same
// glyph count; a vertex array of particle quads rebuilt each frame. Every frame ends
// with glFinish, as on the engine's side, and is timed as there by the drawing thread's
// CPU time.

#include "bench/scene/SceneBenchCounters.h"
#include "bench/scene/SceneBenchScenes.h"
#include "bench/support/ThreadCpuClock.h"

#include <SFML/Graphics.hpp>
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using namespace SceneBench;
using BenchSupport::ThreadCpuClock;

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A single window is created on first use and then shared by every benchmark in this program.
sf::RenderWindow& Window()
{
    static sf::RenderWindow window(sf::VideoMode(kWidth, kHeight), "scene bench (SFML)", sf::Style::Titlebar);
    return window;
}

sf::Vector2f ToWindow(Position position)
{
    // SFML puts the origin at the top left with y down: (0, 0) maps to (400, 300), and the first
    // text's (-390, 280) maps to (10, 20).
    return {static_cast<float>(kWidth) / 2.0f + position.x, static_cast<float>(kHeight) / 2.0f - position.y};
}

sf::Texture MakeTexture(int side, const std::vector<std::uint8_t>& pixels)
{
    sf::Image image;
    image.create(static_cast<unsigned>(side), static_cast<unsigned>(side), pixels.data());
    sf::Texture texture;
    texture.loadFromImage(image);
    return texture;
}

template <class Frame>
void RunFrames(benchmark::State& state, Frame frame)
{
    sf::RenderWindow& window = Window();
    // Makes the window's GL context current on this thread, so the glFinish below waits for this
    // window's drawing.
    window.setActive(true);
    int frameIndex = 0;
    auto drawFrame = [&] {
        window.clear(sf::Color::Black);
        // frameIndex carries on from the warm-up, so the first measured frame is kWarmUpFrames, as
        // on the engine's side.
        frame(window, frameIndex++);
        glFinish();
    };
    for (int warm = 0; warm < kWarmUpFrames; ++warm) {
        drawFrame();
    }
    AllocationWindow allocations;
    for (auto _ : state) {
        const ThreadCpuClock::time_point start = ThreadCpuClock::now();
        drawFrame();
        state.SetIterationTime(std::chrono::duration<double>(ThreadCpuClock::now() - start).count());
    }
    allocations.Report(state);
}

void Sprites(benchmark::State& state)
{
    const sf::Texture sheet = MakeTexture(kSheetSide, MakeSheetPixels());
    std::vector<sf::Sprite> sprites(static_cast<std::size_t>(state.range(0)), sf::Sprite(sheet));
    for (sf::Sprite& sprite : sprites) {
        // With the origin at the cell's centre, the position is the sprite's centre, just as
        // FloorSprites centres its quads on theirs.
        sprite.setOrigin(kCellSide / 2.0f, kCellSide / 2.0f);
    }
    // lround(0.05 / (1/60)) = 3, so the cell advances every three frames, computed as FloorSprites
    // computes it.
    const int framesPerCell = static_cast<int>(std::lround(kFrameDelay / kFrameSeconds));
    RunFrames(state, [&](sf::RenderWindow& window, int frame) {
        for (std::size_t index = 0; index < sprites.size(); ++index) {
            // Sprite i shows cell (frame / 3 + i) % 8 of row i % 8; at frame 120, sprite 5 shows
            // cell 45 % 8 = 5 of row 5.
            const int cell = static_cast<int>((frame / framesPerCell + index) % kCellsPerRow);
            const int row = static_cast<int>(index % kCellsPerRow);
            // Texture rectangles are in texels counted from the image's top row, the order in
            // which MakeSheetPixels writes them.
            sprites[index].setTextureRect({cell * kCellSide, row * kCellSide, kCellSide, kCellSide});
            sprites[index].setPosition(ToWindow(SpritePosition(static_cast<int>(index), frame)));
            window.draw(sprites[index]);
        }
    });
}

void Glyphs(benchmark::State& state)
{
    sf::Font font;
    // Without the system font, the benchmark is skipped with an error rather than run on a
    // different face.
    if (!font.loadFromFile(kFontFile)) {
        state.SkipWithError("DejaVu Sans is missing (fonts-dejavu-core)");
        return;
    }
    std::vector<sf::Text> texts;
    for (int index = 0; index < state.range(0) / kCharactersPerText; ++index) {
        // The character size is kFontCell, 16 pixels, the cell size of the engine's generated
        // font.
        sf::Text text(MakeLine(index), font, kFontCell);
        text.setPosition(ToWindow(TextPosition(index)));
        texts.push_back(text);
    }
    RunFrames(state, [&](sf::RenderWindow& window, int) {
        for (const sf::Text& text : texts) {
            window.draw(text);
        }
    });
}

void Particles(benchmark::State& state)
{
    const sf::Texture texture = MakeTexture(kParticleSide, MakeParticlePixels());
    const auto count = static_cast<std::size_t>(state.range(0));
    sf::VertexArray quads(sf::Quads, count * 4);
    const sf::Vector2f corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // Texture coordinates are texels with the image's top row at 0, so the particle's lower
    // corners (y = -1) take the bottom row, 16.
    const sf::Vector2f texels[4] = {{0, kParticleSide}, {kParticleSide, kParticleSide}, {kParticleSide, 0}, {0, 0}};
    RunFrames(state, [&](sf::RenderWindow& window, int frame) {
        for (std::size_t index = 0; index < count; ++index) {
            const ParticleState p = ParticleAt(static_cast<int>(index), frame);
            const float radians = p.angle * std::numbers::pi_v<float> / 180.0f;
            const float c = std::cos(radians);
            const float s = std::sin(radians);
            // Half the quad's side is 8 * size pixels; size stays within 0.15 to 0.35, so quads
            // are 2.4 to 5.6 pixels across.
            const float half = kParticleSide * 0.5f * p.size;
            const sf::Vector2f centre = ToWindow({p.x, p.y});
            // Channels in 0..1 become bytes; an alpha of 0.8 gives 204.
            const sf::Color color(static_cast<sf::Uint8>(p.r * 255), static_cast<sf::Uint8>(p.g * 255),
                                  static_cast<sf::Uint8>(p.b * 255), static_cast<sf::Uint8>(p.a * 255));
            for (std::size_t k = 0; k < 4; ++k) {
                const sf::Vector2f corner = corners[k] * half;
                sf::Vertex& vertex = quads[index * 4 + k];
                // The corner is rotated in the y-up scene frame and its y then negated, just as
                // ToWindow flips the centre's y.
                vertex.position = centre + sf::Vector2f(c * corner.x - s * corner.y, -(s * corner.x + c * corner.y));
                vertex.texCoords = texels[k];
                vertex.color = color;
            }
        }
        // All particles go out in one draw with the particle texture.
        window.draw(quads, sf::RenderStates(&texture));
    });
}

} // namespace

// These take the same arguments as the engine's Quivala benchmarks, with manual time set from the
// thread CPU clock.
BENCHMARK(Sprites)->Name("SFML/Sprites")->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(Glyphs)->Name("SFML/Glyphs")->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(Particles)->Name("SFML/Particles")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK_MAIN();
