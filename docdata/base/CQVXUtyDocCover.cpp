// The cover page of a delivered document set.
#include "docdata/base/CQVXUtyDocCover.h"

#include "writers/CQVXOutputHtmlProc.h"
#include "writers/CQVXOutputProc.h"

namespace {

// Keyword codes of the cover: system, sub-system and process levels, and
// the creation date.
constexpr int kSystemCodes[] = {1, 2, 3};
// The sub-system table in the header uses 10 and 11 as plain numbers, so these codes must change
// together with it.
constexpr int kSubSystemCodes[] = {10, 11, 12};
constexpr int kProcessCodes[] = {20, 21, 22};
constexpr int kCreateDateCode = 31;

// Null comes back both for a null writer and for a writer of another class, so callers need to
// test only the result.
CQVXOutputHtmlProc* AsHtmlWriter(CQVXOutputProc* writer) {
    return dynamic_cast<CQVXOutputHtmlProc*>(writer);
}

}  // namespace

CQVXUtyDocCover::CQVXUtyDocCover() = default;
CQVXUtyDocCover::CQVXUtyDocCover(const CQVXUtyDocCover& other) = default;
CQVXUtyDocCover& CQVXUtyDocCover::operator=(const CQVXUtyDocCover& other) = default;
CQVXUtyDocCover::~CQVXUtyDocCover() = default;

bool CQVXUtyDocCover::operator==(const CQVXUtyDocCover& other) const {
    return CQVXDocData::operator==(other) && m_nCoverKind == other.m_nCoverKind &&
           m_strCoverText == other.m_strCoverText;
}

void CQVXUtyDocCover::SetInf(int kind, const std::string& text) {
    m_nCoverKind = kind;
    m_strCoverText = text;
}

void CQVXUtyDocCover::Serialize(platform::archive::Archive& ar) {
    // The base part stands before this class's own version, the reverse of CQVXSpcDocData, and
    // both directions share this call so that the order cannot diverge.
    CQVXDocData::Serialize(ar);
    if (ar.IsStoring()) {
        QVXWriteVersion(ar);
        // The cast fixes the stored width at 32 bits, matching ReadLong on loading.
        ar << static_cast<int32_t>(m_nCoverKind) << m_strCoverText;
        return;
    }
    QVXCheckVersion(QVXReadVersion(ar), {1}, ar.GetFileName());
    m_nCoverKind = ar.ReadLong();
    ar >> m_strCoverText;
}

int CQVXUtyDocCover::OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) {
    if (!writer || !view) return 0;
    if (view->GetOutputTypeSpc() == 4) {
        if (CQVXOutputHtmlProc* html = AsHtmlWriter(writer)) return OutputHtml(*html, *view);
        // Any other writer takes the keyword list, as for the other output types.
    }
    CQVXOOpKeywordArray keywords;
    if (!GetAllKeyword(view, &keywords)) return 0;
    return writer->ReplaceTextA(keywords);
}

int CQVXUtyDocCover::GetAllKeyword(CQVXRefOption* view, CQVXOOpKeywordArray* out) const {
    if (!out || !view) return 0;
    // Collected in a local list and assigned to out at the end, so earlier contents of out are
    // replaced and not extended.
    CQVXOOpKeywordArray all;
    view->GetSystemKeywords(all);
    CQVXOOpKeywordArray more;
    if (m_nCoverKind == kindSubSystem) {
        view->GetSubSystemKeywords(m_strCoverText, more);
        all.Append(more);
    }
    // GetDefaultSystemKeyword appends, so without clearing, the sub-system's keywords would be
    // added a second time.
    more.RemoveAll();
    // A system cover passes 2 | 4 = 6 and gets blanks for codes 10 to 12 and 20 to 22. A
    // sub-system cover passes 4 only, because blanks for 10 to 12 would replace the real values
    // appended above.
    GetDefaultSystemKeyword(m_nCoverKind == kindSubSystem ? levelProcess : levelSubSystem | levelProcess,
                            more);
    all.Append(more);
    view->GetSystemCommonKeywords(more);
    all.Append(more);

    std::string identifier, label;
    if (GetKeywordName(kCreateDateCode, identifier, label)) {
        // The date is only filled in where the lists already hold its keyword; it is not added
        // otherwise.
        int i = all.Find(identifier, 0, CQVXOOpKeywordArray::fieldID);
        if (i >= 0) {
            std::string now;
            GetCurrentTimeString(now);
            all.GetAtObject(i)->SetKeywordValue(now);
        }
    }
    *out = all;
    return 1;
}

int CQVXUtyDocCover::GetDefaultSystemKeyword(int levels, CQVXOOpKeywordArray& out) const {
    auto add = [&out](const int(&codes)[3]) {
        for (int code : codes) {
            std::string identifier, label;
            if (!GetKeywordName(code, identifier, label)) continue;
            out.Add(CQVXOOpKeyword(identifier.c_str(), label.c_str(), "", ""), true);
        }
    };
    // Each bit is tested on its own, so levels combine freely; a code without a name is left out.
    if (levels & levelSystem) add(kSystemCodes);
    if (levels & levelSubSystem) add(kSubSystemCodes);
    if (levels & levelProcess) add(kProcessCodes);
    return 1;
}

int CQVXUtyDocCover::WriteSystemData(CQVXOutputProc* writer, const CQVXStringArray& pairs) const {
    CQVXOutputHtmlProc* html = AsHtmlWriter(writer);
    return html ? WriteSystemData(*html, pairs) : 0;
}

CQVXStringArray CQVXUtyDocCover::GetSystemData(CQVXRefOption& view) const {
    CQVXOOpKeywordArray keywords;
    // These orders set the rows of the table and differ from the code order: the system cover
    // shows 2, then 1, then 3.
    static constexpr int kSubSystemOrder[] = {11, 10, 12};
    static constexpr int kSystemOrder[] = {2, 1, 3};
    const int* codes = kSystemOrder;
    if (m_nCoverKind == kindSubSystem) {
        view.GetSubSystemKeywords(m_strCoverText, keywords);
        codes = kSubSystemOrder;
    } else {
        view.GetSystemKeywords(keywords);
    }
    CQVXStringArray pairs;
    for (int n = 0; n < 3; ++n) {
        std::string identifier, label;
        if (!GetKeywordName(codes[n], identifier, label)) continue;
        int i = keywords.Find(identifier, 0, CQVXOOpKeywordArray::fieldID);
        // Skipping before either Add keeps label and value in step; WriteSystemData walks the list
        // two at a time.
        if (i < 0) continue;
        const CQVXOOpKeyword& k = keywords.GetAt(i);
        pairs.Add(k.GetKeywordAlias().empty() ? k.GetKeywordName() : k.GetKeywordAlias());
        pairs.Add(k.GetKeywordValue());
    }
    return pairs;
}

// An unnamed code, an absent keyword and an empty value all give an empty string, so callers
// cannot tell them apart.
std::string CQVXUtyDocCover::GetKeywordValue(const CQVXOOpKeywordArray& keywords, int code) {
    std::string identifier, label;
    if (!GetKeywordName(code, identifier, label)) return {};
    int i = keywords.Find(identifier, 0, CQVXOOpKeywordArray::fieldID);
    return i < 0 ? std::string() : keywords.GetAt(i).GetKeywordValue();
}
