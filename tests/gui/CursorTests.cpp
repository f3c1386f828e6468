/*
 * Checks the cursor manager: where the HUD's arrow cursor is drawn and at what size, how it is cut
 * at the window edge, that nothing is queued without a cursor, and how a cursor shared with
 * another owner is saved and loaded. CursorDrawing draws over a black window and reads pixels
 * back. The quarters of the arrow's picture read back in different colours, so each sample shows
 * which part landed where.
 */
#include "core/Core_MemoryFile.h"
#include "gui/Gui_Cursor.h"
#include "gui/Gui_CursorManager.h"
#include "tests/gui/GuiFixture.h"

namespace GuiTests {
namespace {

class CursorDrawing : public GuiFixture {
protected:
    // Queues the HUD's arrow at the mouse and draws it over black.
    void DrawArrowAt(std::int32_t x, std::int32_t y)
    {
        MoveMouse(x, y);
        GetHUD().GetCursorManager().SetCursor(GetHUD().GetDefaultCursor());
        ClearToBlack();
        GetHUD().GetCursorManager().Draw(0.0f);
        GetHUD().Draw();
    }
};

// The arrow's 16 x 16 picture is drawn 32 x 32 with its top-left corner on the mouse.
TEST_F(CursorDrawing, TheHotspotSitsOnTheMouseAndThePictureIsDrawn32Wide)
{
    DrawArrowAt(100, 200);
    // Samples 8 and 24 pixels in land in the middles of the 16-pixel quarters: red and green on
    // top, blue and white below; 131 and 169 are the last drawn column and row, and 99, 201, 132
    // and 167 lie just outside.
    ExpectColor(ReadPixel(108, 192), kRed);
    ExpectColor(ReadPixel(124, 192), kGreen);
    ExpectColor(ReadPixel(108, 176), kBlue);
    ExpectColor(ReadPixel(124, 176), kWhite);
    ExpectColor(ReadPixel(131, 169), kWhite);
    ExpectColor(ReadPixel(99, 192), kBlack);
    ExpectColor(ReadPixel(108, 201), kBlack);
    ExpectColor(ReadPixel(132, 176), kBlack);
    ExpectColor(ReadPixel(108, 167), kBlack);
}

TEST_F(CursorDrawing, AtTheWindowEdgeTheQuadIsCutAndShowsTheMatchingPart)
{
    DrawArrowAt(776, 10);
    // The left 24 columns and the top ten rows remain: the top quarters only.
    ExpectColor(ReadPixel(780, 5), kRed);
    // 776 + 24 = 800; (795, 5) and (799, 0) are still in the green quarter, up to the last column
    // and row.
    ExpectColor(ReadPixel(795, 5), kGreen);
    ExpectColor(ReadPixel(799, 0), kGreen);
}

TEST_F(CursorDrawing, WithoutACursorNothingIsQueued)
{
    GUI::CursorManager& manager = GetHUD().GetCursorManager();
    manager.SetCursor(nullptr);
    manager.Draw(0.0f);
    EXPECT_EQ(QueuedObjects(), 0u);
    manager.SetCursor(GetHUD().GetDefaultCursor());
    manager.Draw(0.0f);
    EXPECT_EQ(QueuedObjects(), 1u);
}

TEST_F(CursorDrawing, ACursorSharedWithAnotherOwnerIsSavedOnce)
{
    Core::SmartPointer<GUI::Cursor> cursor(new GUI::Cursor(GetFolder().PathOf("Hand.png")));
    cursor->SetHotspot({3, 29});
    GUI::CursorManager manager;
    manager.SetCursor(cursor);
    Core::MemoryFile file;
    // The cursor is written first and the manager, which refers to the same cursor, after it; the
    // reads below must follow that order.
    file.WriteObject(cursor);
    const std::uint32_t afterCursor = file.GetSize();
    manager.Save(file);
    EXPECT_LT(file.GetSize() - afterCursor, afterCursor) << "the second reference carries no cursor data";

    Core::MemoryFile reader(file.GetData(), file.GetSize());
    Core::SmartPointer<GUI::Cursor> read;
    ASSERT_TRUE(reader.ReadObject(read));
    GUI::CursorManager loaded;
    loaded.Load(reader);
    EXPECT_FALSE(reader.HasError());
    ASSERT_TRUE(read);
    // The loaded manager holds the very cursor object read first, not a second one.
    EXPECT_EQ(loaded.GetCursor(), read);
    EXPECT_EQ(read->GetHotspot(), Math::Vector2D(3, 29));
    EXPECT_EQ(read->GetImagePath(), cursor->GetImagePath());
}

TEST_F(CursorDrawing, AManagerRefusesAReferenceOfAnotherClass)
{
    Core::SmartPointer<GUI::CursorManager> other(new GUI::CursorManager());
    Core::MemoryFile file;
    // The file holds a cursor manager where Load expects a cursor reference; the reader records an
    // error, and the cursor the manager held before is cleared.
    file.WriteObject(other);
    Core::MemoryFile reader(file.GetData(), file.GetSize());
    GUI::CursorManager loaded;
    loaded.SetCursor(GetHUD().GetDefaultCursor());
    loaded.Load(reader);
    EXPECT_TRUE(reader.HasError());
    EXPECT_FALSE(loaded.GetCursor());
}

} // namespace
} // namespace GuiTests
