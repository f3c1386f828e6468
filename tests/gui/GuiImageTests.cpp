/*
 * Tests GUI::GuiImage, a nine-part picture laid out from a skin. The skin is a .gui table of
 * records, read by GUI::ReadSkinTable, each giving a cell of the .png picture and its borders; the
 * image's state picks the record. Parts are numbered row by row from the top, so part % 3 is the
 * column and part / 3 the row. The tests cover layout and texture coordinates, what marks the
 * image dirty, saving and loading, tables whose count disagrees with their bytes, reskinning and
 * an empty image.
 */
#include "core/Core_MemoryFile.h"
#include "gui/Gui_GuiImage.h"
#include "gui/Gui_SkinTable.h"
#include "tests/gui/GuiFixture.h"

#include <climits>

namespace GuiTests {
namespace {

using GUI::GuiImage;
using GUI::SkinRecord;

// The record of the layout examples: a 32 x 16 cell with borders 4 (left, right,
// bottom) and 4 (top, from TopStart 12).
constexpr SkinRecord kFramed{0, 0, 32, 16, 4, 28, 4, 12};

// The count is written as given rather than taken from the records, so a table can claim more or
// fewer records than it holds.
std::vector<std::uint8_t> TableBytes(std::int32_t count, const std::vector<SkinRecord>& records)
{
    Core::MemoryFile file;
    file << count;
    for (const SkinRecord& record : records) {
        file << record;
    }
    return {file.GetData(), file.GetData() + file.GetSize()};
}

class SkinImage : public GuiFixture {
protected:
    // Writes name.gui and name.png into the test's folder; the path without extension.
    Core::String WriteSkin(const char* name, const std::vector<std::uint8_t>& table, const Renderer::Image& picture)
    {
        GetFolder().Write(std::string(name) + ".gui", table);
        GetFolder().Write(std::string(name) + ".png", TestSupport::EncodePng(picture));
        // Both files share the name, and the returned path has no extension.
        return GetFolder().PathOf(name);
    }
    Core::String WriteSkin(const char* name, const std::vector<SkinRecord>& records)
    {
        return WriteSkin(name, TableBytes(static_cast<std::int32_t>(records.size()), records),
                         TestSupport::MakeImage(64, 32, [](int, int) { return Renderer::PixelRGBA{255, 255, 255, 255}; }));
    }
};

TEST_F(SkinImage, BordersKeepTheirSizeAndTheMiddleStretches)
{
    const SkinRecord shifted{16, 8, 32, 16, 4, 28, 4, 12};
    // State 1 picks the shifted record, whose cell starts at (16, 8) in the 64 x 32 picture.
    GuiImage image(WriteSkin("Framed", {kFramed, shifted}), {100, 30});
    image.SetPosition({10, 20});
    image.SetState(1);
    // Borders keep 4 and the middle takes the rest: 100 - 8 = 92 across and 30 - 8 = 22 up.
    const float widths[3] = {4, 92, 4};
    const float heights[3] = {4, 22, 4};
    for (std::size_t part = 0; part < GuiImage::kPartCount; ++part) {
        EXPECT_EQ(image.GetPart(part).GetWidth(), widths[part % 3]) << part;
        EXPECT_EQ(image.GetPart(part).GetHeight(), heights[part / 3]) << part;
    }
    // With y up, the top-left part sits at 20 + 30 - 4 = 46 and the bottom-right at 10 + 100 - 4 =
    // 106.
    EXPECT_EQ(image.GetPart(GuiImage::TopLeft).GetPosition(), Math::Vector2D(10, 46));
    EXPECT_EQ(image.GetPart(GuiImage::BottomRight).GetPosition(), Math::Vector2D(106, 20));
    // The centre spans (X + 4, Y + 4) to (X + 28, Y + 12) of the 64 x 32 picture.
    const GUI::TRectangle& centre = image.GetPart(GuiImage::Centre);
    // Across 64: 16 + 4 = 20 to 16 + 28 = 44. Up 32: 8 + 4 = 12 to 8 + 12 = 20.
    EXPECT_EQ(centre.GetTexCoord(0), Math::Vector2D(20.0f / 64, 12.0f / 32));
    EXPECT_EQ(centre.GetTexCoord(2), Math::Vector2D(44.0f / 64, 20.0f / 32));
    const GUI::TRectangle& topMiddle = image.GetPart(GuiImage::TopMiddle);
    // The top border runs from TopStart, 8 + 12 = 20, to 20 + 4 = 24.
    EXPECT_EQ(topMiddle.GetTexCoord(0), Math::Vector2D(20.0f / 64, 20.0f / 32));
    EXPECT_EQ(topMiddle.GetTexCoord(2), Math::Vector2D(44.0f / 64, 24.0f / 32));

    image.SetWidth(6);
    // At width 6 the middle would be 6 - 8, so it is held at 0. The right border then starts at 10
    // + 6 - 4 = 12, inside the left border's 10 to 14.
    EXPECT_EQ(image.GetPart(GuiImage::Centre).GetWidth(), 0.0f);
    EXPECT_EQ(image.GetPart(GuiImage::TopRight).GetPosition().x, 12.0f) << "the borders overlap";
    image.Draw({0, 0, 800, 600});
    // Six parts: the three of the zero-width middle column are left out.
    EXPECT_EQ(QueuedObjects(), 6u) << "the middle column is never queued";
}

TEST_F(SkinImage, EachPartShowsItsOwnPieceOfThePicture)
{
    // A 12 x 12 cell at the bottom of a 12 x 16 picture, each 4 x 4 piece its own
    // colour; the rows above the cell are black.
    const Rgb colors[9] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255},
                           {255, 0, 255}, {255, 255, 255}, {255, 128, 0}, {128, 0, 255}};
    const Renderer::Image picture = TestSupport::MakeImage(12, 16, [&colors](int x, int y) {
        if (y < 4) {
            return Renderer::PixelRGBA{0, 0, 0, 255};
        }
        // Each 4 x 4 piece below the black band takes the next colour, left to right and top to
        // bottom, so colors[part] is what that part should show.
        const Rgb& c = colors[(y - 4) / 4 * 3 + x / 4];
        return Renderer::PixelRGBA{c[0], c[1], c[2], 255};
    });
    // A y of 0 picks the bottom 12 rows of the 16-high picture, leaving the black band out.
    const SkinRecord nine{0, 0, 12, 12, 4, 8, 4, 8};
    GuiImage image(WriteSkin("Nine", TableBytes(1, {nine}), picture), {60, 36});
    image.SetPosition({200, 100});
    ClearToBlack();
    image.Draw({0, 0, 800, 600});
    GetHUD().Draw();
    // A 60 x 36 image at (200, 100) has columns 200-204, 204-256 and 256-260, and rows (y up)
    // 132-136, 104-132 and 100-104. Each probe sits inside one part.
    const std::int32_t columnX[3] = {202, 230, 258};
    const std::int32_t rowY[3] = {134, 118, 102};
    for (std::size_t part = 0; part < GuiImage::kPartCount; ++part) {
        SCOPED_TRACE(part);
        ExpectColor(ReadPixel(columnX[part % 3], rowY[part / 3]), colors[part]);
    }
    // One row above the image, nothing is drawn.
    ExpectColor(ReadPixel(230, 137), kBlack);
}

TEST_F(SkinImage, OnlyAChangeRefillsTheParts)
{
    GuiImage image(WriteSkin("Framed", {kFramed, kFramed}), {100, 30});
    const GUI::NRectangle screen(0, 0, 800, 600);
    image.Draw(screen);
    EXPECT_FALSE(image.IsDirty());
    // Re-setting the current state, opacity and position leaves the image clean; state 2, beyond
    // the two records, is ignored.
    image.SetState(0);
    image.SetState(2);
    image.SetOpacity(1.0f);
    image.SetPosition({0, 0});
    EXPECT_FALSE(image.IsDirty());
    EXPECT_EQ(image.GetState(), 0u);

    image.SetVisible(false);
    image.SetOpacity(0.5f);
    GetHUD().Clear();
    image.Draw(screen);
    EXPECT_EQ(QueuedObjects(), 0u);
    // The opacity change made while hidden stays pending until a visible Draw refills all nine
    // parts.
    EXPECT_TRUE(image.IsDirty()) << "a hidden image refills nothing";
    image.SetVisible(true);
    image.Draw(screen);
    EXPECT_FALSE(image.IsDirty());
    EXPECT_EQ(QueuedObjects(), 9u);

    // A smaller screen rectangle alone does not mark the image dirty.
    image.Draw({0, 0, 50, 50});
    EXPECT_FALSE(image.IsDirty());
}

TEST_F(SkinImage, ASavedImageComesBackInItsStateWithoutALayout)
{
    const SkinRecord wide{0, 0, 32, 16, 8, 24, 2, 10};
    const Core::String path = WriteSkin("Framed", {kFramed, kFramed, wide});
    GuiImage image(path, {100, 30});
    image.SetState(2);
    Core::MemoryFile file;
    image.Save(file);
    EXPECT_EQ(file.GetSize(), 525u + path.Size() + 32u * 3);

    GuiImage loaded;
    Core::MemoryFile reader(file.GetData(), file.GetSize());
    loaded.Load(reader);
    EXPECT_FALSE(reader.HasError());
    EXPECT_EQ(loaded.GetState(), 2u);
    EXPECT_EQ(loaded.GetName(), path);
    for (std::size_t part = 0; part < GuiImage::kPartCount; ++part) {
        // The loaded parts match the saved ones, texture coordinates included.
        EXPECT_EQ(loaded.GetPart(part), image.GetPart(part)) << part;
        EXPECT_EQ(loaded.GetPart(part).GetTexCoord(2), image.GetPart(part).GetTexCoord(2)) << part;
    }
    loaded.Draw({0, 0, 800, 600});
    EXPECT_EQ(QueuedObjects(), 9u);
}

struct BadTable {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::size_t records;
};

std::vector<BadTable> BadTables()
{
    const std::vector<std::uint8_t> full = TableBytes(3, {kFramed, kFramed, kFramed});
    // A count of zero or less reads nothing. A count beyond the bytes reads only the whole records
    // there, losing one to the five cut bytes, and three bytes cannot hold a whole count.
    return {
        {"negative", TableBytes(-1, {kFramed}), 0},
        {"zero", TableBytes(0, {kFramed}), 0},
        {"huge", TableBytes(INT_MAX, {kFramed}), 1},
        {"seven of three", TableBytes(7, {kFramed, kFramed, kFramed}), 3},
        {"cut record", {full.begin(), full.end() - 5}, 2},
        {"three bytes", {3, 0, 0}, 0},
    };
}

TEST(SkinTable, OnlyWholeRecordsPresentCount)
{
    for (const BadTable& c : BadTables()) {
        EXPECT_EQ(GUI::ReadSkinTable(c.bytes.data(), c.bytes.size()).size(), c.records) << c.name;
    }
    const std::vector<std::uint8_t> good = TableBytes(2, {kFramed, {1, 2, 3, 4, 5, 6, 7, 8}});
    const std::vector<SkinRecord> records = GUI::ReadSkinTable(good.data(), good.size());
    ASSERT_EQ(records.size(), 2u);
    // Fields come back in the written order, x first and topStart eighth.
    EXPECT_EQ(records[1].x, 1.0f);
    EXPECT_EQ(records[1].topStart, 8.0f);
}

TEST_F(SkinImage, BadTablesDrawOnlyTheRecordsPresent)
{
    for (const BadTable& c : BadTables()) {
        SCOPED_TRACE(c.name);
        GuiImage image(WriteSkin("Bad", c.bytes, FourColorImage()), {100, 30});
        EXPECT_EQ(image.GetRecordCount(), c.records);
        image.SetWidth(50);
        image.SetState(1);
        GetHUD().Clear();
        image.Draw({0, 0, 800, 600});
        // Any readable record gives all nine parts; with none the image queues nothing.
        EXPECT_EQ(QueuedObjects(), c.records == 0 ? 0u : 9u);
    }
    // A skin path with no files behaves like an empty table.
    GuiImage missing(GetFolder().PathOf("Missing"), {100, 30});
    EXPECT_EQ(missing.GetRecordCount(), 0u);
    missing.Draw({0, 0, 800, 600});
    EXPECT_EQ(QueuedObjects(), 0u);
}

TEST_F(SkinImage, AReskinnedImageKeepsItsLookButNotAStateTheNewSkinLacks)
{
    GuiImage source(WriteSkin("Three", {kFramed, kFramed, kFramed}), {100, 30});
    source.SetState(2);
    source.SetOpacity(0.5f);
    source.SetPosition({40, 50});
    // Built from another image, the new one keeps its state, opacity and size. The position is not
    // carried over, as BottomLeft is back at (0, 0).
    GuiImage same(WriteSkin("AlsoThree", {kFramed, kFramed, kFramed}), source);
    EXPECT_EQ(same.GetState(), 2u);
    EXPECT_EQ(same.GetOpacity(), 0.5f);
    EXPECT_EQ(same.GetPart(GuiImage::Centre).GetWidth(), 92.0f);
    EXPECT_EQ(same.GetPart(GuiImage::BottomLeft).GetPosition(), Math::Vector2D(0, 0));
    GuiImage fewer(WriteSkin("One", {kFramed}), source);
    // State 2 does not exist in a one-record skin, so the state falls back to 0.
    EXPECT_EQ(fewer.GetState(), 0u);
}

TEST_F(SkinImage, AShellDrawsNothingUntilLoaded)
{
    GuiImage shell;
    shell.SetWidth(40);
    // A default-made image has no records, so even with a width it queues nothing.
    shell.Draw({0, 0, 800, 600});
    EXPECT_EQ(QueuedObjects(), 0u);
}

} // namespace
} // namespace GuiTests
