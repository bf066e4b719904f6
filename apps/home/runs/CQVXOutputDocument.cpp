// The child-program runs of one output run and the work between them.
#include "apps/home/runs/CQVXOutputDocument.h"

#include <algorithm>

#include "apps/common/QVXRunLog.h"
#include "apps/common/QVXRunSettings.h"
#include "apps/home/app/CQVHOMEApp.h"
#include "apps/home/maindlg/CQVHOMEDlg.h"
#include "apps/workers/QVXExtractComments.h"
#include "dbgen/dbbuild/CQVXDbPropSheet.h"
#include "foundation/common/QVXPathFunc.h"
#include "foundation/common/QVXSuiteProgram.h"
#include "foundation/registry/QVXTopDlg.h"
#include "platform/fs/file.h"
#include "platform/fs/files.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"
#include "sysstore/CQVXSysManage.h"

namespace {

// Runs the child program qvfilelink for one output run and does the work between its runs. The
// chosen sources go into a list file, BuildDatabase has the child analyse them, ExtractComments
// works on the selected database, OutputDocuments stores the settings and starts the child again,
// and the Delete methods clear up. The steps share the profile, the active system's entries and
// the two database paths kept as members. BuildDatabase has to run before DeleteTemporaryDatabase,
// which relies on both paths. The application object must exist throughout.
CQVXCommonProc& Common() {
    return CQVHOMEApp::GetApp()->m_CommonProc;
}

void ShowMessage(const std::string& id) {
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    if (app && app->m_pMessageMap) app->m_pMessageMap->ShowMessageWindow(id);
}

// The user's own temporary folder with its final separator; empty when it
// is refused. The comment files there have fixed names.
std::string OwnTempFolderSlash() {
    const std::string own = platform::fs::UserTempFolder();
    // The empty result must not gain a slash, or a refused folder would turn into the root folder.
    return own.empty() ? own : own + "/";
}

const char* OnOff(bool on) {
    return on ? "ON" : "OFF";
}

// Quotes every string, a single one included, with no separator: A and B become "A""B", and an
// empty list gives an empty setting.
std::string Quoted(const std::vector<std::string>& strings) {
    std::string out;
    for (const std::string& s : strings) out += "\"" + s + "\"";
    return out;
}

const char* FullPathWord(uint8_t form) {
    switch (form) {
        case 1: return "FULL";
        case 2: return "FILE";
        case 3: return "NONE";
        default: return "";
    }
}

}  // namespace

CQVXOutputDocument::CQVXOutputDocument() = default;
CQVXOutputDocument::~CQVXOutputDocument() = default;

// Writes the list of sources for a child run and returns its path, or an empty string on failure.
// The first line is a fixed "e", followed by each path whose mark is "1". Paths a, b, c with marks
// 1, 0, 1 give the lines e, a and c, each ended by CR LF. RunChild deletes the file after use.
std::string CQVXOutputDocument::WriteSourceListFile(int kind, const std::vector<std::string>& paths,
                                                    const std::vector<std::string>& marks) {
    const std::string path = platform::fs::CreateTempFile(platform::fs::TempFolder(), "~ti");
    platform::fs::File file;
    if (path.empty() || !file.Open(path, platform::fs::File::modeCreate | platform::fs::File::modeWrite)) {
        ShowMessage("MS_TOP_ERR_0450");
        return {};
    }
    if (kind != 0 && kind != 1) {
        file.Close();
        return {};
    }
    try {
        std::string text = "e\r\n";
        // Stops at the shorter of the two lists, so a path without a mark is left out.
        for (size_t i = 0; i < marks.size() && i < paths.size(); ++i)
            if (marks[i] == "1") text += paths[i] + "\r\n";
        file.Write(text.data(), text.size());
        file.Close();
    } catch (const platform::FileException&) {
        file.Abort();
        ShowMessage("MS_TOP_ERR_0470");
        return {};
    }
    return path;
}

// Starts qvfilelink in the given mode, waits for it and returns the result of ExecuteAndWait
// unchanged. It takes over the list file, which is gone afterwards whatever the result, so a
// second run needs a new list.
int CQVXOutputDocument::RunChild(const char* mode, const std::string& listFile) {
    const std::string program = QVXFindSuiteProgram(CQVXCommonProc::GetProductFolder(), "qvfilelink");
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    // The child owns its windows by the main dialog's handle while it runs.
    QVXWriteTopDlg(app->m_pMainDlg ? app->m_pMainDlg->GetHandle() : 0);
    const int result = app->m_CommonProc.ExecuteAndWait(program, {mode, "-S", listFile});
    // The handle is meant for this child only; setting it back to 0 keeps a later program from
    // picking up an old window.
    QVXWriteTopDlg(0);
    if (CQVXCommonProc::IsFileExist(listFile)) platform::fs::RemoveFile(listFile);
    return result;
}

// Returns 9 when the system cannot be opened or no database path can be formed, kNoChildRun for a
// subject other than 1 or 2, and otherwise the child's result.
int CQVXOutputDocument::BuildDatabase(int subject, const std::string& listFile) {
    CQVXSysManage* sys = Common().OpenActiveSystem();
    if (!sys) return 9;
    // Cleared first, so that a system without a selected database does not inherit the path of an
    // earlier run. DeleteTemporaryDatabase later selects the database noted here again.
    m_strPreviousDatabase.clear();
    if (CQVXDatabase* selected = sys->GetSelectDb()) m_strPreviousDatabase = selected->GetDatabase();
    // Closed before the next call, which opens the active system itself, and before the child
    // starts.
    Common().CloseActiveSystem(sys);
    GetTemporaryDatabasePath();
    if (m_strTemporaryDatabase.empty()) return 9;
    const char* mode = subject == 1 ? "-MDp" : subject == 2 ? "-MDc" : nullptr;
    if (!mode) return kNoChildRun;
    const int result = RunChild(mode, listFile);
    // Only a successful build gets the dictionary. The result of that step is not looked at, so a
    // dictionary that cannot be applied does not turn the build into a failure.
    if (result == 0) ApplyItemDictionary();
    return result;
}

void CQVXOutputDocument::GetTemporaryDatabasePath() {
    CQVXSysManage* sys = Common().OpenActiveSystem();
    if (!sys) return;
    // In the user's own folder: the database's name is fixed, and another
    // user of the machine must not read or replace it.
    const std::string own = platform::fs::UserTempFolder();
    if (own.empty()) {
        // An empty path is the sign of refusal that makes BuildDatabase stop with 9 before it
        // starts the child.
        m_strTemporaryDatabase.clear();
        Common().CloseActiveSystem(sys);
        return;
    }
    const std::string folder = own + "/QVHOME_DBM/";
    platform::fs::MakeFolders(folder);
    m_strTemporaryDatabase = folder + SafeFilePart(sys->GetSystemId()) + "_QVHOME.dbm";
    // The child's command line carries only the mode and the list file, so the database path is
    // handed over through the profile.
    CQVHOMEApp::WriteProfileString("DatabaseName", m_strTemporaryDatabase);
    Common().CloseActiveSystem(sys);
}

// Notes the dictionary's file name and type in the selected database's entry. It returns 1 when
// that is done or when no dictionary is set, and 0 when the system, the selection or the database
// file is missing.
int CQVXOutputDocument::ApplyItemDictionary() {
    CQVXSysManage* sys = Common().OpenActiveSystem();
    if (!sys) return 0;
    const uint8_t type = sys->GetApplyDicType();
    // Type 2 has its own profile key; every other type reads the general one.
    const std::string dictionary = CQVHOMEApp::GetProfileString(type == 2 ? "AppliedItemDictionaryFileORL"
                                                                          : "AppliedItemDictionaryFile");
    if (dictionary.empty()) {
        // Nothing to apply: the file is closed unwritten.
        Common().m_SmfAccess.CloseSmf();
        // CloseActiveSystem is bypassed on this path, so the open flag has to be cleared by hand.
        // sys must not be used after this.
        Common().m_bSystemOpen = 0;
        return 1;
    }
    CQVXDatabase* db = sys->GetSelectDb();
    if (!db) {
        Common().CloseActiveSystem(sys);
        return 0;
    }
    if (!CQVXCommonProc::IsFileExist(db->GetDatabase())) {
        ShowMessage("MS_ADM_ERR_0224");
        Common().CloseActiveSystem(sys);
        return 0;
    }
    // This changes only the entry in memory; closing the system afterwards stores it.
    db->SetDicFilename(dictionary);
    db->SetDicType(type == 1 ? 1 : 2);
    Common().CloseActiveSystem(sys);
    return 1;
}

std::string CQVXOutputDocument::GetRuleInfoPath(const std::string& database) {
    std::string out;
    ReplaceExtension(database, ".cri", out);
    return out;
}

// Returns 0 when the extraction is complete, 2 when it was stopped and 9 when it failed or could
// not start. The active system stays open all the way through, because db comes from it and the
// extraction records its outcome in that entry.
int CQVXOutputDocument::ExtractComments() {
    // Refused after the run log was opened there: the extraction fails.
    const std::string commentFolder = OwnTempFolderSlash();
    if (commentFolder.empty()) return 9;
    const std::string ruleFile = CQVHOMEApp::GetProfileString("AppliedCommentRuleFile");
    CQVXSysManage* sys = Common().OpenActiveSystem();
    if (!sys) return 9;
    // Common way out for refusals once the system is open: it shows the message, closes the system
    // and passes the result through. The returns above come before the opening and have nothing to
    // close.
    auto fail = [&](const char* id, int result) {
        ShowMessage(id);
        Common().CloseActiveSystem(sys);
        return result;
    };
    CQVXDatabase* db = sys->GetSelectDb();
    if (!db) return fail("MS_TOP_ERR_0350", 9);
    const std::string database = db->GetDatabase();
    if (!CQVXCommonProc::IsFileExist(database)) return fail("MS_ADM_ERR_0224", 9);
    const uint8_t create = db->GetCreate();
    // create is tested as a set of bits: 5 contains the bit 4 and is refused, while 3 goes on to
    // the version check.
    if (create & 4) return fail("MS_ADM_ERR_0228", 9);
    if (CQVXCommonProc::CheckSaiFileVersion(database, create) != 0) return fail("MS_ADM_ERR_0225", 9);
    // Stays at 4 when the system has no options or no comment settings.
    int tabSize = 4;
    if (CQVXSysOption* options = sys->GetSysOption())
        if (CQVXSysOpCommentOpt* comment = options->GetSysOpCommentOpt()) tabSize = comment->GetTabSize();

    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    // The list takes this extraction's comment files only.
    app->m_TempFiles.clear();
    QVXWriteTopDlg(app->m_pMainDlg ? app->m_pMainDlg->GetHandle() : 0);
    const QVXExtractResult extracted = QVXExtractComments(db, ruleFile, commentFolder, tabSize);
    QVXWriteTopDlg(0);
    int result = 0;
    // There are two ways out of this switch. The early failures return through fail, which closes
    // the system itself, while the analysis results break and reach the close below. A case that
    // did both would close the system twice.
    switch (extracted.step) {
        case QVXExtractStep::done: result = 0; break;
        case QVXExtractStep::noDatabase: return fail("MS_TOP_ERR_0350", 9);
        case QVXExtractStep::databaseMissing: return fail("MS_ADM_ERR_0224", 9);
        case QVXExtractStep::dependStopped: return fail("MS_ADM_ERR_0223", 2);
        case QVXExtractStep::dependFailed:
            // Code 7 gets the same message as the failed version check above; other codes get the
            // general one.
            return fail(extracted.code == 7 ? "MS_ADM_ERR_0225" : "MS_ADM_ERR_0222", 9);
        case QVXExtractStep::analysisStopped:
            ShowMessage("MS_ADM_ERR_0227");
            result = 2;
            break;
        case QVXExtractStep::analysisFailed:
            ShowMessage("MS_ADM_ERR_0226");
            result = 9;
            break;
    }
    // The extraction record is in the entry now; it goes to the file here.
    Common().CloseActiveSystem(sys);
    return result;
}

// Turns the choices in m_OutInfo into pairs of setting name and text, and stores nothing itself.
// Numbers without a case or word give an empty text.
std::vector<std::pair<std::string, std::string>> CQVXOutputDocument::BuildRunSettings() {
    const CQVXOutInfomation& info = CQVHOMEApp::GetApp()->m_OutInfo;
    namespace rs = QVXRunSetting;
    std::string documentList, listDocName;
    for (const auto& category : info.OutputCategories) {
        // A category 2 with the documents 210010 and 210040 becomes "2:210010,210040|". The list
        // of names runs in parallel but uses other marks: CR after the category, tabs between
        // documents and a line feed at the end.
        documentList += std::to_string(category->m_nNumber) + ":";
        listDocName += category->m_strName + "\r";
        for (size_t i = 0; i < category->m_Documents.size(); ++i) {
            // The separator goes in front of each document except the first, so neither list ends
            // a category with a stray one.
            if (i) {
                documentList += ",";
                listDocName += "\t";
            }
            documentList += std::to_string(category->m_Documents[i]->m_nNumber);
            listDocName += category->m_Documents[i]->m_strName;
        }
        documentList += "|";
        listDocName += "\n";
    }
    std::string subjectSub;
    switch (info.SubjectSub) {
        case 3: subjectSub = "PROGRAM/CLASS"; break;
        case 1: subjectSub = "PROGRAM"; break;
        case 2: subjectSub = "CLASS"; break;
        case 4: subjectSub = "COBOL"; break;
        case 48: subjectSub = "FORM"; break;
        case 8: subjectSub = "FILE"; break;
        default: break;
    }
    std::string format;
    switch (info.OutputFormat) {
        case 2:
        case 6: format = "Word"; break;
        case 1:
        case 5: format = "Excel"; break;
        case 4: format = "Html"; break;
        case 3: format = "CSV"; break;
        default: break;
    }
    std::vector<std::string> copyWords;
    // Each field counts as chosen only when it holds its own number. CopyCobol 4 together with
    // CopyFormDefinition 16 gives "COBOL/PRINT" after the join below.
    if (info.CopyCobol == 4) copyWords.push_back("COBOL");
    if (info.CopyFileDefinition == 32) copyWords.push_back("FILE");
    if (info.CopyScreenDefinition == 8) copyWords.push_back("DISPLAY");
    if (info.CopyFormDefinition == 16) copyWords.push_back("PRINT");
    std::string copyType;
    for (size_t i = 0; i < copyWords.size(); ++i) copyType += (i ? "/" : "") + copyWords[i];
    const char* layout = info.OutputLayout == 1   ? "NORMAL"
                         : info.OutputLayout == 2 ? "ONETOONE"
                         : info.OutputLayout == 3 ? "ONETOMANY"
                                                  : "";
    const char* collection = info.CollectionUnit == 0   ? "FILE"
                             : info.CollectionUnit == 1 ? "EXTERNAL"
                             : info.CollectionUnit == 2 ? "OFF"
                                                        : "";
    // The test for ON differs from field to field, so it cannot be copied from one line to
    // another. Many are ON for any non-zero value, but OutputJapanese needs 2 and SetItems needs
    // 1. SelectMainProgram is ON when AllResources is 0, and OutputLineNumber is OFF only for 3.
    return {
        {rs::OutputFolder, info.OutputFolder},
        {rs::DocumentList, documentList},
        {rs::ListDocName, listDocName},
        {rs::SelectSubject, info.Subject == 1 ? "PROGRAM" : "COPY"},
        {rs::SelectSubjectSub, subjectSub},
        {rs::TitleShadow, OnOff(info.TitleShadow != 0)},
        {rs::LineShadow, OnOff(info.LineShadow != 0)},
        {rs::DrawFrame, OnOff(info.DrawFrame != 0)},
        {rs::OutputFullPathName, OnOff(info.FullPathName == 1)},
        {rs::OutputTypeOfCopy, info.CopyNameType == 1 ? "SOURCE" : "FILE"},
        {rs::OutputComment, OnOff(info.OutputComment != 0)},
        {rs::OutputJapanese, OnOff(info.OutputJapanese == 2)},
        {rs::OutputFormat, format},
        {rs::OutputCover, OnOff(info.OutputCover == 1)},
        {rs::OutputPackage, OnOff(info.OutputPackage == 1)},
        {rs::SelectMainProgram, OnOff(info.AllResources == 0)},
        {rs::ProgramScope, info.ProgramScope != 0 ? "MAIN" : "ALL"},
        {rs::ExternalMainProgram, OnOff(info.ExternalMainProgram != 0)},
        {rs::OutputCommonModule, OnOff(info.OutputCommonModule != 0)},
        {rs::OutputDspPrnRepFile, OnOff(info.OutputDspPrnRepFile != 0)},
        {rs::CollectionUnit, collection},
        {rs::KRBASEClassInheritance, OnOff(info.KRBASEClassInheritance != 0)},
        {rs::OutputCommonArea, OnOff(info.OutputCommonArea != 0)},
        {rs::HVNZENTCommonProc, OnOff(info.HVNZENTCommonProc != 0)},
        {rs::SourceSearchString, Quoted(info.SourceConditions)},
        {rs::SourceNameType, info.SourceNameType == 1 ? "SOURCE" : "FILE"},
        {rs::SourceFullPath, FullPathWord(info.SourcePathForm)},
        {rs::DestinationSearchString, Quoted(info.DestinationConditions)},
        {rs::DestinationNameType, info.DestinationNameType == 1 ? "SOURCE" : "FILE"},
        {rs::DestinationFullPath, FullPathWord(info.DestinationPathForm)},
        {rs::OutputReferenceItem, OnOff(info.ReferenceItems == 2)},
        {rs::OutputSetItem, OnOff(info.SetItems == 1)},
        {rs::RecordNameCollection, OnOff(info.RecordNameCollection == 2)},
        {rs::CopyType, copyType},
        {rs::SearchItem, OnOff(info.SearchDspPrnRepFile != 0)},
        {rs::FormationCollection, OnOff(info.FormationCollection == 2)},
        {rs::OutputLayout, layout},
        {rs::OutputLineNumber, info.LineNumber == 3 ? "OFF" : "ON"},
        {rs::CopyExtraction, info.CopyExtraction == 1 ? "BEFORE" : "AFTER"},
        {rs::ItemNumberLimit, info.ItemLimitOn ? std::to_string(info.ItemLimit) : std::string("OFF")},
        {rs::DelimiterNumberLimit,
         info.DelimiterLimitOn ? std::to_string(info.DelimiterLimit) : std::string("OFF")},
        {rs::OutputHeader, OnOff(info.OutputHeader != 0)},
    };
}

int CQVXOutputDocument::WriteRunSettings() {
    // Every setting is written, empty ones too, so no value from an earlier run stays behind under
    // these names.
    for (const auto& [name, value] : BuildRunSettings()) CQVHOMEApp::WriteProfileString(name, value);
    return 1;
}

// The settings are stored before the child starts, since its command line holds only the mode and
// the list file. Kinds 1 and 4 share one mode; a kind without a mode still stores the settings but
// starts nothing and returns kNoChildRun.
int CQVXOutputDocument::OutputDocuments(int kind, const std::string& listFile) {
    WriteRunSettings();
    const char* mode = kind == 1 || kind == 4 ? "-MOs" : kind == 2 ? "-MOl" : kind == 3 ? "-MOe" : nullptr;
    if (!mode) return kNoChildRun;
    return RunChild(mode, listFile);
}

// Goes on after a failure so that one stubborn file does not keep the others; the result is 0 if
// any removal failed. A file that is already gone counts as removed. The list itself is emptied by
// the next ExtractComments.
int CQVXOutputDocument::DeleteTemporaryFiles() {
    int ok = 1;
    for (const std::string& path : CQVHOMEApp::GetApp()->m_TempFiles)
        if (CQVXCommonProc::IsFileExist(path) && !platform::fs::RemoveFile(path)) ok = 0;
    return ok;
}

// Deletes the selected database only when it is the temporary one, so a database the user selected
// is left alone. The folder and the earlier selection are dealt with in either case. A return of 1
// means that the system could be opened, not that something was deleted.
int CQVXOutputDocument::DeleteTemporaryDatabase() {
    CQVXSysManage* sys = Common().OpenActiveSystem();
    if (!sys) return 0;
    CQVXDatabase* selected = sys->GetSelectDb();
    if (selected && !m_strTemporaryDatabase.empty() &&
        platform::text::EqualsNoCase(selected->GetDatabase(), m_strTemporaryDatabase)) {
        // Copied before the deletion, because DelDb below still needs the name when the entry can
        // no longer be relied on.
        const std::string name = selected->GetDatabase();
        CQVXDbPropSheet sheet(nullptr);
        if (sheet.DelDatabase(sys, selected) == 0) {
            // The selection is emptied before the entry is dropped, so it does not go on naming a
            // database that has been removed.
            sys->SetSelectDb(std::string());
            sys->DelDb(name);
            for (const char* ext : {".mpr", ".prg", ".pps", ".cps"}) {
                std::string companion;
                ReplaceExtension(m_strTemporaryDatabase, ext, companion);
                if (CQVXCommonProc::IsFileExist(companion)) platform::fs::RemoveFile(companion);
            }
        }
    }
    const std::string folder = platform::fs::DirName(m_strTemporaryDatabase);
    const std::string tail = "QVHOME_DBM";
    // Only a folder whose path ends in QVHOME_DBM is removed, in any letter case. The length test
    // has to come first: for a shorter path the unsigned subtraction would wrap around and substr
    // would throw.
    if (folder.size() >= tail.size() &&
        platform::text::EqualsNoCase(folder.substr(folder.size() - tail.size()), tail))
        platform::fs::RemoveFolder(folder);
    // Comes last because the deletion above empties the selection. Without an earlier database,
    // the selection stays as the steps above left it.
    if (!m_strPreviousDatabase.empty()) sys->SetSelectDb(m_strPreviousDatabase);
    Common().CloseActiveSystem(sys);
    return 1;
}
