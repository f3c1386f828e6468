#include "tools/resgen/Resgen_Canvas.h"
#include "tools/resgen/Resgen_Generators.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace Resgen {
namespace {

// Particle textures are white with alpha: the particle system tints them and adds
// them to the picture. The shape is an opacity over the distance r from the centre
// (in units of the half side, so the edge midpoints lie at r = 1) and the angle.
using Opacity = std::function<double(double r, double angle)>;

void WriteParticle(Output& output, const std::string& name, int size, const Opacity& opacity)
{
    Bytes rgba(static_cast<std::size_t>(size) * size * 4);
    const double half = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double dx = (x + 0.5 - half) / half, dy = (y + 0.5 - half) / half;
            const double alpha = std::clamp(opacity(std::hypot(dx, dy), std::atan2(dy, dx)), 0.0, 1.0);
            std::uint8_t* pixel = &rgba[4 * (static_cast<std::size_t>(y) * size + x)];
            pixel[0] = pixel[1] = pixel[2] = 255;
            pixel[3] = static_cast<std::uint8_t>(std::lround(alpha * 255));
        }
    }
    output.Write("ParticleSystems/" + name, EncodePng(size, size, rgba));
}

// Smoothly 1 inside, 0 from the edge of the texture on.
double EdgeFade(double r)
{
    return std::clamp((1.0 - r) / 0.2, 0.0, 1.0);
}

double SoftRing(double r, double)
{
    return std::exp(-std::pow((r - 0.6) / 0.22, 2)) * EdgeFade(r);
}

double SoftDot(double r, double)
{
    return std::exp(-std::pow(r / 0.5, 2)) * EdgeFade(r);
}

// Arms that wind inwards, brightest half-way out.
Opacity Swirl(int arms, double twist)
{
    return [=](double r, double angle) {
        const double arm = 0.5 + 0.5 * std::cos(arms * angle + twist * r);
        const double body = std::exp(-std::pow((r - 0.45) / 0.3, 2));
        return std::pow(arm, 2.5) * body * EdgeFade(r) + 0.35 * std::exp(-std::pow(r / 0.12, 2));
    };
}

} // namespace

void GenerateParticleTextures(Output& output)
{
    // The bullet-time ring is drawn 32 to 64 times its size: small and soft.
    WriteParticle(output, "BulletTime.png", 8, SoftRing);
    WriteParticle(output, "BulletTime0.png", 8, SoftRing);
    WriteParticle(output, "BulletTime00.png", 8, SoftRing);
    WriteParticle(output, "DeathSwirl.png", 128, Swirl(3, 9.0));
    WriteParticle(output, "DeathSwirl0.png", 128, Swirl(2, 11.0));
    WriteParticle(output, "Particle_Texture.png", 16, SoftDot);
}

} // namespace Resgen
