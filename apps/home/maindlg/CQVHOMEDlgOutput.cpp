// The output run of the main window: the checks of the destination, the
// final confirmation, the run log, the two runs of the document work program
// with the comment extraction between them, the clean-up, the update-time
// file and the final message; the output settings wizard and the choice of
// the destination.
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <chrono>
#include <thread>

#include "apps/home/app/CQVHOMEApp.h"
#include "apps/home/confirm/CQVXLastConfirmDlg.h"
#include "apps/home/docsets/CQVXDocumentSetFile.h"
#include "apps/home/maindlg/CQVHOMEDlg.h"
#include "apps/home/runs/CQVXLogFile.h"
#include "apps/home/runs/CQVXOutputDocument.h"
#include "apps/home/runs/CQVXResourceManegementFile.h"
#include "apps/home/wizards/CQVXSettingExamSheet.h"
#include "apps/home/wizards/CQVXSettingListSheet.h"
#include "apps/home/wizards/CQVXSettingSpecSheet.h"
#include "foundation/common/QVXPathFunc.h"
#include "foundation/message/QVXCatalogueText.h"
#include "platform/fs/current_folder.h"
#include "platform/fs/files.h"
#include "platform/text/sjis.h"
#include "platform/ui/dialog.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/shell_open.h"

using platform::text::sjis;

namespace {

CQVHOMEApp* OutputApp() {
    return CQVHOMEApp::GetApp();
}

int Show(const std::string& id) {
    CQVHOMEApp* app = OutputApp();
    // Answers 0 when the application or its message map is absent, so a caller that tests for
    // IDYES takes that as a refusal.
    return app && app->m_pMessageMap ? app->m_pMessageMap->ShowMessageWindow(id) : 0;
}

bool EndsWithNoCase(const std::string& text, const char* tail) {
    const size_t n = std::char_traits<char>::length(tail);
    // The length test must come first: size() - n is unsigned and would wrap for a text shorter
    // than the tail. For "a.xls" and ".XLS", n is 4 and the part from position 1 is compared.
    return text.size() >= n && platform::text::CompareNoCase(text.substr(text.size() - n), tail) == 0;
}

// The folder part of a destination: what stands before its last separator;
// a file directly in the root has the root.
std::string FolderOf(const std::string& destination) {
    const size_t slash = destination.rfind('/');
    // A text without a separator has no folder, and the empty result tells the caller so.
    // "/out/a.xls" gives "/out" and "/a.xls" gives "/".
    if (slash == std::string::npos) return {};
    return slash == 0 ? std::string("/") : destination.substr(0, slash);
}

// An analysis database takes at most this many inputs.
constexpr size_t kMaxDatabaseInputs = 30;

// The inputs of the run's database known before it starts: every chosen
// target but the project files, whose members only the run counts.
size_t KnownDatabaseInputs(const std::vector<std::string>& paths, const std::vector<std::string>& marks) {
    size_t inputs = 0;
    // The two lists run in parallel, index by index, and the shorter one bounds the loop. Paths
    // a.sai, b.prj, c.sai with marks 1, 1, 0 count as 1: b.prj is a project file and c.sai is not
    // chosen.
    for (size_t i = 0; i < paths.size() && i < marks.size(); ++i)
        if (marks[i] == "1" && !EndsWithNoCase(paths[i], ".prj") && !EndsWithNoCase(paths[i], ".hlv"))
            ++inputs;
    return inputs;
}

// Entering the folder: entered, missing, or not usable for another cause.
// A name that exists as a file is there but is no folder to write into.
platform::fs::CurrentFolderScope::Result TryFolder(const std::string& folder) {
    using Result = platform::fs::CurrentFolderScope::Result;
    // The scope is local, so the folder is current only while it is being tried.
    platform::fs::CurrentFolderScope scope;
    const Result result = scope.Enter(folder);
    if (result == Result::notFound && platform::fs::Exists(folder) && !platform::fs::IsFolder(folder))
        return Result::failed;
    return result;
}

// The question whether a missing folder is to be made; true when it exists
// afterwards.
bool OfferToCreate(const std::string& folder) {
    // An answer other than yes refuses without a further message; only a failed creation shows a
    // second one. Callers can therefore return at once on false.
    if (Show("MS_TOP_0001") != platform::ui::IDYES) return false;
    if (CreateFolder(folder)) return true;
    Show("MS_COM_ERR_0309");
    return false;
}

}  // namespace

// Checks in a fixed order and stops at the first failure, after its message: a chosen target, a
// ticked document, an absolute destination, then the rules of the document kind. Lists and
// investigation documents need a file name with the right ending, design documents need a folder.
// A missing folder may be created here, so a true result can leave a new folder on disk even if
// the run is cancelled later.
bool CQVHOMEDlg::CheckOutputFileNames() {
    using Result = platform::fs::CurrentFolderScope::Result;
    CQVHOMEApp* app = OutputApp();
    // The checks read the members, so text just typed into the destination edit has to be fetched
    // first.
    UpdateData(true);
    bool anyTarget = false;
    for (const std::string& mark : m_KnownMarks) anyTarget = anyTarget || mark == "1";
    if (!anyTarget) {
        Show("MS_TOP_WAR_0140");
        return false;
    }
    if (!AnyVisibleCheckedBelowRoot()) {
        Show("MS_TOP_WAR_0150");
        return false;
    }
    const std::string destination = m_strOutputFolderText;
    if (destination.empty()) {
        Show("MS_TOP_WAR_0160");
        return false;
    }
    // Only absolute paths name a destination here.
    if (destination[0] != '/') {
        Show("MS_TOP_WAR_0165");
        return false;
    }
    // The leading slash checked above guarantees that rfind finds a separator. "/out/list.xls"
    // gives "list.xls", while "/out/" gives an empty name, which the file kinds refuse below.
    const std::string name = destination.substr(destination.rfind('/') + 1);
    const int office = app ? app->m_OutInfo.OfficeType : 0;
    const char* wrongName = office == 1 ? "MS_TOP_ERR_0201" : "MS_TOP_ERR_0200";

    if (m_nDocumentKind == 2 || m_nDocumentKind == 3) {
        if (m_nDocumentKind == 2) {
            if (name.empty() || (office == 0 && !EndsWithNoCase(name, ".XLS"))) {
                Show("MS_TOP_ERR_0200");
                return false;
            }
            if (office == 1 && !EndsWithNoCase(name, ".XLSX")) {
                Show("MS_TOP_ERR_0201");
                return false;
            }
        } else if (name.empty() || !EndsWithNoCase(name, ".CSV")) {
            Show(wrongName);
            return false;
        }
        // The file itself need not exist; only the folder that is to hold it is tried.
        const std::string folder = FolderOf(destination);
        if (folder.empty()) {
            Show(wrongName);
            return false;
        }
        if (CQVXCommonProc::IsFileExist(folder)) {
            const Result entered = TryFolder(folder);
            if (entered != Result::entered && entered != Result::notFound) {
                Show("MS_TOP_WAR_0880");
                return false;
            }
        } else if (!OfferToCreate(folder)) {
            return false;
        }
        UpdateData(false);
        return true;
    }

    // Design documents go into a folder.
    for (const char* tail : {".DOC", ".HTM", ".XLS", ".CSV", ".DOCX", ".XLSX"})
        if (EndsWithNoCase(destination, tail)) {
            // Only the ending of the text counts, so "/out/list.xls" is refused for design
            // documents even when a folder of that name exists.
            Show("MS_TOP_ERR_0190");
            return false;
        }
    switch (TryFolder(destination)) {
        case Result::entered: break;
        case Result::notFound:
            if (!OfferToCreate(destination)) return false;
            break;
        default: Show("MS_TOP_WAR_0880"); return false;
    }
    UpdateData(false);
    return true;
}

// Puts the question and a second message naming the log path into one window, opens the log only
// on yes, and returns the answer. The log must be flushed before this is called, since the user
// may read it straight away.
int CQVHOMEDlg::AskAndOpenLog(const std::string& id, const std::string& logPath) {
    CQVHOMEApp* app = OutputApp();
    if (!app || !app->m_pMessageMap) return 0;
    // The question names the log, so that it can be found without the
    // desktop's opener too.
    CQVXMessageInformationMap& messages = *app->m_pMessageMap;
    const std::string text = messages.GetMessage(id) + "\r\n" +
                             QVXFormatCatalogueText(messages.GetMessage("MS_TOP_INF_0545"), {logPath});
    const int answer = messages.ShowMessageWindow(id, text);
    if (answer == platform::ui::IDYES) platform::ui::ShellOpen(logPath, std::string());
    return answer;
}

// Compares the registered set with the current document lines, option names, option values and
// subject, and asks only when IsChanged answers 1. The lists must therefore be up to date, which
// OnDocumentOutput sees to before the run.
void CQVHOMEDlg::OfferDocumentSetUpdate() {
    CQVXDocumentSetFile set;
    set.SetName(m_strDocumentSetName);
    if (set.IsChanged(m_DocumentLines, m_OptionNames, m_OptionValues, m_nSubject) != 1) return;
    if (Show("MS_TOP_INF_0180") != platform::ui::IDYES) return;
    // Cleared before the registration command runs, because that handler shares this state.
    m_nSetRegistered = 0;
    OnRegisterDocumentSet();
}

// Runs in three stages: settings, checks and confirmation, which leave by a plain return; then the
// log and the child runs, whose early ends go through endA, endB or endE; then clean-up, update
// times and the final message. From the confirmation on the output button is disabled, so a new
// way out must enable it again and, once the log is started, record a result. Result 0 is success,
// 3 completes with a warning, 1 and 2 are early ends, and 9 is a failure.
void CQVHOMEDlg::OnDocumentOutput() {
    CQVHOMEApp* app = OutputApp();
    if (!app) return;
    CQVXOutInfomation& info = app->m_OutInfo;
    CQVXLogFile log;
    CQVXOutputDocument output;
    CQVXResourceManegementFile updateTimes;
    CQVXLastConfirmDlg confirm(nullptr);
    UpdateData(true);

    m_bSettingsGathered = 1;
    GatherOutputSettings();
    // The children open the system themselves.
    if (info.SmfAccess) info.ReleaseSystem();
    BuildDocumentLines();
    StoreOptionValues(m_nDocumentKind);
    // Rebuilds the names and values from the options just stored; the comparison with the document
    // set at the end of the run uses these two lists.
    m_CommonProc.GetOptionList(m_nDocumentKind, m_OptionNames, m_OptionValues);
    if (!CheckOutputFileNames()) return;
    if (m_nDocumentKind == 3 && m_strChosenDocument == sjis("サブスキーマ対プログラム"))
        info.SourceNameType = 1;

    // More inputs than a database takes are told now, once, with the limit
    // and their number, rather than by the database generation after the
    // confirmation.
    if (const size_t inputs = KnownDatabaseInputs(m_KnownPaths, m_KnownMarks);
        inputs > kMaxDatabaseInputs && app->m_pMessageMap) {
        app->m_pMessageMap->ShowMessageWindow(
            "MS_DBM_ERR_0414", QVXFormatCatalogueText(app->m_pMessageMap->GetMessage("MS_DBM_ERR_0414"),
                                                      {std::to_string(inputs)}));
        return;
    }

    // One list serves both the confirmation dialog and the log, so the log names the same targets
    // the user confirmed.
    std::vector<std::string> selected;
    for (size_t i = 0; i < m_KnownPaths.size() && i < m_KnownMarks.size(); ++i)
        if (m_KnownMarks[i] == "1") selected.push_back(m_KnownPaths[i]);
    confirm.m_Targets = selected;
    if (confirm.DoModal() != platform::ui::IDOK) return;

    // Keeps a second run from being started by the button while this one is busy.
    m_pOutput->setEnabled(false);
    m_strOutputFolder = m_strOutputFolderText;
    CQVHOMEApp::WriteProfileString("ResourceFolder", m_strResourceFolder);
    CQVHOMEApp::WriteProfileString("OutputFolder", m_strOutputFolder);

    // Without a log there is nothing to record the end in, so this way out only shows the message
    // and enables the button.
    if (!log.Open()) {
        Show("MS_TOP_ERR_0360");
        m_pOutput->setEnabled(true);
        return;
    }
    const std::string logPath = log.GetLogPath();
    log.WriteStartBanner();
    log.m_Targets = selected;
    if (!log.WriteOptions()) {
        Show("MS_TOP_ERR_0370");
        m_pOutput->setEnabled(true);
        return;
    }

    auto showAndLog = [&log](const char* id) {
        Show(id);
        log.WriteMessage(id);
    };
    // Flushing belongs to the record: endE offers to open the log right after it, and the file
    // must then hold the result and the end banner.
    auto record = [&log](int state) {
        log.WriteResult(state);
        log.WriteEndBanner();
        log.Flush();
    };
    // The ends of the run; each leaves the output button usable again.
    auto endA = [&](int state) {
        // Used before any comments are extracted, so only the database is deleted. endB also
        // deletes the temporary files of the extraction.
        record(state);
        output.DeleteTemporaryDatabase();
        m_pOutput->setEnabled(true);
    };
    auto endB = [&](int state) {
        record(state);
        output.DeleteTemporaryFiles();
        output.DeleteTemporaryDatabase();
        m_pOutput->setEnabled(true);
    };
    // The flags say what exists to be deleted at the point of failure: neither when the first
    // source list fails, the database alone once its generation was tried, both after the comment
    // extraction.
    auto endE = [&](bool files, bool database) {
        record(9);
        if (files) output.DeleteTemporaryFiles();
        if (database) output.DeleteTemporaryDatabase();
        m_pOutput->setEnabled(true);
        AskAndOpenLog("MS_TOP_ERR_0540", logPath);
    };

    // The temporary analysis database.
    const int listKind = m_nSubject == 1 ? 0 : 1;
    std::string list = output.WriteSourceListFile(listKind, m_KnownPaths, m_KnownMarks);
    if (list.empty()) {
        showAndLog("MS_TOP_ERR_0470");
        return endE(false, false);
    }
    log.WriteMessage("MS_TOP_INF_0460");
    int result = output.BuildDatabase(m_nSubject, list);
    // The child programs disable this window through its handle; enabling it here makes it usable
    // again however the child ended.
    setEnabled(true);
    // A child that never started has no log to take over. The append comes before the switch so
    // that failed and ended runs carry the child's lines too.
    if (result != CQVXOutputDocument::kNotStarted)
        log.AppendChildLog(static_cast<int>(app->m_nChildProcessId));
    switch (result) {
        case 0: break;
        case 1: Show("MS_TOP_INF_0570"); return endA(1);
        case 2: Show("MS_TOP_INF_0560"); return endA(2);
        case CQVXOutputDocument::kNotStarted:
            showAndLog("MS_TOP_ERR_0315");
            showAndLog("MS_TOP_ERR_0490");
            return endE(false, true);
        default: showAndLog("MS_TOP_ERR_0490"); return endE(false, true);
    }

    // The comments of the targets.
    log.WriteMessage("MS_TOP_INF_0480");
    // Investigation documents (kind 3) never take comments, whatever the option says. The flag is
    // kept because the clean-up below must delete temporary files only when this stage ran.
    const bool comments = info.OutputComment != 0 && m_nDocumentKind != 3;
    if (comments) {
        // The list belongs to the application and outlives a run, so entries of an earlier run are
        // dropped before the extraction.
        app->m_TempFiles.clear();
        const int extracted = ExtractComments(output);
        setEnabled(true);
        switch (extracted) {
            case 0: log.WriteMessage("MS_TOP_INF_0500"); break;
            case 1: return endB(1);
            case 2: return endB(2);
            default: showAndLog("MS_TOP_ERR_0510"); return endE(true, true);
        }
    }

    // The documents.
    list = output.WriteSourceListFile(listKind, m_KnownPaths, m_KnownMarks);
    if (list.empty()) {
        showAndLog("MS_TOP_ERR_0470");
        // Temporary files are deleted only if the comment stage ran; the database exists in either
        // case.
        return endE(comments, true);
    }
    log.WriteMessage("MS_TOP_INF_0460");
    result = output.OutputDocuments(m_nDocumentKind, list);
    setEnabled(true);
    if (result == CQVXOutputDocument::kNotStarted)
        showAndLog("MS_TOP_ERR_0325");
    else
        log.AppendChildLog(static_cast<int>(app->m_nChildProcessId));
    // Clean-up comes before the result is judged, so it happens for failed and ended runs as well.
    // A failed deletion turns the result into 9: a run that ended with 1 is then reported as an
    // error.
    if (comments) {
        if (output.DeleteTemporaryFiles()) {
            log.WriteMessage("MS_TOP_INF_0600");
        } else {
            showAndLog("MS_TOP_ERR_0610");
            result = 9;
        }
    }
    if (output.DeleteTemporaryDatabase()) {
        log.WriteMessage("MS_TOP_INF_0580");
    } else {
        showAndLog("MS_TOP_ERR_0590");
        result = 9;
    }
    // The temporary data is already gone here, so the result is recorded directly instead of
    // through endB, which would delete it again.
    if (result == 1 || result == 2) {
        record(result);
        m_pOutput->setEnabled(true);
        return;
    }
    if (result != 0 && result != 3) {
        record(9);
        m_pOutput->setEnabled(true);
        AskAndOpenLog("MS_TOP_ERR_0540", logPath);
        return;
    }

    // The targets' update times.
    std::vector<std::string> lines;
    // Reached only with result 0 or 3, so a failed or ended run leaves the stored update times as
    // they were. Failing to build or write the lines makes the result 9, though the documents have
    // been output.
    if (updateTimes.BuildLines(lines, m_KnownPaths, m_KnownTimes, &m_KnownMarks)) {
        if (updateTimes.Write(m_nSubject, lines)) {
            log.WriteMessage("MS_TOP_INF_0620");
        } else {
            showAndLog("MS_TOP_ERR_0630");
            result = 9;
        }
    } else {
        showAndLog("MS_TOP_ERR_0630");
        result = 9;
    }
    record(result);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    if (result == 0)
        Show("MS_TOP_INF_0530");
    else if (result == 3)
        AskAndOpenLog("MS_TOP_WAR_0550", logPath);
    else
        AskAndOpenLog("MS_TOP_ERR_0540", logPath);
    m_pOutput->setEnabled(true);
    // Offered only to runs that got as far as the update times, and only when a document set is in
    // use.
    if (!m_strDocumentSetName.empty()) OfferDocumentSetUpdate();
    UpdateData(false);
}

int CQVHOMEDlg::ExtractComments(CQVXOutputDocument& output) {
    return output.ExtractComments();
}

int CQVHOMEDlg::RunOutputWizard(int documentKind, int captionId) {
    if (documentKind == 1 || documentKind == 4) {
        CQVXSettingSpecSheet sheet(captionId, nullptr, 0);
        return sheet.DoModal();
    }
    if (documentKind == 2) {
        CQVXSettingListSheet sheet(captionId, nullptr, 0);
        return sheet.DoModal();
    }
    if (documentKind == 3) {
        CQVXSettingExamSheet sheet(captionId, nullptr, 0);
        return sheet.DoModal();
    }
    // Other kinds have no wizard; 0 is not ID_WIZFINISH, so the caller treats it as not finished
    // and restores its settings.
    return 0;
}

// Gathers the settings, which leaves the system open for the wizard, and keeps a copy of them.
// Every way out after that must release the system. Finishing the wizard stores the options and
// redraws the tree; any other ending puts the copy back.
void CQVHOMEDlg::OnOutputSettings() {
    CQVHOMEApp* app = OutputApp();
    if (!app || !GatherOutputSettings()) return;
    CQVXOutInfomation& info = app->m_OutInfo;
    CQVXOutInfomation kept;
    kept = info;
    int ending = 0;
    switch (m_nDocumentKind) {
        case 1:
        case 4: ending = RunOutputWizard(m_nDocumentKind, 173); break;
        case 2: ending = RunOutputWizard(m_nDocumentKind, 174); break;
        case 3:
            // Investigation documents need the lowest bit of Subject: 1 and 3 pass, 2 is refused.
            // Nothing has been changed yet, so releasing the system is enough and the copy is not
            // needed.
            if (!(info.Subject & 1)) {
                info.ReleaseSystem();
                Show("MS_WRK_ERR_0205");
                return;
            }
            ending = RunOutputWizard(m_nDocumentKind, 175);
            break;
        default: break;
    }
    // The sheet closes the system file unwritten when it goes.
    info.ReleaseSystem();
    if (ending == platform::ui::ID_WIZFINISH) {
        StoreOptionValues(m_nDocumentKind);
        m_CommonProc.GetOptionList(m_nDocumentKind, m_OptionNames, m_OptionValues);
        // The 1 asks for a redraw that is not a first gathering, which 0 would mean.
        RefreshDocumentTree(m_nDocumentKind, 1);
        return;
    }
    info = kept;
}

// Design documents choose a folder, the other kinds a file with a proposed name. For a file, the
// edit gets the full path while m_strOutputFolder keeps its folder for the next browse:
// "/out/a.csv" leaves "/out" there.
void CQVHOMEDlg::OnBrowseOutput() {
    CQVHOMEApp* app = OutputApp();
    bool chosen = false;
    if (m_nDocumentKind == 1 || m_nDocumentKind == 4) {
        const std::string folder =
            CQVXCommonProc::BrowseFolder(this, sjis("ドキュメント出力先フォルダ選択"), m_strOutputFolder);
        if (!folder.empty()) {
            m_strOutputFolder = folder;
            m_strOutputFolderText = folder;
            chosen = true;
        }
    } else if (m_nDocumentKind == 2 || m_nDocumentKind == 3) {
        const bool xlsx = app && app->m_OutInfo.OfficeType != 0;
        const char* extension = m_nDocumentKind == 3 ? "csv" : xlsx ? "xlsx" : "xls";
        const std::string filter = m_nDocumentKind == 3 ? sjis("CSVファイル (*.csv)|*.csv||")
                                   : xlsx               ? sjis("Excelファイル (*.xlsx)|*.xlsx||")
                                                        : sjis("Excelファイル (*.xls)|*.xls||");
        const std::string initial =
            CQVXCommonProc::MakeDocumentFileName(m_strSystemId, m_strChosenDocument, extension);
        const std::string path = CQVXCommonProc::SelectSaveFile(sjis("出力ドキュメントファイル名の指定"),
                                                                m_strOutputFolder, initial, filter);
        if (!path.empty()) {
            m_strOutputFolder = FolderOf(path);
            m_strOutputFolderText = path;
            chosen = true;
        }
    }
    // After a cancelled choice the controls are left alone; moving the members into them would
    // overwrite a destination typed but not yet fetched.
    if (chosen) UpdateData(false);
    UpdateBatchMenu(true);
}
