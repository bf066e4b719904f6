// The database generation runs ordered by the main program: the target
// list's sources built into the database the main program names, through
// the generation sheet without its pages (the copy-library run shows only
// its source-entry page), and recorded in the system.
#include <ctime>
#include <memory>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/app/QVXFileLinkStrings.h"
#include "apps/filelink/mainruns/CQVXFMGFromTop.h"
#include "dbgen/dbbuild/CQVXDbPropSheet.h"
#include "dbgen/devlink/CQVXEntInterface.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/fs/current_folder.h"
#include "platform/fs/file.h"
#include "platform/fs/files.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"
#include "sysstore/CQVXSysManage.h"

namespace {

constexpr size_t kMaxEntries = 30;

CQVFILELINKApp& App() {
    return *CQVFILELINKApp::GetApp();
}

std::string CatalogueText(const std::string& id) {
    CQVFILELINKApp& app = App();
    return app.m_pMessageMap ? app.m_pMessageMap->GetMessage(id) : std::string();
}

// The generation failure text: "MS_DBM_ERR_0213" with the inner message.
std::string DetailText(const std::string& innerId) {
    return QVXFormatCatalogueText(CatalogueText("MS_DBM_ERR_0213"), {CatalogueText(innerId)});
}

const char* FileErrorId(int cause) {
    static const char* const ids[] = {"MS_DBM_ERR_0403", "MS_DBM_ERR_0402", "MS_DBM_ERR_0404",
                                      "MS_DBM_ERR_0405", "MS_DBM_ERR_0406", "MS_DBM_ERR_0407",
                                      "MS_DBM_ERR_0408", "MS_DBM_ERR_0409", "MS_DBM_ERR_0410",
                                      "MS_DBM_ERR_0411", "MS_DBM_ERR_0412", "MS_DBM_ERR_0413"};
    return cause >= 2 && cause <= 13 ? ids[cause - 2] : "MS_DBM_ERR_0401";
}

}  // namespace

int CQVXFMGFromTop::RunProgramDbGeneration(CQVXEntInterface* /*ent*/, std::string targetListFile) {
    return RunDbGeneration(CQVFILELINKApp::runProgramDb, targetListFile);
}

int CQVXFMGFromTop::RunCopyDbGeneration(CQVXEntInterface* /*ent*/, std::string targetListFile) {
    return RunDbGeneration(CQVFILELINKApp::runCopyDb, targetListFile);
}

int CQVXFMGFromTop::RunDbGeneration(int mode, const std::string& targetListFile) {
    CQVFILELINKApp& app = App();
    const bool copyRun = mode == CQVFILELINKApp::runCopyDb;
    // The system's current folder is current to the run's end.
    platform::fs::CurrentFolderScope currentFolder;
    std::unique_ptr<CQVXEntInterface> runInterface;
    std::unique_ptr<CQVXDbPropSheet> sheet;
    auto show = [&](const std::string& id) {
        return app.m_pMessageMap ? app.m_pMessageMap->ShowMessageWindow(id) : 0;
    };
    auto end = [&](int state) {
        sheet.reset();
        runInterface.reset();
        app.m_nExitCode = state;
        app.DeleteTargetListFile();
        return 0;
    };
    auto fail = [&](const std::string& id) {
        show(id);
        AddMessage(id, 1);
        return end(9);
    };
    auto failText = [&](const std::string& text) {
        if (app.m_pMessageMap) app.m_pMessageMap->ShowMessageWindow("MS_DBM_ERR_0213", text);
        AddMessage(text + "\n", 0);
        return end(9);
    };

    // 1, 2. The database the main program names.
    app.m_nExitCode = 0;
    std::string databaseName;
    if (!ReadDatabaseName(databaseName)) return fail("MS_TOP_ERR_0320");

    // 3, 4. The system; the database of that name is built anew.
    CQVXSysManage* sys = OpenActiveSystem();
    if (!sys) {
        AddMessage("MS_TOP_ERR_0700", 1);
        return end(9);
    }
    for (const auto& db : *sys->GetAllDb()) {
        if (db && platform::text::EqualsNoCase(db->GetDatabase(), databaseName)) {
            sys->DelDb(db->GetDatabase());
            break;
        }
    }

    // 5, 6. The target list must be usable; the sheet works on the file from here.
    runInterface = std::make_unique<CQVXEntInterface>(mode, targetListFile.c_str(), 0, sys, 1);
    if (runInterface->m_nMode < 0) {
        const std::string text =
            runInterface->m_strMessage.empty() ? DetailText("MS_DBM_ERR_0222") : runInterface->m_strMessage;
        CloseActiveSystem(sys);
        return failText(text);
    }
    const uint8_t platform = sys->GetPlatForm();
    CQVXSysOption* option = sys->GetSysOption();
    CQVXSysOpEnvironment* env = option ? option->GetSysOpEnvironment() : nullptr;
    const std::string work = env ? env->GetWorkFolder() : std::string();
    const std::string current = env ? env->GetCurrentFolder() : std::string();
    CloseActiveSystem(sys);
    sys = nullptr;

    // 7. The sheet.
    sheet = std::make_unique<CQVXDbPropSheet>(nullptr);
    sheet->m_byProductType = app.m_nProductType;
    sheet->m_nDbKind = mode;
    sheet->m_strTargetList = targetListFile;
    sheet->m_byPlatform = platform;
    sheet->m_bHideProgress = 1;
    if (copyRun) {
        sheet->RemovePage(0);
        sheet->m_pEntryPage->SetTitle(platform::text::sjis("登録集展開指示"));
        sheet->m_pEntryPage->SetHelpButton(true);
        sheet->AddPage(sheet->m_pEntryPage.get());
    }

    auto sheetFailure = [&]() {
        if (!sheet->m_strLastMessage.empty()) {
            AddMessage(sheet->m_strLastMessage + "\n", 0);
        } else {
            const std::string text = DetailText("MS_DBM_ERR_0401");
            if (app.m_pMessageMap) app.m_pMessageMap->ShowMessageWindow("MS_DBM_ERR_0213", text);
            AddMessage(text + "\n", 0);
        }
        const int state = app.m_nExitCode == 1 || app.m_nExitCode == 2 ? app.m_nExitCode : 9;
        return end(state);
    };

    // 8, 9. Ready the sheet and its folders; it works on the run's system.
    sheet->SetSystemEntry(app.m_RunSystem);
    if (!sheet->InitialDbase()) return sheetFailure();
    sheet->m_pListPage->m_strTargetList = targetListFile;
    CQVXRegAccess reg;
    CQVXLocalMachine* machine = reg.ReadLocalMachine();
    sheet->m_strDefaultFolder = (machine ? machine->GetProductDir() : std::string()) + "/Default";
    sheet->m_strWorkFolder = work.empty() ? platform::fs::TempFolder() + "/" : work + "/";
    if (!current.empty()) currentFolder.Enter(current);
    CQVXEntInterface* ent = sheet->m_pOwnInterface;
    if (!ent || !ent->m_pDatabase) return sheetFailure();
    sheet->m_pInfoPage->m_pSysManage = sheet->m_pSysManage;
    sheet->m_pInfoPage->m_pDatabase = ent->m_pDatabase.get();

    // 10, 11. Expand the listed sources.
    ent->m_EntryFiles.clear();
    CQVXDatabase& db = *ent->m_pDatabase;
    if (db.GetAllDisplay()->empty()) return fail("MS_DBM_0105");
    db.SetCreate(copyRun ? 2 : 1);
    ent->m_nMode = mode;
    if (!ent->ExpandAllSources(mode))
        return failText(ent->m_strMessage.empty() ? DetailText("MS_DBM_ERR_0401") : ent->m_strMessage);

    // 12. The entries this system's platform can take.
    sheet->m_pWorkInterface = ent;
    sheet->m_pExpInterface = ent;
    bool guiSources = false;
    for (auto it = ent->m_EntryFiles.begin(); it != ent->m_EntryFiles.end();) {
        CQVXEntEntryFiles& entry = **it;
        entry.m_byMark = 0;
        entry.m_bySection = 3;
        const uint8_t type = entry.m_bySourceType;
        const bool keep = platform == 0 ? type != 4 : type == 2;
        if (!keep) {
            it = ent->m_EntryFiles.erase(it);
            continue;
        }
        guiSources = guiSources || type == 6;
        ++it;
    }
    if (guiSources && !reg.ReadHalvern("", 1)) return fail("MS_DBM_ERR_0307");

    // 13. The number of entries.
    if (ent->m_EntryFiles.empty()) return fail("MS_DBM_ERR_0236");
    if (ent->m_EntryFiles.size() > kMaxEntries) {
        // The message names the limit and the number of entries found.
        if (app.m_pMessageMap)
            app.m_pMessageMap->ShowMessageWindow(
                "MS_DBM_ERR_0414", QVXFormatCatalogueText(app.m_pMessageMap->GetMessage("MS_DBM_ERR_0414"),
                                                          {std::to_string(ent->m_EntryFiles.size())}));
        return end(9);
    }

    // 14. The copy-library run lets the user choose the entries.
    if (copyRun) {
        sheet->m_bAutomatic = 1;
        const int answer = sheet->DoModal();
        sheet->m_bAutomatic = 0;
        if (answer == platform::ui::IDCANCEL) {
            show("MS_TOP_INF_0710");
            AddMessage("MS_TOP_INF_0710", 1);
            return end(1);
        }
    }

    // 15. The database file must be writable.
    sheet->m_pNamePage->m_strDbPath = databaseName;
    try {
        platform::fs::File probe(databaseName,
                                 platform::fs::File::modeCreate | platform::fs::File::modeWrite);
        probe.Close();
        platform::fs::RemoveFile(databaseName);
    } catch (const platform::FileException& e) {
        const std::string id = FileErrorId(e.m_cause);
        if (copyRun) {
            show(id);
            AddMessage(id, 1);
        } else {
            AddMessage(CatalogueText(id) + "\n", 0);
        }
        return end(9);
    }

    // 16, 17. The sources, then the build and its record in the system.
    for (const auto& entry : ent->m_EntryFiles) {
        const bool take = copyRun ? entry->m_bySourceType == 1 && entry->m_byMark == 0
                                  : entry->m_bySourceType == 1 || entry->m_bySourceType == 2;
        if (take) db.AddDbSource(entry->ToCopySource(1).get());
    }
    db.SetDatabase(sheet->m_pNamePage->m_strDbPath);
    db.SetComment("");
    db.SetUpdate(static_cast<int64_t>(std::time(nullptr)));
    db.SetCreate(copyRun ? 2 : 1);
    sheet->m_bAutomatic = 1;
    const int built = sheet->CreateDbase();
    const std::string warning = sheet->m_strLastMessage;
    if (built && sheet->SaveSmf()) {
        // Built without the .sai files that could not be read: the log names
        // them and the run ends as a partial success.
        if (built == QVX_CREATE_PARTIAL) {
            AddMessage(warning + "\n", 0);
            app.m_nExitCode = 3;
        }
        sheet.reset();
        runInterface.reset();
        app.DeleteTargetListFile();
        return 1;
    }
    return sheetFailure();
}
