// The form-design-product item definition document.
#include "docdata/formdocs/CQVXSpcDocItemDefQuillets.h"

#include <cfloat>

#include "docdata/formdocs/QVXFormDocText.h"
#include "platform/text/sjis.h"

using namespace qvformdoc;
using platform::text::Format;
using platform::text::sjis;

namespace {

// Turns form-design-product item records into elements and writes them as a summary table, a
// numbered row per item. The helpers here each build the text of one cell from an element, joining
// several values with labels and line feeds and skipping those that hold their unset mark.
// Position and extent texts also need one of the unit codes 0, 16 or 48. OutputIt writes the title
// and then the table, and stops with 0 if the title fails.
bool KnownUnit(uint8_t unit) {
    return unit == 0 || unit == 16 || unit == 48;
}

std::string PositionText(const CQVXSpcDocItemComQuillets& e, uint8_t unit) {
    std::string out;
    // DBL_MAX is the unset mark, so an item placed at 0 still gets its position text.
    if ((e.PosVert != DBL_MAX || e.PosHorz != DBL_MAX) && KnownUnit(unit))
        out += sjis("縦") + Length(e.PosVert, unit) + ":" + sjis("横") + Length(e.PosHorz, unit);
    // One non-zero extent is enough for the line. Both labels are then printed, but a zero side
    // has no length after its label.
    if ((e.ExtentVert != 0 || e.ExtentHorz != 0) && KnownUnit(unit)) {
        // The line feed goes in only when a position came before, so the cell never starts with a
        // blank line.
        if (!out.empty()) out += "\n";
        out += sjis("縦");
        if (e.ExtentVert != 0) out += Length(e.ExtentVert, unit);
        out += ":" + sjis("横");
        if (e.ExtentHorz != 0) out += Length(e.ExtentHorz, unit);
    }
    if (e.AreaLength != 0) {
        if (!out.empty()) out += "\n";
        out += sjis("領域長") + Length(e.AreaLength, unit);
    }
    return out;
}

std::string RepeatText(const CQVXSpcDocItemComQuillets& e, uint8_t unit) {
    // Direction rules the whole cell: any value but 0 or 1, the unset 0xFF included, leaves it
    // blank even when counts or pitches are set.
    if (e.RepeatDirection != 0 && e.RepeatDirection != 1) return {};
    std::string out = sjis("方向") + "(" + sjis(e.RepeatDirection == 0 ? "下" : "右") + ")";
    // One set count prints both places, and Number is told that 0xFFFF means unset for the other.
    if (e.RepeatCountVert != 0xFFFF || e.RepeatCountHorz != 0xFFFF)
        out += sjis("繰返し数") + "(" + sjis("縦") + ":" + Number(e.RepeatCountVert, 0xFFFF) + "," +
               sjis("横") + ":" + Number(e.RepeatCountHorz, 0xFFFF) + ")";
    // A pitch of zero means none; each pitch given gets a line of its own.
    if (e.RepeatPitchVert != 0) out += "\n" + sjis("縦") + "(" + Length(e.RepeatPitchVert, unit) + ")";
    if (e.RepeatPitchHorz != 0) out += "\n" + sjis("横") + "(" + Length(e.RepeatPitchHorz, unit) + ")";
    return out;
}

std::string FontText(const CQVXSpcDocItemComQuillets& e) {
    std::string out;
    if (!e.JapaneseFont.empty()) out = sjis("日本語フォント") + "(" + e.JapaneseFont + ")";
    if (!e.WesternFont.empty()) {
        // Separates the two fonts only if the Japanese one was written.
        if (!out.empty()) out += "\n";
        out += sjis("英文フォント") + "(" + e.WesternFont + ")";
    }
    return out;
}

std::string Component(uint8_t v) {
    return v == 0xFF ? std::string() : Format("%X", v);
}

std::string ColorText(const CQVXSpcDocItemComQuillets& e) {
    // An unset colour code hands over to the red, green and blue components, in that order; with a
    // code set they are ignored.
    if (e.FontColor == 0xFF) return Component(e.ColorRed) + Component(e.ColorGreen) + Component(e.ColorBlue);
    // Code 1 is shown as a blank cell.
    return e.FontColor == 1 ? std::string() : Color(e.FontColor);
}

std::string OtherText(const CQVXSpcDocItemComQuillets& e) {
    std::string out;
    // A scale of 80 prints as "横(80%)".
    if (e.HorzScale != 0xFF) out += sjis("横") + "(" + Format("%d", e.HorzScale) + "%)";
    if (e.JapanesePitchCpi != 0)
        out += "\n" + sjis("日本語ピッチ") + "(" + Format("%.1f", e.JapanesePitchCpi) + "cpi)\n";
    if (e.WesternPitchCpi != 0)
        out += "\n" + sjis("英文ピッチ") + "(" + Format("%.1f", e.WesternPitchCpi) + "cpi)";
    // Only the value 64 counts as underlined here, and only 8 as OCR-B below; other values, 0xFF
    // among them, add nothing.
    if (e.Underline == 64) out += "\n" + sjis("下線あり");
    if (e.OcrB == 8) out += "\n" + sjis("OCR-Bフォント");
    return out;
}

}  // namespace

CQVXSpcDocItemDefQuillets::CQVXSpcDocItemDefQuillets() = default;
CQVXSpcDocItemDefQuillets::~CQVXSpcDocItemDefQuillets() = default;

void CQVXSpcDocItemDefQuillets::Serialize(platform::archive::Archive& ar) {
    CQVXSpcDocItemDef::Serialize(ar);
    QVXSerializeVersion(ar, *this, {1}, ar.GetFileName());
}

void CQVXSpcDocItemDefQuillets::SetQuilletsItem(const CQVXQltsItemInfoArray& items) {
    for (int i = 0; i < items.GetSize(); ++i)
        AddElement<CQVXSpcDocItemComQuillets>([&](CQVXSpcDocItemComQuillets& e) { e.Copy(*items.GetAt(i)); });
}

int CQVXSpcDocItemDefQuillets::OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) {
    // This kind has its own title routine, which takes no layout number.
    if (!SetTableQltLayoutTitle(writer, view)) return 0;
    return SetTableDef3SammaryInfo(writer);
}

int CQVXSpcDocItemDefQuillets::SetTableDef3SammaryInfo(CQVXOutputProc* writer) const {
    if (Elements.empty()) return 1;
    TableRows rows;
    long number = 0;
    for (const auto& p : Elements) {
        ++number;
        const auto* e = dynamic_cast<const CQVXSpcDocItemComQuillets*>(p.get());
        if (!e) return 0;
        // DefUnit goes to both the position and the repeat text, so the lengths in a row share one
        // unit. A font size of 0 leaves its cell blank, and 10.5 prints as "10.5".
        rows.Row(std::to_string(number))
            .Cell(LevelCell(*e))
            .Cell(NameCell(*e, kindQuillets))
            .Cell(PositionText(*e, DefUnit))
            .Cell(AttributeCell(*e, kindQuillets))
            .Cell(RepeatText(*e, DefUnit))
            .Cell(FontText(*e))
            .Cell(Code(e->FontStyle, {{0, "標準"}, {1, "斜体"}, {2, "太字"}, {3, "太字 斜体"}}))
            .Cell(e->FontSize == 0 ? std::string() : Format("%.1f", e->FontSize))
            .Cell(ColorText(*e))
            .Cell(OtherText(*e))
            .Cell(e->Detail);
    }
    return rows.Write(writer, 29) ? 1 : 0;
}
