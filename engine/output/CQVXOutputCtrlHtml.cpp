// The output controller's HTML contents and frame pages: per document group
// and target a contents page with the group's summary and links, and a frame
// page that shows it above the group's first document.
#include <array>
#include <vector>

#include "docdata/base/CQVXDocData.h"
#include "engine/output/CQVXOutputCtrl.h"
#include "foundation/common/CQVXDocuments.h"
#include "foundation/common/QVXKeyword.h"
#include "foundation/common/QVXPathFunc.h"
#include "platform/text/sjis.h"
#include "request/CQVXOOpKeywordArray.h"
#include "request/CQVXOOpOutDocInf.h"
#include "request/CQVXRefOption.h"
#include "writers/CQVXHeaderInfo.h"
#include "writers/CQVXOutputHtmlProc.h"
#include "writers/CQVXStringDataArray.h"

namespace {

// The sibling documents that share one pair of pages, in link order.
const std::vector<uint32_t>* GroupOf(uint32_t number) {
    // The lists are static, so the returned pointers stay valid for the whole run. Their order
    // matters twice: links are written in it, and WriteFrameData shows the first registered
    // number. The structure group therefore prefers 220020 to 210040.
    static const std::vector<uint32_t> cover1{110010}, cover2{110020}, program{210010, 210020, 210030},
        structure{220020, 210040}, screen{310010, 310020, 310030}, form{410010, 410020, 410030},
        file{510010, 510020}, cls{610010, 610020}, common{710010, 710020, 710030}, area{810010, 810020},
        copy{910010, 910020}, gui{1010010};
    switch (number) {
        case 110010: return &cover1;
        case 110020: return &cover2;
        case 210010:
        case 210020:
        case 210030: return &program;
        case 210040:
        case 220020: return &structure;
        case 310010:
        case 310020:
        case 310030: return &screen;
        case 410010:
        // 410011, 410021 and 410031 use the pages of this group but are not in its list, so links
        // are made only for 410010, 410020 and 410030.
        case 410011:
        case 410020:
        case 410021:
        case 410030:
        case 410031: return &form;
        case 510010:
        case 510020: return &file;
        case 610010:
        case 610020: return &cls;
        case 710010:
        case 710020:
        case 710030: return &common;
        case 810010:
        case 810020: return &area;
        case 910010:
        case 910020: return &copy;
        case 1010010: return &gui;
        // Callers treat the null pointer differently: WriteLinkData then writes no links and
        // succeeds, while WriteFrameData fails.
        default: return nullptr;
    }
}

// The list documents a cover's contents page links to, in link order. Each number here also needs
// a case in GetFrameTarget, or WriteLinkData fails when it reaches that link.
const std::vector<uint32_t>& CoverLinks() {
    static const std::vector<uint32_t> lists{220010, 320010, 420010, 520010, 620010, 1020010, 720010, 820010};
    return lists;
}

// Covers differ from the other documents in two places: their links come from CoverLinks instead
// of their group, and their contents page gets the table of WriteLinkDataCover.
bool IsCover(uint32_t number) {
    return number == 110010 || number == 110020;
}

// Pages refer to their siblings by bare file name, so the links keep working when the whole folder
// is moved.
std::string FileNameOf(const std::string& path) {
    std::string name;
    GetFilename(path, name);
    return name;
}

// Backslashes that are not the trail byte of a double-byte character
// become "/".
std::string ForwardSlashes(const std::string& path) {
    std::string out = path;
    for (size_t i = 0; i < out.size(); ++i) {
        // In Shift-JIS the second byte of a character can be 0x5C, the code of the backslash. The
        // pair 0x83 0x5C is skipped as one character, while the backslash in "a\b" becomes a
        // slash. A lead byte at the very end has no partner and is treated as a single byte.
        if (platform::text::IsLeadByte(static_cast<unsigned char>(out[i])) && i + 1 < out.size()) {
            ++i;
            continue;
        }
        if (out[i] == '\\') out[i] = '/';
    }
    return out;
}

// The value and heading of a keyword code; 0 for a code without a name.
int KeywordCell(const CQVXOOpKeywordArray& keywords, int code, std::string& heading, std::string& value) {
    std::string id, label;
    if (!GetKeywordName(code, id, label)) return 0;
    // Clearing first means that a known code missing from the list returns 1 with both strings
    // empty. Callers read an empty value as "not set" and not as a failure.
    heading.clear();
    value.clear();
    const int i = keywords.FindNoCase(id, 0, CQVXOOpKeywordArray::fieldID);
    if (i >= 0) {
        const CQVXOOpKeyword& k = keywords.GetAt(i);
        value = k.GetKeywordValue();
        // An alias takes precedence as the heading; the keyword's own name is used only when the
        // alias is empty.
        heading = k.GetKeywordAlias().empty() ? k.GetKeywordName() : k.GetKeywordAlias();
    }
    return 1;
}

}  // namespace

// Tells whether the contents and frame pages are still to be made. Covers always need them,
// categories 2 and 10 are checked by main program and target, and the other listed numbers by
// target alone. 910010 and 910020 reach the default, so Output makes their pages only when the
// document carries extra information.
int CQVXOutputCtrl::IsUseIndexFile(const CQVXDocData* document) const {
    if (!document) return 0;
    const uint32_t number = document->GetDocumentNum();
    switch (number) {
        case 110010:
        case 110020: return 1;
        case 210010:
        case 210020:
        case 210030:
        case 210040:
        case 220020:
        case 1010010:
            // GroupOf has an entry for each number that reaches this line, so the pointer can be
            // dereferenced. A number added to these cases must be added there as well.
            return IsAlreadyOut(*GroupOf(number), document->GetMainProgram(), document->GetTargetName()) ? 0
                                                                                                         : 1;
        case 310010:
        case 310020:
        case 310030:
        case 410010:
        case 410011:
        case 410020:
        case 410021:
        case 410030:
        case 410031:
        case 510010:
        case 510020:
        case 610010:
        case 610020:
        case 710010:
        case 710020:
        case 710030:
        case 810010:
        case 810020: return IsAlreadyOut(number, document->GetTargetName()) ? 0 : 1;
        default: return 0;
    }
}

// Matches by target name only, in main program slot 0, and any entry of the category counts. For
// 410021 the category is 410021 / 100000 = 4, so a target already entered by 410010 is found too.
int CQVXOutputCtrl::IsAlreadyOut(uint32_t documentNum, const std::string& target) const {
    if (!m_pHtmlIndex) return 0;
    const uint32_t category = documentNum / 100000;
    for (int i = 0; i < m_pHtmlIndex->GetItemCount(category, 0); ++i)
        if (platform::text::EqualsNoCase(m_pHtmlIndex->GetItemname(category, i, 0), target)) return 1;
    return 0;
}

// The category comes from the first member, so the members of a group must share it: 220020 and
// 210040 both give 2.
int CQVXOutputCtrl::IsAlreadyOut(const std::vector<uint32_t>& group, const std::string& mainProgram,
                                 const std::string& target) const {
    if (!m_pHtmlIndex || group.empty()) return 0;
    const uint32_t category = group.front() / 100000;
    for (int m = 0; m < m_pHtmlIndex->GetMainProgCount(); ++m) {
        if (!platform::text::EqualsNoCase(m_pHtmlIndex->GetMainProgram(m), mainProgram)) continue;
        for (int i = 0; i < m_pHtmlIndex->GetItemCount(category, m); ++i) {
            if (!platform::text::EqualsNoCase(m_pHtmlIndex->GetItemname(category, i, m), target)) continue;
            // The program and structure groups both lie in category 2, so finding the target is
            // not enough. Only a file counted under one of the group's own numbers shows that this
            // group's pages exist.
            for (uint32_t number : group)
                if (m_pHtmlIndex->GetFileCount(category, i, number, m) > 0) return 1;
        }
    }
    return 0;
}

// Writes the contents page in a fixed order: header, program or cover table, saved table, links.
// The ok flag makes each step depend on the one before, and one shared exit closes the file and
// restores the previous page. The backup is removed only after a successful close.
int CQVXOutputCtrl::CreateIndexFile(uint32_t documentNum, CQVXDocData* document,
                                    const std::string& contentsPage, CQVXOutputProc* writer) {
    auto* html = dynamic_cast<CQVXOutputHtmlProc*>(writer);
    if (!html || !document || CheckCancel()) return 0;
    if (!html->Create(contentsPage, std::string())) return 0;
    CQVXHeaderInfo info;
    info.m_dwDocumentNo = documentNum;
    GetHeaderInfo(&info);
    GetBaseFilename(contentsPage, info.m_strDocumentName);
    if (!html->EditHeader(info)) {
        html->Close();
        html->RestoreFile();
        return 0;
    }
    // Only these two numbers get the subsystem and process table, and their saved table is written
    // with layout 64 instead of -1.
    const bool program = documentNum == 210040 || documentNum == 220020;
    int ok = 1;
    if (program) ok = WriteLinkDataProg(documentNum, document, html);
    if (ok && IsCover(documentNum)) ok = WriteLinkDataCover(html);
    // The saved table must still be held by the writer at this point, which is why Output clears
    // it only after both pages were attempted.
    if (ok) ok = html->WriteSavedTable(program ? 64 : -1);
    if (ok) ok = WriteLinkData(documentNum, document, html);
    if (ok) ok = html->Save();
    if (!ok) {
        html->Close();
        html->RestoreFile();
        return 0;
    }
    const int closed = html->Close();
    if (!closed) {
        html->RestoreFile();
        return 0;
    }
    html->RemoveBackup();
    return closed;
}

// Follows the same create, write, save and close cycle as CreateIndexFile, but with a frame header
// and frame data. The contents page is not opened here; its path serves only to form the
// reference.
int CQVXOutputCtrl::CreateFrameFile(uint32_t documentNum, CQVXDocData* document,
                                    const std::string& contentsPage, const std::string& framePage,
                                    CQVXOutputProc* writer) {
    auto* html = dynamic_cast<CQVXOutputHtmlProc*>(writer);
    if (!html || !document || CheckCancel()) return 0;
    if (!html->Create(framePage, std::string())) return 0;
    CQVXHeaderInfo info;
    info.m_dwDocumentNo = documentNum;
    GetHeaderInfo(&info);
    GetBaseFilename(framePage, info.m_strDocumentName);
    if (!html->EditFrameHeader(info)) {
        html->Close();
        html->RestoreFile();
        return 0;
    }
    if (!WriteFrameData(documentNum, document, contentsPage, html) || !html->Save()) {
        html->Close();
        html->RestoreFile();
        return 0;
    }
    const int closed = html->Close();
    if (!closed) {
        html->RestoreFile();
        return 0;
    }
    html->RemoveBackup();
    return closed;
}

// Writes at most two frames: the contents page first, then one document of the group. When no
// member of the group is registered, the frame set holds the contents page alone.
int CQVXOutputCtrl::WriteFrameData(uint32_t documentNum, const CQVXDocData* document,
                                   const std::string& contentsPage, CQVXOutputProc* writer) {
    auto* html = dynamic_cast<CQVXOutputHtmlProc*>(writer);
    if (!html || GetDocumentExt(4).empty()) return 0;
    int ok = html->WriteFrameStart();
    const std::vector<uint32_t>* group = GroupOf(documentNum);
    std::string contents, main;
    // The frame names must be those GetFrameTarget gives for the links in WriteLinkData, because
    // the browser finds the frame to fill by its name.
    if (!group || !GetFrameTarget(documentNum, &contents, &main)) return 0;
    if (ok) ok = html->WriteFrame("./" + FileNameOf(contentsPage), contents);
    for (uint32_t number : *group) {
        if (!ok) break;
        // Unregistered numbers are passed over. If 210010 is not registered but 210020 is, the
        // main frame opens with 210020, and the break below ends the search there.
        if (!m_pRefOption->IsRegistDocument(number / 100000, number)) continue;
        ok = html->WriteFrame("./" + FileNameOf(GetLinkFilename(number, document, "htm")), main);
        break;
    }
    if (ok) ok = html->WriteFrameEnd();
    return ok;
}

// Rebuilds the name Output gives to the file of the first setting. It has to pass the same values,
// extra information included, or the frame would point to a name that was not written.
std::string CQVXOutputCtrl::GetLinkFilename(uint32_t documentNum, const CQVXDocData* document,
                                            const std::string& extension) {
    if (!m_pRefOption || !document) return {};
    CQVXOOpOutDocInf* setting = m_pRefOption->GetOption(documentNum, 0);
    const std::string title = setting ? setting->GetTitlename() : std::string();
    return m_pRefOption->CreateDocumentName(documentNum, title, document->GetMainProgram(),
                                            document->GetTargetName(), extension, document->GetExtInfo());
}

// Writes one link for each setting of each registered document, so a number with three settings
// gives three links. A document without a group succeeds with no table at all.
int CQVXOutputCtrl::WriteLinkData(uint32_t documentNum, const CQVXDocData* document, CQVXOutputProc* writer) {
    auto* html = dynamic_cast<CQVXOutputHtmlProc*>(writer);
    if (!html || !document || GetDocumentExt(4).empty()) return 0;
    const std::vector<uint32_t>* group = GroupOf(documentNum);
    if (!group) return 1;
    const bool cover = IsCover(documentNum);
    const std::vector<uint32_t>& links = cover ? CoverLinks() : *group;
    CQVXRefOption& view = *m_pRefOption;
    std::string storage = view.GetStorage();
    // The added slash makes the prefix test below match whole folder names. With storage "/out",
    // the path "/out/list/a.htm" becomes "list/a.htm", while "/output/a.htm" is not mistaken for a
    // path inside it. An empty storage leaves the path whole.
    if (!storage.empty() && storage.back() != '/') storage += '/';
    int ok = html->WriteLinkTableStart();
    for (uint32_t number : links) {
        if (!ok) break;
        if (!view.IsRegistDocument(number / 100000, number)) continue;
        const int settings = view.GetOptionCount(number);
        for (int i = 0; i < settings && ok; ++i) {
            CQVXOOpOutDocInf* setting = view.GetOption(number, i);
            const std::string title = setting ? setting->GetTitlename() : std::string();
            std::string link;
            if (cover) {
                // The linked lists belong to no program or target, so both are passed empty. The
                // part of the path below the storage folder is kept, because a list need not lie
                // beside the cover page.
                std::string path =
                    view.CreateDocumentName(number, title, "", "", "htm", document->GetExtInfo());
                if (path.compare(0, storage.size(), storage) == 0) path = path.substr(storage.size());
                link = "./" + ForwardSlashes(path);
            } else {
                link = "./" + FileNameOf(view.CreateDocumentName(number, title, document->GetMainProgram(),
                                                                 document->GetTargetName(), "htm",
                                                                 document->GetExtInfo()));
            }
            std::string main;
            // The target is looked up for the linked number, not for the page's own document. A
            // number without an entry ends the table with a failure.
            ok = GetFrameTarget(number, nullptr, &main);
            if (ok) ok = html->WriteLinkTableData(link, title, main);
        }
    }
    if (ok) ok = html->WriteLinkTableEnd();
    return ok;
}

// Builds a table with a system row that leads to 110010 and, when the link kind is 2, a subsystem
// row that leads to 110020. The caller has already created the page and written its header.
int CQVXOutputCtrl::WriteLinkDataCover(CQVXOutputProc* writer) {
    auto* html = dynamic_cast<CQVXOutputHtmlProc*>(writer);
    if (!html || GetDocumentExt(4).empty()) return 0;
    CQVXRefOption& view = *m_pRefOption;
    auto row = [&](const CQVXOOpKeywordArray& keywords, int headCode, int nameCode, uint32_t cover) {
        int ok = html->WriteRowStart();
        // Each row consists of two pairs of heading and value, first for the identifier and then
        // for the name. Only the identifier's value becomes a link, and an empty one is written as
        // a plain cell.
        for (int code : {headCode, nameCode}) {
            if (!ok) break;
            std::string heading, value;
            if (!KeywordCell(keywords, code, heading, value)) return 0;
            ok = html->WriteTableHeadData(heading, -1);
            if (!ok) break;
            if (code == headCode && !value.empty()) {
                CQVXOOpOutDocInf* setting = view.GetOption(cover, 0);
                const std::string title = setting ? setting->GetTitlename() : std::string();
                // "main2" is the main frame GetFrameTarget assigns to both covers, so the two must
                // be changed together.
                ok = html->WriteLinkTableData(
                    FileNameOf(view.CreateDocumentName(cover, title, "", "", "htm", "")), value, "main2");
            } else {
                ok = html->WriteTableData(value, 0, -1);
            }
        }
        if (ok) ok = html->WriteRowEnd();
        return ok;
    };
    int ok = html->WriteTableStart(-1, -1, -1, 1);
    CQVXOOpKeywordArray system;
    view.GetSystemKeywords(system);
    if (ok) ok = row(system, 1, 2, 110010);
    if (ok && view.GetDBLinkKind() == 2) {
        CQVXOOpKeywordArray subsystem;
        view.GetSubSystemKeywords(view.GetDBLink(), subsystem);
        ok = row(subsystem, 10, 11, 110020);
    }
    if (ok) ok = html->WriteTableEnd();
    return ok;
}

// Collects the subsystem and process of the document's source file into a single table row. When
// neither has an identifier it returns 1 and writes nothing, so the contents page simply goes
// without this table.
int CQVXOutputCtrl::WriteLinkDataProg(uint32_t documentNum, CQVXDocData* document, CQVXOutputProc* writer) {
    if (!writer || !document) return 0;
    CQVXOOpKeywordArray keywords;
    if (!GetAllKeyword(documentNum, document->GetCurrFilename(), &keywords)) return 0;
    std::string heading, subId, subName, procId, procName;
    bool subsystem = false, process = false;
    if (m_pRefOption->GetDBLinkKind() == 1) {
        if (!KeywordCell(keywords, 10, heading, subId)) return 0;
        // The identifier decides whether the pair appears; the name is fetched only when there is
        // one and may itself be empty.
        if (!subId.empty()) {
            if (!KeywordCell(keywords, 11, heading, subName)) return 0;
            subsystem = true;
        }
    }
    if (!KeywordCell(keywords, 20, heading, procId)) return 0;
    if (!procId.empty()) {
        if (!KeywordCell(keywords, 21, heading, procName)) return 0;
        process = true;
    }
    if (!subsystem && !process) return 1;
    CQVXStringDataArray table;
    int column = 0;
    // Null entries stand for a missing pair and are skipped without advancing the column. With
    // only a process, its identifier lands in column 0 and its name in column 1.
    for (const std::string* cell : {subsystem ? &subId : nullptr, subsystem ? &subName : nullptr,
                                    process ? &procId : nullptr, process ? &procName : nullptr}) {
        if (!cell) continue;
        // The first cell passes row -1 and the later ones row 0, so that all of them end up in one
        // row.
        if (table.SetString(column == 0 ? -1 : 0, column, *cell) < 0) return 0;
        ++column;
    }
    // The layout has to fit the cells collected above: 69 goes with four cells, 66 with the two of
    // the subsystem and 67 with the two of the process.
    const int layout = subsystem && process ? 69 : subsystem ? 66 : 67;
    return writer->WriteTable(layout, table) ? 1 : 0;
}

// Gives the names that tie links to frames. Either pointer may be null when the caller needs only
// one name, and for an unknown number the function returns 0 and leaves both strings unchanged.
int CQVXOutputCtrl::GetFrameTarget(uint32_t documentNum, std::string* contents, std::string* main) const {
    const char* c = nullptr;
    const char* m = nullptr;
    switch (documentNum) {
        case 210010:
        case 210020:
        case 210030:
            c = "contents4";
            m = "main4";
            break;
        case 110010:
        case 110020:
        // The numbers from here to 1020010 are those of CoverLinks. They share the covers' frame
        // names, so a list chosen on a cover's contents page opens in the cover's own main frame.
        case 220010:
        case 320010:
        case 420010:
        case 520010:
        case 620010:
        case 720010:
        case 820010:
        case 1020010:
            c = "contents2";
            m = "main2";
            break;
        case 210040:
        case 220020:
        case 310010:
        case 310020:
        case 310030:
        case 410010:
        case 410011:
        case 410020:
        case 410021:
        case 410030:
        case 410031:
        case 510010:
        case 510020:
        case 610010:
        case 610020:
        case 710010:
        case 710020:
        case 710030:
        case 810010:
        case 810020:
        case 910010:
        case 910020:
        case 1010010:
            c = "contents3";
            m = "main3";
            break;
        default: return 0;
    }
    if (contents) *contents = c;
    if (main) *main = m;
    return 1;
}
