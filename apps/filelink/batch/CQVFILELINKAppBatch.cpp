// The batch run: the system and the option file read again, the inputs
// collected, cut into output units, each unit built into the temporary
// database and documented, and the run's own work files removed at the end.
#include <sys/stat.h>

#include <cstdio>
#include <deque>
#include <new>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "dbgen/dbbuild/CQVXDbPropSheet.h"
#include "foundation/apiload/CQVXCobolAPI.h"
#include "foundation/common/QVXPathFunc.h"
#include "platform/fs/files.h"
#include "platform/fs/find.h"
#include "platform/fs/native_name.h"
#include "platform/fs/path.h"
#include "platform/fs/sync.h"
#include "platform/text/console.h"
#include "platform/text/sjis.h"
#include "sysstore/CQVXSmfAccess.h"
#include "sysstore/CQVXSysManage.h"

namespace {

const char* SmfOpenFailure(uint32_t code) {
    return code == QVX_SMF_ERR_NOT_FOUND_FILE ? "MS_PIK_ERR_0203"
           : code == QVX_SMF_ERR_SHARING      ? "MS_COM_0109"
                                              : "MS_COM_ERR_0305";
}

// The comment files directly in a folder.
std::set<std::string> CommentFiles(const std::string& folder) {
    std::set<std::string> out;
    for (const platform::fs::FindData& e : platform::fs::FindFiles(folder, "*.cai"))
        if (!e.isFolder) out.insert(platform::fs::Join(folder, e.name));
    return out;
}

}  // namespace

int CQVFILELINKApp::RunBatch() {
    // The run's documents are synced once, before its log reports the result.
    platform::fs::RunSync documents;
    {
        CQVXSmfAccess access;
        if (access.OpenSmf(m_strBatchSystemFile.c_str(), CQVXSmfAccess::modeRead, 1) != 0) {
            m_nExitCode = 1;
            WriteBatchLogResult(SmfOpenFailure(access.GetErrorCode()), "", "", "", "", "", 1, 1);
            WriteBatchLog();
            return 0;
        }
        CQVXSysManage* sys = access.ReadSmf(m_strBaseInfoFile.c_str());
        if (!sys) {
            m_nExitCode = 1;
            WriteBatchLogResult("MS_COM_ERR_0306", "", "", "", "", "", 1, 1);
            WriteBatchLog();
            access.CloseSmf();
            return 0;
        }
        if (CQVXDatabase* db = sys->GetSelectDb()) m_strSavedSelectedDb = db->GetDatabase();
        CQVXOutputOption* out = sys->GetOutOption();
        CQVXOutOpCommon* common = out ? out->GetOutOpCommon() : nullptr;
        CQVXOutOpOfficeType* office = common ? common->GetOutOpOfficeType() : nullptr;
        m_nOfficeType = office ? office->GetOfficeType() : 0;
        access.CloseSmf();
    }

    if (!ReadOptionFile(1)) return 0;
    RemoveLeftoversOfStoppedRun();
    if (!CollectInputAssets()) return 0;
    AddBatchLogDocumentSettings();
    // A document code that names no document was reported above; no unit is
    // built for a request that cannot be met.
    if (m_bDocumentCodeRejected) {
        m_nExitCode = 1;
        WriteBatchLog();
        return 1;
    }
    if (m_InputAssets.empty()) {
        AddBatchLogSeparator();
        WriteBatchLogResult("MS_CDX_INF_0001", "", "", "", "", "", 1, 0);
        m_bReportNormalEnd = 0;
        WriteBatchLog();
        return 1;
    }
    if (ReadUpdateTimeList() && !RunBatchOutput()) m_nExitCode = 1;
    WriteBatchLog();
    return 1;
}

int CQVFILELINKApp::CollectInputAssets() {
    const bool subfolders = platform::text::EqualsNoCase(BatchOption(4), "ON");
    try {
        std::deque<std::string> folders{BatchOption(3)};
        // Each folder once, however many links lead to it: a link to a
        // folder above would lead round for ever.
        std::set<std::pair<dev_t, ino_t>> visited;
        while (!folders.empty()) {
            const std::string folder = folders.front();
            folders.pop_front();
            struct stat st {};
            if (::stat(platform::fs::NativePath(folder).c_str(), &st) == 0 &&
                !visited.insert({st.st_dev, st.st_ino}).second) {
                WriteBatchLogResult(
                    platform::text::sjis("サブフォルダ検索：リンクによる循環または重複のため、既に検索"
                                         "したフォルダは検索しません。\r\n") +
                        folder,
                    "", "", "", "", "", 0, 0);
                m_bReportNormalEnd = 0;
                continue;
            }
            // Found paths keep their case: this file system's names are exact.
            for (const platform::fs::FindData& e : platform::fs::FindFiles(folder, "*.sai"))
                if (!e.isFolder) m_InputAssets.push_back(platform::fs::Join(folder, e.name));
            if (!subfolders) continue;
            for (const platform::fs::FindData& e : platform::fs::FindFiles(folder, "*.*"))
                if (e.isFolder && !e.IsDots()) folders.push_back(platform::fs::Join(folder, e.name));
        }
    } catch (const std::bad_alloc&) {
        m_nExitCode = 1;
        WriteBatchLogResult("MS_COM_ERR_0302", "", "", "", "", "", 1, 1);
        WriteBatchLog();
        return 0;
    }
    return 1;
}

int CQVFILELINKApp::MakeUnitDocumentName() {
    if (++m_nDocumentSerial > 99999) m_nDocumentSerial = 1;
    const std::string& code = BatchOption(17);
    const char family = code.empty() ? '\0' : code[0];
    std::string name;
    if (family == 'B')
        name = platform::text::Format(m_nOfficeType != 0 ? "/%s%05d.XLSX" : "/%s%05d.XLS",
                                      m_strBatchDocumentName.c_str(), m_nDocumentSerial);
    else if (family == 'C')
        name = platform::text::Format("/%s%05d.CSV", m_strBatchDocumentName.c_str(), m_nDocumentSerial);
    m_strCurrentDocument = BatchOption(16) + name;
    struct stat st {};
    return ::stat(platform::fs::NativePath(m_strCurrentDocument).c_str(), &st) == 0 ? 1 : 0;
}

int CQVFILELINKApp::RunBatchOutput() {
    const std::vector<std::string>& chosen =
        platform::text::EqualsNoCase(BatchOption(5), "ALL") ? m_InputAssets : m_ChangedInputs;
    if (chosen.empty()) {
        AddBatchLogSeparator();
        WriteBatchLogResult("MS_CDX_INF_0001", "", "", "", "", "", 1, 0);
        return 1;
    }
    const std::string& code = BatchOption(17);
    const char family = code.empty() ? '\0' : code[0];
    m_CommentFilesBefore = CommentFiles(BatchOption(14));
    // Each unit's generation and output load and free the analysis library
    // several times; held here, it stays loaded in between instead of being
    // loaded and bound anew each time.
    CQVXCobolAPI analysisLibrary;
    analysisLibrary.Load(0);

    auto outputUnit = [&]() {
        const int existed = MakeUnitDocumentName();
        AddBatchLogSeparator();
        if (family != 'A') AddBatchLogFileBlock();
        if (!BuildBatchDatabase()) return false;
        LogUnitDiagnostics();
        if (!SaveUpdateTimeList()) return false;
        if (existed && family != 'A') {
            WriteBatchLogResult("MS_CDX_INF_0002", m_strCurrentDocument, "", "", "", "", 1, 0);
            m_bReportNormalEnd = 0;
        }
        return true;
    };

    int counter = 0;
    for (const std::string& entry : chosen) {
        if (entry.empty()) continue;
        m_UnitInputs.push_back(entry);
        ++counter;
        struct stat st {};
        const int64_t seconds =
            ::stat(platform::fs::NativePath(entry).c_str(), &st) == 0 ? static_cast<int64_t>(st.st_mtime) : 0;
        // An input gone since it was collected is recorded with time 0, so a
        // later "NEW" run takes it again when it reappears.
        m_UpdateTimes[entry] =
            std::to_string(static_cast<int32_t>(static_cast<uint32_t>(seconds & 0xFFFFFFFF)));
        if (counter == m_nSplitUnit && family == 'C') {
            // A failed unit still gives the system back as it was.
            if (!outputUnit()) {
                CleanUpBatchOutput();
                return 0;
            }
            m_UnitInputs.clear();
            counter = 0;
        }
    }
    if (!m_UnitInputs.empty()) {
        if (!outputUnit()) {
            CleanUpBatchOutput();
            return 0;
        }
        m_UnitInputs.clear();
    }
    return CleanUpBatchOutput();
}

int CQVFILELINKApp::CleanUpBatchOutput() {
    CQVXSmfAccess access;
    if (access.OpenSmf(m_strBatchSystemFile.c_str(), CQVXSmfAccess::modeReadWrite, 1) != 0) {
        m_nExitCode = 1;
        WriteBatchLogResult(SmfOpenFailure(access.GetErrorCode()), "", "", "", "", "", 1, 1);
        return 0;
    }
    CQVXSysManage* sys = access.ReadSmf(m_strBaseInfoFile.c_str());
    if (!sys) {
        m_nExitCode = 1;
        WriteBatchLogResult("MS_COM_ERR_0306", "", "", "", "", "", 1, 1);
        access.CloseSmf();
        return 0;
    }
    // One write for both changes: the file is held locked from the read on.
    const bool removed = RemoveBatchDatabase(access, *sys, true, false);
    if (!m_strSavedSelectedDb.empty()) sys->SetSelectDb(m_strSavedSelectedDb);
    if (removed || !m_strSavedSelectedDb.empty()) access.WriteSmf(sys);
    access.CloseSmf();
    if (!m_strUpdateTimeWork.empty()) {
        platform::fs::RemoveFile(m_strUpdateTimeWork);
        m_strUpdateTimeWork.clear();
    }
    // Only the comment files this run made, never those the folder held before.
    for (const std::string& path : CommentFiles(BatchOption(14)))
        if (!m_CommentFilesBefore.count(path) && IsFileExist(path)) platform::fs::RemoveFile(path);
    return 1;
}

std::vector<std::string> CQVFILELINKApp::FindUnitDocuments(int64_t since) const {
    std::vector<std::string> found;
    const std::string folder = platform::fs::DirName(m_strCurrentDocument);
    const std::string name = platform::fs::FileName(m_strCurrentDocument);
    const size_t dot = name.rfind('.');
    if (name.empty() || dot == std::string::npos) return found;
    const std::string stem = name.substr(0, dot) + "(";
    const std::string ext = name.substr(dot);
    for (const platform::fs::FindData& e : platform::fs::FindFiles(folder, "*.*")) {
        if (e.isFolder) continue;
        const bool own = platform::text::EqualsNoCase(e.name, name);
        const bool split = e.name.size() > stem.size() + ext.size() &&
                           platform::text::EqualsNoCase(e.name.substr(0, stem.size()), stem) &&
                           platform::text::EqualsNoCase(e.name.substr(e.name.size() - ext.size()), ext);
        if (!own && !split) continue;
        const std::string path = platform::fs::Join(folder, e.name);
        // A file of an earlier run under the same name is not this unit's;
        // a link, a FIFO or a folder there is no document at all.
        if (!IsWrittenDocument(path, since)) continue;
        if (own) return {path};
        found.push_back(path);
    }
    return found;
}

void CQVFILELINKApp::TakeUnitDocuments(int64_t since, bool generated, const std::string& reasonId,
                                       bool nothingToShow, bool reported) {
    const std::vector<std::string> written = FindUnitDocuments(since);
    if (written.empty()) {
        if (!reasonId.empty())
            RecordMissingDocument(m_strCurrentDocument, reasonId);
        else if (!generated)
            RecordMissingDocument(m_strCurrentDocument, "MS_CDX_DTL_0026");
        else if (nothingToShow)
            RecordEmptyDocument(m_strCurrentDocument);
        // The generation said it wrote the document, or its report was lost:
        // either way the document is not there.
        else if (reported)
            RecordReportedDocumentNotWritten(m_strCurrentDocument);
        else if (!NamedMissing(m_strCurrentDocument))
            RecordMissingDocument(m_strCurrentDocument, "MS_CDX_DTL_0028");
        return;
    }
    // A document written as several files is named by those files.
    if (written.front() != m_strCurrentDocument && m_nFileBlockLine < m_LogLines.size()) {
        std::string block = platform::text::sjis("出力ドキュメントファイル : ") + "\r\n";
        for (const std::string& path : written) block += path + "\r\n";
        m_LogLines[m_nFileBlockLine] = block;
    }
    for (const std::string& path : written) {
        ++m_nOutputDocumentCount;
        PrintBatchProgress(path);
    }
}

bool CQVFILELINKApp::NamedMissing(const std::string& document) const {
    const std::string prefix = document + platform::text::sjis("（");
    for (const std::string& entry : m_MissingDocuments)
        if (entry.size() >= prefix.size() &&
            platform::text::EqualsNoCase(entry.substr(0, prefix.size()), prefix))
            return true;
    return false;
}

void CQVFILELINKApp::PrintBatchProgress(const std::string& document) const {
    if (m_bQuiet) return;
    std::printf("%s\n", platform::text::Console(document).c_str());
    std::fflush(stdout);
}

bool CQVFILELINKApp::RemoveBatchDatabase(CQVXSmfAccess& access, CQVXSysManage& sys, bool deleteFiles,
                                         bool write) {
    for (const auto& db : *sys.GetAllDb()) {
        if (!db || !platform::text::EqualsNoCase(db->GetDatabase(), m_strBatchDbPath)) continue;
        const std::string name = db->GetDatabase();
        if (deleteFiles) {
            CQVXDbPropSheet sheet(nullptr);
            sheet.DelDatabase(&sys, db.get());
            for (const char* ext : {".mpr", ".prg", ".pps", ".cps"}) {
                const std::string other = platform::fs::ReplaceExtension(m_strBatchDbPath, ext);
                if (IsFileExist(other)) platform::fs::RemoveFile(other);
            }
        }
        sys.DelDb(name);
        if (write) access.WriteSmf(&sys);
        return true;
    }
    return false;
}
