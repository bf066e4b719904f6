// Database generation wizard: preparation from the registry and the system
// management file, generation behind the progress dialog with the backup of
// a regenerated database, recording in the system file, deletion and moves,
// and the reporting of every message (shown, or recorded in quiet runs).
#include "dbgen/dbbuild/CQVXDbPropSheet.h"

#include <cerrno>
#include <cstring>

#include "dbgen/dbbuild/CProgressDlg.h"
#include "dbgen/dbbuild/CQVXDbmApi.h"
#include "dbgen/dbbuild/QVXDbBuild.h"
#include "foundation/message/QVXCatalogueLoad.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "foundation/registry/QVXTopDlg.h"
#include "platform/fs/files.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"

using platform::text::sjis;

namespace {

// The folder of the running program, with its separator.
std::string ProgramFolder() {
    // An empty folder stays empty: adding the separator would turn it into the root folder.
    const std::string folder = platform::fs::ExecutableFolder();
    return folder.empty() ? folder : folder + "/";
}

// The library's detail text, a single blank when it has none.
std::string DetailText(const tagKTAERRORINFO& e) {
    // strnlen bounds the read to the array, so a message that fills it without a closing zero is
    // still read correctly.
    const std::string text(e.message, strnlen(e.message, sizeof e.message));
    return text.empty() ? std::string(" ") : text;
}

// The files of a database that a regeneration keeps aside besides the set
// that MoveDatabaseFiles carries: the module lists.
const char* const kModuleLists[] = {".mpr", ".prg", ".pps", ".cps"};

}  // namespace

// The pages exist from construction on, because InitialDbase, DelDatabase and MoveDatabase work
// through them whether or not the wizard is shown. Just the start page is added here; OnInitDialog
// adds others, depending on the kind and on whether the run is automatic.
CQVXDbPropSheet::CQVXDbPropSheet(QWidget* parent) : PropertySheet(std::string(), parent) {
    SetWizardMode();
    m_pInfoPage = std::make_unique<CQVXDbinformationPage>(this, 1);
    m_pListPage = std::make_unique<CQVXDblistPage>(this);
    m_pNamePage = std::make_unique<CQVXDbfnamePage>(this);
    m_pEntryPage = std::make_unique<CQVXDbentryPage>(this);
    m_pSaiListPage = std::make_unique<CQVXDbsailistPage>(this);
    m_pFinalPage = std::make_unique<CQVXDbinformationPage>(this, 0);
    AddPage(m_pInfoPage.get());
}

CQVXDbPropSheet::~CQVXDbPropSheet() {
    // Both pointers may name the same object, which must be deleted once. m_pWorkInterface is an
    // alias and is only cleared.
    if (m_pOwnInterface != m_pExpInterface) delete m_pOwnInterface;
    delete m_pExpInterface;
    m_pOwnInterface = m_pExpInterface = m_pWorkInterface = nullptr;
    // m_bOwnsSmf is set where InitialDbase or ReopenForWriting makes the access object; one that
    // came from elsewhere is neither closed nor deleted here.
    if (m_bOwnsSmf && m_pSmfAccess) {
        m_pSmfAccess->CloseSmf();
        delete m_pSmfAccess;
    }
    m_pSmfAccess = nullptr;
    if (!m_strCompiledSai.empty()) platform::fs::RemoveFile(m_strCompiledSai);
}

// ---- Messages ----

std::string CQVXDbPropSheet::FormatQuietMessage(const std::string& id) {
    // The object code of the last error record goes in as the sole argument, so a record made from
    // the id alone can still carry the code.
    return QuietRecord(id, QVXDbFormatMessage(m_pMsgMap ? m_pMsgMap->GetMessage(id) : std::string(),
                                              {std::to_string(m_pNamePage->m_ErrorInfo.oCode)}));
}

std::string CQVXDbPropSheet::QuietRecord(const std::string& id, const std::string& text) const {
    // Without a catalogue the labels and the text remain, and the type and supply are empty. Lines
    // are parted by CR LF.
    const std::string type = m_pMsgMap ? m_pMsgMap->GetMessageType(id) : std::string();
    const std::string supply = m_pMsgMap ? m_pMsgMap->GetMessageSupply(id) : std::string();
    return sjis("種別：") + type + "\r\n" + sjis("内容：") + "\r\n" + text + "\r\n" + sjis("補足：") + supply;
}

// Gives the window's answer, or 0 when nothing was shown (no catalogue, or a quiet run). A caller
// that asks a question must therefore handle the quiet case itself, as InitialDbase does.
int CQVXDbPropSheet::ReportMessage(const std::string& id) {
    if (!m_pMsgMap) return 0;
    if (m_bQuiet) {
        m_strLastMessage = FormatQuietMessage(id);
        return 0;
    }
    const int answer = m_pMsgMap->ShowMessageWindow(id);
    if (m_bAutomatic) m_strLastMessage = m_pMsgMap->GetMessage(id);
    return answer;
}

int CQVXDbPropSheet::ReportMessage(const std::string& id, const std::string& text) {
    if (!m_pMsgMap) return 0;
    if (m_bQuiet) {
        m_strLastMessage = FormatQuietMessage(id);
        return 0;
    }
    const int answer = m_pMsgMap->ShowMessageWindow(id, text);
    if (m_bAutomatic) m_strLastMessage = text;
    return answer;
}

int CQVXDbPropSheet::ReportWarning(const std::string& id, const std::string& detail) {
    if (!m_pMsgMap) return 0;
    // The detail is filled in before the quiet branch, so the quiet record carries it too.
    // ReportDbError relies on this for the list of unread files.
    const std::string text = QVXDbFormatMessage(m_pMsgMap->GetMessage(id), {detail});
    // Recorded in every mode: the run's log keeps what the database holds.
    if (m_bQuiet) {
        m_strLastMessage = QuietRecord(id, text);
        return 0;
    }
    m_strLastMessage = text;
    return m_pMsgMap->ShowMessageWindow(id, text);
}

// Looks at the object failure first, then the call failure, then the page's error string, and
// reports the first one found. When both types are set, one call reports just the object failure;
// DelDatabase gets both messages by clearing one type at a time.
void CQVXDbPropSheet::ReportDbError() {
    const tagKTAERRORINFO& e = m_pNamePage->m_ErrorInfo;
    const std::string detail = DetailText(e);
    auto text = [&](const std::string& id, std::vector<std::string> args) {
        return QVXDbFormatMessage(m_pMsgMap ? m_pMsgMap->GetMessage(id) : std::string(), args);
    };
    if (e.oType != 0) {
        if (e.oType >= 1 && e.oType <= 17) {
            // Types 1 to 17 have messages of their own: type 5 gives MS_DBM_ERR_0805. Other types
            // share MS_DBM_ERR_0819, which takes the raw type, code and detail.
            const std::string id = platform::text::Format("MS_DBM_ERR_%04d", 800 + e.oType);
            ReportMessage(id, text(id, {std::to_string(e.oCode)}));
        } else {
            ReportMessage("MS_DBM_ERR_0819", text("MS_DBM_ERR_0819", {std::to_string(e.oType),
                                                                      std::to_string(e.oCode), detail}));
        }
        return;
    }
    if (e.aType != 0) {
        // The ids have no gap where the types have one: types 1 to 6 give 0901 to 0906, and types
        // 10 to 21 give 0907 to 0918 (897 + 10 = 907). Types 22 and 23 skip 0919, the general
        // message, which also serves types that leave the id empty, such as 7.
        std::string id;
        if (e.aType >= 1 && e.aType <= 6)
            id = platform::text::Format("MS_DBM_ERR_%04d", 900 + e.aType);
        else if (e.aType >= 10 && e.aType <= 21)
            id = platform::text::Format("MS_DBM_ERR_%04d", 897 + e.aType);
        else if (e.aType == 22)
            id = "MS_DBM_ERR_0920";
        else if (e.aType == 23)
            id = "MS_DBM_ERR_0921";
        if (!id.empty())
            ReportMessage(id, text(id, {std::to_string(e.aCode)}));
        else
            ReportMessage("MS_DBM_ERR_0919", text("MS_DBM_ERR_0919", {std::to_string(e.aType),
                                                                      std::to_string(e.aCode), detail}));
        return;
    }
    // With no library codes, the page's error string is either a message id or a ready text; the
    // catalogue lookup below tells them apart.
    const std::string error = m_pNamePage->GetError();
    if (error == "MS_DBM_ERR_0244") {
        // The files and their reasons are the point of the message, also in
        // the quiet record.
        ReportWarning(error, UnreadSaiText());
    } else if (m_pMsgMap && m_pMsgMap->Lookup(error)) {
        ReportMessage(error);
    } else if (!error.empty()) {
        // A ready text (the codes of the library) goes under the id that
        // carries a text of its own.
        ReportMessage("MS_DBM_ERR_0213", text("MS_DBM_ERR_0213", {error}));
    }
}

// ---- Preparation ----

bool CQVXDbPropSheet::LoadCatalogues() {
    const std::string product = QVXGetProductFolder();
    const std::string folder = product.empty() ? std::string() : product + "/";
    // The product folder's catalogues, else those beside the program; without
    // them the sheet could report nothing.
    QVXCatalogueSearch search;
    search.messageName = QVXDbString(IDS_DBB_MSGFILE);
    search.helpName = QVXDbString(IDS_DBB_HELPFILE);
    search.folders = {folder, ProgramFolder()};
    search.fallback = QVXCatalogueFallback::none;
    search.helpFolder = folder;
    search.failure = QVXCatalogueFailure::missing;
    QVXCatalogues catalogues = QVXLoadCatalogues(search);
    // The members are set only after a successful load, so a failure leaves the maps the sheet had
    // before.
    if (!catalogues.ok) return false;
    m_pMsgMap = std::move(catalogues.messages);
    m_pHelpMap = std::move(catalogues.help);
    return true;
}

// Gives 1 when the sheet is ready to run and 0 otherwise. The catalogues come first because
// ReportMessage shows nothing without them.
int CQVXDbPropSheet::InitialDbase() {
    if (!LoadCatalogues()) return 0;
    if (m_nDbKind == 1 && m_byProductType != QVX_PRODUCT_REDUCED && QVXGetCobolFolder().empty()) {
        ReportMessage("MS_COM_0119");
        return 0;
    }
    // SetRemakeMode, DelDatabase and MoveDatabase supply the system data and the entry themselves,
    // so for them the preparation ends here and no system file is opened.
    if (m_bExistingEntry) return 1;

    CQVXRegAccess reg;
    CQVXSystemList* list = reg.ReadSystemList();
    // An entry given by SetSystemEntry stands in for the active system, so an empty active system
    // matters only without one. The list is needed in both cases, for the default system and the
    // base information path.
    if (!list || (!m_pSystemEntry && list->GetActiveSystem().empty())) {
        ReportMessage("MS_COM_ERR_0201");
        return 0;
    }
    const std::string active = m_pSystemEntry ? m_pSystemEntry->GetSystemId() : list->GetActiveSystem();
    // The default system is refused as a target. Case is ignored, so another spelling of the same
    // id is refused too.
    if (platform::text::EqualsNoCase(active, list->GetDefaultSystem())) {
        ReportMessage("MS_PIK_0105");
        return 0;
    }
    const CQVXEntrySystem* entry = m_pSystemEntry ? m_pSystemEntry.get() : list->GetEntrySystem(active);
    if (!entry) {
        ReportMessage("MS_COM_ERR_0201");
        return 0;
    }
    m_pNamePage->m_byPlatform = entry->GetPlatForm();
    if (entry->GetEntryType() != 0 && entry->GetPassWord().empty()) {
        ReportMessage("MS_ADM_ERR_0201");
        return 0;
    }
    // The unique_ptr frees the access object on the early returns below; those that come after a
    // successful open also close the file themselves.
    auto access = std::make_unique<CQVXSmfAccess>();
    if (access->OpenSmf(entry->GetFolderPath().c_str(), CQVXSmfAccess::modeRead, 1) != 0) {
        const uint32_t code = access->GetErrorCode();
        ReportMessage(code == 4 ? "MS_PIK_ERR_0202" : code == 10 ? "MS_COM_0109" : "MS_COM_ERR_0305");
        return 0;
    }
    CQVXSysManage* sys = access->ReadSmf(list->GetBaseinfoPath().c_str());
    if (!sys) {
        ReportMessage("MS_COM_ERR_0306");
        access->CloseSmf();
        return 0;
    }
    if (m_nDbKind == 1 && (sys->GetPlatForm() == 1 || sys->GetPlatForm() == 2)) {
        ReportMessage("MS_COM_0119");
        access->CloseSmf();
        return 0;
    }
    if (sys->GetPassWord() != entry->GetPassWord()) {
        ReportMessage("MS_COM_0110");
        access->CloseSmf();
        return 0;
    }
    // Ownership passes to the sheet only after all checks of the system have passed. The file
    // stays open from here until ReopenForWriting or the destructor closes it.
    m_pSmfAccess = access.release();
    m_bOwnsSmf = true;
    m_pSysManage = sys;

    auto* ent = new CQVXEntInterface(m_nDbKind, m_strTargetList.c_str(), m_strTargetList.empty() ? 1 : 0, sys,
                                     m_bQuiet);
    // The list file is used up by the constructor above and goes even when the interface failed,
    // so a second call cannot read it again.
    if (!m_strTargetList.empty()) platform::fs::RemoveFile(m_strTargetList);
    if (ent->m_nMode < 0 || !ent->m_pDatabase) {
        // No database entry: the user cancelled the choice of the list.
        if (m_bQuiet || m_bAutomatic) m_strLastMessage = ent->m_strMessage;
        delete ent;
        return 0;
    }
    m_pOwnInterface = ent;
    m_pWorkInterface = ent;

    if (m_nDbKind == 0 && ent->m_pDatabase) {
        // Only kind 0 looks for an earlier database made from the same choice; what is found
        // decides between replacing it and remaking it.
        CQVXDatabase* found = sys->SearchSpecialDb(ent->m_pDatabase.get(), 1);
        if (found) {
            CQVXDatabase& db = *ent->m_pDatabase;
            const std::vector<std::string>& mine = db.Starts();
            const std::vector<std::string>& theirs = found->Starts();
            // For create type 3, a match whose third start value differs is a conflict and ends
            // the preparation without a question. The size tests guard index 2.
            if (db.GetCreateType() == 3 && mine.size() >= 3 && theirs.size() >= 3 && mine[2] != theirs[2]) {
                ReportMessage("MS_DBM_ERR_0209");
                return 0;
            }
            const char* question = nullptr;
            switch (db.GetCreateType()) {
                case 2: question = "MS_DBM_0006"; break;
                case 3: question = "MS_DBM_0007"; break;
                case 4: question = "MS_DBM_0009"; break;
                default: ReportMessage("MS_COM_ERR_0310"); return 0;
            }
            const int answer = ReportMessage(question);
            // In a quiet run ReportMessage returns 0, which would read as a cancel below, so quiet
            // is tested first and means replace. Otherwise Yes replaces, No remakes and any other
            // answer ends the preparation.
            if (m_bQuiet)
                m_nGenMode = QVX_GEN_REPLACE;
            else if (answer == platform::ui::IDYES)
                m_nGenMode = QVX_GEN_REPLACE;
            else if (answer == platform::ui::IDNO)
                m_nGenMode = QVX_GEN_REMAKE;
            else
                return 0;
            // This must follow the choice of m_nGenMode, since the call makes its working copy
            // only for a remake.
            SetExistingEntry(sys, found);
        }
    }
    return 1;
}

// A remake works on a copy of the entry, which CreateDbase writes back once the build has
// succeeded. A replacement keeps just the pointer to the old entry, for SaveSmf to remove. In both
// modes m_pOrgDb points at the caller's entry, not at the copy.
void CQVXDbPropSheet::SetExistingEntry(CQVXSysManage* sys, CQVXDatabase* db) {
    if (m_nGenMode == QVX_GEN_REMAKE) {
        m_pSysManage = sys;
        m_pInfoPage->m_pSysManage = sys;
        m_pEditCopy = std::make_unique<CQVXDatabase>(*db);
        m_pInfoPage->m_pDatabase = m_pEditCopy.get();
        m_pEditDb = m_pEditCopy.get();
        m_bExistingEntry = 1;
    }
    m_pOrgDb = db;
}

void CQVXDbPropSheet::SetRemakeMode(CQVXSysManage* sys, CQVXDatabase* db) {
    m_pSysManage = sys;
    m_pInfoPage->m_pSysManage = sys;
    m_pEditCopy = db ? std::make_unique<CQVXDatabase>(*db) : nullptr;
    m_pInfoPage->m_pDatabase = m_pEditCopy.get();
    m_pEditDb = m_pEditCopy.get();
    // Must be set before the InitialDbase call below, which would otherwise go on to open the
    // active system and replace the system data given here.
    m_bExistingEntry = 1;
    m_nGenMode = QVX_GEN_REMAKE;
    m_pOrgDb = db;
    InitialDbase();
}

bool CQVXDbPropSheet::OnInitDialog() {
    PropertySheet::OnInitDialog();
    SetWizardMode();
    m_pListPage->m_strTargetList = m_strTargetList;
    m_pSelf = this;
    // A title the caller gave a page before (the unattended copy-library
    // run titles its only page) stays.
    auto title = [](platform::ui::PropertyPage& page, int id) {
        if (page.GetTitle().empty()) page.SetTitle(QVXDbString(id));
    };
    title(*m_pInfoPage, IDS_DBB_TITLE_START);
    title(*m_pListPage, IDS_DBB_TITLE_SOURCE);
    title(*m_pNamePage, IDS_DBB_TITLE_NAME);
    title(*m_pEntryPage, IDS_DBB_TITLE_ENTRY);
    title(*m_pFinalPage, IDS_DBB_TITLE_FINAL);
    for (platform::ui::PropertyPage* page : {static_cast<platform::ui::PropertyPage*>(m_pInfoPage.get()),
                                             static_cast<platform::ui::PropertyPage*>(m_pListPage.get()),
                                             static_cast<platform::ui::PropertyPage*>(m_pNamePage.get()),
                                             static_cast<platform::ui::PropertyPage*>(m_pEntryPage.get()),
                                             static_cast<platform::ui::PropertyPage*>(m_pFinalPage.get())})
        page->SetHelpButton(true);
    // An automatic run adds no further pages and offers just the Next button.
    if (m_bAutomatic) {
        SetWizardButtons(platform::ui::PSWIZB_NEXT);
    } else {
        // One size for every page: room for the summaries and the source
        // list, well inside a 1366x768 screen, and the room of the largest
        // page when that needs more.
        resize(640, 460);
        SetPreparePages();
        AddPage(m_pListPage.get());
        // These titles are set without the test for an empty title, so they replace the ones given
        // above. The entry page is added between the list and name pages because the wizard
        // follows the order of the AddPage calls.
        if (m_nDbKind == 1) {
            m_pInfoPage->SetTitle(QVXDbString(IDS_DBB_TITLE_START_COPY));
            m_pNamePage->SetTitle(QVXDbString(IDS_DBB_TITLE_NAME));
            m_pFinalPage->SetTitle(QVXDbString(IDS_DBB_TITLE_FINAL_COPY));
            if (m_byProductType != QVX_PRODUCT_REDUCED) AddPage(m_pEntryPage.get());
        }
        AddPage(m_pNamePage.get());
        AddPage(m_pFinalPage.get());
    }
    const std::string product = QVXGetProductFolder();
    m_strDefaultFolder = product + "/Default";
    CQVXSysOption* option = m_pSysManage ? m_pSysManage->GetSysOption() : nullptr;
    CQVXSysOpEnvironment* env = option ? option->GetSysOpEnvironment() : nullptr;
    const std::string work = env ? env->GetWorkFolder() : std::string();
    // The work folder is kept with a closing slash: the backup methods append a file name to it
    // directly, and MoveToBackup compares it with a folder plus "/".
    m_strWorkFolder = work.empty() ? platform::fs::TempFolder() + "/" : work + "/";
    return true;
}

// ---- Generation ----

bool CQVXDbPropSheet::RunWorker(bool moveMode) {
    // True means that the worker ran and ended, not that it succeeded: the caller must still ask
    // the name page for an error. False means that the dialog could not start the worker, which
    // has been reported already.
    auto dialog =
        std::make_unique<CProgressDlg>(0, QVXGetProductFolder() + "/" + QVXDbString(IDS_DBB_ANIMATION));
    // The fields are filled before Create, which starts the thread. m_nDispMode only picks the
    // texts; what the worker does depends on the sheet's m_nWorkerMode.
    dialog->m_pSheet = this;
    dialog->m_bAutomatic = m_bAutomatic;
    dialog->m_nDispMode = moveMode ? CProgressDlg::MODE_MOVE : CProgressDlg::MODE_GENERATE;
    if (m_bAutomatic) dialog->m_hMainWnd = QVXReadTopDlg();
    if (!dialog->Create(nullptr)) {
        dialog.reset();
        ReportMessage("MS_COM_ERR_0302");
        return false;
    }
    const bool hidden = m_bHideProgress != 0;
    if (!hidden) dialog->show();
    for (;;) {
        // An error ends the polling at once, perhaps before the thread has returned; the wait
        // after the loop covers that gap.
        if (m_pNamePage->HasError()) break;
        // Nobody can close a dialog that is not shown.
        if ((m_bQuiet || hidden) && !dialog->IsWorkerRunning()) break;
        if (dialog->WaitForWorker()) break;
    }
    // The dialog and the pages are only let go once the worker has ended.
    dialog->WaitForWorkerEnd();
    dialog.reset();
    return true;
}

// Gives 0 on failure, otherwise QVX_CREATE_PARTIAL or QVX_CREATE_DONE. A remake first moves the
// old database to the work folder; a failed build then tries to bring it back, and a successful
// one deletes the backup. m_bCreated is set only after success, and SaveSmf records nothing
// without it.
int CQVXDbPropSheet::CreateDbase() {
    if (!HasCatalogues()) return 0;
    m_bCreated = false;
    m_bBackupMade = false;
    CQVXDatabase* expanded =
        m_pExpInterface && m_pExpInterface->m_pDatabase ? m_pExpInterface->m_pDatabase.get() : nullptr;
    uint8_t backupFlags = 0;
    if (m_nGenMode == QVX_GEN_REMAKE) {
        CQVXDatabase* old = BackupEntry();
        // The old flags and SAI name are noted before the build, because DeleteBackup needs them
        // after the stored entry may have been overwritten.
        backupFlags = old ? old->GetCreate() : 0;
        m_strBackupSai = old ? old->GetSAIFilename() : std::string();
        // When the original entry has both bits 1 and 4 set, the expanded one gets the same two: 1
        // + 4 = 5.
        if (m_pOrgDb && (m_pOrgDb->GetCreate() & 1) && (m_pOrgDb->GetCreate() & 4) && expanded)
            expanded->SetCreate(5);
        // An entry whose database file is missing has nothing to save, so the build goes on
        // without a backup.
        if (old && ExistDbFile(old)) {
            if (!MoveToBackup()) {
                ReportMessage("MS_DBM_ERR_0422");
                return 0;
            }
            m_bBackupMade = true;
        }
    }
    // The backup move reports through the same page. An error left from it would end RunWorker's
    // polling at once and make a good build look failed.
    m_pNamePage->ClearError();
    std::memset(&m_pNamePage->m_ErrorInfo, 0, sizeof m_pNamePage->m_ErrorInfo);
    if (!RunWorker(false)) {
        if (m_bBackupMade) {
            RemoveRemnants(m_pNamePage->m_strDbPath);
            if (!RestoreBackup()) ReportMessage("MS_DBM_ERR_0416");
        }
        return 0;
    }
    if (m_pNamePage->HasError()) {
        ReportDbError();
        if (m_bBackupMade) {
            // The old database comes back whole: what the failed run left at
            // its place goes first, then the backup returns.
            RemoveRemnants(BackupEntry()->GetDatabase());
            if (!RestoreBackup()) ReportMessage("MS_DBM_ERR_0416");
        }
        return 0;
    }
    if (m_bExistingEntry && m_nGenMode != QVX_GEN_REPLACE && m_pEditDb && m_pSysManage) {
        // The build worked on the copy; the entry in the system data takes it over only now, so a
        // failed build leaves that entry as it was. SaveSmf later writes it to the file.
        if (CQVXDatabase* stored = m_pSysManage->GetDb(m_pEditDb->GetDatabase())) *stored = *m_pEditDb;
    }
    if (m_nGenMode == QVX_GEN_REMAKE && m_bBackupMade) DeleteBackup(backupFlags);
    m_bBackupMade = false;
    m_bCreated = true;
    if (!m_pNamePage->m_UnreadSai.empty()) {
        ReportWarning("MS_DBM_0011", UnreadSaiText());
        return QVX_CREATE_PARTIAL;
    }
    return QVX_CREATE_DONE;
}

std::string CQVXDbPropSheet::UnreadSaiText() const {
    // The last two characters, the length of one CR LF, are cut so that the message does not end
    // in an empty line.
    std::string text = QVXUnreadSaiText(m_pNamePage->m_UnreadSai, "\r\n");
    if (text.size() >= 2) text.resize(text.size() - 2);
    return text;
}

void CQVXDbPropSheet::RemoveRemnants(const std::string& dbPath) {
    // With an empty path the names below would shrink to bare extensions in the current folder.
    if (dbPath.empty()) return;
    // The module lists are not among these files; RestoreBackup puts the saved ones back by
    // itself.
    const std::string folder = QVXFolderOf(dbPath), stem = platform::fs::Stem(dbPath);
    for (const std::string& path :
         {dbPath, CQVXDbmApi::CompanionPath(dbPath), platform::fs::ReplaceExtension(dbPath, ".dbp"),
          platform::fs::ReplaceExtension(dbPath, QVX_DB_EXT_LIST),
          platform::fs::Join(folder, QVXDbReportName(stem)),
          platform::fs::Join(folder, QVXDbCommentListName(stem)),
          platform::fs::ReplaceExtension(dbPath, QVX_DB_EXT_CRI)})
        platform::fs::RemoveFile(path);
}

std::string CQVXDbPropSheet::SplitDbPath(const std::string& path, int part) {
    // Part 0 gives the file name and any other value the folder without a closing slash:
    // "/data/a.db" splits into "a.db" and "/data".
    return part == 0 ? platform::fs::FileName(path) : QVXFolderOf(path);
}

int CQVXDbPropSheet::MoveToBackup() {
    CQVXDatabase* entry = BackupEntry();
    if (!entry) return 0;
    const std::string path = entry->GetDatabase();
    // A database that already lies in the work folder would be moved onto itself, so it gets no
    // backup and the remake stops: "/tmp" + "/" equals the work folder "/tmp/".
    if (SplitDbPath(path, 1) + "/" == m_strWorkFolder) return 0;
    const std::string backup = m_strWorkFolder + SplitDbPath(path, 0);
    // A copy-library database's SAI copy stays where it is: the new build
    // writes one of another name.
    CQVXDatabase moving(*entry);
    moving.SetSAIFilename(std::string());
    if (!m_pNamePage->MoveDatabaseFiles(&moving, backup, 1)) {
        // The copy was complete but the old files could not all go: put
        // them back together before giving up.
        if (m_pNamePage->GetError() == "MS_DBM_ERR_0420") {
            // The same move runs backwards here: the copied entry names the backup as its source
            // and the old path is the target. The remnants at that path must go first.
            CQVXDatabase copy(moving);
            copy.SetDatabase(backup);
            RemoveRemnants(path);
            m_pNamePage->MoveDatabaseFiles(&copy, path, 1);
        }
        return 0;
    }
    // The module lists are rewritten by the generation: keep the old ones.
    for (const char* ext : kModuleLists) {
        // The lists are copied, not moved, so the originals stay in place until the build writes
        // new ones. A list that does not exist is passed over.
        const std::string from = platform::fs::ReplaceExtension(path, ext);
        if (platform::fs::IsFile(from))
            platform::fs::CopyFile(from, platform::fs::ReplaceExtension(backup, ext), false);
    }
    return 1;
}

int CQVXDbPropSheet::RestoreBackup() {
    CQVXDatabase* entry = BackupEntry();
    if (!entry) return 0;
    const std::string path = entry->GetDatabase();
    // The backup path is worked out anew here and in DeleteBackup; the rule must stay the same as
    // in MoveToBackup, or the backup would not be found.
    const std::string backup = m_strWorkFolder + SplitDbPath(path, 0);
    CQVXDatabase copy(*entry);
    copy.SetDatabase(backup);
    copy.SetSAIFilename(std::string());
    // The database files come first. If they cannot be moved, the module lists stay in the work
    // folder and m_bBackupMade stays set.
    if (!m_pNamePage->MoveDatabaseFiles(&copy, path, 1)) return 0;
    for (const char* ext : kModuleLists) {
        const std::string saved = platform::fs::ReplaceExtension(backup, ext);
        // Renaming takes the saved list out of the work folder and puts it over one that the
        // failed build may have written.
        if (platform::fs::IsFile(saved))
            platform::fs::Rename(saved, platform::fs::ReplaceExtension(path, ext), true);
    }
    m_bBackupMade = false;
    return 1;
}

int CQVXDbPropSheet::DeleteBackup(uint8_t createFlags) {
    CQVXDatabase* entry = BackupEntry();
    if (!entry) return 0;
    const std::string backup = m_strWorkFolder + SplitDbPath(entry->GetDatabase(), 0);
    // A fresh entry describes the backup by its path and the old create flags, because the stored
    // entry may by now describe the new build.
    CQVXDatabase copy;
    copy.SetDatabase(backup);
    copy.SetCreate(createFlags);
    copy.SetCreateType(m_pExpInterface && m_pExpInterface->m_pDatabase
                           ? m_pExpInterface->m_pDatabase->GetCreateType()
                           : entry->GetCreateType());
    // The SAI name is left empty so that the file deletion below does not cover the old SAI copy,
    // which has its own condition.
    copy.SetSAIFilename(std::string());
    for (const char* ext : kModuleLists)
        platform::fs::RemoveFile(platform::fs::ReplaceExtension(backup, ext));
    // The old SAI copy goes once the new database has its own.
    const std::string newSai = m_pEditDb ? m_pEditDb->GetSAIFilename() : std::string();
    if (!m_strBackupSai.empty() && m_strBackupSai != newSai) platform::fs::RemoveFile(m_strBackupSai);
    return m_pNamePage->DeleteDatabaseFiles(&copy);
}

int CQVXDbPropSheet::ExistDbFile(CQVXDatabase* db) {
    return m_pNamePage->ExistDatabaseFile(db);
}

// ---- The system management file ----

void CQVXDbPropSheet::SetSystemEntry(const CQVXEntrySystem& entry) {
    // The sheet keeps its own copy, so the caller's entry need not outlive the call.
    m_pSystemEntry = std::make_unique<CQVXEntrySystem>(entry);
}

int CQVXDbPropSheet::ReopenForWriting() {
    // A file still open for reading is closed before it is opened for writing. On success the file
    // is left open, and the caller must close it after WriteSmf.
    if (m_pSmfAccess) m_pSmfAccess->CloseSmf();
    CQVXRegAccess reg;
    // With an entry from SetSystemEntry the registry is not read, so the write goes to the system
    // that the caller named and not to the active one.
    CQVXSystemList* list = m_pSystemEntry ? nullptr : reg.ReadSystemList();
    const CQVXEntrySystem* entry = m_pSystemEntry ? m_pSystemEntry.get()
                                   : list         ? list->GetEntrySystem(list->GetActiveSystem())
                                                  : nullptr;
    if (!entry || !m_pSysManage) {
        ReportMessage("MS_COM_ERR_0305");
        return 0;
    }
    // No access object exists yet when the caller handed over the system data and InitialDbase
    // stopped early, as after SetRemakeMode.
    if (!m_pSmfAccess) {
        m_pSmfAccess = new CQVXSmfAccess();
        m_bOwnsSmf = true;
    }
    if (m_pSmfAccess->OpenSmf(entry->GetFolderPath().c_str(), CQVXSmfAccess::modeWrite, 1) != 0) {
        ReportMessage("MS_COM_ERR_0305");
        return 0;
    }
    return 1;
}

int CQVXDbPropSheet::SaveSmf() {
    if (!HasCatalogues()) return 0;
    // Only a database that was built is recorded.
    if (!m_bCreated) return 0;
    // A database from the expansion counts as new unless it is attached. The remake block further
    // down is tested separately, so both can run, each with its own open, write and close.
    const bool newEntry = m_pExpInterface && m_pExpInterface->m_pDatabase && !m_pExpInterface->m_bAttached;
    if (newEntry) {
        if (!ReopenForWriting()) return 0;
        const CQVXDatabase& db = *m_pExpInterface->m_pDatabase;
        const std::string name = db.GetDatabase();
        std::unique_ptr<CQVXDatabase> replaced;
        if (m_nGenMode == QVX_GEN_REPLACE && m_pOrgDb) {
            // The entry is copied before DelDb removes it from the system data, since its path is
            // needed for the file deletion after the write; m_pOrgDb is then cleared because its
            // target is gone.
            replaced = std::make_unique<CQVXDatabase>(*m_pOrgDb);
            m_pSysManage->DelDb(replaced->GetDatabase());
            m_pOrgDb = nullptr;
        }
        // An entry of the same name is replaced, never doubled.
        if (m_pSysManage->GetDb(name))
            m_pSysManage->SetDb(name, &db);
        else
            m_pSysManage->AddDb(&db);
        m_pSysManage->SetSelectDb(name);
        // The result is tested after CloseSmf, so the file is closed after a failed write too.
        const int written = m_pSmfAccess->WriteSmf(m_pSysManage);
        m_pSmfAccess->CloseSmf();
        if (written != 0) {
            ReportMessage("MS_COM_ERR_0305");
            return 0;
        }
        // The replaced database goes only once the system no longer names it.
        if (replaced && replaced->GetDatabase() != name) {
            // If both names are equal, the files at this path already belong to the new database
            // and must stay.
            const std::string path = replaced->GetDatabase();
            for (const char* ext : kModuleLists)
                platform::fs::RemoveFile(platform::fs::ReplaceExtension(path, ext));
            m_pNamePage->DeleteDatabaseFiles(replaced.get());
        }
    }
    if (m_nGenMode == QVX_GEN_REMAKE) {
        if (!ReopenForWriting()) return 0;
        // The edited copy is stored under its own database name before the system data is written;
        // without m_pEditDb the data is written as it stands.
        if (m_pEditDb) m_pSysManage->SetDb(m_pEditDb->GetDatabase(), m_pEditDb);
        const int written = m_pSmfAccess->WriteSmf(m_pSysManage);
        m_pSmfAccess->CloseSmf();
        if (written != 0) {
            ReportMessage("MS_COM_ERR_0305");
            return 0;
        }
    }
    return 1;
}

// ---- Deletion and moves ----

int CQVXDbPropSheet::DelDatabase(CQVXSysManage* sys, CQVXDatabase* db) {
    // Gives 0 when the database is gone and -1 otherwise. The given entry is used directly,
    // without a copy, and setting m_bExistingEntry keeps InitialDbase from opening another system.
    m_pSysManage = sys;
    m_pInfoPage->m_pSysManage = sys;
    m_pInfoPage->m_pDatabase = db;
    m_pEditDb = db;
    m_bExistingEntry = 1;
    if (!InitialDbase() || !db) return -1;
    m_pNamePage->ClearError();
    const int deleted = m_pNamePage->DeleteDatabaseFiles(db);
    // The codes are copied because the page's record is changed below to split one failure into
    // two messages.
    const tagKTAERRORINFO codes = m_pNamePage->m_ErrorInfo;
    // With all codes zero the library reported no failure: either the deletion worked, or the page
    // holds an error id that is reported as it is.
    if (codes.oType == 0 && codes.oCode == 0 && codes.aType == 0 && codes.aCode == 0) {
        m_pEditDb = nullptr;
        if (deleted) return 0;
        const std::string error = m_pNamePage->GetError();
        ReportMessage(error);
        // Only companion files are left: the database itself is gone.
        return error == "MS_DBM_ERR_0421" ? 0 : -1;
    }
    if (m_pNamePage->GetError().empty()) return -1;
    // The object failure, then the call failure, each by its own table.
    if (codes.oType != 0) {
        // ReportDbError stops after the first type it finds, so each pass clears the other one.
        // With oType 3 and aType 12, the passes report MS_DBM_ERR_0803 and then MS_DBM_ERR_0909.
        m_pNamePage->m_ErrorInfo = codes;
        m_pNamePage->m_ErrorInfo.aType = 0;
        ReportDbError();
    }
    if (codes.aType != 0) {
        m_pNamePage->m_ErrorInfo = codes;
        m_pNamePage->m_ErrorInfo.oType = 0;
        ReportDbError();
    }
    // The full codes go back into the page, since the passes above left one of the types cleared.
    m_pNamePage->m_ErrorInfo = codes;
    m_pEditDb = nullptr;
    return -1;
}

int CQVXDbPropSheet::MoveDatabase(CQVXSysManage* sys, CQVXDatabase* db, std::string newPath) {
    m_pSysManage = sys;
    m_pInfoPage->m_pSysManage = sys;
    m_pInfoPage->m_pDatabase = db;
    m_pEditDb = db;
    m_bExistingEntry = 1;
    // Mode 3 sends the worker to MoveDatabaseFiles with m_pEditDb and m_strMoveTarget, so all
    // three must be set before RunWorker starts the thread.
    m_nWorkerMode = 3;
    m_strMoveTarget = std::move(newPath);
    if (!InitialDbase() || !db) return -1;
    if (QVXGetProductFolder().empty()) {
        ReportMessage("MS_COM_ERR_0201");
        return -1;
    }
    m_pNamePage->ClearError();
    if (!RunWorker(true)) return -1;
    if (m_pNamePage->HasError()) {
        ReportMessage(m_pNamePage->GetError());
        m_pEditDb = nullptr;
        return -1;
    }
    // The entry belongs to the caller, so the sheet lets go of it once the worker has ended.
    m_pEditDb = nullptr;
    return 0;
}
