// The printing run of a delivered document set.
#include "apps/printmgr/QVXPrintDocumentSet.h"

#include <exception>
#include <initializer_list>

#include "apps/printmgr/CQVPRINTMGRApp.h"
#include "apps/printmgr/QVPrintMgrResource.h"
#include "foundation/common/CQVXDocuments.h"
#include "writers/CQVXOutputExcelProc.h"
#include "writers/CQVXOutputWordProc.h"

namespace {

using Numbers = std::initializer_list<uint32_t>;

// Turns a document set into an ordered list of writer calls and carries them out on Word and
// Excel. The helpers collect document names by category, item and number; QVXPrintGroups calls
// them in print order, so the order in which groups are pushed is the order they are printed.
// PrintDocumentSet reads the set, starts both writers, makes one PrintOut call per group and stops
// at the first nonzero code, which ShowPrintError takes apart. A group goes to a single writer, so
// a change of writer needs a new group.
void AddItemDocuments(const CQVXDocuments& set, uint32_t category, int item, int mainIndex, Numbers numbers,
                      CQVXStringArray& out) {
    for (uint32_t number : numbers) {
        const int count = set.GetFileCount(category, item, number, mainIndex);
        for (int n = 0; n < count; ++n) out.Add(set.GetDocumentName(category, item, number, n, mainIndex));
    }
}

bool ItemHas(const CQVXDocuments& set, uint32_t category, int item, int mainIndex, uint32_t number) {
    return set.GetFileCount(category, item, number, mainIndex) > 0;
}

// A Word call for every item of a group, made when the group has an item.
void AddGroup(const CQVXDocuments& set, uint32_t category, Numbers numbers, std::vector<QVXPrintGroup>& out) {
    const int items = set.GetItemCount(category, 0);
    if (items <= 0) return;
    QVXPrintGroup group;
    // Items are the outer loop, so an item's documents stay together: with numbers 110010 and
    // 110020, item 0's files of both come before item 1's. The group is pushed on the item count
    // alone, so its list is empty when no item has a file.
    for (int item = 0; item < items; ++item)
        AddItemDocuments(set, category, item, 0, numbers, group.documents);
    out.push_back(std::move(group));
}

// An Excel call for the list files of a list document, made when it has one.
void AddListFiles(const CQVXDocuments& set, uint32_t number, std::vector<QVXPrintGroup>& out) {
    const int count = set.GetListFilenameCount(number);
    if (count <= 0) return;
    QVXPrintGroup group;
    group.excel = true;
    for (int n = 0; n < count; ++n) group.documents.Add(set.GetListFilename(number, n));
    out.push_back(std::move(group));
}

}  // namespace

std::vector<QVXPrintGroup> QVXPrintGroups(const CQVXDocuments& set) {
    std::vector<QVXPrintGroup> groups;
    AddGroup(set, 1, {110010, 110020}, groups);
    AddListFiles(set, 220010, groups);
    for (int main = 0; main < set.GetMainProgCount(); ++main) {
        const int items = set.GetItemCount(2, main);
        // Structure and list alternate item by item, while the definitions wait for the second
        // loop. Two items that have both give Word, Excel, Word, Excel, then one Word call for the
        // definitions of both.
        for (int item = 0; item < items; ++item) {
            if (ItemHas(set, 2, item, main, 210040)) {
                QVXPrintGroup structure;
                AddItemDocuments(set, 2, item, main, {210040}, structure.documents);
                groups.push_back(std::move(structure));
            }
            if (ItemHas(set, 2, item, main, 220020)) {
                QVXPrintGroup list;
                list.excel = true;
                AddItemDocuments(set, 2, item, main, {220020}, list.documents);
                groups.push_back(std::move(list));
            }
        }
        QVXPrintGroup definitions;
        for (int item = 0; item < items; ++item)
            AddItemDocuments(set, 2, item, main, {210010, 210020, 210030}, definitions.documents);
        // No count is checked here, so a main program without items still adds a Word group, with
        // an empty list.
        groups.push_back(std::move(definitions));
    }
    AddListFiles(set, 320010, groups);
    AddGroup(set, 3, {310010, 310020, 310030}, groups);
    AddListFiles(set, 420010, groups);
    AddGroup(set, 4, {410010, 410020, 410030, 410011, 410021, 410031}, groups);
    AddListFiles(set, 520010, groups);
    AddGroup(set, 5, {510010, 510020}, groups);
    AddListFiles(set, 620010, groups);
    AddGroup(set, 6, {610010, 610020}, groups);
    // Category 10 goes between 6 and 7; sorting these calls by number would change the print
    // order.
    AddListFiles(set, 1020010, groups);
    const int guiForms = set.GetItemCount(10, 0);
    for (int item = 0; item < guiForms; ++item) {
        if (!ItemHas(set, 10, item, 0, 1010010)) continue;
        QVXPrintGroup form;
        AddItemDocuments(set, 10, item, 0, {1010010}, form.documents);
        groups.push_back(std::move(form));
    }
    AddListFiles(set, 720010, groups);
    AddGroup(set, 7, {710010, 710020, 710030}, groups);
    AddListFiles(set, 820010, groups);
    AddGroup(set, 8, {810010, 810020}, groups);
    return groups;
}

int PrintDocumentSet(CQVPRINTMGRApp* app) {
    CQVXOutputWordProc word;
    CQVXOutputExcelProc excel;
    return PrintDocumentSet(app, word, excel);
}

int PrintDocumentSet(CQVPRINTMGRApp* app, CQVXOutputWordProc& word, CQVXOutputExcelProc& excel) {
    const std::string path = app->m_strFolder + QVPrintMgrLoadString(IDS_PATH_SEPARATOR) + app->m_strFileName;
    CQVXDocuments set;
    bool read = false;
    try {
        read = set.ReadWriteData(path, false);
    } catch (const std::exception&) {
        // A damaged file is one that cannot be read.
        read = false;
    }
    // The short circuit keeps Word from being started for a set that could not be read.
    if (!read || !word.ExecWord()) {
        app->ShowMessageWindow("MS_HCP_0010");
        return 0;
    }
    // Word is already running at this point, so this exit has to quit it.
    if (!excel.ExecExcel()) {
        word.QuitWord();
        app->ShowMessageWindow("MS_HCP_0011");
        return 0;
    }
    for (const QVXPrintGroup& group : QVXPrintGroups(set)) {
        const uint32_t code = group.excel ? excel.PrintOut(group.documents, app->m_strExcelPrinter)
                                          : word.PrintOut(group.documents, app->m_strWordPrinter);
        // Groups after the failed one are not sent. The reason is fetched from the writer that
        // failed, before either writer is quit.
        if (code != 0) {
            ShowPrintError(app, group.documents, code,
                           group.excel ? excel.GetPrintErrorText() : word.GetPrintErrorText());
            word.QuitWord();
            excel.QuitExcel();
            return 0;
        }
    }
    word.QuitWord();
    excel.QuitExcel();
    return 1;
}

int ShowPrintError(const CQVPRINTMGRApp* app, const CQVXStringArray& documents, uint32_t code,
                   const std::string& reason) {
    // Bits 28 to 30 hold the kind and the remaining bits the index into the list: 0x20000002 gives
    // MS_HCP_0006 and documents[2].
    const uint32_t kind = code & 0x70000000u;
    const uint32_t index = code & 0x8FFFFFFFu;
    const char* id = kind == 0x40000000u ? "MS_HCP_0005" : kind == 0x20000000u ? "MS_HCP_0006" : nullptr;
    const std::string why = reason.empty() ? std::string() : "\r\n" + reason;
    // The index is checked before it is used. A code with the top bit set, such as 0xA0000001,
    // leaves index 0x80000001, which is past the list and so ends in the general message, as does
    // a kind with no id.
    if (id && index < static_cast<uint32_t>(documents.GetSize())) {
        app->ShowMessageWindow(id, app->GetMessageText(id) + documents[index] + why);
        return 0;
    }
    app->ShowMessageWindow("MS_HCP_0007", app->GetMessageText("MS_HCP_0007") + why);
    return 0;
}
