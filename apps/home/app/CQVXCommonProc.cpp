// The main program's shared services.
#include "apps/home/app/CQVXCommonProc.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <cstring>
#include <new>

#include "apps/common/QVXActiveSystem.h"
#include "apps/common/QVXSuiteLock.h"
#include "apps/home/app/CQVHOMEApp.h"
#include "apps/home/maindlg/CQVHOMEDlg.h"
#include "dbgen/devlink/CQVXProjectAPI.h"
#include "foundation/apiload/QVXAnalysisDbVersion.h"
#include "foundation/apiload/QVXDictionaryProbe.h"
#include "foundation/common/CFileFindEx.h"
#include "foundation/common/QVXPathFunc.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/fs/current_folder.h"
#include "platform/fs/file.h"
#include "platform/fs/files.h"
#include "platform/fs/path.h"
#include "platform/process/process.h"
#include "platform/text/sjis.h"
#include "platform/ui/dialog.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/folder_dialog.h"
#include "sysstore/CQVXSysManage.h"
#include "sysstore/QVXPrintDefUTF32.h"

using platform::text::sjis;

namespace {

// Drops keystrokes, clicks and other input while a child program runs, so
// that nothing the user did meanwhile acts afterwards; repaints go on.
class InputDropper : public QObject {
public:
    // A filter on the application object sees events before the objects they are meant for, so one
    // filter covers the program's windows. Without an application object nothing is installed.
    InputDropper() {
        if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
    }
    ~InputDropper() override {
        if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
    }

protected:
    // Returning true ends an event's handling here. Close is among the dropped types, so a window
    // cannot be closed by the user while ExecuteAndWait is still running its event loop below it.
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::Wheel:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::ContextMenu:
            case QEvent::Close: return true;
            default: return false;
        }
    }
};

// The text lines of a file without their line ends; false when it cannot be
// read.
bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
    // Cleared before the file is opened, so a failed read leaves an empty list and not the
    // caller's old lines.
    lines.clear();
    std::string text;
    try {
        // Other programs may go on reading the file, but not write to it, while it is read.
        platform::fs::File file(path, platform::fs::File::modeRead | platform::fs::File::shareDenyWrite);
        char buffer[65536];
        for (;;) {
            const size_t n = file.Read(buffer, sizeof buffer);
            if (n == 0) break;
            text.append(buffer, n);
        }
        file.Close();
    } catch (const platform::FileException&) {
        return false;
    }
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack a line end. A line end that closes the file adds no empty line,
        // but an empty line in the middle is kept: "a\r\n\r\nb" gives "a", "" and "b".
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return true;
}

// An extension setting's tokens, split at blanks, tabs and double quotes.
std::vector<std::string> SplitExtensions(const std::string& setting) {
    std::vector<std::string> out;
    std::string token;
    for (char c : setting) {
        if (c == ' ' || c == '\t' || c == '"') {
            // Runs of separators give no empty tokens: a quoted cob followed by two blanks and cbl
            // gives the two tokens cob and cbl.
            if (!token.empty()) out.push_back(token);
            token.clear();
        } else {
            token += c;
        }
    }
    // The last token has no separator after it to store it.
    if (!token.empty()) out.push_back(token);
    return out;
}

std::string Join(const std::vector<std::string>& items, const std::string& separator) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += separator;
        out += items[i];
    }
    return out;
}

}  // namespace

CQVXCommonProc::CQVXCommonProc() = default;

CQVXCommonProc::~CQVXCommonProc() {
    ReleaseInstanceMutex();
}

void CQVXCommonProc::ShowMessage(const std::string& id) const {
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    // Without an application object or its message catalogue nothing is shown, so a caller must go
    // by the return value and not rely on the message.
    if (app && app->m_pMessageMap) app->m_pMessageMap->ShowMessageWindow(id);
}

// Returns the opened system, which the caller must give back through CloseActiveSystem on every
// path. On failure the message has been shown already, so the callers here just return; its number
// and file are kept for GetOpenFailure and GetOpenFailureFile.
CQVXSysManage* CQVXCommonProc::OpenActiveSystem() {
    CQVXSysManage* sys = nullptr;
    std::string file;
    const char* id = nullptr;
    // The leading colons choose the shared function; without them the name would mean this method.
    // The lock flag passed here is the same one that CloseActiveSystem passes.
    switch (::OpenActiveSystem(m_SmfAccess, m_bSystemOpen, sys, &file)) {
        case QVXActiveSystemStep::kOpened:
            // A success clears the failure of an earlier try, so that it is not reported for a
            // later problem.
            m_strOpenFailure.clear();
            m_strOpenFailureFile.clear();
            return sys;
        case QVXActiveSystemStep::kNoEntry: id = "MS_COM_ERR_0201"; break;
        case QVXActiveSystemStep::kMissing: id = "MS_COM_ERR_0202"; break;
        case QVXActiveSystemStep::kInUse: id = "MS_COM_0109"; break;
        case QVXActiveSystemStep::kOpenFailed: id = "MS_COM_ERR_0305"; break;
        case QVXActiveSystemStep::kUnreadable: id = "MS_COM_ERR_0306"; break;
        case QVXActiveSystemStep::kPasswordDiffersEmptyEntry: id = "MS_COM_0121"; break;
        case QVXActiveSystemStep::kPasswordDiffers: id = "MS_COM_0110"; break;
    }
    m_strOpenFailure = id ? id : "";
    m_strOpenFailureFile = file;
    if (id) ShowMessage(id);
    return nullptr;
}

void CQVXCommonProc::CloseActiveSystem(CQVXSysManage* sys) {
    ::CloseActiveSystem(m_SmfAccess, m_bSystemOpen, sys);
}

std::string CQVXCommonProc::GetActiveSystemFilePath() {
    CQVXRegAccess reg;
    CQVXSystemList* list = reg.ReadSystemList();
    // No list, no active system, no entry for it and an entry without a folder all end in the same
    // empty path and the same message.
    CQVXEntrySystem* entry =
        list && !list->GetActiveSystem().empty() ? list->GetEntrySystem(list->GetActiveSystem()) : nullptr;
    const std::string path = entry && !entry->GetFolder().empty() ? entry->GetFolderPath() : std::string();
    if (path.empty()) ShowMessage("MS_COM_ERR_0201");
    return path;
}

// Gives 1 only with both a system number and a known platform. For an unknown platform the result
// is 0 although both texts have been filled, so the caller must look at the result first.
int CQVXCommonProc::GetSystemIdAndPlatform(std::string& systemId, std::string& platform) {
    CQVXSysManage* sys = OpenActiveSystem();
    if (!sys) return 0;
    systemId = sys->GetSystemId();
    if (systemId.empty()) {
        CloseActiveSystem(sys);
        return 0;
    }
    switch (sys->GetPlatForm()) {
        case 0: platform = "Windows"; break;
        case 1: platform = "Solaris"; break;
        case 2: platform = "Linux"; break;
        default:
            platform = sjis("不明");
            CloseActiveSystem(sys);
            return 0;
    }
    CloseActiveSystem(sys);
    return 1;
}

// Enters the working folder of the active system through the caller's scope and returns its name.
// An empty result means that the system could not be opened or has no options.
std::string CQVXCommonProc::PrepareActiveSystem(platform::fs::CurrentFolderScope& scope) {
    CQVXSysManage* sys = OpenActiveSystem();
    if (!sys) return {};
    std::string fileFolder = platform::fs::DirName(GetActiveSystemFilePath());
    // A file directly in the root keeps the root's separator.
    if (fileFolder.empty()) fileFolder = "/";
    CQVXSysOption* options = sys->GetSysOption();
    if (!options) {
        CloseActiveSystem(sys);
        return {};
    }
    std::string result;
    CQVXSysOpEnvironment* environment = options->GetSysOpEnvironment();
    const std::string configured = environment ? environment->GetCurrentFolder() : std::string();
    if (!configured.empty()) {
        // The configured folder stays the result even when it cannot be entered. The user is told,
        // and the program then works in the folder of the system's file.
        result = configured;
        if (scope.Enter(configured) != platform::fs::CurrentFolderScope::Result::entered) {
            ShowMessage("MS_COM_0001");
            scope.Enter(fileFolder);
        }
    } else {
        scope.Enter(fileFolder);
        result = fileFolder;
    }
    CloseActiveSystem(sys);
    return result;
}

std::string CQVXCommonProc::GetProductFolder() {
    CQVXRegAccess reg;
    CQVXLocalMachine* machine = reg.ReadLocalMachine();
    std::string folder = machine ? machine->GetProductDir() : std::string();
    // Without a registered product folder, the folder of the running program is used.
    if (folder.empty()) folder = platform::fs::ExecutableFolder();
    std::string trimmed;
    TrimLastSeparator(folder, trimmed);
    // If trimming leaves nothing of the folder, the untrimmed text is returned.
    return trimmed.empty() ? folder : trimmed;
}

int CQVXCommonProc::IsFileExist(const std::string& path) {
    return !path.empty() && platform::fs::Exists(path) ? 1 : 0;
}

// Two locks must be had in turn: the named mutex and then the suite lock. If the second is not
// had, the first is given back, so a refused start leaves neither behind.
CQVXCommonProc::MutexResult CQVXCommonProc::CreateInstanceMutex(const std::string& name) {
    // Lets go of what an earlier call took, so calling twice does not make the program stand in
    // its own way.
    ReleaseInstanceMutex();
    // Made and owned in one step: of two programs starting together exactly
    // one owns it.
    const auto made = m_InstanceMutex.Create(name, true);
    if (made == platform::sync::CreateResult::failed) return mutexFailed;
    // Creating can succeed without giving ownership; that too means that another program has it.
    if (made == platform::sync::CreateResult::alreadyExists || !m_InstanceMutex.IsOwned()) {
        m_InstanceMutex.Close();
        return mutexExists;
    }
    // A program of another session (another runtime folder, or none) on the
    // same registry: its outputs would share this one's temporary database,
    // comment files and run settings.
    switch (QVXTakeSuiteLock(m_SuiteLock)) {
        case platform::sync::LockResult::taken: return mutexCreated;
        case platform::sync::LockResult::held: ReleaseInstanceMutex(); return mutexExists;
        case platform::sync::LockResult::failed: break;
    }
    ReleaseInstanceMutex();
    return mutexFailed;
}

// May be called repeatedly, as ExitInstance and the destructor both do. The suite lock is let go
// first, in the reverse of the order in which the two were taken, and the mutex is released only
// if this program owns it.
void CQVXCommonProc::ReleaseInstanceMutex() {
    m_SuiteLock.Unlock();
    if (!m_InstanceMutex.IsOpen()) return;
    if (m_InstanceMutex.IsOwned()) m_InstanceMutex.Release();
    m_InstanceMutex.Close();
}

int CQVXCommonProc::ProbeDictionaryViewer() {
    return ProbeDictionaryViewer(GetProductFolder());
}

int CQVXCommonProc::ProbeDictionaryViewer(const std::string& folder) {
    switch (QVXProbeDictionary(folder)) {
        case QVXDictionaryProbe::usable: return 1;
        case QVXDictionaryProbe::notUsable: return 0;
        case QVXDictionaryProbe::unavailable: break;
    }
    // Reached only when the probe itself could not be made. A dictionary that is merely not usable
    // gives 0 without a message.
    ShowMessage("MS_COM_ERR_0325");
    return 0;
}

// Starts the program and returns its exit code when it ends, keeping the windows painted
// meanwhile. The result is -999 when no program is given or it does not start.
int CQVXCommonProc::ExecuteAndWait(const std::string& program, const std::vector<std::string>& arguments) {
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    // Zero until the start succeeds, so the number of an earlier child is not taken for this one.
    // It is not reset when the child ends.
    if (app) app->m_nChildProcessId = 0;
    if (program.empty()) return -999;
    std::vector<std::string> argv;
    argv.push_back(program);
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    platform::process::Process child;
    if (!child.Start(argv)) return -999;
    if (app) app->m_nChildProcessId = static_cast<uint32_t>(child.Pid());

    // Lives until the method returns, so input is still dropped during the last poll.
    InputDropper dropper;
    auto poll = [app] {
        if (app && app->m_pMainDlg) app->m_pMainDlg->PollEnableRequest();
    };
    // Waits in steps of 300 milliseconds. Between two steps the queued events are handled and the
    // dialog looks for the child's request, so such a request may wait about that long.
    while (!child.Wait(300)) {
        if (QCoreApplication::instance()) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        poll();
    }
    // The child's last request (enable again) may have come after the last
    // look.
    poll();
    const std::optional<int> code = child.ExitCode();
    // A child that ended without an exit code counts as 0.
    return code ? *code : 0;
}

// Kind 4 has no map of its own and gives null here. StoreCurrentSettings and GetOptionList turn it
// into kind 1 themselves.
CQVXMapStrToStr* CQVXCommonProc::ValuesOf(int kind) {
    switch (kind) {
        case 1: return &m_DesignValues;
        case 2: return &m_ListValues;
        case 3: return &m_ExamineValues;
        default: return nullptr;
    }
}

// Fills the shared name list for one kind, with the positions "0" to "13" as keys. Kinds other
// than 1 and 4 leave the list empty. The order of the names is the order of the option indexes, so
// it must match the values in StoreCurrentSettings.
void CQVXCommonProc::BuildOptionNames(int kind) {
    m_OptionNames.Clear();
    if (kind != 1 && kind != 4) return;
    static const char* const kNames[] = {"主体選択",     "主体選択サブ",  "表紙出力",     "タイトル網がけ",
                                         "行網がけ",     "罫線出力",      "フルパス出力", "登録集出力指定",
                                         "コメント出力", "日本語出力",    "納品形式",     "資産選択",
                                         "出力形式",     "出力先フォルダ"};
    int index = 0;
    for (const char* name : kNames) m_OptionNames.SetValue(std::to_string(index++), sjis(name));
}

void CQVXCommonProc::ResetOptionValues() {
    for (int kind = 1; kind <= 3; ++kind) {
        // For kinds 2 and 3 the name list comes out empty, so their values are just cleared. For
        // kind 1 the 14 names are entered with empty values.
        BuildOptionNames(kind);
        CQVXMapStrToStr* values = ValuesOf(kind);
        values->Clear();
        for (size_t i = 0; i < m_OptionNames.GetCount(); ++i)
            values->SetValue(m_OptionNames.GetValue(std::to_string(i)), std::string());
    }
    // The loop ends with the list of kind 3, so the names of kind 1 are put back.
    BuildOptionNames(1);
}

// Turns the current output settings into texts of the form label, colon, keyword; TextAfterColon
// takes the keyword out again. The output folder is stored as it is. Without an application object
// nothing changes.
void CQVXCommonProc::StoreCurrentSettings(int kind) {
    if (kind != 1 && kind != 4) return;
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    if (!app) return;
    const CQVXOutInfomation& info = app->m_OutInfo;
    auto onOff = [](bool on) { return on ? sjis("する:ON") : sjis("しない:OFF"); };

    std::vector<std::string> labels, keys;
    const uint8_t sub = info.SubjectSub;
    // One bit adds one label and one keyword at the same place in both lists. With the bits 1 and
    // 4 set, the stored text is プログラム定義ファイル/COBOL登録集:PROGRAMDEF/COBCOPY.
    if (sub & 1) labels.push_back(sjis("プログラム定義ファイル")), keys.push_back("PROGRAMDEF");
    if (sub & 2) labels.push_back(sjis("クラス定義ファイル")), keys.push_back("CLASSDEF");
    if (sub & 4) labels.push_back(sjis("COBOL登録集")), keys.push_back("COBCOPY");
    // Two bits share this entry, so it is added once even when both are set.
    if (sub & (16 | 32)) labels.push_back(sjis("画面帳票定義体")), keys.push_back("FORMDEF");
    if (sub & 8) labels.push_back(sjis("ファイル定義体")), keys.push_back("FILEDEF");

    // A value's place here is its option index and must agree with the name at the same place in
    // BuildOptionNames. The entry for AllResources is turned round: the option is on when not all
    // resources are taken.
    const std::string values[14] = {
        info.Subject == 1 ? sjis("プログラム主体:PROGRAM") : sjis("登録集主体:COPY"),
        Join(labels, "/") + ":" + Join(keys, "/"),
        onOff(info.OutputCover == 1),
        onOff(info.TitleShadow != 0),
        onOff(info.LineShadow != 0),
        onOff(info.DrawFrame != 0),
        onOff(info.FullPathName == 1),
        info.CopyNameType == 1 ? sjis("原文名／原文名定数:SOURCE") : sjis("ファイル名:FILENAME"),
        onOff(info.OutputComment != 0),
        onOff(info.OutputJapanese == 2),
        onOff(info.OutputPackage == 1),
        info.AllResources != 0 ? sjis("しない:OFF") : sjis("する:ON"),
        info.OutputFormat == 2   ? sjis("Word形式:WORD")
        : info.OutputFormat == 6 ? sjis("Word形式:WORD07")
                                 : sjis("HTML形式:HTML"),
        info.OutputFolder,
    };
    // Stored under kind 1 for kind 4 as well, since kind 4 has no map to store into.
    for (int i = 0; i < 14; ++i) SetOptionValue(1, i, values[i]);
}

// Gives two lists of equal length, a name and its value at the same place. Kind 4 reads the values
// of kind 1. A kind without names gives two empty lists.
void CQVXCommonProc::GetOptionList(int kind, std::vector<std::string>& names,
                                   std::vector<std::string>& values) {
    names.clear();
    values.clear();
    BuildOptionNames(kind);
    CQVXMapStrToStr* map = ValuesOf(kind == 4 ? 1 : kind);
    for (size_t i = 0; i < m_OptionNames.GetCount(); ++i) {
        const std::string name = m_OptionNames.GetValue(std::to_string(i));
        names.push_back(name);
        values.push_back(map ? map->GetValue(name) : std::string());
    }
}

std::string CQVXCommonProc::GetOptionValue(int kind, int index) {
    CQVXMapStrToStr* map = ValuesOf(kind);
    if (!map) return {};
    // The name list is shared by the kinds and may still hold that of another one, so it is built
    // again before the index is looked up.
    BuildOptionNames(kind);
    return map->GetValue(m_OptionNames.GetValue(std::to_string(index)));
}

void CQVXCommonProc::SetOptionValue(int kind, int index, const std::string& value) {
    CQVXMapStrToStr* map = ValuesOf(kind);
    if (!map) return;
    BuildOptionNames(kind);
    map->SetValue(m_OptionNames.GetValue(std::to_string(index)), value);
}

void CQVXCommonProc::SetOptionValues(int kind, const std::vector<std::string>& names,
                                     const std::vector<std::string>& values) {
    CQVXMapStrToStr* map = ValuesOf(kind);
    if (!map) return;
    // The given pairs replace the old values of this kind completely. If the lists differ in
    // length, the surplus entries of the longer one are ignored.
    map->Clear();
    for (size_t i = 0; i < names.size() && i < values.size(); ++i) map->SetValue(names[i], values[i]);
}

// Splits at the first colon: "Word形式:WORD07" gives "WORD07", and a text without a colon gives an
// empty one. The plain byte search is enough, since the second byte of a Shift-JIS character is
// not a colon.
std::string CQVXCommonProc::TextAfterColon(const std::string& text) {
    const size_t colon = text.find(':');
    return colon == std::string::npos ? std::string() : text.substr(colon + 1);
}

// An unknown code gives an empty name. Several codes share one name, so a name cannot be turned
// back into its code.
std::string CQVXCommonProc::GetDocumentName(int code) {
    struct Row {
        int code;
        const char* name;
    };
    static const Row kRows[] = {
        {210010, "モジュール定義"},
        {210020, "セクション構造図"},
        {210030, "インタフェース定義"},
        {210040, "モジュール構造図"},
        {220010, "プログラム一覧"},
        {220020, "モジュール一覧"},
        {310010, "画面レイアウト"},
        {310020, "画面項目定義"},
        {310030, "画面項目群定義"},
        {320010, "画面一覧"},
        {410010, "帳票レイアウト"},
        {410020, "帳票項目定義"},
        {410030, "帳票項目群定義"},
        {420010, "帳票一覧"},
        {510010, "ファイル領域定義"},
        {510020, "ファイルレイアウト"},
        {520010, "ファイル一覧"},
        {610010, "クラス定義"},
        {610020, "メソッドインタフェース定義"},
        {620010, "クラス一覧"},
        {710010, "モジュール定義"},
        {710020, "セクション構造図"},
        {710030, "インタフェース定義"},
        {720010, "共通モジュール一覧"},
        {810010, "データ領域定義"},
        {810020, "データレイアウト"},
        {820010, "共通領域一覧"},
        {910010, "データ領域定義"},
        {910020, "データレイアウト"},
        {920010, "登録集一覧"},
        {920020, "サブスキーマ一覧"},
        {1010010, "フォーム定義"},
        {1020010, "フォーム一覧"},
    };
    for (const Row& row : kRows)
        if (row.code == code) return sjis(row.name);
    return {};
}

// Fills one flat list: a heading marked with a leading asterisk, then the extensions of its group.
// BuildFileFilter finds the groups by that mark. Kinds other than 1 and 2 give an empty list and
// still 1.
int CQVXCommonProc::GetSourceExtensionList(int kind, std::vector<std::string>& list) {
    list.clear();
    CQVXSysManage* sys = OpenActiveSystem();
    if (!sys) return 0;
    CQVXSysOption* options = sys->GetSysOption();
    CQVXSysOpSourceExt* ext = options ? options->GetSysOpSourceExt() : nullptr;
    if (!ext) {
        CloseActiveSystem(sys);
        return 0;
    }
    auto group = [&list](const char* heading, const std::string& setting, std::vector<std::string> defaults) {
        list.push_back("*" + sjis(heading));
        std::vector<std::string> tokens = SplitExtensions(setting);
        // A setting that is empty or holds nothing but separators falls back to the defaults, so a
        // heading is not left without extensions.
        if (tokens.empty()) tokens = std::move(defaults);
        list.insert(list.end(), tokens.begin(), tokens.end());
    };
    if (kind == 1) {
        group("プログラム定義ファイル", ext->GetCobolFileExt(), {"cob"});
        group("クラス定義ファイル", ext->GetClassFileExt(), {"cob"});
        group("メソッド定義ファイル", ext->GetMethodFileExt(), {"cob"});
    } else if (kind == 2) {
        group("COBOL登録集", ext->GetCobolCopyExt(), {"cbl"});
        group("ファイル定義体", ext->GetFileDefExt(), {"ffd"});
        group("画面定義体", ext->GetDisplayDefExt(), {"smd"});
        std::string plain, utf32;
        // One setting holds both kinds of form extension; it is divided first, and an empty half
        // then gets its own defaults.
        QVXSplitUTF32(ext->GetPrintDefExt(), plain, utf32, false, false);
        group("帳票定義体", plain, {"pmd", "pxd", "smd"});
        group("UTF32用帳票定義体", utf32, {"smu", "pmu"});
    }
    CloseActiveSystem(sys);
    return 1;
}

std::string CQVXCommonProc::BuildFileFilter(int kind) {
    std::vector<std::string> list;
    // Runs for kind 1 too, so even its fixed filter is returned only when the active system can be
    // opened and has its extension settings.
    if (!GetSourceExtensionList(kind, list)) return {};
    if (kind == 1)
        return sjis(
            "COBOLプロジェクトファイル (*.prj)|*.prj|COBOLソース解析情報ファイル (*.sai)|*.sai|"
            "Halvernプロジェクトファイル (*.hlv)|*.hlv||");
    if (kind != 2) return {};
    std::string filter;
    size_t i = 0;
    while (i < list.size()) {
        const std::string heading = list[i].substr(1);
        std::vector<std::string> exts;
        // Gathers the entries up to the next heading. With the heading 帳票定義体 and the extensions
        // pmd and pxd, the part becomes 帳票定義体 (*.pmd, *.pxd)|*.pmd;*.pxd| in the filter.
        for (++i; i < list.size() && (list[i].empty() || list[i][0] != '*'); ++i) exts.push_back(list[i]);
        filter += heading + " (*." + Join(exts, ", *.") + ")|*." + Join(exts, ";*.") + "|";
    }
    // The extra bar closes the filter after the one that ends its last part.
    return filter + "|";
}

// Searches the whole folder tree once per extension, so the files come grouped by extension, and
// an extension given twice lists its files twice. Running out of memory gives 0 and an empty list.
int CQVXCommonProc::CollectFilesByExtension(const std::string& folder,
                                            const std::vector<std::string>& extensions,
                                            std::vector<std::string>& files, int subfolders) {
    files.clear();
    try {
        for (const std::string& extension : extensions) {
            std::vector<std::string> folders{folder};
            // The list grows while it is walked, since subfolders are added at its end. It is
            // therefore walked by index; an iterator or a range loop could be left dangling by the
            // growth.
            for (size_t f = 0; f < folders.size(); ++f) {
                CFileFindEx find;
                bool more = find.FindFile(folders[f] + "/*." + extension);
                while (more) {
                    // The finder must be advanced before the first entry can be read. The result
                    // says whether another entry follows, so the current one is still handled when
                    // it is false.
                    more = find.FindNextFile();
                    if (find.IsDirectory()) continue;
                    const std::string path = find.GetFilePath();
                    // A match of the pattern alone is not enough; the path must also end in the
                    // extension, regardless of case.
                    if (path.size() >= extension.size() &&
                        platform::text::EqualsNoCase(path.substr(path.size() - extension.size()), extension))
                        files.push_back(path);
                }
                find.Close();
                if (!subfolders) continue;
                more = find.FindFile(folders[f] + "/*");
                while (more) {
                    more = find.FindNextFile();
                    // The entries for the folder itself and its parent are skipped, as following
                    // them would keep the walk going for ever.
                    if (find.IsDirectory() && !find.IsDots()) folders.push_back(find.GetFilePath());
                }
                find.Close();
            }
        }
    } catch (const std::bad_alloc&) {
        files.clear();
        return 0;
    }
    return 1;
}

// Asks the project library for a description file, reads it and works out the analysis file of
// each listed source. The result is 1 only when all of those files exist. The description file is
// removed on each path after the library has named it.
int CQVXCommonProc::ReadProjectSaiList(const std::string& project, std::vector<std::string>& files) {
    files.clear();
    CQVXProjectAPI api;
    if (!api.Load()) {
        ShowMessage("MS_DBM_ERR_0303");
        return 0;
    }
    // The library takes a pointer to writable characters, so it gets a copy with its own closing
    // null.
    std::vector<char> projectPath(project.begin(), project.end());
    projectPath.push_back('\0');
    char listFile[QVPRJ_LIST_PATH_SIZE] = {};
    if (api.SPProjectFile(projectPath.data(), listFile) != 0) {
        ShowMessage("MS_DBM_ERR_0220");
        api.UnLoad();
        return 0;
    }
    // The library is no longer needed from here on, as the path it wrote is in the local buffer.
    api.UnLoad();
    // The length is bounded by the buffer, so a path that fills it without a closing null is not
    // read past its end.
    const std::string description(listFile, strnlen(listFile, sizeof listFile));
    std::vector<std::string> lines;
    if (!platform::fs::IsFile(description)) {
        ShowMessage("MS_DBM_ERR_0221");
        platform::fs::RemoveFile(description);
        return 0;
    }
    if (!ReadLines(description, lines)) {
        ShowMessage("MS_DBM_ERR_0222");
        platform::fs::RemoveFile(description);
        return 0;
    }
    platform::fs::RemoveFile(description);
    // The third line must begin with YES in upper or lower case. What follows it is the folder of
    // the analysis files: "YES /out" gives "/out".
    if (lines.size() < 3 || lines[2].size() < 3 ||
        !platform::text::EqualsNoCase(lines[2].substr(0, 3), "YES")) {
        ShowMessage("MS_DBM_ERR_0201");
        return 0;
    }
    const std::string saiFolder = TrimBlanks(lines[2].substr(3));
    for (size_t i = 3; i < lines.size(); ++i) {
        // From the fourth line on, entries that begin with 0 count, and the source path follows
        // that character. Empty lines and other entries are passed over.
        if (lines[i].empty() || lines[i][0] != '0') continue;
        const std::string source = lines[i].substr(1);
        std::string base = platform::fs::FileName(source);
        const size_t dot = base.rfind('.');
        if (dot != std::string::npos) base.resize(dot);
        // Without a common folder the analysis file is looked for beside its source:
        // "0/src/MAIN.cob" leads to /src/MAIN.sai. With the folder /out it leads to /out/MAIN.sai.
        const std::string folder = saiFolder.empty() ? platform::fs::DirName(source) : saiFolder;
        std::string trimmed;
        TrimLastSeparator(folder, trimmed);
        const std::string sai = trimmed + "/" + base + ".sai";
        if (!platform::fs::Exists(sai)) {
            ShowMessage("MS_TOP_ERR_0220");
            // One missing file makes the whole project fail, and the caller gets no partial list.
            files.clear();
            return 0;
        }
        files.push_back(sai);
    }
    return 1;
}

int CQVXCommonProc::CheckSaiFileVersion(const std::string& path, uint8_t loadOption) {
    // An empty path or a missing file is answered with 2 here, without the version check being
    // run.
    if (path.empty() || !platform::fs::Exists(path)) return 2;
    return CheckAnalysisDbVersion(path, loadOption);
}

// Returns the chosen path, or an empty text when the dialog is left without a choice.
std::string CQVXCommonProc::SelectSaveFile(const std::string& title, const std::string& folder,
                                           const std::string& name, const std::string& filter) {
    namespace ui = platform::ui;
    ui::FileDialog dialog(false, nullptr, name.c_str(), ui::OFN_PATHMUSTEXIST | ui::OFN_HIDEREADONLY,
                          filter.c_str());
    dialog.SetTitle(title);
    dialog.SetInitialFolder(folder);
    return dialog.DoModal() == ui::IDOK ? dialog.GetPathName() : std::string();
}

int CQVXCommonProc::SelectOpenFiles(std::vector<std::string>& paths, const std::string& title,
                                    const std::string& filter, const std::string& folder) {
    namespace ui = platform::ui;
    ui::FileDialog dialog(
        true, nullptr, nullptr,
        ui::OFN_ALLOWMULTISELECT | ui::OFN_PATHMUSTEXIST | ui::OFN_HIDEREADONLY | ui::OFN_EXPLORER,
        filter.c_str());
    dialog.SetTitle(title);
    dialog.SetInitialFolder(folder);
    // The caller's list is replaced only after the dialog was confirmed; a cancelled dialog leaves
    // it as it was.
    if (dialog.DoModal() != ui::IDOK) return 0;
    paths = dialog.GetSelectedPaths();
    return paths.empty() ? 0 : 1;
}

std::string CQVXCommonProc::BrowseFolder(QWidget* owner, const std::string& title,
                                         const std::string& folder) {
    // A cancelled dialog becomes an empty path.
    return platform::ui::BrowseForFolder(owner, title, folder).value_or(std::string());
}

// The name モジュール一覧 with the system SYS1 and the extension html gives モジュール一覧(SYS1).html. The
// extension is passed without its dot.
std::string CQVXCommonProc::MakeDocumentFileName(const std::string& systemId, const std::string& name,
                                                 const std::string& extension) {
    return name + "(" + systemId + ")." + extension;
}

// Takes blanks, tabs and full-width blanks off both ends and keeps those between words. For " a b
// " the text begins at 1 and ends at 4, which gives "a b". A text of nothing but blanks gives an
// empty one.
std::string CQVXCommonProc::TrimBlanks(const std::string& text) {
    namespace txt = platform::text;
    // Scanned by characters, so a trail byte 0x40 of another character never
    // counts as a blank.
    size_t begin = 0, end = 0, i = 0;
    bool seenText = false;
    while (i < text.size()) {
        // A lead byte at the very end has no partner and counts as a single byte, so the next byte
        // is read only when it is there.
        const size_t step =
            txt::IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
        const bool blank = step == 1 ? (text[i] == ' ' || text[i] == '\t')
                                     : (static_cast<unsigned char>(text[i]) == 0x81 && text[i + 1] == 0x40);
        if (!blank) {
            if (!seenText) begin = i;
            seenText = true;
            // Moves on with each character that is not blank, so in the end it stands just behind
            // the last of them.
            end = i + step;
        }
        i += step;
    }
    return seenText ? text.substr(begin, end - begin) : std::string();
}
