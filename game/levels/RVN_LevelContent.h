#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

// The content of the game's levels as data: per level layer, one row per object in
// the order the layer's driver builds it (which is also the order the objects are
// updated in). A row holds the object's values; whatever it leaves at the defaults
// below is what the builders of its kind pass for every object. One builder per
// kind turns rows into objects.

// A sprite cut from one or two sprite sheets (game/levels/RVN_SpriteSheets.h): the
// grid and the frame count of every animation are the sheet's, every frame shows
// for 1.0 s at speed 1, and animation i is named after image i.
struct SpriteRow {
    static constexpr std::int32_t kNoCollision = -1;

    std::string_view name;
    std::string_view className = "Zorvex::Sprite";  // the registered name of the class built
    std::array<std::string_view, 2> images{};      // the second is empty for one animation
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    std::int32_t collisionType = 0;  // 0 the bounding rectangle, 1 the actor's shapes, kNoCollision none
    std::int32_t actor = 0;          // collision actor index, recorded also without collision
    bool updateOnIdle = false;
    bool playing = true;             // false: stopped on frame 0
    bool loop = true;
    float speed = 1.0f;
    bool visible = true;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    bool physics = false;  // a rigid body: the mass, no inertia, centre of mass at the pivot
    float mass = 0.0f;
    float velocityX = 0.0f;
    float velocityY = 0.0f;
    std::uint8_t zCollision = 0;       // the body's z-collision group
    bool canCollideWithGroup0 = true;  // false: group 0 left as a new body has it (not admitted)
    bool canCollideWithGroup1 = false;

    std::size_t AnimationCount() const { return images[1].empty() ? 1 : 2; }
};

// A text in the game's bitmap font ("\Resources\Fonts\GameFont\GameFont").
struct TextRow {
    std::string_view name;
    std::string_view text;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float opacity = 1.0f;
    bool visible = true;
    float scale = 1.0f;  // in both directions
};

// A sound under "\Resources\Sounds\", listener-relative, intensity 10, one static
// buffer, not streamed, volume 1, pitch 1, at (0, 0). Never played by its builder.
struct SoundRow {
    std::string_view name;
    std::string_view file;
    bool looping = false;
};

// A particle system with a point emitter at the system's origin firing all round, no
// gravity, particles recycled, living 2 s and added onto what lies beneath, shrinking
// from 1..2 to nothing while they fade from opaque to transparent white, nothing
// emitted until the rules raise the rate. A row names its texture and particle count
// and gives whatever differs.
struct ParticleRow {
    struct Range {
        float minimum;
        float maximum;
    };
    struct Rgba {
        float r, g, b, a;
    };
    struct Scale {
        float x, y;
    };

    std::string_view name;
    float emitterX = 0.0f;
    float emitterY = 0.0f;
    Range directionDegrees{0, 360};
    std::string_view texture;  // under "\Resources\ParticleSystems\"
    std::int32_t particleCount = 0;
    float size = 256.0f;       // side of the square that bounds the system
    float gravityX = 0.0f;
    float gravityY = 0.0f;
    float lifetime = 0.0f;
    float z = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    Scale scale{1, 1};
    bool visible = true;
    bool recycle = true;
    Range emissionRate{0, 0};   // particles per second
    std::int32_t sourceBlend = 6;  // blend factor numbers: 1 one, 6 source alpha, ...
    std::int32_t destinationBlend = 1;
    Rgba startColors[2] = {{1, 1, 1, 1}, {1, 1, 1, 1}};
    Rgba endColors[2] = {{1, 1, 1, 0}, {1, 1, 1, 0}};
    Range particleLifetime{2, 2};  // seconds
    Range particleSpeed{0, 0};
    std::optional<Range> rotationSpeed = std::nullopt;  // set only where given
    std::int32_t directionMode = 0;
    Scale startScales[2] = {{1, 1}, {2, 2}};
    Scale endScales[2] = {{0, 0}, {0, 0}};
    bool localCoordinates = false;
    float warmUp = 0.0f;       // seconds
};

using ContentRow = std::variant<SpriteRow, TextRow, SoundRow, ParticleRow>;

// The rows of layer (0 the HUD layer, 1 "layer1", 2 "layer2") of a level, in driver
// order; empty for a layer without objects and for an index out of range.
std::span<const ContentRow> GetLayerContent(std::size_t level, std::size_t layer);

// The object a skeleton mounts on another after the drivers ran (level 3: the
// shockwave rides on the credits button; level 4: the bullet-time ring on the
// player); both are rows of "layer1".
struct Mounting {
    std::size_t level;
    std::string_view parent;
    std::string_view child;
};
inline constexpr std::array<Mounting, 2> kMountings = {{
    {3, "creditsButton", "shockwavePS"},
    {4, "morphingone", "bulletTimePS"},
}};
