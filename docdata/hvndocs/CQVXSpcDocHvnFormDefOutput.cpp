// The GUI-COBOL form definition document's output: project, pictures,
// properties, common scripts, menus, controls, OLE object and custom members.
#include "docdata/formdocs/QVXFormDocText.h"
#include "docdata/hvndocs/CQVXSpcDocHvnFormDef.h"
#include "docdata/hvndocs/QVXHvnControlTypes.h"
#include "platform/text/sjis.h"
#include "request/CQVXRefOption.h"
#include "writers/CQVXOutputHtmlProc.h"
#include "writers/CQVXOutputProc.h"

using platform::text::Format;
using platform::text::sjis;
using qvformdoc::Code;
using qvformdoc::Join;
using qvformdoc::TableRows;

namespace {

// Prints the filled document as a fixed series of tables and pictures. OutputIt calls one SetTable
// method after another and stops at the first that returns 0; a section with nothing to show
// returns 1, so it does not end the run. Most of these methods collect cells in a TableRows and
// write them under a table number from 71 to 79, where the order of the cells is the order of the
// columns. The static helpers turn type codes and colours into text, and the request options
// decide which scripts and controls are included.
constexpr uint32_t kDocumentNo = 1010010;

std::string Present(int v) {
    // Only 1 counts as specified; 0 and any other value print as not specified.
    return sjis(v == 1 ? "指定あり" : "指定なし");
}

}  // namespace

int CQVXSpcDocHvnFormDef::IsIndexControl(int type) {
    // Entries of these types are printed with a number such as (2) in front. Types 10 and 22 are
    // text types as well, 14 and 15 are not.
    return type == 10 || type == 14 || type == 15 || type == 22 ? 1 : 0;
}

int CQVXSpcDocHvnFormDef::IsTextTypeControl(int type) {
    // These types get the text type column and the picture and date details in the control table;
    // for other types that column stays blank.
    switch (type) {
        case 1:
        case 2:
        case 3:
        case 5:
        case 6:
        case 8:
        case 9:
        case 10:
        case 22:
        case 31: return 1;
        default: return 0;
    }
}

int CQVXSpcDocHvnFormDef::IsSystemColor(uint32_t c) {
    // The shift leaves the top byte alone: 0x80000005 gives 0x80 and is a system colour,
    // 0x00FF0000 gives 0 and is not.
    return (c >> 24) == 0x80 ? 1 : 0;
}

namespace {

// The values have red in the lowest byte, the reverse of the usual web notation: 0x0000FF is red
// and 0xFF0000 is blue.
const struct {
    uint32_t value;
    const char* name;
} kStandardColors[] = {
    {0x000000, "黒"},           {0x000080, "暗い赤"},     {0x0000FF, "赤"},     {0x008000, "暗い緑"},
    {0x008080, "暗い黄"},       {0x00FF00, "緑"},         {0x00FFFF, "黄"},     {0x800000, "暗い青"},
    {0x800080, "暗いマゼンダ"}, {0x808000, "暗いシアン"}, {0x808080, "暗い灰"}, {0xC0C0C0, "灰"},
    {0xFF0000, "青"},           {0xFF00FF, "マゼンダ"},   {0xFFFF00, "シアン"}, {0xFFFFFF, "白"},
};

// The position in this table is the system colour index, 0 to 24, so entries must not be sorted,
// inserted or removed.
const char* const kSystemColors[] = {
    "スクロールバー",
    "デスクトップ",
    "アクティブタイトルバー",
    "非アクティブタイトルバー",
    "メニューバー",
    "ウィンドウの背景",
    "ウィンドウの枠",
    "メニューの文字",
    "ウィンドウ内の文字",
    "アクティブタイトルバーの文字",
    "アクティブウィンドウの境界",
    "非アクティブウィンドウの境界",
    "作業する領域",
    "反転表示",
    "反転表示の文字",
    "ボタンの表面",
    "ボタンの影",
    "淡色表示の文字",
    "ボタンの文字",
    "非アクティブタイトルバーの文字",
    "反転表示のボタン",
    "ボタンの暗い影",
    "ボタンの明るい影",
    "ツールチップの文字",
    "ツールチップ",
};

}  // namespace

int CQVXSpcDocHvnFormDef::IsStandardColor(uint32_t c) {
    // All 32 bits are compared, so white with a nonzero top byte, such as 0x02FFFFFF, does not
    // match and ends up as a user-defined colour.
    for (const auto& s : kStandardColors)
        if (s.value == c) return 1;
    return 0;
}

void CQVXSpcDocHvnFormDef::SetSystemColor(uint32_t c, std::string& text) {
    // Drops the 0x80 marker to get the index: 0x8000000F gives 15, the button face. For an index
    // beyond the table the text is left as the caller passed it.
    uint32_t index = c & 0xFFFFFF;
    if (index < std::size(kSystemColors)) text = sjis(kSystemColors[index]);
}

void CQVXSpcDocHvnFormDef::SetStandardColor(uint32_t c, std::string& text) {
    for (const auto& s : kStandardColors)
        if (s.value == c) text = sjis(s.name);
}

void CQVXSpcDocHvnFormDef::SetUserDefineColor(uint32_t c, std::string& text) {
    // Padding to eight digits fixes the positions of the byte pairs, which are then taken from the
    // right to give red, green, blue. 0x00123456 becomes 56,34,12, in hexadecimal and not decimal.
    std::string hex = Format("%08x", c);
    text = hex.substr(6, 2) + "," + hex.substr(4, 2) + "," + hex.substr(2, 2);
}

void CQVXSpcDocHvnFormDef::SetVarType(long type, std::string& text) {
    // The codes are the Automation VARTYPE numbers. One that is not listed clears the text, so a
    // value left from an earlier call cannot remain.
    switch (type) {
        case 2: text = "VT_I2"; break;
        case 3: text = "VT_I4"; break;
        case 4: text = "VT_R4"; break;
        case 5: text = "VT_R8"; break;
        case 6: text = "VT_CY"; break;
        case 7: text = "VT_DATE"; break;
        case 8: text = "VT_BSTR"; break;
        case 11: text = "VT_BOOL"; break;
        case 24: text = "VT_VOID"; break;
        default: text.clear(); break;
    }
}

std::string CQVXSpcDocHvnFormDef::ColorText(uint32_t c) {
    std::string name;
    // The user-defined form is the fallback, so it must come after both tests: 0x000000FF is
    // caught as standard red, while 0x00123456 passes through to the end.
    if (IsSystemColor(c)) {
        SetSystemColor(c, name);
        return Format(sjis("システム色(%s)").c_str(), name.c_str());
    }
    if (IsStandardColor(c)) {
        SetStandardColor(c, name);
        return Format(sjis("標準色(%s)").c_str(), name.c_str());
    }
    SetUserDefineColor(c, name);
    return Format(sjis("ユーザ定義色(%s)").c_str(), name.c_str());
}

int CQVXSpcDocHvnFormDef::OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) {
    // Each failure below leaves the sections already written in the output; nothing is rolled
    // back.
    if (!writer || !view) return 0;
    if (!SetTableProject(writer, view)) return 0;
    if (!SetTableLayout(writer, view)) return 0;
    if (!SetTableProperty(writer)) return 0;
    if (!SetTableComScript(writer, view)) return 0;
    if (!SetTableMenu(writer)) return 0;
    if (!SetTableControl(writer, view)) return 0;
    if (!SetTableOLE(writer)) return 0;
    // Properties, methods and events in this order, using the same kinds as the fill.
    for (int kind = 4; kind <= 6; ++kind)
        if (!SetTableCustom(writer, view, kind)) return 0;
    return 1;
}

int CQVXSpcDocHvnFormDef::SetTableProject(CQVXOutputProc* writer, CQVXRefOption* view) {
    TableRows rows;
    // A module named ABC of type 0 prints as ABC.EXE, of any other type as ABC.DLL. The project is
    // shown as stored when the file name option is 1, otherwise as reduced by GetFilename.
    rows.Row(moduleName + "." + (moduleType == 0 ? "EXE" : "DLL"))
        .Cell(view->GetOutFileNameOpSpc() == 1 ? projectName : GetFilename(projectName))
        .Cell(formName)
        .Cell(formCaption);
    return rows.Write(writer, 71) ? 1 : 0;
}

int CQVXSpcDocHvnFormDef::WriteCaption(CQVXOutputProc* writer, CQVXRefOption* view,
                                       const std::string& caption) {
    // The HTML caption is used only if the output type is 4 and the writer really is the HTML one;
    // if either is not so, the caption goes out as a plain string.
    if (view->GetOutputTypeSpc() == 4)
        if (auto* html = dynamic_cast<CQVXOutputHtmlProc*>(writer)) return html->WriteFormCaption(caption);
    return writer->WriteString(caption, 1);
}

int CQVXSpcDocHvnFormDef::SetTableLayout(CQVXOutputProc* writer, CQVXRefOption* view) {
    // Without a form picture the whole section is left out, including any pictures of tab
    // controls.
    if (formPicture.empty()) return 1;
    if (!WriteCaption(writer, view, sjis("【レイアウト】"))) return 0;
    if (!WriteCaption(writer, view, Format(sjis("フォーム：%s").c_str(), formName.c_str()))) return 0;
    if (!writer->WriteImage(CQVXOutputProc::captionNone4, formPicture, 80, 1)) return 0;
    for (const auto& control : controls) {
        // Starts again for every control, so the pictures of a control named Tab1 are captioned
        // Tab1(1), Tab1(2) and so on.
        int count = 0;
        for (const std::string& picture : control->GetControlMFileNameList()) {
            ++count;
            std::string caption = Format(sjis("タブコントロール：%s").c_str(),
                                         Format("%s(%d)", control->GetControlName().c_str(), count).c_str());
            if (!control->GetControlParent().empty())
                caption +=
                    " " + Format(sjis("親コントロール名(%s)").c_str(), control->GetControlParent().c_str());
            if (!WriteCaption(writer, view, caption)) return 0;
            if (!writer->WriteImage(CQVXOutputProc::captionNone4, picture, 80, 1)) return 0;
        }
    }
    return 1;
}

void CQVXSpcDocHvnFormDef::SetTablePropertyFix(int n, TableRows& rows) {
    // Row n here describes values[n] in SetTableProperty, so the two lists must change together.
    // The category is given only in the first row of its group and blank in the rest. The index is
    // not checked and must be 0 to 19.
    static const struct {
        const char* category;
        const char* property;
        const char* japanese;
    } kRows[] = {
        {"スタイル情報", "BorderStyle", "枠スタイル"},
        {"", "Appearance", "3Dスタイル"},
        {"", "TitleBar", "タイトルバー"},
        {"", "MinButton", "最小化ボタン"},
        {"", "MaxButton", "最大化ボタン"},
        {"", "ControlBox", "コントロールボックス"},
        {"", "MenuBarName", "メニューバー名"},
        {"ステータスバー情報", "ShowStatusBar", "ステータスバーの表示"},
        {"", "StatusText", "ステータステキスト"},
        {"カラー情報", "BackColor", "バックカラー"},
        {"", "ForeColor", "フォアカラー"},
        {"", "HighlightColor", "ハイライトカラー"},
        {"", "Highlight", "ハイライト"},
        {"フォント情報", "Font", "フォント名"},
        {"", "Size", "サイズ"},
        {"", "CharSet", "文字セット"},
        {"", "Bold", "太字"},
        {"", "Italic", "イタリック"},
        {"", "StrikeThrough", "消し線"},
        {"", "Underline", "下線"},
    };
    rows.Row(sjis(kRows[n].category)).Cell(kRows[n].property).Cell(sjis(kRows[n].japanese));
}

int CQVXSpcDocHvnFormDef::SetTableProperty(CQVXOutputProc* writer) {
    // Without a title bar its buttons print as blank cells and not as unspecified, since their
    // settings then have no effect on the table.
    const std::string buttonsOff;
    // The position ties each value to its labels in SetTablePropertyFix; the count of 20 is
    // repeated in the loop below.
    const std::string values[20] = {
        Code(borderStyle, {{0, "可変"},
                           {1, "固定"},
                           {2, "ダイアログフレーム"},
                           {3, "可変ツールウィンドウ"},
                           {4, "固定ツールウィンドウ"},
                           {5, "枠なし"}}),
        Code(appearance, {{0, "フラット"}, {1, "3D"}}),
        Present(titleBar),
        titleBar == 1 ? Present(minButton) : buttonsOff,
        titleBar == 1 ? Present(maxButton) : buttonsOff,
        titleBar == 1 ? Present(controlBox) : buttonsOff,
        menuBarName,
        Present(showStatusBar),
        showStatusBar == 1 ? statusText : std::string(),
        ColorText(backColor),
        ColorText(foreColor),
        ColorText(highlightColor),
        Present(highlight),
        fontName,
        fontSize,
        Code(charSet, {{0, "欧文"},
                       {2, "シンボル"},
                       {77, "Mac"},
                       {128, "日本語"},
                       {129, "韓国語"},
                       {130, "Johab"},
                       {134, "中国語（簡体字）"},
                       {136, "中国語（繁体字）"},
                       {161, "ギリシャ"},
                       {162, "トルコ"},
                       {163, "ベトナム"},
                       {177, "ヘブライ"},
                       {178, "アラビア"},
                       {186, "バルト"},
                       {204, "キリル"},
                       {222, "タイ"},
                       {238, "中央ヨーロッパ"},
                       {255, "OEM/DOS"}}),
        Present(bold),
        Present(italic),
        Present(strikeThrough),
        Present(underline),
    };
    TableRows rows;
    for (int n = 0; n < 20; ++n) {
        // The fixed cells open the row, so this call must come before the value cell is added.
        SetTablePropertyFix(n, rows);
        rows.Cell(values[n]);
    }
    return rows.Write(writer, 72) ? 1 : 0;
}

int CQVXSpcDocHvnFormDef::SetTableComScript(CQVXOutputProc* writer, CQVXRefOption* view) {
    // With the option off the section is skipped and still counts as success, so OutputIt goes on.
    if (!view->IsOutComProcedure(kDocumentNo)) return 1;
    const bool all = view->IsOutHvnOrZent(kDocumentNo) != 0;
    TableRows rows;
    int number = 0;
    for (const auto& script : commonScripts) {
        // The running number is raised only for scripts that are printed, so leaving some out
        // makes no gaps in the numbering.
        if (!all && script->GetCommonScriptPB() == 1) continue;
        rows.Row(Format("%d", ++number))
            .Cell(script->GetCommonScriptName())
            .Cell(script->GetCommonScriptNew() == 1 ? sjis("○") : std::string())
            .Cell({});
    }
    // The filter can remove every script; nothing is written then.
    if (rows.Empty()) return 1;
    return rows.Write(writer, 73) ? 1 : 0;
}

int CQVXSpcDocHvnFormDef::SetTableMenu(CQVXOutputProc* writer) {
    if (menus.empty()) return 1;
    TableRows rows;
    int number = 0;
    for (const auto& menu : menus) {
        std::string caption = menu->GetMenuCaption();
        // Level 1 gets no indent and level 3 gets two spaces. The test above 1 also keeps the
        // subtraction from going negative, which as a string length would become huge. An empty
        // caption stays empty instead of turning into blanks.
        if (!caption.empty() && menu->GetMenuIndent() > 1)
            caption = std::string(menu->GetMenuIndent() - 1, ' ') + caption;
        rows.Row(Format("%d", ++number))
            .Cell(menu->GetMenuName())
            .Cell(Join(menu->GetMenuEventList(), "\n"))
            .Cell(caption)
            .Cell(menu->GetMenuPopup() == 1 ? sjis("ポップアップ表示") : std::string());
    }
    return rows.Write(writer, 74) ? 1 : 0;
}

namespace {

std::string DateTypeText(int type) {
    static const char* const kTexts[] = {"yyyy年MM月dd日", "yyyy/MM/dd",  "yyyy.MM.dd",      "MM/dd/yyyy",
                                         "MM.dd.yyyy",     "Mon dd yyyy", "平成yy年MM月dd日"};
    // 0 to 6 index the table; any other value, negative ones included, prints as custom.
    if (type >= 0 && type <= 6) return sjis(kTexts[type]);
    return sjis("カスタム");
}

// The detail lines of one control cell: a line starts with a line feed when
// the cell holds text already, or always when forced.
class DetailCell {
public:
    // The base is subtracted from the entry number when it is printed: with base 1, entry 2
    // appears as (1).
    DetailCell(bool indexed, int indexBase) : m_indexed(indexed), m_base(indexBase) {}
    // With base 0, entry 2 gives (2)label(value) for an indexed control and label(value) for one
    // that is not.
    void Pair(int entry, const std::string& label, const std::string& value, bool forceBreak = false) {
        Line(m_indexed ? Format("(%d)%s(%s)", entry - m_base, label.c_str(), value.c_str())
                       : Format("%s(%s)", label.c_str(), value.c_str()),
             forceBreak);
    }
    void Label(int entry, const std::string& label, bool forceBreak = false) {
        Line(m_indexed ? Format("(%d)%s", entry - m_base, label.c_str()) : label, forceBreak);
    }
    void Line(const std::string& text, bool forceBreak = false) {
        // The line feed goes before the text and not after it, so the cell never ends in an empty
        // line unless the last text is itself empty.
        if (forceBreak || !m_text.empty()) m_text += "\n";
        m_text += text;
    }
    const std::string& Text() const { return m_text; }

private:
    bool m_indexed;
    int m_base;
    std::string m_text;
};

}  // namespace

int CQVXSpcDocHvnFormDef::SetTableControl(CQVXOutputProc* writer, CQVXRefOption* view) {
    const bool all = view->IsOutAllControl(kDocumentNo) != 0;
    TableRows rows;
    for (const auto& control : controls) {
        // Unless all controls are requested, those without events are left out; this applies to
        // the form's own entry too.
        if (!all && control->GetControlEventList().empty()) continue;
        const int type = control->GetControlType();
        const int n = control->GetControlCaptCount();
        const bool indexed = IsIndexControl(type) != 0;
        // Table controls number their entries from 0, so entry 2 prints as (1) where the type is
        // indexed.
        const int base = type == qvhvndoc::kTableControlType ? 1 : 0;
        auto prefix = [&](int entry) { return indexed ? Format("(%d)", entry - base) : std::string(); };

        const int tab = control->GetControlTabNumber();
        // 0 means no tab position and prints blank, while -1 stands for a position that is to be
        // shown as 0.
        std::string tabText = tab == 0 ? std::string() : tab == -1 ? std::string("0") : Format("%d", tab);

        std::vector<std::string> captions;
        // Entries are counted from 1 to n inclusive, here and in the loops below.
        for (int i = 1; i <= n; ++i) {
            std::string caption;
            unsigned int textType = 0;
            control->GetControlCaptInfo(i, &caption, &textType);
            captions.push_back(prefix(i) + caption);
        }
        std::vector<std::string> textTypes;
        if (IsTextTypeControl(type)) {
            // Entry 1 of a table control is passed over, so this cell can have one line fewer than
            // the caption cell.
            for (int i = type == qvhvndoc::kTableControlType ? 2 : 1; i <= n; ++i) {
                std::string caption;
                unsigned int textType = 0;
                control->GetControlCaptInfo(i, &caption, &textType);
                textTypes.push_back(prefix(i) +
                                    Code(static_cast<int>(textType),
                                         {{0, "標準"}, {1, "COBOL PICTURE属性"}, {2, "日付属性"}}));
            }
        }
        DetailCell details(indexed, base);
        // The parent's name comes first and without an entry number, as it concerns the control as
        // a whole.
        if (!control->GetControlParent().empty())
            details.Line(Format(sjis("親コントロール名(%s)").c_str(), control->GetControlParent().c_str()));
        if (type == qvhvndoc::kCustomControlType) {
            for (int i = 1; i <= n; ++i) {
                std::string progID = control->GetControlProgID(i);
                std::string desc = control->GetControlDesc(i);
                if (!progID.empty()) details.Line(Format(sjis("ProgID名(%s)").c_str(), progID.c_str()));
                if (!desc.empty()) details.Line(Format(sjis("説明文字列(%s)").c_str(), desc.c_str()));
            }
        } else if (IsTextTypeControl(type)) {
            for (int i = 1; i <= n; ++i) {
                std::string caption;
                unsigned int textType = 0;
                control->GetControlCaptInfo(i, &caption, &textType);
                // Text type 1 adds picture lines and 2 adds date lines; an entry of any other type
                // adds nothing to the details.
                if (textType == 1) {
                    details.Pair(i, sjis("PICTURE文字列"), control->GetControlPicture(i));
                    // The currency line is written even if its value is empty, whereas the two
                    // lines after it appear only when their settings are 1.
                    details.Pair(i, sjis("通貨編集文字"), control->GetControlCoin(i), true);
                    if (control->GetControlPoint(i) == 1) details.Label(i, sjis("小数点文字(.)"), true);
                    if (control->GetControlBlankDel(i) == 1) details.Label(i, sjis("変換時空白削除"), true);
                } else if (textType == 2) {
                    details.Pair(i, sjis("日付種別"), DateTypeText(control->GetControlDateType(i)));
                    if (control->GetControlCurrentDate(i) == 1) details.Label(i, sjis("現在日付使用"), true);
                }
            }
        }
        // Seven cells make up a row of table 75. Lists go into a single cell, one item to a line.
        rows.Row(tabText)
            .Cell(control->GetControlName())
            .Cell(qvhvndoc::ControlKindText(type))
            .Cell(Join(control->GetControlEventList(), "\n"))
            .Cell(Join(captions, "\n"))
            .Cell(Join(textTypes, "\n"))
            .Cell(details.Text());
    }
    if (rows.Empty()) return 1;
    return rows.Write(writer, 75) ? 1 : 0;
}

int CQVXSpcDocHvnFormDef::SetTableOLE(CQVXOutputProc* writer) {
    TableRows rows;
    // One row is written whatever the fields hold, so a form with no OLE data still gets this
    // table, its version shown as 0/0.
    rows.Row(oleProgID)
        .Cell(Format("%d/%d", oleMajorVersion, oleMinorVersion))
        .Cell(Code(oleObjectType, {{0, "埋め込み"}, {1, "コントロール"}}))
        .Cell(oleDescription);
    return rows.Write(writer, 76) ? 1 : 0;
}

int CQVXSpcDocHvnFormDef::SetTableCustom(CQVXOutputProc* writer, CQVXRefOption* /*view*/, int listKind) {
    const auto& members = GetCustoms(listKind);
    if (members.empty()) return 1;
    TableRows rows;
    int number = 0;
    for (const auto& member : members) {
        rows.Row(Format("%d", ++number)).Cell(member->GetCustomName());
        // Properties and events have four columns and methods five: number, name, type for 4 and
        // 5, parameters for 5 and 6, then the description.
        if (listKind == 4 || listKind == 5) {
            std::string vt;
            // An unlisted type leaves the text empty, yet the cell is still added so that the
            // later columns do not shift.
            SetVarType(member->GetCustomVarType(), vt);
            rows.Cell(vt);
        }
        if (listKind == 5 || listKind == 6) {
            std::vector<std::string> lines;
            for (int p = 1; p <= member->GetParmCount(); ++p) {
                std::string name;
                long vt = 0;
                int dir = 0;
                member->GetParmInfo(p, &name, &vt, &dir);
                std::string vtText;
                SetVarType(vt, vtText);
                // A parameter x of type 8 and direction 1 prints as x.VT_BSTR.in. Every direction
                // other than 1 and 2 counts as in,out.
                lines.push_back(name + "." + vtText + "." + (dir == 1 ? "in" : dir == 2 ? "out" : "in,out"));
            }
            rows.Cell(Join(lines, "\n"));
        }
        rows.Cell(member->GetCustomDesc());
    }
    // Kinds 4, 5 and 6 map to tables 77, 78 and 79.
    return rows.Write(writer, 77 + (listKind - 4)) ? 1 : 0;
}
