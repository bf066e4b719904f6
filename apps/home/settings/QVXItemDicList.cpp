// The dictionary list of the built-in item-dictionary dialogs.
#include "apps/home/settings/QVXItemDicList.h"

#include "apps/listctrl/CListCtrlEx.h"
#include "foundation/common/QVXPathFunc.h"
#include "foundation/namedic/CQVXOriginalDic.h"
#include "platform/fs/find.h"
#include "platform/text/sjis.h"
#include "platform/ui/message_box.h"

namespace txt = platform::text;

// Finds the "*.ord" files of a folder and shows each as a row with its base name and title. Row i
// of the list belongs to m_Paths[i]: Fill appends to both in the same order and Clear empties
// both. Rows must therefore not be sorted, inserted or deleted on the list alone; after a change
// to the files, Refill reads the folder again.
std::vector<std::string> FindItemDictionaryFiles(const std::string& folder) {
    std::vector<std::string> paths;
    // A folder of fewer than two bytes gives no files, so neither an empty name nor a bare "/" is
    // searched.
    if (folder.size() < 2) return paths;
    std::string dir = folder;
    const size_t last = txt::PrevChar(dir, dir.size());
    // The last character is tested as a whole because the second byte of a CP932 character can
    // equal the backslash: 表 is 0x95 0x5C. Looking at the last byte alone would take such a folder
    // name as already ending in a separator.
    const bool separator = txt::CharLen(dir, last) == 1 && (dir[last] == '/' || dir[last] == '\\');
    if (!separator) dir += '/';
    for (const platform::fs::FindData& entry : platform::fs::FindFiles(dir, "*.ord"))
        if (!entry.IsDots() && !entry.isFolder) paths.push_back(dir + entry.name);
    return paths;
}

bool QVXItemDicRows::InsertColumns() {
    if (m_pList->InsertColumn(0, txt::sjis("項目ディクショナリ"), CListCtrlEx::LVCFMT_LEFT, 200) < 0)
        return false;
    if (m_pList->InsertColumn(1, txt::sjis("表題"), CListCtrlEx::LVCFMT_LEFT, 200) < 0) return false;
    m_pList->SetExtendSelection(true);
    return true;
}

void QVXItemDicRows::Clear() {
    m_pList->DeleteAllItems();
    m_Paths.clear();
}

// Appends without clearing, so filling twice shows the files twice; Refill is the call that starts
// from an empty list.
void QVXItemDicRows::Fill(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        CQVXOriginalDic dic;
        dic.LoadDic(path);  // an unreadable file still gets its row
        std::string base;
        GetBaseFilename(path, base);
        const int row = m_pList->InsertItem(m_pList->GetItemCount(), base);
        m_pList->SetItemText(row, 1, dic.GetTitle());
        m_Paths.push_back(path);
    }
}

void QVXItemDicRows::Refill(const std::string& folder) {
    Clear();
    Fill(FindItemDictionaryFiles(folder));
}

void QVXItemDicRows::Select(int row) {
    // A row out of range leaves the present selection alone, so the -1 that Find gives for an
    // unknown path can be passed straight in.
    if (row < 0 || row >= Count()) return;
    // The old selection is cleared first, so that the new row ends up as the only one selected.
    m_pList->clearSelection();
    m_pList->SetItemState(row, CListCtrlEx::LVIS_SELECTED | CListCtrlEx::LVIS_FOCUSED,
                          CListCtrlEx::LVIS_SELECTED | CListCtrlEx::LVIS_FOCUSED);
}

int QVXItemDicRows::Selected() const {
    const int row = m_pList->GetNextItem(-1, CListCtrlEx::LVNI_SELECTED);
    // The -1 for "nothing selected" passes this test unchanged; a row number at or beyond Count()
    // is also reported as -1.
    return row < Count() ? row : -1;
}

int QVXItemDicRows::Find(const std::string& path) const {
    for (int i = 0; i < Count(); ++i)
        if (txt::EqualsNoCase(m_Paths[static_cast<size_t>(i)], path)) return i;
    return -1;
}

std::string QVXItemDicRows::BaseName(int row) const {
    std::string base;
    GetBaseFilename(Path(row), base);
    return base;
}

int QVXItemDicBox(QWidget* parent, const std::string& cp932, unsigned flags) {
    return platform::ui::MessageBox(parent, cp932, "BALDORE QV-MIRVEL", flags);
}
