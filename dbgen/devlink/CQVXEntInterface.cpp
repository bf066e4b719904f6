// The development-manager interface: construction, the catalogue and error
// reporting, the selection accessors and the entry-file list.
#include "dbgen/devlink/CQVXEntInterface.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "dbgen/devlink/CQVXGarnockAPI.h"
#include "dbgen/devlink/CQVXProjectAPI.h"
#include "foundation/message/CQVXFileDialog.h"
#include "foundation/message/QVXCatalogueLoad.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/fs/files.h"
#include "platform/fs/find.h"
#include "platform/fs/input.h"
#include "platform/fs/native_name.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"
#include "platform/ui/dialog.h"

using platform::text::sjis;

namespace {

// The folder of this library's own file, with a trailing separator.
std::string OwnFolder() {
    Dl_info info{};
    // dladdr resolves the address of this very function, so the answer is the file the function
    // was loaded from: /opt/q/libx.so gives /opt/q/. A failed lookup or a name without a slash
    // gives an empty string, which LoadCatalogue passes on as an empty folder.
    if (!::dladdr(reinterpret_cast<void*>(&OwnFolder), &info) || !info.dli_fname) return {};
    const std::string path(info.dli_fname);
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Makes the key for the path sets, so that /src/A.CBL and /src/a.cbl count as one entry. Insertion
// and lookup must both go through it, or a duplicate in another case is missed.
std::string Folded(const std::string& text) {
    return platform::text::ToLowerAscii(text);
}

}  // namespace

// Both constructors run this before anything else, because the list parsers and LoadCatalogue
// write to what it creates. The object owns the three helpers through unique_ptr.
void CQVXEntInterface::CreateMembers() {
    m_pSelectSource = std::make_unique<CQVXSelectSource>();
    m_pProjectManager = std::make_unique<CQVXProjectManager>();
    m_pTeamManager = std::make_unique<CQVXTeamManager>();
    // The select source borrows both managers by raw pointer. Whoever replaces a manager later
    // must set these links again, or they dangle.
    m_pSelectSource->m_pTeamManager = m_pTeamManager.get();
    m_pSelectSource->m_pProjectManager = m_pProjectManager.get();
    // The working folder is taken once here. Relative scan folders are resolved against this
    // value, so a later change of the working folder does not move them.
    m_szStartDir = platform::fs::CurrentFolder();
}

void CQVXEntInterface::LoadCatalogue() {
    CQVXRegAccess access;
    std::string productDir;
    if (const CQVXLocalMachine* machine = access.ReadLocalMachine()) {
        productDir = machine->GetProductDir();
        m_byProductType = machine->GetProductType();
    }
    // With no product folder known the text stays empty. Adding the slash regardless would turn
    // the search folder into the file system root.
    const std::string folder = productDir.empty() ? std::string() : productDir + "/";
    // The product folder's catalogue, else the one beside this library.
    QVXCatalogueSearch search;
    search.messageName = "msgfile.csv";
    search.folders = {folder, OwnFolder()};
    search.fallback = QVXCatalogueFallback::lastFolder;
    search.helpFolder = folder;
    m_pMessageMap = std::move(QVXLoadCatalogues(search).messages);
}

const char* const CQVXEntInterface::kListFilter =
    "対象リストファイル(*.txt)|*.txt|すべてのファイル(*.*)|*.*||";
const char* const CQVXEntInterface::kOutputListTitle =
    "出力対象のソースを絞る対象リストファイルを選んでください（キャンセル：データベース全体が対象）";
const char* const CQVXEntInterface::kGenerationListTitle =
    "データベースに入れるソースの対象リストファイルを選んでください（キャンセル：生成をやめます）";

// The mode and the quiet flag are set first, because the parsers called through ReadIntFile choose
// their rules by the mode and ReportMessage chooses its way out by the flag. Callers learn of a
// failed list from m_nMode, as ExpandProject does with its second interface.
CQVXEntInterface::CQVXEntInterface(int mode, const char* path, int askList, CQVXSysManage* sys, int quiet) {
    m_nMode = mode;
    m_bQuiet = quiet;
    CreateMembers();
    // The extension lists have to be in place before the list file is read, since GetDisplayType
    // matches lines against them during parsing.
    if (sys) SetSysManageExt(sys);
    std::string listPath = path ? path : "";
    if (askList) {
        // The dialog comes up before any window of the run: its caption says
        // what it asks for and what Cancel means; the filter is the product's.
        CQVXFileDialog dialog(true, nullptr, listPath.c_str(),
                              platform::ui::OFN_FILEMUSTEXIST | platform::ui::OFN_PATHMUSTEXIST |
                                  platform::ui::OFN_HIDEREADONLY,
                              platform::text::sjis(kListFilter).c_str());
        dialog.SetTitle(
            platform::text::sjis(mode == 0 || mode == 1 ? kGenerationListTitle : kOutputListTitle));
        // Cancel leaves the object without a catalogue and without a database, and the mode keeps
        // the value passed in. GetSelectSrcCount then gives 0 and ExpandAllSources gives null.
        if (dialog.DoModalEx() != platform::ui::IDOK) return;
        listPath = dialog.GetPathName();
    }
    // Loaded ahead of the list so that an error found while reading it can be reported with its
    // catalogue text.
    LoadCatalogue();
    ReadIntFile(listPath.c_str());
}

// Starts from a database that is already filled instead of from a list file. The database becomes
// this object's property only at the Attach call at the end; on the early return for too few start
// values it still belongs to the caller.
CQVXEntInterface::CQVXEntInterface(CQVXDatabase* db, int quiet) {
    m_bQuiet = quiet;
    CreateMembers();
    m_pSelectAccess = std::make_unique<CQVXSelectAccess>();
    m_pSelectAccess->m_pSelectSource = m_pSelectSource.get();
    LoadCatalogue();
    if (!db) return;
    if (db->GetStartType() == 3) {
        const std::vector<std::string>& starts = db->Starts();
        if (starts.size() < 2) {
            ReportMessage("MS_DBM_ERR_0240");
            m_nMode = QVX_MODE_FAILED;
            return;
        }
        m_pTeamManager->m_strEnvironment = starts[0];
        m_pTeamManager->m_strHeader = starts[1];
    }
    Attach(db);
}

CQVXEntInterface::~CQVXEntInterface() = default;

// Takes ownership: reset deletes the database held before, and the one passed in is deleted
// together with this object. The caller must not delete it as well.
void CQVXEntInterface::Attach(CQVXDatabase* db) {
    m_pDatabase.reset(db);
    m_bAttached = 1;
}

// Copies the seven extension lists or none of them. If the manager, its options or the source
// extensions are absent, it returns 0 and the lists keep their present values.
int CQVXEntInterface::SetSysManageExt(CQVXSysManage* sys) {
    CQVXSysOption* option = sys ? sys->GetSysOption() : nullptr;
    const CQVXSysOpSourceExt* ext = option ? option->GetSysOpSourceExt() : nullptr;
    if (!ext) return 0;
    m_strProgramExt = ext->GetCobolFileExt();
    m_strClassExt = ext->GetClassFileExt();
    m_strMethodExt = ext->GetMethodFileExt();
    m_strCopyExt = ext->GetCobolCopyExt();
    m_strFileDefExt = ext->GetFileDefExt();
    m_strScreenDefExt = ext->GetDisplayDefExt();
    m_strFormDefExt = ext->GetPrintDefExt();
    return 1;
}

int CQVXEntInterface::GetSelectSrcCount() {
    return m_pDatabase ? static_cast<int>(m_pDatabase->GetAllDisplay()->size()) : 0;
}

// Builds the full text that quiet runs keep. Without a catalogue the type, text and supplement
// stay empty and only the labels between them remain.
std::string CQVXEntInterface::SetMessage(const std::string& id, const std::string& p1, const std::string& p2,
                                         int n) {
    std::string type, text, supply;
    if (m_pMessageMap) {
        type = m_pMessageMap->GetMessageType(id);
        text = m_pMessageMap->GetMessage(id);
        supply = m_pMessageMap->GetMessageSupply(id);
    }
    // One parameter is filled in only when it is not empty, two are filled in regardless, and with
    // any other n the catalogue text is used as it stands. ReportMessage applies the same
    // condition, so the two must be changed together.
    if ((n == 1 && !p1.empty()) || n == 2) text = QVXFormatMessageText(text, p1, p2, n);
    return sjis("種別：") + type + "\r\n" + sjis("内容：") + "\r\n" + text + "\r\n" + sjis("補足：") + supply;
}

int CQVXEntInterface::ReportMessage(const std::string& id, const std::string& p1, const std::string& p2,
                                    int n) {
    // A quiet run, or one without a catalogue, stores the text and opens no window. Each such
    // report replaces the one before, so m_strMessage holds the latest reason only. Otherwise the
    // result is that of the message window.
    if (m_bQuiet || !m_pMessageMap) {
        m_strMessage = SetMessage(id, p1, p2, n);
        return 0;
    }
    if ((n == 1 && !p1.empty()) || n == 2)
        return m_pMessageMap->ShowMessageWindow(
            id, QVXFormatMessageText(m_pMessageMap->GetMessage(id), p1, p2, n));
    return m_pMessageMap->ShowMessageWindow(id);
}

// Appends an entry unless its path, or its non-empty SAI path, is already in the list, ignoring
// case. On success ownership moves into the list and the caller's pointer becomes null; on 0 the
// caller keeps the entry.
int CQVXEntInterface::EntryFiles_AddTail(std::unique_ptr<CQVXEntEntryFiles>& e) {
    if (!e) return 0;
    // Callers may change the list themselves; the index then starts afresh.
    const CQVXEntEntryFiles* last = m_EntryFiles.empty() ? nullptr : m_EntryFiles.back().get();
    // The two path sets count as current while the list length and its last element are those
    // noted by the previous call. If five entries were indexed and a caller has removed one, 5
    // differs from 4 and both sets are rebuilt from the list.
    if (m_nIndexed != m_EntryFiles.size() || m_pLastIndexed != last) {
        m_entryPaths.clear();
        m_entrySaiPaths.clear();
        for (const auto& x : m_EntryFiles) {
            m_entryPaths.insert(Folded(x->m_strPath));
            if (!x->m_strSaiPath.empty()) m_entrySaiPaths.insert(Folded(x->m_strSaiPath));
        }
    }
    if (m_entryPaths.count(Folded(e->m_strPath)) ||
        (!e->m_strSaiPath.empty() && m_entrySaiPaths.count(Folded(e->m_strSaiPath)))) {
        // The state is noted for a refused duplicate too. Otherwise, after a rebuild, each further
        // duplicate would cause another full rebuild.
        m_nIndexed = m_EntryFiles.size();
        m_pLastIndexed = last;
        return 0;
    }
    m_entryPaths.insert(Folded(e->m_strPath));
    if (!e->m_strSaiPath.empty()) m_entrySaiPaths.insert(Folded(e->m_strSaiPath));
    m_EntryFiles.push_back(std::move(e));
    m_nIndexed = m_EntryFiles.size();
    m_pLastIndexed = m_EntryFiles.back().get();
    return 1;
}

// Expands the selection and refills the database's source list with the entries whose kind shares
// a bit with the mask. The mode is switched to the list mode first, because expansion reads it
// when it types and skips files. The returned pointer remains owned by this object.
CQVXDatabase* CQVXEntInterface::GetSelectedSources(int kindMask) {
    m_bAskUnknown = 1;
    m_nMode = QVX_MODE_LIST;
    if (!m_pDatabase) return nullptr;
    const uint8_t create = m_pDatabase->GetCreate();
    int expandMode;
    // Bit 2 is tested first, so a value of 3 also gives expand mode 1. ReadIntFile stores 1 for a
    // program database run, which leads to expand mode 3, and 2 for the other runs, which leads to
    // mode 1.
    if (create & 2)
        expandMode = 1;
    else if (create & 1)
        expandMode = 3;
    else
        return nullptr;
    if (!ExpandAllSources(expandMode)) return nullptr;
    // Cleared only after the expansion has succeeded, so a failed run leaves the earlier source
    // list as it was.
    m_pDatabase->RemoveAllDbSource();
    for (const auto& e : m_EntryFiles) {
        if (!(e->m_nKind & kindMask)) continue;
        m_pDatabase->AddDbSource(e->ToCopySource(1).get());
    }
    return m_pDatabase.get();
}

CQVXDatabase* CQVXEntInterface::GetAllSources(int expandMode) {
    // A non-null result also proves that m_pDatabase exists, which is why the loop below uses it
    // without a test of its own. Unlike GetSelectedSources this does not clear the source list
    // first.
    if (!ExpandAllSources(expandMode)) return nullptr;
    for (const auto& e : m_EntryFiles) m_pDatabase->AddDbSource(e->ToCopySource(1).get());
    return m_pDatabase.get();
}

void CQVXEntInterface::AddDisplaySource(CQVXDatabase* db, uint8_t type, const std::string& text,
                                        uint8_t add) {
    if (!db) return;
    CQVXDbSource source;
    source.SetAdd(add);
    source.SetSourceType(type);
    source.SetSource(text);
    db->AddDisplay(&source);
}

// Entries point to their origin with a raw pointer into some database's display list. This has to
// run before that database is destroyed: entries that point into it are moved to a source with the
// same text in the main database, or set to null if there is none.
void CQVXEntInterface::ReleaseOrigins(CQVXDatabase& db) {
    std::set<const CQVXDbSource*> going;
    for (const auto& s : *db.GetAllDisplay()) going.insert(s.get());
    for (const auto& e : m_EntryFiles) {
        if (!e->m_pOrigin || !going.count(e->m_pOrigin)) continue;
        CQVXDbSource* same = nullptr;
        // When the database being released is the main one itself, there is nowhere to move the
        // pointers to, so they become null.
        if (m_pDatabase && m_pDatabase.get() != &db) {
            for (const auto& s : *m_pDatabase->GetAllDisplay())
                if (s->GetSource() == e->m_pOrigin->GetSource()) {
                    same = s.get();
                    break;
                }
        }
        e->m_pOrigin = same;
    }
}

// The counterpart of ReleaseOrigins for a single source. It must run before the source is deleted,
// and it looks for no replacement.
void CQVXEntInterface::ForgetOrigin(const CQVXDbSource* source) {
    for (const auto& e : m_EntryFiles)
        if (e->m_pOrigin == source) e->m_pOrigin = nullptr;
}

// ---- The target list file ----

int CQVXEntInterface::GetDisplayType(const std::string& path, bool reduced) const {
    // Turns an extension into a source type for the current mode; -1 means that the file does not
    // belong in this run, and the callers drop it without a message.
    const std::string ext = QVXGetExtensionText(path);
    auto is = [&](const char* special) { return platform::text::EqualsNoCase(ext, special); };
    auto in = [&](const std::string& list) { return MatchExtension(list, ext) != 0; };
    // A program database run looks at three fixed extensions only and ignores the configurable
    // lists. For the reduced product just sai is left.
    if (m_nMode == QVX_MODE_PROGRAM_DB) {
        if (!reduced && is("hlv")) return QVX_SRC_HLV;
        if (is("sai")) return QVX_SRC_SAI;
        if (!reduced && is("prj")) return QVX_SRC_PROJECT;
        return -1;
    }
    // Later rules override earlier ones.
    int type = -1;
    // An extension that stands in both the program list and the copy list first becomes
    // QVX_SRC_PROGRAM here and ends as QVX_SRC_OTHER below. With the reduced product the copy rule
    // is off, so the same file stays a program. Changing the order of these tests changes such
    // results.
    if (m_nMode != QVX_MODE_COPY_DB && (in(m_strProgramExt) || in(m_strClassExt) || in(m_strMethodExt)))
        type = QVX_SRC_PROGRAM;
    if (!reduced && is("prj")) type = QVX_SRC_PROJECT;
    if (m_nMode != QVX_MODE_COPY_DB && !reduced && is("hlv")) type = QVX_SRC_HLV;
    if (!reduced && (in(m_strCopyExt) || in(m_strFileDefExt))) type = QVX_SRC_OTHER;
    if (in(m_strScreenDefExt) || in(m_strFormDefExt)) type = QVX_SRC_OTHER;
    return type;
}

int CQVXEntInterface::ReadIntFile(const char* path) {
    // Only a regular file: a FIFO would hold the open, a device never end.
    std::FILE* file = path && platform::fs::CheckInputFile(path)
                          ? std::fopen(platform::fs::NativePath(path).c_str(), "rb")
                          : nullptr;
    if (file) {
        // The earlier check looked at the path, this one looks at what was really opened. On some
        // systems fopen opens a folder for reading without complaint, and only the reads fail.
        struct stat st;
        if (::fstat(::fileno(file), &st) != 0 || S_ISDIR(st.st_mode)) {
            std::fclose(file);
            file = nullptr;
        }
    }
    if (!file) {
        ReportMessage("MS_DBM_ERR_0221");
        m_nMode = QVX_MODE_FAILED;
        return 0;
    }
    m_pSelectAccess = std::make_unique<CQVXSelectAccess>();
    m_pSelectAccess->m_pSelectSource = m_pSelectSource.get();
    if (!m_pDatabase) m_pDatabase = std::make_unique<CQVXDatabase>();
    // Kept apart because a parser can set m_nMode to failed through CheckTeamOrProject and still
    // let the reading go on. The create types below depend on the mode the run began with.
    const int runMode = m_nMode;

    char kind = 0;
    char* buffer = nullptr;
    size_t capacity = 0;
    int lineNo = 0;
    // Used for each exit while the file is open. The buffer comes from getline and has to be
    // released with free, also after a getline that failed.
    auto fail = [&]() {
        m_nMode = QVX_MODE_FAILED;
        std::free(buffer);
        std::fclose(file);
        return 0;
    };
    for (;;) {
        const ssize_t read = ::getline(&buffer, &capacity, file);
        if (read < 0) break;
        ++lineNo;
        std::string line(buffer, static_cast<size_t>(read));
        // Counted as text mode reads it: CR LF is one line feed.
        size_t counted = line.size();
        // The limit is 256 characters with the line feed included. A line of 255 characters plus
        // CR LF is 257 bytes, counts as 256 and passes; 256 characters plus LF count as 257 and
        // are refused.
        if (counted >= 2 && line[counted - 1] == '\n' && line[counted - 2] == '\r') --counted;
        if (counted > 256) {
            ReportMessage("MS_COM_0105");
            return fail();
        }
        while (!line.empty() && line.back() == '\n') line.pop_back();
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The line is a C string to the parsers.
        line = line.substr(0, line.find('\0'));
        // The kind holds for the whole file. E and e are the same kind, and an empty first line
        // gives 0. A kind without a parser lets its lines pass unread, so no source is added for
        // them.
        if (lineNo == 1) {
            kind = line.empty() ? 0 : (line[0] == 'E' || line[0] == 'e') ? 'e' : line[0];
            m_pSelectSource->m_chListKind = kind;
        }
        int ok = 1;
        switch (kind) {
            case '1':
            case '4': ok = ParseProject(lineNo, line); break;
            case '2':
            case 'e': ok = ParseDevelopMgr(lineNo, line); break;
            case '3': ok = ParseTeamDevMgr(lineNo, line); break;
            case '5': ok = ParseHlv(lineNo, line); break;
            default: break;
        }
        if (!ok) return fail();
    }
    // getline returns -1 both at the end of the file and on a read error, and only ferror tells
    // them apart. Without this a list cut short by an error would pass for a complete one.
    if (std::ferror(file)) {
        ReportMessage("MS_DBM_ERR_0222");
        return fail();
    }
    std::free(buffer);
    std::fclose(file);

    CQVXDatabase& db = *m_pDatabase;
    db.SetCreate(runMode == QVX_MODE_PROGRAM_DB ? 1 : 2);
    // Sets the final start type, over whatever the parsers set line by line. List kind and start
    // type are not the same number: kind 4 gets start type 1 like kind 1, while start type 4
    // belongs to kind e.
    switch (kind) {
        case '1':
        case '4':
            db.SetStartType(1);
            db.SetCreateType(runMode == QVX_MODE_PROGRAM_DB ? 2 : 1);
            break;
        case '2':
            db.SetStartType(2);
            db.SetCreateType(1);
            break;
        case '3':
            db.SetStartType(3);
            db.SetCreateType(runMode == QVX_MODE_PROGRAM_DB ? 3 : 1);
            break;
        case '5':
            db.SetStartType(5);
            db.SetCreateType(4);
            break;
        case 'e':
            db.SetStartType(4);
            db.SetCreateType(1);
            break;
        default: break;
    }
    if (kind == '3') {
        const auto& displays = *db.GetAllDisplay();
        const std::string& name = m_pTeamManager->m_strName;
        // This message alone does not end the run. The next test does, when the only name is one
        // that begins with a dollar sign and no source was listed.
        if (displays.empty() && name.empty()) ReportMessage("MS_DBM_ERR_0230");
        if (displays.empty() && m_pTeamManager->m_Names.size() == 1 && !name.empty() && name[0] == '$') {
            ReportMessage("MS_DBM_ERR_0231");
            m_nMode = QVX_MODE_FAILED;
            return 0;
        }
        // The answers are asked once and kept for the check below.
        std::vector<int> products(displays.size(), 0);
        bool productSelection = false;
        for (size_t i = 0; i < displays.size(); ++i) {
            if (displays[i]->GetSourceType() != QVX_SRC_TEAM) continue;
            products[i] = CheckTeamOrProject(displays[i]->GetSource());
            if (products[i])
                productSelection = true;
            else
                db.SetCreateType(1);
        }
        // With a product among the sources, nothing else may stand beside it. For a product
        // followed by a folder, the first is passed over and the second reports MS_DBM_ERR_0211
        // and fails; other kinds of source report MS_DBM_ERR_0210. Without a product the create
        // type is 1 whatever the mode.
        if (!productSelection) {
            db.SetCreateType(1);
        } else {
            for (size_t i = 0; i < displays.size(); ++i) {
                const uint8_t type = displays[i]->GetSourceType();
                if (type == QVX_SRC_TEAM && products[i]) continue;
                ReportMessage(type == QVX_SRC_FOLDER ? "MS_DBM_ERR_0211" : "MS_DBM_ERR_0210");
                m_nMode = QVX_MODE_FAILED;
                return 0;
            }
        }
    }
    // CheckTeamOrProject answers 0 on an error as well and leaves the failure in m_nMode only, so
    // the mode is tested once more before success is returned.
    return m_nMode < 0 ? 0 : 1;
}

int CQVXEntInterface::ParseProject(int lineNo, const std::string& line) {
    if (lineNo == 1) return 1;
    if (lineNo == 2) {
        m_pProjectManager->m_strProject = line;
        m_pDatabase->SetStart(line);
        return 1;
    }
    if (lineNo == 3) {
        // The folder follows the word directly: yes/tmp/sai switches the output on and gives
        // /tmp/sai, while a bare yes leaves the folder as it was.
        if (line.size() >= 3 && platform::text::EqualsNoCase(line.substr(0, 3), "yes")) {
            m_pProjectManager->m_dwSaiOutput = 1;
            if (line.size() > 3) m_pProjectManager->m_strSaiFolder = line.substr(3);
        } else if (m_nMode == QVX_MODE_PROGRAM_DB) {
            m_pProjectManager->m_dwSaiOutput = 0;
            ReportMessage("MS_DBM_ERR_0201");
            return 0;
        }
        return 1;
    }
    // An empty line names no source.
    if (line.empty()) return 1;
    // The first character is a type mark and the rest is the path: 0/src/a.cbl becomes the program
    // /src/a.cbl, and any other mark gives QVX_SRC_OTHER.
    AddDisplaySource(m_pDatabase.get(), line[0] == '0' ? QVX_SRC_PROGRAM : QVX_SRC_OTHER, line.substr(1),
                     AddFlag());
    m_pDatabase->SetStartType(1);
    return 1;
}

int CQVXEntInterface::ParseDevelopMgr(int lineNo, const std::string& line) {
    if (lineNo == 1) return 1;
    if (platform::fs::IsFolder(line)) {
        AddDisplaySource(m_pDatabase.get(), QVX_SRC_FOLDER, line, AddFlag());
    } else {
        // Folders were tested before this point, so a folder with a source-like extension still
        // counts as a folder. A file with no type for this mode is left out and the reading goes
        // on.
        const int type = GetDisplayType(line, m_byProductType == QVX_PRODUCT_REDUCED);
        if (type >= 0) AddDisplaySource(m_pDatabase.get(), static_cast<uint8_t>(type), line, AddFlag());
    }
    m_pDatabase->SetStartType(m_pSelectSource->m_chListKind == 'e' ? 4 : 2);
    return 1;
}

int CQVXEntInterface::ParseTeamDevMgr(int lineNo, const std::string& line) {
    CQVXTeamManager& team = *m_pTeamManager;
    switch (lineNo) {
        case 1: return 1;
        case 2:
            team.m_strEnvironment = line;
            m_pDatabase->SetStart(line);
            return 1;
        case 3:
            team.m_strHeader = line;
            m_pDatabase->SetStart(line);
            return 1;
        case 4:
            team.m_strName = line;
            team.m_Names.push_back(line);
            return 1;
        default: break;
    }
    const bool outputMode = m_nMode >= QVX_MODE_DESIGN && m_nMode <= QVX_MODE_INVESTIGATION;
    if (!line.empty() && line[0] == '$') {
        if (CheckTeamOrProject(line)) {
            if (team.m_Names.size() > 1) {
                ReportMessage("MS_DBM_ERR_0208");
                return 0;
            }
            team.m_Names.push_back(line);
            m_pDatabase->SetStart(line);
        } else if (outputMode) {
            m_pDatabase->SetStart(team.m_strName);
        }
        AddDisplaySource(m_pDatabase.get(), QVX_SRC_TEAM, line, AddFlag());
    } else {
        if (outputMode) m_pDatabase->SetStart(team.m_strName);
        if (platform::fs::IsFolder(line)) {
            AddDisplaySource(m_pDatabase.get(), QVX_SRC_FOLDER, line, AddFlag());
        } else {
            const int type = GetDisplayType(line, false);
            if (type >= 0) AddDisplaySource(m_pDatabase.get(), static_cast<uint8_t>(type), line, AddFlag());
        }
    }
    m_pDatabase->SetStartType(3);
    return 1;
}

int CQVXEntInterface::ParseHlv(int lineNo, const std::string& line) {
    if (lineNo != 2) return 1;
    m_pProjectManager->m_strProject = line;
    m_pDatabase->SetStart(line);
    if (m_nMode != QVX_MODE_COPY_DB) {
        AddDisplaySource(m_pDatabase.get(), QVX_SRC_HLV, line, 0);
        m_pDatabase->SetStartType(5);
    }
    return 1;
}

// ---- Projects and team environments ----

int CQVXEntInterface::GetFilesInProject(const std::string& projectFile, std::string& listPath) {
    // Asks the project library to write the project's source list into a file and returns that
    // file's path. The caller has to delete it, which ExpandProject does when it finishes. On
    // failure listPath is empty and the mode is failed.
    listPath.clear();
    std::FILE* test = platform::fs::CheckInputFile(projectFile)
                          ? std::fopen(platform::fs::NativePath(projectFile).c_str(), "rb")
                          : nullptr;
    if (test) std::fclose(test);
    if (!test || !platform::fs::IsFile(projectFile)) {
        ReportMessage("MS_DBM_ERR_0241", projectFile, {}, 1);
        m_nMode = QVX_MODE_FAILED;
        return 0;
    }
    CQVXProjectAPI api;
    if (!api.Load()) {
        ReportMessage("MS_DBM_ERR_0303");
        m_nMode = QVX_MODE_FAILED;
        return 0;
    }
    // The library call takes a writable buffer, so it gets a copy and not the caller's constant
    // string.
    std::string project = projectFile;
    char buffer[QVPRJ_LIST_PATH_SIZE] = {};
    if (api.SPProjectFile(project.data(), buffer) != 0) {
        ReportMessage("MS_DBM_ERR_0220");
        m_nMode = QVX_MODE_FAILED;
        return 0;
    }
    api.UnLoad();
    // Guarantees an end to the string even if the library filled the buffer to its last byte.
    buffer[sizeof buffer - 1] = '\0';
    listPath = buffer;
    return 1;
}

// Gives 1 for a product, 0 for a project and -1 after a reported error. A name that converts to a
// path is a project; a return code other than QVPRJ_ERR_CONVERT is read as the sign of a product.
int CQVXEntInterface::AskTeamOrProject(const std::string& name) {
    CQVXGarnockAPI api;
    if (!api.Load()) {
        ReportMessage("MS_DBM_ERR_0305");
        m_nMode = QVX_MODE_FAILED;
        return -1;
    }
    PATH_LST_TBL* paths = nullptr;
    long count = 0;
    const int rc = api.PM_LST_Cngpath(nullptr, m_pTeamManager->m_strEnvironment.c_str(), name.c_str(), &paths,
                                      &count, 0);
    if (rc == QVPRJ_ERR_CONVERT) {
        if (paths) api.PM_LST_CngpathFree(&paths);
        ReportMessage("MS_DBM_ERR_0232");
        m_nMode = QVX_MODE_FAILED;
        return -1;
    }
    if (rc != 0) return 1;
    api.PM_LST_CngpathFree(&paths);
    return 0;
}

int CQVXEntInterface::CheckTeamOrProject(const std::string& name) {
    // Folds the error answer into 0. A caller that has to tell a project from a failure must look
    // at m_nMode or call AskTeamOrProject itself.
    return AskTeamOrProject(name) == 1 ? 1 : 0;
}

int CQVXEntInterface::CheckTeamDevMgr(const std::string& name) {
    if (!m_pWorkDatabase) return 0;
    // A product that holds itself, directly or deeper down, is expanded once.
    const std::string bare = !name.empty() && name[0] == '$' ? name.substr(1) : name;
    // The stack holds the products being expanded at the moment. If A holds B and B holds A, the
    // inner A meets its own name and returns. The leading dollar sign was removed above, so $A
    // from the list and A from the library compare as equal.
    for (const std::string& outer : m_productStack)
        if (platform::text::EqualsNoCase(outer, bare)) return 0;
    m_productStack.push_back(bare);
    ExpandTeam(name);
    m_productStack.pop_back();
    return 0;
}

// Adds what a team name stands for to the work database: one project path for a project, or the
// member projects, folders and files of a product. Nested products go back through
// CheckTeamDevMgr, which stops loops. The work database must exist, which that method checks.
void CQVXEntInterface::ExpandTeam(const std::string& name) {
    CQVXGarnockAPI api;
    if (!api.Load()) {
        ReportMessage("MS_DBM_ERR_0305");
        m_nMode = QVX_MODE_FAILED;
        return;
    }
    const char* environment = m_pTeamManager->m_strEnvironment.c_str();
    CQVXDatabase* work = m_pWorkDatabase.get();
    // The first converted path of a project name, or false after reporting.
    auto projectPath = [&](const char* project, std::string& path) {
        PATH_LST_TBL* paths = nullptr;
        long count = 0;
        const int rc = api.PM_LST_Cngpath(nullptr, environment, project, &paths, &count, 0);
        const bool ok = rc == 0 && count > 0 && paths && paths[0].pszPath;
        // The path is copied into the string before the table it points into is freed on the next
        // line.
        if (ok) path = paths[0].pszPath;
        if (paths) api.PM_LST_CngpathFree(&paths);
        if (!ok) {
            ReportMessage("MS_DBM_ERR_0232");
            m_nMode = QVX_MODE_FAILED;
        }
        return ok;
    };

    const int answer = AskTeamOrProject(name);
    if (answer < 0) return;
    if (answer == 0) {
        std::string path;
        if (projectPath(name.c_str(), path)) AddDisplaySource(work, QVX_SRC_PROJECT, path, AddFlag());
        return;
    }
    PRJ_LST_TBL* entries = nullptr;
    long count = 0;
    if (api.PM_LST_Prod(nullptr, environment, name.c_str(), 3, &entries, &count, 3, 0) != 0) {
        if (entries) api.PM_LST_ProdFree(&entries);
        ReportMessage("MS_DBM_ERR_0232");
        m_nMode = QVX_MODE_FAILED;
        return;
    }
    const std::string& header = m_pTeamManager->m_strHeader;
    for (long i = 0; i < count && entries; ++i) {
        const PRJ_LST_TBL& entry = entries[i];
        const std::string entryName = entry.pszName ? entry.pszName : "";
        // A header entry must begin with the header from the list, ignoring case. With header ABC
        // the name abc01 passes, while AB is too short and fails.
        if (entry.byKind == QVPRJ_ENTRY_HEADER) {
            if (entryName.size() < header.size() ||
                !platform::text::EqualsNoCase(entryName.substr(0, header.size()), header)) {
                ReportMessage("MS_DBM_ERR_0233");
                m_nMode = QVX_MODE_FAILED;
                break;
            }
        } else if (entry.byKind == QVPRJ_ENTRY_MEMBER && entry.chMember == 'M') {
            std::string path;
            // The loop is left with break, not return, so that the entry table is still freed
            // after it.
            if (!projectPath(entryName.c_str(), path)) break;
            AddDisplaySource(work, QVX_SRC_PROJECT, path, AddFlag());
        } else if (entry.byKind == QVPRJ_ENTRY_MEMBER && entry.chMember == 'P') {
            CheckTeamDevMgr(entryName);
        } else if (entry.byKind == QVPRJ_ENTRY_ITEM && entry.pszPath) {
            const std::string path = entry.pszPath;
            if (entry.chFolder == 'D') {
                AddDisplaySource(work, QVX_SRC_FOLDER, path, AddFlag());
            } else {
                const int type = GetDisplayType(path, false);
                if (type >= 0) AddDisplaySource(work, static_cast<uint8_t>(type), path, AddFlag());
            }
        }
    }
    if (entries) api.PM_LST_ProdFree(&entries);
}

std::unique_ptr<CQVXDbSource> CQVXEntInterface::GetProjectOnly() {
    if (!m_pDatabase || m_pDatabase->GetStartType() != 1) return nullptr;
    // Entries may point at the sources that the next call removes, so their pointers are cleared
    // first.
    for (const auto& s : *m_pDatabase->GetAllDisplay()) ForgetOrigin(s.get());
    m_pDatabase->RemoveAllDisplay();
    const std::string& project = m_pProjectManager->m_strProject;
    if (project.empty()) return nullptr;
    auto source = std::make_unique<CQVXDbSource>();
    source->SetAdd(AddFlag());
    source->SetSourceType(QVX_SRC_PROJECT);
    source->SetSource(project);
    m_pDatabase->AddDisplay(source.get());
    return source;
}

CQVXDbSource* CQVXEntInterface::GetTeamOnly() {
    // Works through its side effect, the team source added to the display list; the return value
    // is null on each path.
    if (m_pSelectSource->m_chListKind != '3' || !m_pDatabase) return nullptr;
    AddDisplaySource(m_pDatabase.get(), QVX_SRC_TEAM, m_pTeamManager->m_strName, AddFlag());
    return nullptr;
}

// ---- Expansion and folder scans ----

bool CQVXEntInterface::SkipSource(int expandMode, int type) const {
    // Expand mode 1 leaves programs out. The other modes leave out QVX_SRC_OTHER, but only in a
    // program database run.
    if (expandMode == 1 && type == QVX_SRC_PROGRAM) return true;
    return expandMode != 1 && type == QVX_SRC_OTHER && m_nMode == QVX_MODE_PROGRAM_DB;
}

CQVXEntInterface::Made CQVXEntInterface::MakeEntryFile(CQVXDbSource* origin, const std::string& path,
                                                       const std::string& saiFolder, int expandMode) {
    auto entry = std::make_unique<CQVXEntEntryFiles>();
    // What a refused file means depends on the mode: below QVX_MODE_DESIGN the whole expansion
    // ends, from there on just this file is dropped.
    if (!entry->AddEntryFiles(this, origin, path.c_str(), saiFolder, expandMode))
        return m_nMode < QVX_MODE_DESIGN ? Made::end : Made::dropped;
    // A duplicate is not a failure. The list refuses it, the entry is freed at the return, and the
    // result is still Made::added.
    EntryFiles_AddTail(entry);
    return Made::added;
}

void CQVXEntInterface::ScanSubFolders(CQVXDatabase& from) {
    CQVXDatabase* work = m_pWorkDatabase.get();
    // Each folder goes into the work entry once, so that it is scanned once.
    auto inWork = [&](const std::string& folder) {
        for (const auto& s : *work->GetAllDisplay())
            if (s->GetSourceType() == QVX_SRC_FOLDER && platform::text::EqualsNoCase(s->GetSource(), folder))
                return true;
        return false;
    };
    auto selected = [&](const std::string& folder) {
        for (const auto& s : *m_pDatabase->GetAllDisplay())
            if (platform::text::EqualsNoCase(s->GetSource(), folder)) return true;
        return false;
    };
    // The argument can be the work database itself, and the loop adds to that database. Walking
    // over a copy keeps the iteration valid.
    CQVXDatabase copy(from);
    for (const auto& source : *copy.GetAllDisplay()) {
        if (source->GetSourceType() != QVX_SRC_FOLDER) continue;
        m_FileList.clear();
        m_strScanFolder = source->GetSource();
        m_bFolderOnly = 1;
        m_bSubFolder = m_pDatabase->GetSubFolder() ? 1 : 0;
        GetFileList();
        for (const std::string& folder : m_FileList) {
            // Folders the user selected are left out here because each of them has its own turn in
            // this loop or in the later pass over the selection.
            if (selected(folder) || inWork(folder)) continue;
            CQVXDbSource found;
            found.SetAdd(1);
            found.SetUpdate(static_cast<int64_t>(std::time(nullptr)));
            found.SetSourceType(QVX_SRC_FOLDER);
            found.SetSource(folder);
            work->AddDisplay(&found);
        }
        // GetFileList also lists the scanned folder itself. If that is a selected folder, the test
        // above has skipped it, so it is added here with its own source record.
        if (!inWork(source->GetSource())) work->AddDisplay(source.get());
    }
    m_FileList.clear();
}

bool CQVXEntInterface::ScanFiles(int expandMode, bool removeSkipped) {
    const std::string& saiFolder = m_pProjectManager->m_strSaiFolder;
    auto& sources = *m_pWorkDatabase->GetAllDisplay();
    for (size_t i = 0; i < sources.size(); ++i) {
        CQVXDbSource* source = sources[i].get();
        const int type = source->GetSourceType();
        if (type == QVX_SRC_TEAM) continue;
        if (type == QVX_SRC_FOLDER) {
            // The key is the absolute, folded path: with start folder /w, both src and /w/src give
            // /w/src and are scanned once per expansion.
            const std::string scanned = Folded(platform::fs::Absolute(source->GetSource(), m_szStartDir));
            if (!m_scannedFolders.insert(scanned).second) continue;
            m_FileList.clear();
            m_strScanFolder = source->GetSource();
            m_bFolderOnly = 0;
            m_bSubFolder = 0;
            GetFileList();
            const std::vector<std::string> files = std::move(m_FileList);
            m_FileList.clear();
            for (const std::string& file : files)
                if (MakeEntryFile(source, file, saiFolder, expandMode) == Made::end) return false;
            continue;
        }
        if (SkipSource(expandMode, type)) {
            // In the team pass a skipped source also leaves the user's selection if the same path
            // stands there. Entries let go of it before it is deleted.
            if (removeSkipped && m_pDatabase->GetDisplay(source->GetSource())) {
                ForgetOrigin(m_pDatabase->GetDisplay(source->GetSource()));
                m_pDatabase->DelDisplay(source->GetSource());
            }
            continue;
        }
        if (MakeEntryFile(source, source->GetSource(), saiFolder, expandMode) == Made::end) return false;
    }
    return true;
}

bool CQVXEntInterface::ExpandProject(const std::string& path, int expandMode) {
    // A project reached twice (selected and found in a folder, or named by
    // two products) is expanded once.
    if (!m_expandedProjects.insert(Folded(path)).second) return true;
    // Overwrites the project named by the list file, so afterwards the manager names the project
    // expanded last. GetProjectOnly reads the same field.
    m_pProjectManager->m_strProject = path;
    std::string list;
    if (!GetFilesInProject(path, list)) return false;
    m_ProjectManagers.push_back(std::make_unique<CQVXProjectManager>());
    m_ProjectManagers.back()->m_strProject = path;

    // The project's list is read by a second interface in the same mode, without a dialog and
    // without a system manager, so it types files with its own extension lists and not with those
    // set here.
    auto second = std::make_unique<CQVXEntInterface>(m_nMode, list.c_str(), 0, nullptr, m_bQuiet);
    // The order is fixed: entries of this object may point into the second database, so they are
    // released before it goes, and the list file is removed last. Each exit after the second
    // interface exists must go through here.
    auto finish = [&](bool result) {
        if (second->m_pDatabase) ReleaseOrigins(*second->m_pDatabase);
        second->m_EntryFiles.clear();
        second.reset();
        platform::fs::RemoveFile(list);
        return result;
    };
    if (second->m_nMode < 0) {
        // An empty text would hide the reason reported earlier.
        if (m_bQuiet && !second->m_strMessage.empty()) m_strMessage = second->m_strMessage;
        return finish(false);
    }
    if (!second->m_pDatabase || second->m_pDatabase->GetAllDisplay()->empty()) {
        ReportMessage("MS_DBM_ERR_0241", path, {}, 1);
        return finish(false);
    }
    // Files of a project use the SAI folder from the project's own list, not the one of this
    // object.
    const std::string saiFolder = second->m_pProjectManager->m_strSaiFolder;
    for (const auto& source : *second->m_pDatabase->GetAllDisplay()) {
        if (SkipSource(expandMode, source->GetSourceType())) continue;
        if (MakeEntryFile(source.get(), source->GetSource(), saiFolder, expandMode) == Made::end)
            return finish(false);
    }
    return finish(true);
}

// Fills m_EntryFiles in three passes: team environments, selected folders, then projects and
// single files. Null means that the run was stopped; entries made up to then stay in the list.
CQVXDatabase* CQVXEntInterface::ExpandAllSources(int expandMode) {
    if (!m_pDatabase) return nullptr;
    m_scannedFolders.clear();
    m_expandedProjects.clear();
    // Runs on each return, early ones included, so that no entry keeps a pointer into a work
    // database that is gone and the once-only sets do not carry over to the next expansion.
    struct Reset {
        CQVXEntInterface& self;
        ~Reset() {
            if (self.m_pWorkDatabase) self.ReleaseOrigins(*self.m_pWorkDatabase);
            self.m_pWorkDatabase.reset();
            self.m_scannedFolders.clear();
            self.m_expandedProjects.clear();
        }
    } reset{*this};

    // Team environments, then their folders with the sub-folders, their
    // files and their projects.
    m_pWorkDatabase = std::make_unique<CQVXDatabase>();
    for (const auto& source : *m_pDatabase->GetAllDisplay())
        if (source->GetSourceType() == QVX_SRC_TEAM) CheckTeamDevMgr(source->GetSource());
    ScanSubFolders(*m_pWorkDatabase);
    if (!ScanFiles(expandMode, true)) return nullptr;
    // Project files found during the scan join the work database, so that the next loop expands
    // them together with the projects named by the teams.
    for (const auto& e : m_EntryFiles)
        if (e->m_bySourceType == QVX_SRC_PROJECT) m_pWorkDatabase->AddDisplay(e->ToCopySource(1).get());
    for (const auto& source : *m_pWorkDatabase->GetAllDisplay())
        if (source->GetSourceType() == QVX_SRC_PROJECT && !ExpandProject(source->GetSource(), expandMode))
            return nullptr;

    // The selected folders with their sub-folders.
    ReleaseOrigins(*m_pWorkDatabase);
    // The assignment destroys the first work database, which is why the origins were released just
    // before. The folder set is kept, so a selected folder already scanned for a team is not
    // scanned again.
    m_pWorkDatabase = std::make_unique<CQVXDatabase>();
    ScanSubFolders(*m_pDatabase);
    if (!ScanFiles(expandMode, false)) return nullptr;
    ReleaseOrigins(*m_pWorkDatabase);
    m_pWorkDatabase.reset();

    // The selected projects and those found, then the single files.
    CQVXDatabase copy(*m_pDatabase);
    // Declared after the copy, so it is destroyed before it: the entries are moved to equal
    // sources in the main database while the copy still exists. The copy lets found projects take
    // part without entering the user's selection.
    struct ReleaseCopy {
        CQVXEntInterface& self;
        CQVXDatabase& copy;
        ~ReleaseCopy() { self.ReleaseOrigins(copy); }
    } releaseCopy{*this, copy};
    for (const auto& e : m_EntryFiles)
        if (e->m_bySourceType == QVX_SRC_PROJECT) copy.AddDisplay(e->ToCopySource(1).get());
    auto& sources = *copy.GetAllDisplay();
    for (const auto& source : sources)
        if (source->GetSourceType() == QVX_SRC_PROJECT && !ExpandProject(source->GetSource(), expandMode))
            return nullptr;
    const std::string& saiFolder = m_pProjectManager->m_strSaiFolder;
    for (const auto& source : sources) {
        const int type = source->GetSourceType();
        // Folders, projects and teams were dealt with above, which leaves the single files.
        if (type == QVX_SRC_FOLDER || type == QVX_SRC_PROJECT || type == QVX_SRC_TEAM) continue;
        if (SkipSource(expandMode, type)) continue;
        if (MakeEntryFile(source.get(), source->GetSource(), saiFolder, expandMode) == Made::end)
            return nullptr;
    }
    return m_pDatabase.get();
}

// Counts how many rules a file name meets, not just whether one is met. In list mode an extension
// in both the program and the copy lists counts 2 for the full product. The reduced product's
// limits apply to the top folder only.
int CQVXEntInterface::CountRules(const std::string& name, bool topFolder) const {
    const std::string ext = QVXGetExtensionText(name);
    auto is = [&](const char* special) { return platform::text::EqualsNoCase(ext, special) ? 1 : 0; };
    auto in = [&](const std::string& list) { return MatchExtension(list, ext) ? 1 : 0; };
    const bool reduced = topFolder && m_byProductType == QVX_PRODUCT_REDUCED;
    const int definitions = in(m_strScreenDefExt) + in(m_strFormDefExt);
    const int programs = in(m_strProgramExt) + in(m_strClassExt) + in(m_strMethodExt);
    switch (m_nMode) {
        case QVX_MODE_PROGRAM_DB: return is("sai") + is("prj") + is("hlv");
        case QVX_MODE_COPY_DB:
            if (topFolder)
                return (reduced ? 0 : is("prj") + is("hlv") + in(m_strCopyExt) + in(m_strFileDefExt)) +
                       definitions;
            return is("prj") + in(m_strCopyExt) + in(m_strFileDefExt) + definitions;
        case QVX_MODE_DESIGN:
        case QVX_MODE_LIST:
        case QVX_MODE_INVESTIGATION:
            if (topFolder)
                return (reduced ? 0 : is("prj") + is("hlv") + in(m_strCopyExt) + in(m_strFileDefExt)) +
                       definitions + programs;
            return is("prj") + is("hlv") + programs + in(m_strCopyExt) + in(m_strFileDefExt) + definitions;
        default: return 0;
    }
}

void CQVXEntInterface::CollectFile(const std::string& folder, const std::string& name, bool topFolder) {
    const int rules = CountRules(name, topFolder);
    // A file goes into the list once per rule it meets, and not at all for 0. EntryFiles_AddTail
    // later refuses the repeats.
    for (int i = 0; i < rules; ++i) m_FileList.push_back(folder + "/" + name);
}

// Scans m_strScanFolder and appends to m_FileList, which the callers clear first. m_bFolderOnly
// collects folders instead of files, and m_bSubFolder makes it go deeper. Returns 0 if the folder
// is empty text, does not exist or cannot be opened.
int CQVXEntInterface::GetFileList() {
    // The scan works on absolute paths and never changes the working folder.
    std::string folder = platform::fs::Absolute(m_strScanFolder, m_szStartDir);
    struct stat st;
    if (m_strScanFolder.empty() || ::stat(platform::fs::NativePath(folder).c_str(), &st) != 0 ||
        !S_ISDIR(st.st_mode))
        return 0;
    platform::fs::Finder finder;
    if (!finder.Open(folder, "*")) return 0;
    // The root's separator would be doubled by the joins below.
    m_scanBase = folder == "/" ? std::string() : folder;
    if (m_bFolderOnly) m_FileList.push_back(folder);
    // The start folder's device and inode numbers go in first, so a link further down that leads
    // back to it is recognised.
    m_scanStack.assign(1, {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)});
    platform::fs::FindData data;
    while (finder.Next(data)) {
        if (data.IsDots()) continue;
        if (data.isFolder) {
            if (m_bSubFolder) GetSubDir(0, data.name);
        } else if (!m_bFolderOnly) {
            CollectFile(m_scanBase, data.name, true);
        }
    }
    m_scanStack.clear();
    return 1;
}

// Walks one folder below the scan base and then its sub-folders. The count is handed back
// unchanged; the results are in m_FileList.
int CQVXEntInterface::GetSubDir(int count, const std::string& relativePath) {
    const std::string folder = m_scanBase + "/" + relativePath;
    struct stat st;
    if (::stat(platform::fs::NativePath(folder).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return count;
    // A link back to a folder the scan stands in would never end.
    const std::pair<uint64_t, uint64_t> identity{static_cast<uint64_t>(st.st_dev),
                                                 static_cast<uint64_t>(st.st_ino)};
    // stat follows links, so a link has the identity of its target. Only folders on the way down
    // are compared: a link to a parent ends here, while a folder linked from two places side by
    // side is listed under both names.
    for (const auto& outer : m_scanStack)
        if (outer == identity) return count;
    platform::fs::Finder finder;
    if (!finder.Open(folder, "*")) return count;
    if (m_bFolderOnly) m_FileList.push_back(folder);
    // Pushed only once the folder is open, so the earlier returns have nothing to undo. The pop at
    // the end matches it and keeps the stack equal to the current path.
    m_scanStack.push_back(identity);
    platform::fs::FindData data;
    while (finder.Next(data)) {
        if (data.IsDots()) continue;
        if (data.isFolder)
            GetSubDir(count, relativePath + "/" + data.name);
        else if (!m_bFolderOnly)
            CollectFile(folder, data.name, false);
    }
    m_scanStack.pop_back();
    return count;
}
