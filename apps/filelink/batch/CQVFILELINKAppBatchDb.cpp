// The temporary analysis database of a batch output unit: the unit's inputs
// written to a target list, built into BATCHTMP.DBM through the generation
// sheet without its pages, recorded in the system, then documented by the
// family's output run.
#include <algorithm>
#include <ctime>
#include <fstream>
#include <memory>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/app/QVXFileLinkStrings.h"
#include "dbgen/dbbuild/CQVXDbPropSheet.h"
#include "dbgen/devlink/CQVXEntInterface.h"
#include "dbgen/saicheck/QVXSaiCheck.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/fs/current_folder.h"
#include "platform/fs/file.h"
#include "platform/fs/files.h"
#include "platform/fs/native_name.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"
#include "sysstore/CQVXSmfAccess.h"
#include "sysstore/CQVXSysManage.h"

namespace {

constexpr size_t kMaxEntries = 30;

const char* FileErrorId(int cause) {
    static const char* const ids[] = {"MS_DBM_ERR_0403", "MS_DBM_ERR_0402", "MS_DBM_ERR_0404",
                                      "MS_DBM_ERR_0405", "MS_DBM_ERR_0406", "MS_DBM_ERR_0407",
                                      "MS_DBM_ERR_0408", "MS_DBM_ERR_0409", "MS_DBM_ERR_0410",
                                      "MS_DBM_ERR_0411", "MS_DBM_ERR_0412", "MS_DBM_ERR_0413"};
    return cause >= 2 && cause <= 13 ? ids[cause - 2] : "MS_DBM_ERR_0401";
}

}  // namespace

int CQVFILELINKApp::BuildBatchDatabase() {
    // The system's current folder is current to the run's end.
    platform::fs::CurrentFolderScope currentFolder;
    auto record = [&](const std::string& id, const std::string& arg = std::string()) {
        WriteBatchLogResult(id, arg, "", "", "", "", 1, 1);
        return 0;
    };
    // The component's own text, else the generation failure with the inner message.
    auto recordDetail = [&](const std::string& text, const char* innerId) {
        if (!text.empty()) {
            WriteBatchLogResult(text, "", "", "", "", "", 0, 1);
        } else {
            const std::string inner = m_pMessageMap ? m_pMessageMap->GetMessage(innerId) : std::string();
            WriteBatchLogResult("MS_DBM_ERR_0213", inner, "", "", "", "", 1, 1);
        }
        return 0;
    };

    // 1 to 3. The unit's target list.
    std::string listPath;
    CreateTempFileName(listPath);
    m_strTargetListFile = listPath;
    {
        std::ofstream list(platform::fs::NativePath(listPath),
                           std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc);
        if (listPath.empty() || !list.is_open()) return record("MS_CDX_ERR_0011", listPath);
        list << "E\n";
        for (const std::string& input : m_UnitInputs)
            if (!input.empty()) list << input << "\n";
        list.close();
        if (list.fail()) return record("MS_CDX_ERR_0013", listPath);
    }

    // 4 to 9. The system without an earlier temporary entry, and the interface.
    CQVXSmfAccess access;
    if (access.OpenSmf(m_strBatchSystemFile.c_str(), CQVXSmfAccess::modeReadWrite, 1) != 0) {
        const uint32_t code = access.GetErrorCode();
        return record(code == QVX_SMF_ERR_NOT_FOUND_FILE ? "MS_PIK_ERR_0203"
                      : code == QVX_SMF_ERR_SHARING      ? "MS_COM_0109"
                                                         : "MS_COM_ERR_0305");
    }
    CQVXSysManage* sys = access.ReadSmf(m_strBaseInfoFile.c_str());
    if (!sys) {
        access.CloseSmf();
        return record("MS_COM_ERR_0306");
    }
    RemoveBatchDatabase(access, *sys, false);
    const bool copyLibrary = BatchOption(15) != "1";
    const int mode = copyLibrary ? 1 : 0;
    delete m_pEntInterface;
    m_pEntInterface = new CQVXEntInterface(mode, listPath.c_str(), 0, sys, 1);
    if (m_pEntInterface->m_nMode < 0) {
        access.CloseSmf();
        return recordDetail(m_pEntInterface->m_strMessage, "MS_DBM_ERR_0222");
    }
    CQVXSysOption* option = sys->GetSysOption();
    CQVXSysOpEnvironment* env = option ? option->GetSysOpEnvironment() : nullptr;
    const std::string work = env ? env->GetWorkFolder() : std::string();
    const std::string current = env ? env->GetCurrentFolder() : std::string();
    access.CloseSmf();

    // 10, 11. The sheet, never shown.
    auto sheet = std::make_unique<CQVXDbPropSheet>(nullptr);
    sheet->m_bQuiet = 1;
    sheet->m_bHideProgress = 1;
    sheet->m_byProductType = m_nProductType;
    sheet->m_nDbKind = mode;
    sheet->m_strTargetList = listPath;
    sheet->m_byPlatform = m_nPlatform;

    int result = 0;
    auto finish = [&](int value) {
        sheet.reset();
        delete m_pEntInterface;
        m_pEntInterface = nullptr;
        platform::fs::RemoveFile(listPath);
        m_strTargetListFile.clear();
        return value;
    };
    auto sheetFailure = [&]() {
        recordDetail(sheet->m_strLastMessage, "MS_DBM_ERR_0401");
        return finish(0);
    };
    // The sheet works on the run's own system, for every unit, whatever
    // the registry's active system is by now.
    sheet->SetSystemEntry(m_RunSystem);
    CQVXRegAccess reg;
    if (!sheet->InitialDbase()) return sheetFailure();

    // 12, 13. Folders and the first page's system and database.
    sheet->m_pListPage->m_strTargetList = listPath;
    CQVXLocalMachine* machine = reg.ReadLocalMachine();
    sheet->m_strDefaultFolder = (machine ? machine->GetProductDir() : std::string()) + "/Default";
    sheet->m_strWorkFolder = work.empty() ? platform::fs::TempFolder() + "/" : work + "/";
    if (!current.empty()) currentFolder.Enter(current);
    CQVXEntInterface* ent = sheet->m_pOwnInterface;
    if (!ent || !ent->m_pDatabase) return sheetFailure();
    sheet->m_pInfoPage->m_pSysManage = sheet->m_pSysManage;
    sheet->m_pInfoPage->m_pDatabase = ent->m_pDatabase.get();

    // 14, 15. The listed sources expanded.
    ent->m_EntryFiles.clear();
    CQVXDatabase& db = *ent->m_pDatabase;
    if (db.GetAllDisplay()->empty()) {
        record("MS_DBM_0105");
        sheet.reset();
        return 0;
    }
    db.SetCreate(copyLibrary ? 2 : 1);
    ent->m_nMode = mode;
    if (!ent->ExpandAllSources(mode)) {
        recordDetail(ent->m_strMessage, "MS_DBM_ERR_0401");
        sheet.reset();
        return 0;
    }

    // 16. The entries the system's platform takes.
    sheet->m_pWorkInterface = ent;
    sheet->m_pExpInterface = ent;
    bool guiSources = false;
    for (auto it = ent->m_EntryFiles.begin(); it != ent->m_EntryFiles.end();) {
        CQVXEntEntryFiles& entry = **it;
        entry.m_byMark = 0;
        entry.m_bySection = 3;
        const uint8_t type = entry.m_bySourceType;
        bool keep;
        if (m_nPlatform == 1)
            keep = type == 2;
        else
            keep = type != 4 && !(type == 6 && copyLibrary);
        if (!keep) {
            it = ent->m_EntryFiles.erase(it);
            continue;
        }
        guiSources = guiSources || type == 6;
        ++it;
    }
    if (guiSources && !reg.ReadHalvern("", 1)) {
        record("MS_DBM_ERR_0307");
        sheet.reset();
        return 0;
    }

    // 17. The number of entries.
    if (ent->m_EntryFiles.empty() || ent->m_EntryFiles.size() > kMaxEntries) {
        if (ent->m_EntryFiles.empty())
            record("MS_DBM_ERR_0236");
        else
            record("MS_DBM_ERR_0414", std::to_string(ent->m_EntryFiles.size()));
        sheet.reset();
        return 0;
    }

    // 18. The database file must be writable.
    sheet->m_pNamePage->m_strDbPath = m_strBatchDbPath;
    try {
        platform::fs::File probe(m_strBatchDbPath,
                                 platform::fs::File::modeCreate | platform::fs::File::modeWrite);
        probe.Close();
        platform::fs::RemoveFile(m_strBatchDbPath);
    } catch (const platform::FileException& e) {
        record(FileErrorId(e.m_cause));
        sheet.reset();
        return 0;
    }

    // 19, 20. The sources, the build and its record in the system.
    for (const auto& entry : ent->m_EntryFiles) {
        const bool take = copyLibrary ? entry->m_bySourceType == 1 && entry->m_byMark == 0
                                      : entry->m_bySourceType == 1 || entry->m_bySourceType == 2;
        if (take) db.AddDbSource(entry->ToCopySource(1).get());
    }
    db.SetDatabase(sheet->m_pNamePage->m_strDbPath);
    db.SetComment("");
    db.SetUpdate(static_cast<int64_t>(std::time(nullptr)));
    db.SetCreate(copyLibrary ? 2 : 1);
    sheet->m_bAutomatic = 1;
    const int built = sheet->CreateDbase();
    if (!built || !sheet->SaveSmf()) return sheetFailure();
    m_UnitSaiFindings = std::move(sheet->m_pNamePage->m_SaiFindings);
    m_UnitUnreadSai.clear();
    for (const QVXUnreadSai& unread : sheet->m_pNamePage->m_UnreadSai)
        m_UnitUnreadSai.insert(unread.m_strPath);
    // Built without the .sai files that could not be read: the log names
    // them with their reasons, and they are not recorded as documented, so
    // that a "NEW" run takes them again.
    std::string skipped;
    if (built == QVX_CREATE_PARTIAL) {
        skipped = sheet->m_strLastMessage;
        for (const QVXUnreadSai& unread : sheet->m_pNamePage->m_UnreadSai)
            for (auto it = m_UpdateTimes.begin(); it != m_UpdateTimes.end();)
                it = platform::text::EqualsNoCase(it->first, unread.m_strPath) ? m_UpdateTimes.erase(it)
                                                                               : std::next(it);
    }
    // The sheet holds the system file until it is gone; the output run opens it again.
    sheet.reset();

    // 21. The family's output.
    const std::string& code = BatchOption(17);
    const char family = code.empty() ? '\0' : code[0];
    result = 1;
    if (family == 'A') {
        WriteDocumentFileList(1);
        result = RunBatchDesignOutput();
    } else if (family == 'B') {
        result = RunBatchListOutput();
    } else if (family == 'C') {
        result = RunBatchExamineOutput();
    }

    // The family run's own system file access ends with it.
    if (m_OutInfo.m_pSmfAccess) {
        m_OutInfo.m_pSmfAccess->CloseSmf();
        delete m_OutInfo.m_pSmfAccess;
        m_OutInfo.m_pSmfAccess = nullptr;
    }
    m_OutInfo.m_pSysManage = nullptr;

    // After the unit's own file block and output messages.
    if (!skipped.empty()) {
        WriteBatchLogResult(skipped, "", "", "", "", "", 0, 0);
        m_bReportNormalEnd = 0;
    }

    // 22. A "SEL" run gives the registry its active system back.
    if (!GiveBackActiveSystem()) {
        record("MS_PIK_ERR_0215");
        return finish(0);
    }
    return finish(result);
}

void CQVFILELINKApp::LogUnitDiagnostics() {
    struct Counted {
        std::string path;
        int warnings = 0, errors = 0, severe = 0;
        std::vector<std::string> missing;  // copy members not found, as the COPY names them
    };
    std::vector<Counted> found;
    auto count = [&](const std::string& path, const QVXSaiFindings& findings) {
        if (findings.diagnostics.empty()) return;
        Counted c;
        c.path = path;
        for (const outside::kcobolc::SaiDiagnostic& d : findings.diagnostics) {
            if (d.severity == 'W')
                ++c.warnings;
            else if (d.severity == 'S')
                ++c.severe;
            else
                ++c.errors;
        }
        c.missing = findings.missingCopies;
        found.push_back(c);
    };
    // The unit's generation has read the files already; one it did not
    // take is read here.
    for (const std::string& path : m_UnitInputs) {
        if (auto it = m_UnitSaiFindings.find(path); it != m_UnitSaiFindings.end()) {
            count(path, it->second);
        } else if (!m_UnitUnreadSai.count(path)) {
            std::vector<std::string> readable;
            std::vector<QVXUnreadSai> unread;
            QVXCheckSaiFiles({path}, readable, unread,
                             [&](const std::string& read, const outside::kcobolc::SaiData& data) {
                                 count(read, QVXSaiFindingsOf(data));
                             });
        }
    }
    m_UnitSaiFindings.clear();
    m_UnitUnreadSai.clear();
    if (found.empty()) return;
    m_nDiagnosedInputs += static_cast<int>(found.size());
    WriteBatchLogResult("MS_CDX_INF_0003", std::to_string(found.size()), "", "", "", "", 1, 0);
    // The files go into the block's supplement, before its closing line.
    std::vector<std::string> lines;
    for (const Counted& c : found) {
        std::string counts = platform::text::Format(platform::text::sjis("警告 %d件").c_str(), c.warnings);
        counts += platform::text::Format(platform::text::sjis("、エラー %d件").c_str(), c.errors);
        if (c.severe)
            counts += platform::text::Format(platform::text::sjis("、重大エラー %d件").c_str(), c.severe);
        lines.push_back(c.path + platform::text::sjis("（") + counts + platform::text::sjis("）") + "\r\n");
        if (c.missing.empty()) continue;
        std::string names;
        for (const std::string& name : c.missing)
            names += (names.empty() ? "" : platform::text::sjis("、")) + name;
        lines.push_back(platform::text::sjis("　見つからない登録集原文：") + names + "\r\n");
    }
    m_LogLines.insert(m_LogLines.end() - 1, lines.begin(), lines.end());
}
