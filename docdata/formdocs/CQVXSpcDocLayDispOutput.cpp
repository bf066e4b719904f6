// The screen layout document's output: its tables in a fixed order, the
// split-scroll picture it draws itself and the attention key names.
#include <iterator>

#include "docdata/formdocs/CQVXSpcDocLayDisp.h"
#include "docdata/formdocs/QVXFormDocText.h"
#include "foundation/common/QVXPathFunc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/text/sjis.h"
#include "request/CQVXRefOption.h"
#include "writers/CQVXOutputProc.h"

using namespace qvformdoc;
using platform::text::Format;
using platform::text::sjis;

namespace {

// Supplies the wording for code 0 itself and leaves the other colour codes to Color.
std::string Colour(uint8_t code) {
    return Color(code, {{0, "指定なし"}});
}

// The yes value is the option's own code and often not 1: Resident uses 128 and ColorExt 32.
// Passing 1 for them would miss the stored value.
std::string NoYes(uint8_t v, const char* no, const char* yes, int yesValue) {
    return Code(v, {{0, no}, {yesValue, yes}});
}

// Decides whether a table is worth writing. It looks at finished cell texts, so a code counts as
// content only if it was given a wording.
bool AnyText(std::initializer_list<std::string> cells) {
    for (const std::string& c : cells)
        if (!c.empty()) return true;
    return false;
}

// One line of a split pattern and the patterns that draw it.
struct ScrollLine {
    // End points inside the picture's square, whose frame runs from 2 to 102 on both axes.
    int x1, y1, x2, y2;
    std::initializer_list<int> patterns;
};

// A pattern's picture is the sum of the rows that list it. Pattern 9 is in the first, second and
// last rows: full-width lines at y 22 and 82, joined by an upright at x 22 between them. Pattern
// 19 takes the first three rows, lines across the whole frame. Pattern 0 is in no row and shows
// the bare frame.
const ScrollLine kScrollLines[] = {
    {2, 22, 102, 22, {1, 4, 5, 9, 10, 12, 15, 16, 18, 19}},
    {2, 82, 102, 82, {2, 4, 6, 9, 11, 13, 15, 16, 17, 19}},
    {22, 2, 22, 102, {3, 7, 8, 12, 13, 14, 17, 18, 19}},
    {22, 22, 102, 22, {7, 11, 14, 17}},
    {22, 82, 102, 82, {8, 10, 14, 18}},
    {22, 2, 22, 82, {6, 11, 16}},
    {22, 22, 22, 102, {5, 10, 15}},
    {22, 22, 22, 82, {9}},
};

// Needs at least one point, as the first is read before the loop. Drawing stops at the first call
// that fails.
bool DrawPath(platform::gdi::MetafileDC& dc, std::initializer_list<platform::gdi::Point> points) {
    auto it = points.begin();
    if (!dc.MoveTo(it->x, it->y)) return false;
    for (++it; it != points.end(); ++it)
        if (!dc.LineTo(it->x, it->y)) return false;
    return true;
}

}  // namespace

// Looks the byte up among the single named keys, then in the function key ranges. The two tables
// share no byte, so their order does not affect the result, but a new entry must not overlap an
// existing one.
std::string CQVXSpcDocLayDisp::KeyNameSearch(uint8_t key) {
    static const struct {
        uint8_t key;
        const char* name;
    } kNamed[] = {
        {0x7d, "ENTER"},
        {0x69, "取消"},
        {0xe6, "IDカード"},
        {0x5d, "リターン"},
        {0x7e, "ライトペン"},
        {0x5f, "カーソルダウン"},
        {0x6d, "クリアキー"},
        {0x4f, "カーソルライト"},
        {0xd1, "スクロールアップ"},
        {0x5e, "カーソルアップ"},
        {0xd2, "スクロールダウン"},
        {0x4e, "カーソルレフト"},
        {0xd3, "スクロールレフト"},
        {0xd8, "ヘルプキー"},
        {0xd4, "スクロールライト"},
        {0x6a, "ESC"},
    };
    for (const auto& n : kNamed)
        if (n.key == key) return sjis(n.name);
    // Function key ranges: first byte, last byte, prefix, number of the first.
    static const struct {
        // Both bounds are inclusive, and the numbering runs on across the ranges: 0x3f is XF64 and
        // 0xca is XF65.
        uint8_t first, last;
        const char* prefix;
        int number;
    } kRanges[] = {
        {0xf1, 0xf9, "PF", 1},  {0x7a, 0x7c, "PF", 10}, {0xc1, 0xc9, "PF", 13}, {0x4a, 0x4c, "PF", 22},
        {0x00, 0x3f, "XF", 1},  {0xca, 0xcf, "XF", 65}, {0xda, 0xdf, "XF", 71}, {0xea, 0xef, "XF", 77},
        {0xfa, 0xfe, "XF", 83}, {0xa0, 0xa0, "XF", 88},
    };
    // The offset in the range is added to the range's first number: 0xc3 lies in the range from
    // 0xc1, which starts at 13, so it gives 13 + 2, PF15.
    for (const auto& r : kRanges)
        if (key >= r.first && key <= r.last) return Format("%s%d", r.prefix, r.number + (key - r.first));
    return {};
}

int CQVXSpcDocLayDisp::CreateScrollImage(uint16_t pattern, const std::string& path,
                                         std::vector<platform::gdi::GdiCall>* calls) const {
    using namespace platform::gdi;
    // Refused before a file is created; this also catches the unset pattern 0xFFFF.
    if (pattern >= 20 || path.empty()) return 0;
    std::unique_ptr<MetafileDC> dc = MetafileDC::Create(path);
    if (!dc) return 0;
    bool ok = true;
    {
        // The null pen leaves no visible mark; its path runs round the square from 0 to 104, two
        // units outside the frame. Both pens live in this inner block and so must be deselected
        // before it ends.
        Pen extent(PS_NULL, 1, Rgb(255, 255, 255));
        Pen frame(PS_SOLID, 1, Rgb(0, 0, 0));
        // The object selected before is kept for the restore below; a null result counts as
        // failure and nothing is drawn.
        GdiObject* old = dc->SelectObject(&extent);
        ok = old && DrawPath(*dc, {{0, 0}, {0, 104}, {104, 104}, {104, 0}, {0, 0}});
        ok =
            ok && dc->SelectObject(&frame) && DrawPath(*dc, {{2, 2}, {2, 102}, {102, 102}, {102, 2}, {2, 2}});
        for (const ScrollLine& line : kScrollLines) {
            // Without this stop a later line that succeeds would set ok back to true and hide the
            // failure.
            if (!ok) break;
            for (int p : line.patterns)
                if (p == pattern) ok = DrawPath(*dc, {{line.x1, line.y1}, {line.x2, line.y2}});
        }
        // Done after failed drawing too, since a GDI object must not be destroyed while it is
        // selected.
        if (old) dc->SelectObject(old);
    }
    // Taken before Close, so the list holds the drawing calls and the restore, also when the
    // drawing failed.
    if (calls) *calls = dc->GetCalls();
    // Close runs whatever happened before; its own failure turns a good drawing into 0.
    if (!dc->Close()) ok = false;
    return ok ? 1 : 0;
}

// Writes the title, the layout picture and then the tables in a fixed order, which is the order in
// the finished document. The first step that returns 0 ends the run, and what was written before
// it is not taken back. After a 0, errScrollImage in GetErrorCode means the split-scroll picture
// could not be made; errNone means another step failed.
int CQVXSpcDocLayDisp::OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) {
    // Cleared first, so that a reason from an earlier run is not reported for this one.
    m_nErrorCode = errNone;
    if (!SetTableFormLayoutTitle(writer, view, 83)) return 0;
    if (!SetLayoutImage(writer, 32)) return 0;
    if (!SetTableDef1Info(writer)) return 0;
    if (!SetTableSlipInfo1(writer)) return 0;
    if (!SetTableInputProcessInfo(writer)) return 0;
    if (!SetTableErrorProcessInfo(writer)) return 0;
    if (!SetTableSelectProcessInfo(writer)) return 0;
    if (!SetTableSplitScroll(writer, view)) return 0;
    if (!SetTableAttention(writer)) return 0;
    if (!SetTableSepArrangeInfo(writer)) return 0;
    if (!SetTableMenuInfo(writer)) return 0;
    if (!SetTableHelpInfo(writer)) return 0;
    return SetTableBackGrdInfo(writer);
}

int CQVXSpcDocLayDisp::SetTableDef1Info(CQVXOutputProc* writer) const {
    TableRows rows;
    // The cells must keep the column order of the table. Each unset marker matches its field's
    // start value or type, 0xFFFF for the line and column counts and -1 for the signed size.
    // AttrChar is worded the other way round from its neighbours: 0 prints as present and 16 as
    // absent.
    rows.Row(Number(SizeLines, 0xFFFF))
        .Cell(Number(SizeColumns, 0xFFFF))
        .Cell(Number(DefSize, -1))
        .Cell(Code(ItemControl, {{0, "なし"}, {8, "共有する(3バイト)"}, {10, "共有しない（5バイト)"}}))
        .Cell(Code(CodeKind, {{0, "EBCDIC(カナ文字)"},
                              {1, "EBCDIC(英小文字)"},
                              {2, "EBCDIC(ASCII)"},
                              {3, "EUC"},
                              {4, "JIS8＋シフトJIS"}}))
        .Cell(Char(DecimalPoint))
        .Cell(Char(SeparatorChar))
        .Cell(NoYes(Resident, "しない", "する", 128))
        .Cell(Code(DefForm, {{0, "自由形式"}, {64, "伝票形式"}}))
        .Cell(NoYes(ColorExt, "なし", "あり", 32))
        .Cell(Colour(ScreenBackColor))
        .Cell(Code(RuleMode, {{0, "項目(罫線)"}, {128, "線画(罫/網)"}}))
        .Cell(NoYes(AttrChar, "あり", "なし", 16))
        .Cell(Code(ProgNameForm,
                   {{0, "日本語8文字以内"}, {128, "英数字16文字以内"}, {192, "日本語又は英数字30文字以内"}}))
        .Cell(NoYes(StoreSizeExt, "しない", "する", 1))
        .Cell(NoYes(CursorOrder, "なし", "あり", 16));
    return rows.Write(writer, 13) ? 1 : 0;
}

int CQVXSpcDocLayDisp::SetTableSlipInfo1(CQVXOutputProc* writer) const {
    // Slip settings apply to the slip form (64) alone; free form (0) or an unset form skips the
    // table and counts as success.
    if (DefForm != 64) return 1;
    TableRows rows;
    rows.Row(Number(BodyStartLine, 0xFF))
        .Cell(Number(BodyLines, 0xFF))
        .Cell(Number(BodyRepeat, 0xFF))
        .Cell(NoYes(Paging, "なし", "あり", 1))
        .Cell(Number(BodyCount, 0xFF));
    return rows.Write(writer, 47) ? 1 : 0;
}

// Written whatever the settings hold; the selection table, by contrast, is dropped when it has no
// text.
int CQVXSpcDocLayDisp::SetTableInputProcessInfo(CQVXOutputProc* writer) const {
    TableRows rows;
    rows.Row(NoYes(InUnderline, "なし", "あり", 64))
        .Cell(NoYes(InEmphasis, "なし", "あり", 128))
        .Cell(Colour(InColor))
        .Cell(NoYes(InReverse, "しない", "する", 16))
        .Cell(NoYes(InBlink, "しない", "する", 32))
        .Cell(NoYes(InBrightness, "低輝度", "高輝度", 128));
    return rows.Write(writer, 16) ? 1 : 0;
}

int CQVXSpcDocLayDisp::SetTableErrorProcessInfo(CQVXOutputProc* writer) const {
    TableRows rows;
    // Re-input is the one three-way choice here: 0 none, 192 all items, 224 the items in error.
    rows.Row(Code(ErrReinput, {{0, "行わない"}, {192, "全項目"}, {224, "エラー項目"}}))
        .Cell(NoYes(ErrAlarm, "なし", "あり", 16))
        .Cell(NoYes(ErrUnderline, "なし", "あり", 8))
        .Cell(NoYes(ErrEmphasis, "なし", "あり", 128))
        .Cell(Colour(ErrColor))
        .Cell(NoYes(ErrReverse, "しない", "する", 16))
        .Cell(NoYes(ErrBlink, "しない", "する", 32))
        .Cell(NoYes(ErrBrightness, "低輝度", "高輝度", 128));
    return rows.Write(writer, 17) ? 1 : 0;
}

int CQVXSpcDocLayDisp::SetTableSelectProcessInfo(CQVXOutputProc* writer) const {
    // The texts are built ahead of the rows so that the table can be dropped when all of them are
    // empty.
    const std::string cells[] = {
        NoYes(SelCursorSize, "文字", "項目", 32),
        NoYes(SelExecKey, "なし", "あり", 16),
        NoYes(SelEmphasis, "なし", "あり", 128),
        NoYes(SelBlink, "しない", "する", 32),
        Colour(SelColor),
        NoYes(SelReverse, "しない", "する", 16),
        NoYes(SelBrightness, "低輝度", "高輝度", 128),
    };
    bool any = false;
    for (const std::string& c : cells) any = any || !c.empty();
    if (!any) return 1;
    TableRows rows;
    // The first text opens the row and the loop adds the other six, so the array order is the
    // column order.
    rows.Row(cells[0]);
    for (size_t i = 1; i < std::size(cells); ++i) rows.Cell(cells[i]);
    return rows.Write(writer, 18) ? 1 : 0;
}

int CQVXSpcDocLayDisp::SetTableSplitScroll(CQVXOutputProc* writer, CQVXRefOption* view) {
    // A picture that cannot be made is this document's failure, not the
    // writer's: the reason is kept here, the writer's code stays as it is.
    std::string path;
    // The tests run left to right: the folder is read only from a view that exists, and the
    // picture is drawn only once path has been filled.
    if (!view || !GetMetaFilename(view->GetMetaFileFolder(), QVX_META_SRL, path) ||
        !CreateScrollImage(ScrollPattern, path)) {
        m_nErrorCode = errScrollImage;
        return 0;
    }
    // A missing writer or a failed write also gives 0 but leaves m_nErrorCode at errNone, unlike
    // the case above.
    if (!writer || !writer->WriteImage(CQVXOutputProc::captionSplitScroll, path, QVX_META_SRL, 1)) return 0;
    // Pattern 0 has no split, so the picture is output but there are no fixed areas to list.
    if (ScrollPattern == 0) return 1;
    TableRows rows;
    rows.Row(Number(TopFixedLast, 0xFFFF))
        .Cell(NoYes(TopSync, "なし", "あり", 1))
        .Cell(Number(BottomFixedStart, 0xFFFF))
        .Cell(NoYes(BottomSync, "なし", "あり", 1))
        .Cell(Number(LeftFixedLast, 0xFFFF))
        .Cell(NoYes(LeftSync, "なし", "あり", 1))
        .Cell(NoYes(BorderRule, "なし", "あり", 1));
    return rows.Write(writer, 49) ? 1 : 0;
}

int CQVXSpcDocLayDisp::SetTableAttention(CQVXOutputProc* writer) const {
    TableRows rows;
    long number = 0;
    for (const auto& a : Attentions) {
        if (!a) continue;
        // The number rises only for elements present, so rows read 1, 2, 3 without gaps even if a
        // null entry was skipped.
        rows.Row(Format("%ld", ++number))
            .Cell(KeyNameSearch(a->AttnKey))
            .Cell(a->AttnName)
            .Cell(NoYes(a->AttnDataSpec, "なし", "あり", 1))
            .Cell(a->AttnLiteral);
    }
    return rows.Write(writer, 50) ? 1 : 0;
}

int CQVXSpcDocLayDisp::SetTableSepArrangeInfo(CQVXOutputProc* writer) const {
    const std::string undefined =
        Code(OrdUndefined, {{0, "なし"}, {1, "プログラム"}, {2, "画面定義体"}, {3, "コマンド"}});
    // The header values and the steps are separate tables: with all four texts empty the first is
    // left out, yet the steps below are still written.
    if (AnyText({OrdInputItem, OrdInitValue, undefined, OrdCallName})) {
        TableRows rows;
        rows.Row(OrdInputItem).Cell(OrdInitValue).Cell(undefined).Cell(OrdCallName);
        if (!rows.Write(writer, 51)) return 0;
    }
    if (OrderItems.empty()) return 1;
    TableRows rows;
    long number = 0;
    for (const auto& o : OrderItems) {
        if (!o) continue;
        rows.Row(Format("%ld", ++number))
            .Cell(Code(o->OrdKind, {{1, "P"}, {2, "F"}, {3, "C"}}))
            .Cell(o->OrdItemCall)
            .Cell(o->OrdItemAttn)
            .Cell(o->OrdItemValue);
    }
    return rows.Write(writer, 52) ? 1 : 0;
}

// Flattens the menus into one table with a row per item, numbered through all menus. Two menus
// with 2 and 3 items give rows 1 to 5, with the menu's name and position on rows 1 and 3 only.
int CQVXSpcDocLayDisp::SetTableMenuInfo(CQVXOutputProc* writer) const {
    if (Menus.empty()) return 1;
    TableRows rows;
    long number = 0;
    for (const auto& menu : Menus) {
        if (!menu) continue;
        bool first = true;
        for (const auto& item : menu->MenuItems) {
            if (!item) continue;
            rows.Row(Format("%ld", ++number))
                .Cell(first ? menu->MenuGroupName : std::string())
                .Cell(first ? Number(menu->MenuPosition, 0xFFFF) : std::string())
                .Cell(Number(item->ItemNo, 0xFFFF))
                .Cell(item->MenuItemName)
                .Cell(NoYes(item->ItemDataSpec, "なし", "あり", 1))
                .Cell(item->ItemAttnName)
                .Cell(item->ItemLiteral)
                .Cell(KeyNameSearch(item->ItemKey))
                .Cell(NoYes(item->ItemInitMask, "なし", "あり", 1));
            // Cleared only after a row was written, so a skipped null item does not cost the menu
            // its name and position.
            first = false;
        }
    }
    return rows.Write(writer, 53) ? 1 : 0;
}

int CQVXSpcDocLayDisp::SetTableHelpInfo(CQVXOutputProc* writer) const {
    // One text of the three is enough for the table; the others then print as empty cells.
    if (!AnyText({HelpKeyword, HelpFile, HelpTitle})) return 1;
    TableRows rows;
    rows.Row(HelpKeyword).Cell(HelpFile).Cell(HelpTitle);
    return rows.Write(writer, 54) ? 1 : 0;
}

int CQVXSpcDocLayDisp::SetTableBackGrdInfo(CQVXOutputProc* writer) const {
    // No media name means no table, which still counts as success for the whole output.
    if (MediaName.empty()) return 1;
    TableRows rows;
    rows.Row(MediaName);
    return rows.Write(writer, 55) ? 1 : 0;
}
