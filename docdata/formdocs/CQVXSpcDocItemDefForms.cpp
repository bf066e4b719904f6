// The print-form item definition document.
#include "docdata/formdocs/CQVXSpcDocItemDefForms.h"

#include "docdata/formdocs/QVXFormDocText.h"
#include "platform/text/sjis.h"

using namespace qvformdoc;
using platform::text::sjis;

namespace {

// The Western part ("欧文:" text, line feed) and the Japanese part ("和文:" text).
std::string Parts(const std::string& western, const std::string& japanese) {
    std::string out;
    // The line feed belongs to the Western part, so it is there even when no Japanese part
    // follows.
    if (!western.empty()) out += sjis("欧文:") + western + "\n";
    // With both texts empty the result is empty, so a cell never shows a bare label.
    if (!japanese.empty()) out += sjis("和文:") + japanese;
    return out;
}

}  // namespace

CQVXSpcDocItemDefForms::CQVXSpcDocItemDefForms() = default;
CQVXSpcDocItemDefForms::~CQVXSpcDocItemDefForms() = default;

void CQVXSpcDocItemDefForms::Serialize(platform::archive::Archive& ar) {
    // The base call stores the elements and must come first on both storing and loading; this
    // level adds a version step and no fields.
    CQVXSpcDocItemDef::Serialize(ar);
    QVXSerializeVersion(ar, *this, {1}, ar.GetFileName());
}

void CQVXSpcDocItemDefForms::SetFormsItem(const CQVXFormsItemInfoArray& items) {
    // Calling this twice with the same records gives each item twice, as nothing is cleared or
    // compared.
    for (int i = 0; i < items.GetSize(); ++i)
        AddElement<CQVXSpcDocItemComForms>([&](CQVXSpcDocItemComForms& e) { e.Copy(*items.GetAt(i)); });
}

int CQVXSpcDocItemDefForms::OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) {
    // The title has to succeed before the table is tried; otherwise 0 is returned and no row is
    // built.
    if (!SetTableFormLayoutTitle(writer, view, 11)) return 0;
    return SetTableDef2SammaryInfo(writer);
}

int CQVXSpcDocItemDefForms::SetTableDef2SammaryInfo(CQVXOutputProc* writer) const {
    // An empty document reports success after its title, without a table.
    if (Elements.empty()) return 1;
    TableRows rows;
    long number = 0;
    for (const auto& p : Elements) {
        // Row numbers start at 1 and follow the order in Elements.
        ++number;
        const auto* e = dynamic_cast<const CQVXSpcDocItemComForms*>(p.get());
        // The cells below need the print-form members, so an element of another kind ends the
        // table with 0 before the rows are written.
        if (!e) return 0;
        // The order of the calls sets the columns. Size, pitch and face each join a Western and a
        // Japanese code in one cell: WesternSize 4 with JapaneseSize 2 gives "欧文:標準", a line feed
        // and "和文:9ポ".
        rows.Row(std::to_string(number))
            .Cell(LevelCell(*e))
            .Cell(NameCell(*e, kindForms))
            .Cell(PositionCell(*e))
            .Cell(AttributeCell(*e, kindForms))
            .Cell(RepeatCell(*e))
            .Cell(
                Parts(Code(e->WesternSize, {{4, "標準"}, {5, "任意"}}),
                      Code(e->JapaneseSize, {{1, "7ポ"}, {2, "9ポ"}, {3, "12ポ"}, {4, "標準"}, {5, "任意"}})))
            .Cell(Parts(Code(e->WesternPitch, {{4, "標準"}, {5, "任意"}}),
                        Code(e->JapanesePitch, {{1, "1.5"}, {2, "2.0"}, {4, "標準"}, {5, "任意"}})))
            .Cell(Parts(Code(e->WesternFace, {{1, "標準"}, {2, "ゴシック"}, {5, "フォント番号指定あり"}}),
                        Code(e->JapaneseFace, {{1, "標準"},
                                               {2, "ゴシック"},
                                               {3, "ゴシック＋斜体"},
                                               {4, "斜体"},
                                               {5, "フォント番号指定あり"}})))
            .Cell(Code(e->Decoration, {{1, "標準"},
                                       {2, "白抜き文字"},
                                       {3, "立体文字"},
                                       {4, "白抜き文字＋立体文字"},
                                       {5, "白抜き文字＋影付き文字"}}))
            .Cell(Code(e->PrintDirection, {{1, "縦書き"}, {2, "横書き"}}))
            .Cell(e->Detail);
    }
    return rows.Write(writer, 28) ? 1 : 0;
}
