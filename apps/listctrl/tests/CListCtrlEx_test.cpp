// Owner-drawn list control: shortening and alignment rules, row highlight
// across the columns and up to the right edge, focus and enabled colours.
#include "apps/listctrl/CListCtrlEx.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPalette>

#include "platform/text/sjis.h"

using platform::text::sjis;

namespace {

// The fixed metrics of the suite's monospaced face at 12 pixels: a
// single-byte character is 6 pixels wide, a double-byte one 12.
int Measure(std::string_view text) {
    // The loop steps with NextChar, so a double-byte character is counted once as 12 and its trail
    // byte is never measured by itself: "ABCD" followed by one such character gives 4 * 6 + 12 =
    // 36.
    int width = 0;
    for (size_t i = 0; i < text.size(); i = platform::text::NextChar(text, i))
        width += platform::text::CharLen(text, i) == 2 ? 12 : 6;
    return width;
}

// One row of the shortening table. The text has width less margin pixels to fit into, so the two
// numbers only matter by their difference.
struct ShortenCase {
    const char* what;
    std::string text;
    int width;
    int margin;
    std::string expected;
};

TEST(ShortenToFit, CutsWholeCharactersUntilTheDotsFit) {
    const std::string hyo = sjis("表");  // 0x95 0x5C: its trail byte is a backslash
    // The double-byte cases below rest on these exact two bytes, so a different conversion result
    // stops the test here instead of failing them one by one.
    ASSERT_EQ(hyo, "\x95\x5C");
    const std::string hyo5 = hyo + hyo + hyo + hyo + hyo;
    // Each "..." takes 18 pixels. "ABCDEFGH" is 48 wide and fits 60 - 12 = 48; with 47 left,
    // "ABCDE..." needs 48 and is still too wide, so "ABCD..." with 42 is the result. Five
    // double-byte characters take 60: at 54, three of them plus the dots fit exactly (36 + 18), at
    // 53 only two do. "W" has -2 pixels left and still keeps its character.
    const ShortenCase cases[] = {
        {"empty text", "", 0, 12, ""},
        {"exact fit", "ABCDEFGH", 60, 12, "ABCDEFGH"},
        {"one pixel over", "ABCDEFGH", 59, 12, "ABCD..."},
        {"a one-character text keeps its character", "W", 10, 12, "W..."},
        {"a one double-byte character stays whole", hyo, 5, 4, hyo + "..."},
        {"a double-byte last character goes whole", "ABCD" + hyo, 39, 4, "AB..."},
        {"double-byte characters, the dots just fit", hyo5, 54, 0, hyo + hyo + hyo + "..."},
        {"double-byte characters, one pixel short", hyo5, 53, 0, hyo + hyo + "..."},
        {"first column margin", "ABCD", 28, 4, "ABCD"},
    };
    for (const ShortenCase& c : cases)
        EXPECT_EQ(CListCtrlEx::ShortenToFit(Measure, c.text, c.width, c.margin), c.expected) << c.what;
}

struct AlignCase {
    const char* what;
    std::string text;
    int width;
    int format;
    std::string expectedText;
    int expectedFormat;
};

// FitColumnText takes no margin, but the expected results show 12 pixels being kept free. "Linux"
// (30) just fits a column of 42, while "Windows" (42) is cut to "Wi..." (12 + 18 = 30) and loses
// its right alignment. "Solaris" has 18 pixels left, so "S..." stays although it needs 24.
TEST(FitColumnText, AShortenedTextIsDrawnLeftAligned) {
    const AlignCase cases[] = {
        {"right, fits", "Linux", 42, CListCtrlEx::LVCFMT_RIGHT, "Linux", CListCtrlEx::LVCFMT_RIGHT},
        {"right, shortened", "Windows", 42, CListCtrlEx::LVCFMT_RIGHT, "Wi...", CListCtrlEx::LVCFMT_LEFT},
        {"centre, fits", "AB", 24, CListCtrlEx::LVCFMT_CENTER, "AB", CListCtrlEx::LVCFMT_CENTER},
        {"centre, one pixel over", "AB", 23, CListCtrlEx::LVCFMT_CENTER, "A...", CListCtrlEx::LVCFMT_LEFT},
        {"left stays left", "Solaris", 30, CListCtrlEx::LVCFMT_LEFT, "S...", CListCtrlEx::LVCFMT_LEFT},
    };
    for (const AlignCase& c : cases) {
        const CListCtrlEx::CellText cell = CListCtrlEx::FitColumnText(Measure, c.text, c.width, c.format);
        EXPECT_EQ(cell.text, c.expectedText) << c.what;
        EXPECT_EQ(cell.nFormat, c.expectedFormat) << c.what;
    }
}

// Shows a list of two 80 pixel columns and three rows next to a line edit. The line edit takes the
// focus, so every test starts with an unfocused list and no selected row.
class ListCtrlTest : public ::testing::Test {
protected:
    ListCtrlTest() {
        host.resize(340, 170);
        other.setGeometry(0, 0, 100, 30);
        list.setGeometry(0, 40, 320, 120);
        list.InsertColumn(0, "ID", CListCtrlEx::LVCFMT_LEFT, 80);
        list.InsertColumn(1, "PLATFORM", CListCtrlEx::LVCFMT_LEFT, 80);
        for (int i = 0; i < 3; ++i) {
            list.InsertItem(i, "SYS" + std::to_string(i));
            list.SetItemText(i, 1, "Windows");
        }
        host.show();
        // Focus is only given to widgets of the active window, so the window is activated before
        // setFocus, and the events are processed before a test looks at hasFocus.
        QApplication::setActiveWindow(&host);
        other.setFocus();
        QApplication::processEvents();
    }

    // The colour drawn at x in the middle of a row.
    QColor PixelOfRow(int row, int x) {
        // The viewport is rendered anew for each call, so a changed state or colour shows without
        // waiting for a paint event. x counts from the viewport's left edge.
        const QImage image = list.viewport()->grab().toImage();
        const QRect r = list.visualItemRect(list.topLevelItem(row));
        return image.pixelColor(x, r.center().y());
    }

    // The host must stay declared before its two children. Members are destroyed in reverse order,
    // so the children leave their parent first; the other way round the host would delete them as
    // its children and they would be destroyed twice.
    QWidget host;
    QLineEdit other{&host};
    CListCtrlEx list{&host};
};

TEST_F(ListCtrlTest, SelectedRowIsHighlightedToTheRightEdgeOnlyWhenAsked) {
    ASSERT_EQ(list.m_nClientWidth, list.viewport()->width());
    // The line edit holds the focus here, so without LVS_SHOWSELALWAYS the selected row would not
    // be highlighted at all.
    list.ModifyStyle(0, CListCtrlEx::LVS_SHOWSELALWAYS | CListCtrlEx::LVS_SINGLESEL);
    list.SetItemState(1, CListCtrlEx::LVIS_SELECTED, CListCtrlEx::LVIS_SELECTED);
    const QColor highlight = list.palette().color(QPalette::Active, QPalette::Highlight);
    const int beyondColumns = 200;
    // The probe at 200 must lie right of the columns, which end at 160, and still inside the
    // client area; otherwise the checks on the extended part would prove nothing.
    ASSERT_LT(list.header()->length(), beyondColumns);
    ASSERT_LT(beyondColumns, list.m_nClientWidth);

    EXPECT_EQ(PixelOfRow(1, 120), highlight) << "across the second column";
    EXPECT_EQ(PixelOfRow(1, beyondColumns), highlight) << "up to the right edge";
    EXPECT_EQ(PixelOfRow(0, beyondColumns), list.m_clrRowBack);

    list.SetExtendSelection(false);
    EXPECT_EQ(PixelOfRow(1, 120), highlight);
    EXPECT_NE(PixelOfRow(1, beyondColumns), highlight) << "the highlight ends with the last column";
    // QRect::right() is the last pixel inside the rectangle, so 160 pixels of columns starting at
    // 0 end at 159.
    EXPECT_EQ(list.GetRowRect(1).right(), list.header()->length() - 1);
}

TEST_F(ListCtrlTest, RowsAreHighlightedOnlyWithTheFocusUnlessTheSelectionIsShownAlways) {
    list.SetItemState(0, CListCtrlEx::LVIS_SELECTED, CListCtrlEx::LVIS_SELECTED);
    const QColor highlight = list.palette().color(QPalette::Active, QPalette::Highlight);
    ASSERT_FALSE(list.hasFocus());
    EXPECT_EQ(PixelOfRow(0, 40), list.m_clrRowBack) << "no focus, no highlight";

    list.setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(list.hasFocus());
    EXPECT_EQ(PixelOfRow(0, 40), highlight);

    other.setFocus();
    QApplication::processEvents();
    ASSERT_FALSE(list.hasFocus());
    EXPECT_EQ(PixelOfRow(0, 40), list.m_clrRowBack) << "the highlight goes with the focus";
    // Only the style changes here, the list stays unfocused, so the returning highlight comes from
    // LVS_SHOWSELALWAYS alone.
    list.ModifyStyle(0, CListCtrlEx::LVS_SHOWSELALWAYS);
    EXPECT_EQ(PixelOfRow(0, 40), highlight) << "shown always";
}

TEST_F(ListCtrlTest, DisablingTurnsUnhighlightedRowsToTheButtonFace) {
    const QColor window = list.m_clrRowBack;
    // The colours are compared without processing events first, so they must have been switched by
    // the time setEnabled returns.
    list.setEnabled(false);
    const QColor face = list.palette().color(QPalette::Active, QPalette::Button);
    // With a palette that uses one colour for both, the checks below would pass even if nothing
    // had changed.
    ASSERT_NE(face, window);
    EXPECT_EQ(list.m_clrRowBack, face);
    EXPECT_EQ(list.m_clrBack, face);
    EXPECT_EQ(list.m_clrText, list.palette().color(QPalette::Disabled, QPalette::Text));
    EXPECT_EQ(PixelOfRow(2, 40), face);
    list.setEnabled(true);
    EXPECT_EQ(list.m_clrRowBack, window);
}

TEST_F(ListCtrlTest, ColourMessagesAreRecorded) {
    // Three different colours, so that a setter writing to the wrong member is noticed. Row 2 is
    // not selected and 200 lies beyond the columns, so the pixel also shows that yellow, not cyan,
    // fills the rest of a row.
    list.SetTextColor(Qt::red);
    list.SetTextBkColor(Qt::yellow);
    list.SetBkColor(Qt::cyan);
    EXPECT_EQ(list.m_clrText, QColor(Qt::red));
    EXPECT_EQ(list.m_clrRowBack, QColor(Qt::yellow));
    EXPECT_EQ(list.m_clrBack, QColor(Qt::cyan));
    EXPECT_EQ(PixelOfRow(2, 200), QColor(Qt::yellow)) << "rows take the text background";
}

TEST_F(ListCtrlTest, ItemsColumnsAndStates) {
    EXPECT_EQ(list.GetNextItem(-1, CListCtrlEx::LVNI_SELECTED), -1) << "nothing selected at first";
    // Inserted in the middle, not appended: the old column 1 becomes column 2 and takes its texts
    // along, and the existing rows get an empty text in the new one.
    list.InsertColumn(1, "MID", CListCtrlEx::LVCFMT_RIGHT, 50);
    EXPECT_EQ(list.GetItemText(0, 1), "");
    EXPECT_EQ(list.GetItemText(0, 2), "Windows") << "texts move right of an inserted column";
    EXPECT_EQ(list.GetColumnFormat(1), CListCtrlEx::LVCFMT_RIGHT);
    EXPECT_EQ(list.GetColumnWidth(1), 50);

    // LVIS_FOCUSED marks a row inside the control and does not depend on keyboard focus, which the
    // line edit still holds.
    list.SetItemState(2, CListCtrlEx::LVIS_SELECTED | CListCtrlEx::LVIS_FOCUSED,
                      CListCtrlEx::LVIS_SELECTED | CListCtrlEx::LVIS_FOCUSED);
    EXPECT_EQ(list.GetNextItem(-1, CListCtrlEx::LVNI_SELECTED), 2);
    EXPECT_EQ(list.GetNextItem(-1, CListCtrlEx::LVNI_FOCUSED), 2);
    EXPECT_EQ(list.GetSelectedCount(), 1);
    // The mask names only the selected bit. The list still allows several selected rows, so row 0
    // joins row 2.
    list.SetItemState(0, CListCtrlEx::LVIS_SELECTED, CListCtrlEx::LVIS_SELECTED);
    EXPECT_EQ(list.GetSelectedCount(), 2);
    list.ModifyStyle(0, CListCtrlEx::LVS_SINGLESEL);
    // Rows 0 and 2 are both selected when the style changes. Selecting row 2 once more must leave
    // it as the only one.
    list.SetItemState(2, CListCtrlEx::LVIS_SELECTED, CListCtrlEx::LVIS_SELECTED);
    EXPECT_EQ(list.GetSelectedCount(), 1) << "a single-selection list keeps one selected row";
    list.SetItemState(1, CListCtrlEx::LVIS_CUT, CListCtrlEx::LVIS_CUT);
    // A mask of all bits returns the whole state. Row 1 is neither selected nor focused, so just
    // the stored cut bit comes back.
    EXPECT_EQ(list.GetItemState(1, ~0u), CListCtrlEx::LVIS_CUT);
    list.SetItemData(1, 42);
    EXPECT_EQ(list.GetItemData(1), 42u);
    // Deleting row 0 moves the others up by one: "SYS1" and its data 42 are now found at index 0,
    // so the data belongs to the item and not to the index.
    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_EQ(list.GetItemText(0, 0), "SYS1");
    EXPECT_EQ(list.GetItemData(0), 42u);
    list.DeleteAllItems();
    EXPECT_EQ(list.GetItemCount(), 0);
}

}  // namespace
