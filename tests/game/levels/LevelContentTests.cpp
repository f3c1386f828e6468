/*
 * Checks the level content tables against each other and against each level's expected layout. The
 * helpers filter a layer's span of ContentRow variants, pull any row's name through std::visit,
 * and look a row up by both alternative and name. The first test walks every level and layer,
 * matching each sprite's images to the sprite sheet table and to its actor's animation table. The
 * remaining tests pin the count, order, kinds and chosen fields of specific levels' layers. None
 * uses a fixture, so each test stands alone and no call order is needed.
 */
#include "game/levels/RVN_CollisionActors.h"
#include "game/levels/RVN_LevelContent.h"
#include "game/levels/RVN_LevelTable.h"
#include "game/levels/RVN_SpriteSheets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Gathers the image of each kActorAnimations entry whose actor matches, in table order. An actor
// with no entries yields an empty vector, which equals only a sprite that has no animations.
std::vector<std::string_view> ActorImages(std::int32_t actor)
{
    std::vector<std::string_view> images;
    for (const ActorAnimation& animation : kActorAnimations) {
        if (animation.actor == actor) {
            images.push_back(animation.image);
        }
    }
    return images;
}

// Copies out only the SpriteRow alternatives, in layer order. Other rows drop out, so an index
// into the result is not an index into the layer.
std::vector<SpriteRow> SpritesOf(std::span<const ContentRow> rows)
{
    std::vector<SpriteRow> sprites;
    for (const ContentRow& row : rows) {
        if (const auto* sprite = std::get_if<SpriteRow>(&row)) {
            sprites.push_back(*sprite);
        }
    }
    return sprites;
}

// The generic lambda compiles only while every alternative of ContentRow has a name member, so an
// alternative without one breaks every use of this helper at compile time.
std::string_view NameOf(const ContentRow& row)
{
    return std::visit([](const auto& object) { return object.name; }, row);
}

template <class Row>
const Row& Named(std::span<const ContentRow> rows, std::string_view name)
{
    // Both the alternative and the name must match. A row with the requested name but of another
    // kind is passed over, and with duplicate names only the first is returned.
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const ContentRow& row) {
        return std::holds_alternative<Row>(row) && NameOf(row) == name;
    });
    if (found == rows.end()) {
        // gtest catches the exception and reports the test as failed, so a missing row ends that
        // test instead of the whole run.
        throw std::runtime_error("no row " + std::string(name));
    }
    return std::get<Row>(*found);
}

std::vector<std::string_view> Names(std::span<const ContentRow> rows)
{
    std::vector<std::string_view> names;
    // Keeps every row, whatever its kind, with duplicates, so comparing the result against a list
    // pins order and count at once.
    std::transform(rows.begin(), rows.end(), std::back_inserter(names), NameOf);
    return names;
}

// A sprite's animations are its sheets, frame for frame, and its actor serves the
// same sheets in the same order, so the frames it shows always have shapes.
TEST(LevelContent, SpritesAgreeWithTheirSheetsAndActors)
{
    for (std::size_t level = 0; level < kLevelCount; ++level) {
        for (std::size_t layer = 0; layer < kLayersPerLevel; ++layer) {
            for (const SpriteRow& sprite : SpritesOf(GetLayerContent(level, layer))) {
                SCOPED_TRACE(std::string(sprite.name) + " of level " + std::to_string(level));
                // Only the first AnimationCount() entries are taken; entries beyond that count are
                // neither looked up nor compared.
                std::vector<std::string_view> images(sprite.images.begin(),
                                                     sprite.images.begin() + sprite.AnimationCount());
                for (std::string_view image : images) {
                    EXPECT_NE(FindSpriteSheet(image), nullptr) << image;
                }
                // Vector equality needs the same length and order. An actor with animations on
                // images A then B matches only a sprite listing A then B, not B then A.
                EXPECT_EQ(images, ActorImages(sprite.actor));
            }
        }
    }
}

TEST(LevelContent, LayerTwoHoldsNothingButTheCamera)
{
    for (std::size_t level = 0; level < kLevelCount; ++level) {
        EXPECT_TRUE(GetLayerContent(level, 2).empty()) << level;
    }
    // Asking one past the last level, or one past the last layer, gives an empty span rather than
    // an error.
    EXPECT_TRUE(GetLayerContent(10, 0).empty());
    EXPECT_TRUE(GetLayerContent(0, 3).empty());
}

TEST(LevelContent, IntroLevelsShowTheBackgroundUnderTheirLogo)
{
    // Indexed by level, so level 0 expects logo1 and level 2 expects logo3.
    const char* logos[] = {"logo1", "logo2", "logo3"};
    for (std::size_t level = 0; level < 3; ++level) {
        EXPECT_TRUE(GetLayerContent(level, 0).empty());
        const std::vector<SpriteRow> sprites = SpritesOf(GetLayerContent(level, 1));
        // Asserting the size first keeps the indexing below within range.
        ASSERT_EQ(sprites.size(), 2u);
        EXPECT_EQ(sprites[0].name, "background");
        EXPECT_EQ(sprites[0].z, 0.0f);
        EXPECT_EQ(sprites[1].name, logos[level]);
        EXPECT_EQ(sprites[1].className, "IntroLogo");
        EXPECT_EQ(sprites[1].z, 1.0f);
    }
}

TEST(LevelContent, MainMenuPlacesItsButtonsSoundsFirstAndTheFadeLast)
{
    const std::span<const ContentRow> hud = GetLayerContent(3, 0);
    // The asserted size makes hud[16] the last row, which the next lines check.
    ASSERT_EQ(hud.size(), 17u);
    EXPECT_TRUE(std::holds_alternative<SoundRow>(hud[0]));
    EXPECT_TRUE(std::holds_alternative<SoundRow>(hud[1]));
    EXPECT_EQ(NameOf(hud[16]), "transitionlayer");
    // std::get throws if the last row is not a sprite, and gtest reports that as a failure.
    EXPECT_EQ(std::get<SpriteRow>(hud[16]).z, 10.0f);
    const std::vector<std::string_view> names = Names(hud);
    // This name occurs four times, so Named would only ever reach the first of those rows.
    EXPECT_EQ(std::count(names.begin(), names.end(), "thumper"), 4);

    const std::span<const ContentRow> world = GetLayerContent(3, 1);
    EXPECT_EQ(Names(world), (std::vector<std::string_view>{"background", "creditsButton", "shockwavePS"}));
    // The first mounting attaches the particle system to the button, both rows of the world layer.
    EXPECT_EQ(kMountings[0].parent, "creditsButton");
    EXPECT_EQ(kMountings[0].child, "shockwavePS");

    const SpriteRow& mute = Named<SpriteRow>(hud, "muteButton");
    EXPECT_FALSE(mute.playing);
    EXPECT_FALSE(mute.loop);
    EXPECT_EQ(mute.scaleX, 0.5f);
    EXPECT_EQ(mute.scaleY, 0.5f);

    std::vector<std::string_view> geometric;
    for (std::size_t layer = 0; layer < 2; ++layer) {
        for (const SpriteRow& sprite : SpritesOf(GetLayerContent(3, layer))) {
            // A sprite updates while idle exactly when its collision type is 1, in both layers.
            EXPECT_EQ(sprite.collisionType == 1, sprite.updateOnIdle) << sprite.name;
            if (sprite.collisionType == 1) {
                geometric.push_back(sprite.name);
            }
        }
    }
    // Layer 0 is scanned before layer 1, so the HUD's sprite comes before the world's button.
    EXPECT_EQ(geometric, (std::vector<std::string_view>{"title_left", "creditsButton"}));

    const SpriteRow& credits = Named<SpriteRow>(world, "creditsButton");
    EXPECT_TRUE(credits.physics);
    EXPECT_EQ(credits.velocityX, 15.0f);
    EXPECT_EQ(credits.velocityY, 15.0f);
}

TEST(LevelContent, HighScoreScreenHasItsPlaceholdersAndHint)
{
    EXPECT_EQ(GetLayerContent(6, 0).size(), 4u);
    EXPECT_EQ(GetLayerContent(6, 1).size(), 7u);
    // Only the opacity and exact text of this row are pinned.
    const TextRow& hint = Named<TextRow>(GetLayerContent(6, 0), "text0");
    EXPECT_EQ(hint.text, "the secret lies within the dididado vod...");
    EXPECT_EQ(hint.opacity, 0.2f);
    EXPECT_EQ(Named<TextRow>(GetLayerContent(6, 0), "highscoreDisplay1").text, "MyText");
    EXPECT_EQ(Named<TextRow>(GetLayerContent(6, 0), "highscoreDisplay2").text, "MyText");
}

TEST(LevelContent, CreditsHideOnlyTheirClosingLine)
{
    EXPECT_EQ(GetLayerContent(7, 0).size(), 1u);
    const std::span<const ContentRow> world = GetLayerContent(7, 1);
    ASSERT_EQ(world.size(), 11u);
    const TextRow& closing = Named<TextRow>(world, "text2");
    EXPECT_EQ(closing.text, "THANKS FOR PLAYING! ^^");
    EXPECT_FALSE(closing.visible);
    for (const ContentRow& row : world) {
        // The if-initializer skips non-text rows and the one closing line; every other text must
        // be visible.
        if (const auto* text = std::get_if<TextRow>(&row); text != nullptr && text->name != "text2") {
            EXPECT_TRUE(text->visible) << text->name;
        }
    }
    for (const SpriteRow& sprite : SpritesOf(world)) {
        EXPECT_TRUE(sprite.visible) << sprite.name;
    }
    const std::string_view names = Named<TextRow>(world, "text1").text;
    // Exactly one newline, so this text spans two lines.
    EXPECT_EQ(std::count(names.begin(), names.end(), '\n'), 1);
}

TEST(LevelContent, TutorialPromptKeepsEverythingOnTheScreen)
{
    const std::span<const ContentRow> hud = GetLayerContent(9, 0);
    EXPECT_EQ(hud.size(), 9u);
    // The prompt has nothing in its world layer; everything sits on the HUD.
    EXPECT_TRUE(GetLayerContent(9, 1).empty());
    EXPECT_EQ(Named<TextRow>(hud, "text0").text,
              "IT IS HIGHLY RECOMMENDED FOR NEW PLAYERS \nTO PLAY THE TUTORIAL FIRST!\n\nCLICK ON THE 'HELP' BUTTON "
              "\nIF YOU ARE NEW TO THE GAME!");
    for (const ContentRow& row : hud) {
        EXPECT_FALSE(std::holds_alternative<SoundRow>(row));
    }
}

} // namespace

TEST(LevelContent, GameOverHidesTheLettersUntilTheScoreHasAPlace)
{
    const std::span<const ContentRow> hud = GetLayerContent(5, 0);
    ASSERT_EQ(hud.size(), 14u);
    // The world layer's order is pinned as well as its members.
    EXPECT_EQ(Names(GetLayerContent(5, 1)), (std::vector<std::string_view>{"buttonOut", "buttonIn", "background"}));
    // Seven texts first, then the sprites, the fade last.
    for (std::size_t index = 0; index < 7; ++index) {
        EXPECT_TRUE(std::holds_alternative<TextRow>(hud[index])) << index;
    }
    EXPECT_EQ(NameOf(hud.back()), "transitionlayer");
    EXPECT_EQ(Named<TextRow>(hud, "gameover").text, "    GAME OVER\n\nThank You For Playing!\n\n CLICK TO CONTINUE");
    // Each of the three letters starts hidden, shows "A", is drawn at scale 2 and sits at y -26.
    for (const char* letter : {"namer1", "namer2", "namer3"}) {
        const TextRow& row = Named<TextRow>(hud, letter);
        EXPECT_EQ(row.text, "A");
        EXPECT_FALSE(row.visible);
        EXPECT_EQ(row.scale, 2.0f);
        EXPECT_EQ(row.y, -26.0f);
    }
    EXPECT_EQ(Named<TextRow>(hud, "scoreDisplayMiddle").scale, 2.0f);
    // These pin each button's first image name as the table gives it.
    EXPECT_EQ(Named<SpriteRow>(hud, "downButton").images[0], "UPBUTTON");
    EXPECT_EQ(Named<SpriteRow>(hud, "nextButton").images[0], "BACKBUTTON");
    EXPECT_EQ(Named<SpriteRow>(hud, "nextButton").className, "GameOver_NextButton");
}

// The tutorial's HUD: eight texts, then ten sprites; five of them start hidden and
// both score texts show ten zeros.
TEST(LevelContent, TheHelpHudHidesWhatTheTutorialNeverShowsAtFirst)
{
    const std::span<const ContentRow> hud = GetLayerContent(8, 0);
    ASSERT_EQ(hud.size(), 18u);
    std::vector<std::string_view> hidden;
    for (std::size_t index = 0; index < hud.size(); ++index) {
        // The alternative is TextRow exactly for indexes 0 to 7, so the texts form a prefix and
        // sprites follow.
        EXPECT_EQ(std::holds_alternative<TextRow>(hud[index]), index < 8) << index;
        const bool visible = std::visit(
            [](const auto& row) {
                // The requires-expression lets rows without a visible member count as visible. For
                // those the discarded branch is never instantiated, so the lambda still compiles
                // for every alternative.
                if constexpr (requires { row.visible; }) {
                    return row.visible;
                }
                return true;
            },
            hud[index]);
        if (!visible) {
            hidden.push_back(NameOf(hud[index]));
        }
    }
    // Hidden names are pushed in row order, so this list pins their order as well.
    EXPECT_EQ(hidden, (std::vector<std::string_view>{"timer", "PauseText", "countdown1", "countdown2", "pointer"}));
    EXPECT_EQ(Named<TextRow>(hud, "HighScore").text, "0000000000");
    EXPECT_EQ(Named<TextRow>(hud, "HighScore2").text, "0000000000");
    EXPECT_EQ(Named<TextRow>(hud, "helptext").text, "MyText");
    EXPECT_EQ(Named<TextRow>(hud, "PauseText").text, "MyText");
    EXPECT_EQ(Named<SpriteRow>(hud, "ingame_menubutton").className, "HelpIngame_MenuButton");
    EXPECT_EQ(Named<SpriteRow>(hud, "HighScoreHUD").className, "HighScore");
    EXPECT_EQ(Named<SpriteRow>(hud, "HighScoreHUD2").className, "Zorvex::Sprite");
    EXPECT_EQ(NameOf(hud.back()), "transitionlayer");
}

// The tutorial's field: fifteen sounds, seven sprites of the tutorial's classes, three
// particle systems; only the template bullet admits group 1 (and not group 0), only
// the player is in group 1, and only "almostFever" loops.
TEST(LevelContent, TheHelpFieldHoldsTheTutorialsWorkingObjects)
{
    const std::span<const ContentRow> world = GetLayerContent(8, 1);
    ASSERT_EQ(world.size(), 25u);
    for (std::size_t index = 0; index < world.size(); ++index) {
        // Index ranges fix the layout: sounds at 0 to 14, sprites at 15 to 21, particle systems at
        // 22 to 24.
        EXPECT_EQ(std::holds_alternative<SoundRow>(world[index]), index < 15) << index;
        EXPECT_EQ(std::holds_alternative<SpriteRow>(world[index]), index >= 15 && index < 22) << index;
        EXPECT_EQ(std::holds_alternative<ParticleRow>(world[index]), index >= 22) << index;
    }
    for (const ContentRow& row : world) {
        if (const auto* sound = std::get_if<SoundRow>(&row)) {
            EXPECT_EQ(sound->looping, sound->name == "almostFever") << sound->name;
        }
    }
    std::vector<std::string_view> classes;
    for (const SpriteRow& sprite : SpritesOf(world)) {
        classes.push_back(sprite.className);
        EXPECT_EQ(sprite.canCollideWithGroup0, sprite.name != "masterdot") << sprite.name;
        EXPECT_EQ(sprite.canCollideWithGroup1, sprite.name == "masterdot") << sprite.name;
        // Only morphingone has z collision 1; every other sprite has 0.
        EXPECT_EQ(sprite.zCollision, sprite.name == "morphingone" ? 1 : 0) << sprite.name;
    }
    EXPECT_EQ(classes, (std::vector<std::string_view>{"Zorvex::Sprite", "HelpBullet", "HelperMind", "HelpEmitter",
                                                      "HelpFeverSweeper", "HelpFeverSweeper", "HelpingOne"}));
    const SpriteRow& up = Named<SpriteRow>(world, "feversweeperup");
    const SpriteRow& down = Named<SpriteRow>(world, "feversweeperdown");
    // The two sweepers share images, actor, z and physics and differ only in y among the fields
    // checked.
    EXPECT_EQ(up.images, down.images);
    EXPECT_EQ(up.actor, down.actor);
    EXPECT_EQ(up.z, down.z);
    EXPECT_EQ(up.physics, down.physics);
    EXPECT_NE(up.y, down.y);
    // subspan(22) is the last three rows, the particle systems, in order.
    EXPECT_EQ(Names(world.subspan(22)), (std::vector<std::string_view>{"vortexPS", "explodePS", "bulletTimePS"}));
}
