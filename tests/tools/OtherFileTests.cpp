/*
 * Checks the generated skins, cursor, game icon, level collision files and high-score table by
 * parsing each format here. Skin tables are a count followed by 32-byte records of eight floats.
 * Collision files are two record lists read as text: segments of six numbers, then circles of
 * five. The icon directory is walked by hand, and each entry's picture is decoded on its own,
 * besides going through the platform's icon decoder. Several tests also probe the alpha of chosen
 * pixels, to tie the numbers to the pictures.
 */
#include "pal/PAL_IconFile.h"
#include "tests/tools/GeneratedFiles.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace ResgenTest;

// One skin record, in file order: a cell's rectangle in the picture, then two offsets per axis
// inside that cell.
struct SkinRecord {
    float x, y, width, height, left, rightStart, bottom, topStart;
};

std::vector<SkinRecord> ReadSkinTable(const std::filesystem::path& path)
{
    const Bytes bytes = ReadBytes(path);
    const std::int32_t count = Int32At(bytes, 0);
    // A count of 2 needs exactly 4 + 2 * 32 = 68 bytes; a wrong size is only recorded as a
    // failure, and the records are still read.
    EXPECT_EQ(bytes.size(), 4u + 32u * count);
    std::vector<SkinRecord> records;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::size_t at = 4 + 32 * static_cast<std::size_t>(i);
        records.push_back({FloatAt(bytes, at), FloatAt(bytes, at + 4), FloatAt(bytes, at + 8), FloatAt(bytes, at + 12),
            FloatAt(bytes, at + 16), FloatAt(bytes, at + 20), FloatAt(bytes, at + 24), FloatAt(bytes, at + 28)});
    }
    return records;
}

// The static-collision file as the layer reads it: a word, a count, records of
// numbers each followed by one separator character (the last, the id, by none).
struct CollisionFile {
    bool ok = false;
    std::vector<std::vector<double>> segments;
    std::vector<std::vector<double>> circles;
};

// Reads a header word, whose text is not checked, and a count, then that many records of values
// numbers each. Between numbers, >> skips whitespace and reads any one character as the separator.
// Returns false on a negative count or on any failed read, leaving records partly filled.
bool ReadRecords(std::istream& in, int values, std::vector<std::vector<double>>& records)
{
    std::string word;
    int count = -1;
    if (!(in >> word >> count) || count < 0) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        std::vector<double> record(values);
        for (int v = 0; v < values; ++v) {
            char separator;
            if (!(in >> record[v]) || (v + 1 < values && !(in >> separator))) {
                return false;
            }
        }
        records.push_back(record);
    }
    return true;
}

CollisionFile ReadCollisionFile(const std::filesystem::path& path)
{
    std::istringstream in(ReadText(path));
    CollisionFile file;
    // Segments come first, then circles; if the segment list fails, the circle list is never read.
    file.ok = ReadRecords(in, 6, file.segments) && ReadRecords(in, 5, file.circles);
    std::string rest;
    // Anything left after the circles fails the file, so a count that is too small or trailing
    // text is caught.
    file.ok = file.ok && !(in >> rest);
    return file;
}

} // namespace

TEST(GuiFiles, SkinsHoldTheirRecordsInsideTheirPictures)
{
    struct Skin {
        const char* name;
        std::size_t records;
    };
    for (const Skin skin : {Skin{"DefaultFormSkin", 7}, Skin{"DefaultButtonSkin", 5}, Skin{"DefaultRadioButtonSkin", 10}}) {
        SCOPED_TRACE(skin.name);
        const auto base = GeneratedFolder() / "Skins" / skin.name / skin.name;
        const std::vector<SkinRecord> records = ReadSkinTable(base.string() + ".gui");
        const Picture picture = LoadPicture(base.string() + ".png");
        ASSERT_EQ(records.size(), skin.records);
        ASSERT_GT(picture.width, 0);
        for (const SkinRecord& r : records) {
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.x + r.width, picture.width);
            EXPECT_LE(r.y + r.height, picture.height);
            // Each axis's two offsets must be ordered inside the cell; for example, width 30
            // allows left 5 and rightStart 25.
            EXPECT_TRUE(0 <= r.left && r.left <= r.rightStart && r.rightStart <= r.width);
            EXPECT_TRUE(0 <= r.bottom && r.bottom <= r.topStart && r.topStart <= r.height);
            // v runs upwards: the cell's middle, in picture rows from the top.
            const int middleRow = picture.height - static_cast<int>(r.y + r.height / 2);
            // For example, y 10 and height 20 on a picture 64 rows high give row 64 - (10 + 10) =
            // 44, which must be inked.
            EXPECT_GT(picture.Alpha(static_cast<int>(r.x + r.width / 2), middleRow), 0);
        }
    }
    // These pictures have no record table, so only a non-zero decoded width is checked.
    for (const char* picture : {"White.png", "Gray.png", "Overlays/ComboDown.png", "Overlays/ComboDownDisabled.png"}) {
        EXPECT_GT(LoadPicture(GeneratedFolder() / "Skins" / picture).width, 0) << picture;
    }
}

TEST(GuiFiles, ArrowCursorPointsFromTheTopLeftPixel)
{
    const Picture arrow = LoadPicture(GeneratedFolder() / "Cursors" / "Arrow.png");
    ASSERT_EQ(arrow.width, 32);
    ASSERT_EQ(arrow.height, 32);
    // The top-left pixel must be at least half opaque and the other three corners fully
    // transparent, so the arrow's tip sits at (0, 0).
    EXPECT_GE(arrow.Alpha(0, 0), 128);
    EXPECT_EQ(arrow.Alpha(31, 0), 0);
    EXPECT_EQ(arrow.Alpha(0, 31), 0);
    EXPECT_EQ(arrow.Alpha(31, 31), 0);
}

TEST(GameIcon, HoldsPicturesOf16And32Pixels)
{
    const Bytes icon = ReadBytes(GeneratedFolder() / "GameIcon" / "GameIcon.ico");
    PAL::IconImage largest;
    // The platform decoder must accept the file and report 32 as the width of the largest picture;
    // after that, the directory is read by hand.
    ASSERT_TRUE(PAL::DecodeIcon(icon.data(), icon.size(), largest));
    EXPECT_EQ(largest.width, 32);
    // In an ICO file, bytes 4 and 5 hold the image count, and 16-byte directory entries follow
    // from byte 6. Each entry's first byte is the picture's side.
    ASSERT_EQ(UInt16At(icon, 4), 2);
    for (int entry = 0; entry < 2; ++entry) {
        const std::size_t at = 6 + 16 * static_cast<std::size_t>(entry);
        const int side = entry == 0 ? 16 : 32;
        EXPECT_EQ(icon.at(at), side);
        // Entry bytes 8 to 11 give the image's size and 12 to 15 its offset from the start of the
        // file; for example, the second entry begins at 6 + 16 = 22, so these fields are read at
        // 30 and 34.
        const std::int32_t size = Int32At(icon, at + 8), offset = Int32At(icon, at + 12);
        ASSERT_LE(static_cast<std::size_t>(offset) + size, icon.size());
        // Each image is decoded as a PNG on its own, so every entry must hold a PNG that decodes
        // to its stated side.
        const Picture picture = DecodePicture(Bytes(icon.begin() + offset, icon.begin() + offset + size));
        EXPECT_EQ(picture.width, side);
        EXPECT_EQ(picture.height, side);
    }
}

TEST(LevelFiles, EveryLayerHasACollisionFileAndTheMenuIsWalledIn)
{
    // Ten levels of three layers each: only level 3's layer 1 has segments, and no layer has
    // circles.
    for (int level = 0; level < 10; ++level) {
        for (int layer = 0; layer < 3; ++layer) {
            const std::string name = "level" + std::to_string(level) + "_layer" + std::to_string(layer) + ".txt";
            SCOPED_TRACE(name);
            const CollisionFile file = ReadCollisionFile(GeneratedFolder() / "Layers Collisions" / name);
            ASSERT_TRUE(file.ok);
            EXPECT_TRUE(file.circles.empty());
            EXPECT_EQ(file.segments.size(), level == 3 && layer == 1 ? 4u : 0u);
        }
    }
    // The four walls run corner to corner around x -400..400 and y -300..300 at z 0.
    const CollisionFile menu = ReadCollisionFile(GeneratedFolder() / "Layers Collisions" / "level3_layer1.txt");
    ASSERT_EQ(menu.segments.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const std::vector<double>& wall = menu.segments[i];
        // Indices wrap, so wall 3 must end where wall 0 starts. Fields 0 and 1 are a segment's
        // start, 2 and 3 its end, and 4 its z.
        const std::vector<double>& next = menu.segments[(i + 1) % 4];
        EXPECT_EQ(wall[2], next[0]);
        EXPECT_EQ(wall[3], next[1]);
        EXPECT_EQ(std::abs(wall[0]), 400);
        EXPECT_EQ(std::abs(wall[1]), 300);
        EXPECT_EQ(wall[4], 0);
        // Segments are one-sided: the normal, the direction turned left, faces the field.
        const double normalX = -(wall[3] - wall[1]), normalY = wall[2] - wall[0];
        // A negative dot product with the start corner means the normal points back toward the
        // origin; for example, the wall from (400, -300) to (400, 300) has normal (-600, 0) and
        // dot -240000.
        EXPECT_LT(normalX * wall[0] + normalY * wall[1], 0);
    }
}

TEST(LevelFiles, HighScoreTableHasTenFallingEntries)
{
    const std::string table = ReadText(GeneratedFolder() / "highscore.txt");
    // Lines must end in a plain \n; otherwise getline would leave a \r at the end of every value.
    EXPECT_EQ(table.find('\r'), std::string::npos);
    std::istringstream lines(table);
    std::vector<std::string> values;
    for (std::string line; std::getline(lines, line);) {
        values.push_back(line);
    }
    // Three lines per rank: the rank, a three-letter upper-case name and the score, for ten ranks.
    ASSERT_EQ(values.size(), 30u);
    // Starts at 2^40, so the first score only has to lie below that.
    long previous = 1L << 40;
    for (int rank = 1; rank <= 10; ++rank) {
        SCOPED_TRACE(rank);
        const std::string& name = values[3 * rank - 2];
        EXPECT_EQ(values[3 * rank - 3], std::to_string(rank));
        ASSERT_EQ(name.size(), 3u);
        for (char letter : name) {
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(letter)));
        }
        const long score = std::stol(values[3 * rank - 1]);
        // Scores must strictly fall, so two equal scores fail.
        EXPECT_LT(score, previous);
        EXPECT_GT(score, 0);
        previous = score;
    }
}
