// Grammar file list: files of two folders, each row with its description.
#include "commentui/CQVXCrfListCtrl.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "comment/flexcomment/CQVXCommentRule.h"
#include "commentui/CQVCMTDLGApp.h"
#include "platform/fs/files.h"
#include "platform/fs/native_name.h"
#include "platform/text/sjis.h"

namespace txt = platform::text;

// Collects the grammar files of a default and a user folder into one list and later turns a row
// back into a path. Each row keeps the base name as text and its folder's origin, 1 or 2, as item
// data; GetItemPath needs both, as the same name may occur in both folders. A folder that can't be
// opened yields no names instead of an exception.
std::vector<std::string> ListFilesWithExtension(const std::string& folder, const std::string& ext) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(platform::fs::NativePath(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        // A name with no CP932 form is no file of the system's own.
        std::string name;
        if (!platform::fs::SystemName(it->path().filename().string(), name) || !it->is_regular_file(ec))
            continue;
        if (txt::EqualsNoCase(GetExtension(name), ext)) names.push_back(name);
    }
    // Directory iteration has no defined order, so the names are sorted.
    std::sort(names.begin(), names.end());
    return names;
}

void CQVXCrfListCtrl::Fill(const std::string& defaultFolder, const std::string& userFolder) {
    // Columns are added once, so a further Fill keeps them. Rows are not cleared here.
    if (columnCount() == 0) {
        InsertColumn(0, CQVCMTDLGApp::LoadString(232), 200);
        InsertColumn(1, CQVCMTDLGApp::LoadString(233), 200);
    }
    if (!defaultFolder.empty()) {
        m_strDefaultFolder = defaultFolder;
        AddFiles(defaultFolder, 1);
    }
    // A user folder equal to the default one, apart from case and a last separator, is skipped;
    // its files would otherwise be listed twice.
    if (!userFolder.empty() &&
        !txt::EqualsNoCase(TrimLastSeparator(userFolder), TrimLastSeparator(defaultFolder))) {
        m_strUserFolder = userFolder;
        AddFiles(userFolder, 2);
    }
    FitColumnsToContents();
}

void CQVXCrfListCtrl::AddFiles(const std::string& folder, int origin) {
    if (folder.empty()) return;
    const std::string dir = AddLastSeparator(folder);
    for (const std::string& name : ListFilesWithExtension(dir, ".crf")) {
        const int row = InsertItem(GetBaseFilename(name), origin);
        CQVXCommentRule rule;
        tagQCRERRORINFO err{};
        // A file that fails to load still gets its row, only without a description, so it can be
        // selected or deleted.
        if (rule.LoadFile(&err, (dir + name).c_str()) == 1) {
            char description[1024] = {};
            rule.GetDescription(description, sizeof description);
            SetItemText(row, 1, description);
        }
        rule.UnloadFile(&err);
    }
}

std::string CQVXCrfListCtrl::GetItemPath(int row) const {
    if (row < 0) return {};
    // Origin 1 means the default folder; another value means the user folder.
    const std::string& folder = GetItemData(row) == 1 ? m_strDefaultFolder : m_strUserFolder;
    // The file may be spelt ".CRF": the same file on a case-blind system.
    return platform::fs::ResolveCaseInsensitive(AddLastSeparator(folder) + GetItemText(row, 0) + ".crf");
}
