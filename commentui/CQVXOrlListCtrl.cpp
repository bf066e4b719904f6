// Item dictionary list.
#include "commentui/CQVXOrlListCtrl.h"

#include <dlfcn.h>

#include "commentui/CQVCMTDLGApp.h"
#include "commentui/CQVXCrfListCtrl.h"
#include "outside/qvdictlib/include/qvdictlib.h"
#include "platform/fs/files.h"
#include "platform/text/sjis.h"

namespace txt = platform::text;

// Lists the dictionaries of two folders through a library whose entries are looked up by name at
// run time. Init ends an earlier connection, opens a new one and lets AddFiles scan the default
// folder, then the user folder. Each row stores its origin, 1 for default or 2 for user, and
// GetItemPath turns that back into a file path. The module must stay loaded as long as the list
// lives, because the destructor still looks up the entry that ends the connection.
void* GetOrlProc(void* module, const char* name) {
    return module ? ::dlsym(module, name) : nullptr;
}

CQVXOrlListCtrl::~CQVXOrlListCtrl() {
    Quit();
}

// The handle is cleared even when the entry is not found, so a second call does nothing.
void CQVXOrlListCtrl::Quit() {
    if (!m_hConnection) return;
    if (auto quit = reinterpret_cast<int (*)(void*)>(GetOrlProc(m_hModule, "QuitORL"))) quit(m_hConnection);
    m_hConnection = nullptr;
}

void CQVXOrlListCtrl::Init(QVXOrlModulePair* pair, const std::string& defaultFolder,
                           const std::string& userFolder) {
    // Init may run again on the same control; the columns are added only the first time.
    if (columnCount() == 0) {
        InsertColumn(0, CQVCMTDLGApp::LoadString(407), 200);
        InsertColumn(1, CQVCMTDLGApp::LoadString(408), 200);
    }
    // A list filled again ends its previous connection first.
    Quit();
    // Replaced only after Quit, which looks up its entry in the module that opened the connection.
    m_hModule = pair ? pair->hModule : nullptr;
    if (!m_hModule) {
        QVXShowString(453, QVX_STYLE_OK);
        return;
    }
    auto init = reinterpret_cast<int (*)(void**)>(GetOrlProc(m_hModule, "InitializeORL"));
    if (!init) return;
    if (init(&m_hConnection) != 0) {
        m_hConnection = nullptr;
        QVXShowString(444, QVX_STYLE_OK);
        return;
    }
    // The owner gets a copy for its own library calls; ending the connection stays with the list.
    pair->hConnection = m_hConnection;
    if (!defaultFolder.empty()) {
        m_strDefaultFolder = defaultFolder;
        AddFiles(defaultFolder, 1);
    }
    // A user folder that differs from the default one only by case or a last separator is not
    // scanned, or its dictionaries would be listed twice.
    if (!userFolder.empty() &&
        !txt::EqualsNoCase(TrimLastSeparator(userFolder), TrimLastSeparator(defaultFolder))) {
        m_strUserFolder = userFolder;
        AddFiles(userFolder, 2);
    }
}

void CQVXOrlListCtrl::AddFiles(const std::string& folder, int origin) {
    if (folder.empty()) return;
    auto info = reinterpret_cast<int (*)(void*, const char*, QVXDICINFO*)>(
        GetOrlProc(m_hModule, "GetDictionaryInfo"));
    const std::string dir = AddLastSeparator(folder);
    for (const std::string& name : ListFilesWithExtension(dir, ".orl")) {
        const std::string base = GetBaseFilename(name);
        // A dictionary counts only as a full set: "ABC.orl" needs "ABC.qfl" and "ABC.qfp" beside
        // it, in whatever letter case.
        if (!IsFileExist(platform::fs::ResolveCaseInsensitive(dir + base + ".qfl")) ||
            !IsFileExist(platform::fs::ResolveCaseInsensitive(dir + base + ".qfp")))
            continue;
        // The row is inserted before the file is read and removed again when reading fails. The
        // index is the sorted position, valid only until another row goes in.
        const int row = InsertItem(base, origin);
        QVXDICINFO record{};
        if (info && info(m_hConnection, (dir + name).c_str(), &record) == 0) {
            // Ends the fixed buffer in case the title fills it completely.
            record.szTitle[sizeof record.szTitle - 1] = '\0';
            SetItemText(row, 1, record.szTitle);
            SetItemData(row, origin);
        } else {
            DeleteItem(row);
        }
    }
    FitColumnsToContents();
}

std::string CQVXOrlListCtrl::GetItemPath(int row) const {
    if (row < 0) return {};
    // Origin 1 selects the default folder, any other value the user folder.
    const std::string& folder = GetItemData(row) == 1 ? m_strDefaultFolder : m_strUserFolder;
    return platform::fs::ResolveCaseInsensitive(AddLastSeparator(folder) + GetItemText(row, 0) + ".orl");
}
