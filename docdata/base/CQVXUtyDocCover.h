// The cover page of a delivered document set: the system cover and the
// sub-system cover, written as tables in HTML and as keyword values for the
// template placeholders of the other writers.
#pragma once

#include <string>

#include "docdata/base/CQVXDocData.h"
#include "foundation/common/CQVXStringArray.h"
#include "foundation/common/QVXKeyword.h"
#include "foundation/common/QVXPathFunc.h"
#include "platform/text/sjis.h"
#include "request/CQVXOOpKeywordArray.h"
#include "request/CQVXOOpOutSystemStruct.h"
#include "request/CQVXRefOption.h"

class CQVXUtyDocCover : public CQVXDocData {
    QVX_DECLARE_SERIAL(CQVXUtyDocCover, CQVXDocData, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    enum { kindSystem = 1, kindSubSystem = 2 };
    // Keyword levels of GetDefaultSystemKeyword.
    enum { levelSystem = 1, levelSubSystem = 2, levelProcess = 4 };

    CQVXUtyDocCover();
    CQVXUtyDocCover(const CQVXUtyDocCover& other);
    CQVXUtyDocCover& operator=(const CQVXUtyDocCover& other);
    ~CQVXUtyDocCover() override;

    // The base parts, the kinds and the texts (with regard to case).
    bool operator==(const CQVXUtyDocCover& other) const;

    void SetInf(int kind, const std::string& text);
    int GetCoverKind() const { return m_nCoverKind; }
    std::string GetCoverText() const { return m_strCoverText; }

    // The base part, then version, kind and text.
    void Serialize(platform::archive::Archive& ar) override;
    // HTML output (output type 4 of the design documents) writes the cover's
    // tables through the HTML writer; every other output hands the writer
    // the complete keyword list for its placeholders.
    int OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) override;

    // The HTML tables through any writer with the HTML writer's table
    // operations: the cover's label/value table, and on a system cover of a
    // database linked to a sub-system the table of sub-systems.
    template <class Html>
    int OutputHtml(Html& html, CQVXRefOption& view) const;

protected:
    // The system's keywords, those of the cover's sub-system, empty values
    // for the levels below the cover and the common keywords, later ones
    // replacing earlier ones of the same identifier; the creation date set
    // to now. 0 without a list.
    int GetAllKeyword(CQVXRefOption* view, CQVXOOpKeywordArray* out) const;
    // Appends empty-valued keywords for the chosen levels (a bit set of
    // levelSystem, levelSubSystem, levelProcess).
    int GetDefaultSystemKeyword(int levels, CQVXOOpKeywordArray& out) const;
    // A two-column label/value table through the HTML writer; 0 when the
    // writer is not one.
    int WriteSystemData(CQVXOutputProc* writer, const CQVXStringArray& pairs) const;
    template <class Html>
    static int WriteSystemData(Html& html, const CQVXStringArray& pairs);

private:
    // Label and value of each keyword of the cover's level that the view holds.
    CQVXStringArray GetSystemData(CQVXRefOption& view) const;
    template <class Html>
    static int WriteSubSystemTable(Html& html, CQVXRefOption& view);
    // The value of the keyword of a code in a list, empty when absent.
    static std::string GetKeywordValue(const CQVXOOpKeywordArray& keywords, int code);

    int m_nCoverKind = 0;
    std::string m_strCoverText;
};

template <class Html>
int CQVXUtyDocCover::OutputHtml(Html& html, CQVXRefOption& view) const {
    int result = WriteSystemData(html, GetSystemData(view));
    if (m_nCoverKind == kindSubSystem || !result || view.GetDBLinkKind() != 2) return result;
    if (view.GetSubSystemCount() < 1) return result;
    return WriteSubSystemTable(html, view);
}

template <class Html>
int CQVXUtyDocCover::WriteSystemData(Html& html, const CQVXStringArray& pairs) {
    if (pairs.empty()) return 1;
    if (!html.WriteTableStart(-1, 500, 1, 0)) return 0;
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
        if (!html.WriteRowStart() || !html.WriteTableHeadData(pairs[i], 30)) return 0;
        html.WriteTableData(pairs[i + 1], 3, 70);
        if (!html.WriteRowEnd()) return 0;
    }
    return html.WriteTableEnd();
}

template <class Html>
int CQVXUtyDocCover::WriteSubSystemTable(Html& html, CQVXRefOption& view) {
    const std::string link = view.GetDBLink();
    const int count = view.GetSubSystemCount();
    int result = html.WriteTableStart(70, -1, -1, 1);
    for (int i = 0; i < count && result; ++i) {
        const CQVXOOpOutSystemStruct& sub = view.GetSubSystemStruct(i);
        const std::string name = sub.GetName();
        result = html.WriteRowStart();
        if (result) result = html.WriteTableData(std::to_string(i + 1), 0, -1);
        if (result) {
            if (platform::text::EqualsNoCase(name, link)) {
                // The sub-system cover of this run.
                std::string target;
                ::GetFilename(view.CreateHtmlFilename(110020, "", name, "htm", 2, ""), target);
                result = html.WriteLinkTableData(target, name, "_top");
            } else {
                result = html.WriteTableData(GetKeywordValue(sub.GetKeywords(), 10), 0, -1);
            }
        }
        if (result) result = html.WriteTableData(GetKeywordValue(sub.GetKeywords(), 11), 0, -1);
        if (result) result = html.WriteRowEnd();
    }
    if (result) result = html.WriteTableEnd();
    return result;
}
