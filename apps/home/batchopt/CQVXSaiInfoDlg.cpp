/*
 * Fills a dialog from the application's m_BatchOption, checks what the user entered and has a
 * CQVXBatchOptionWriter turn the result into an option file. ValidateAndStore puts accepted values
 * back into that same settings object, which is how they reach the writer, so it has to run before
 * the writer composes. The path fields share CheckPath and differ in their message table and in
 * whether a folder or a file name is expected. Opening the dialog also refreshes the common module
 * and area settings from the active system, and a system opened here is closed again before the
 * method returns.
 */
#include "apps/home/batchopt/CQVXSaiInfoDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cstdlib>

#include "apps/home/app/CQVHOMEApp.h"
#include "apps/home/batchopt/CQVXBatchOptionWriter.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "foundation/registry/CQVXSystemList.h"
#include "platform/fs/current_folder.h"
#include "platform/fs/files.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"
#include "platform/ui/control_id.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/qt_text.h"
#include "sysstore/CQVXSysManage.h"
#include "sysstore/CQVXSysOpComSourceSet.h"
#include "sysstore/CQVXSysOpCommonSource.h"
#include "sysstore/CQVXSysOpEnvironment.h"
#include "sysstore/CQVXSysOption.h"

using platform::text::sjis;
using platform::ui::FromQString;
using platform::ui::ToQString;

namespace {

namespace txt = platform::text;

// Without an application or message map the answer is IDCANCEL, so a question counts as declined.
int Show(const char* id) {
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    return app && app->m_pMessageMap ? app->m_pMessageMap->ShowMessageWindow(id) : platform::ui::IDCANCEL;
}

// The messages of one path field, by the rule that failed.
struct FieldMessages {
    const char* empty;
    const char* tooLong;
    const char* malformed;
    const char* unreachable;
    // The one message whose answer matters: only IDYES lets CheckPath create the folder.
    const char* question;
    const char* createFailed;
};

constexpr FieldMessages kSaiFolder{"MS_BAT_WAR_0400", "MS_BAT_WAR_0440", "MS_BAT_WAR_0410",
                                   "MS_BAT_WAR_0420", "MS_BAT_WAR_0430", "MS_BAT_WAR_0420"};
constexpr FieldMessages kUpdateFolder{"MS_BAT_WAR_0200", "MS_BAT_WAR_0240", "MS_BAT_WAR_0210",
                                      "MS_BAT_WAR_0220", "MS_BAT_WAR_0230", "MS_BAT_WAR_0220"};
// No message for an empty field, because ValidateAndStore puts a default in its place before
// CheckPath would see it. This is also the only table with a creation failure message different
// from the unreachable one.
constexpr FieldMessages kResultFolder{nullptr,           "MS_BAT_WAR_0340", "MS_BAT_WAR_0310",
                                      "MS_BAT_WAR_0320", "MS_BAT_WAR_0330", "MS_COM_ERR_0309"};
constexpr FieldMessages kOptionFile{"MS_OPT_WAR_0910", "MS_OPT_WAR_0950", "MS_OPT_WAR_0920",
                                    "MS_OPT_WAR_0930", "MS_OPT_WAR_0940", "MS_OPT_WAR_0930"};

// The length is compared first because the subtraction would wrap around for a text shorter than
// the tail.
bool EndsWithNoCase(const std::string& text, const char* tail) {
    const std::string t = tail;
    return text.size() >= t.size() && txt::EqualsNoCase(text.substr(text.size() - t.size()), t);
}

// An absolute path with no empty component, none of the characters a path
// part may not hold, no blank at either end and no final double-byte space.
bool IsWellFormed(const std::string& text) {
    // The root alone passes, and so does one final separator, as in /a/b/.
    if (text.empty() || text[0] != '/') return false;
    if (text.find("//") != std::string::npos) return false;
    const char first = text.front(), last = text.back();
    if (first == ' ' || first == '\t' || last == ' ' || last == '\t') return false;
    size_t lastChar = 0;
    // Steps by whole characters, since the second byte of a Shift-JIS character can equal a
    // forbidden one: 0x83 0x7C is a single katakana, yet 0x7C alone is the vertical bar. A plain
    // byte search would refuse such names.
    for (size_t at = 0; at < text.size(); at = txt::NextChar(text, at)) {
        lastChar = at;
        if (at > 0 && txt::CharLen(text, at) == 1 &&
            std::string_view(";,:*?<>|\"").find(text[at]) != std::string_view::npos)
            return false;
    }
    // lastChar is the start of the last character, so the pair 0x81 0x40, the double-byte space,
    // is matched only as one character and not as the tail of one followed by another.
    return !(text.size() - lastChar == 2 && static_cast<unsigned char>(text[lastChar]) == 0x81 &&
             text[lastChar + 1] == 0x40);
}

// The rules every path field of the dialog passes; a missing folder is made
// once the user agrees.
bool CheckPath(const std::string& text, const FieldMessages& m, bool optionFile) {
    // The tests run from cheap to costly and stop at the first failure, so the user sees one
    // message at a time and the disk is touched only for a well-formed path.
    if (text.empty()) {
        Show(m.empty);
        return false;
    }
    // The size is in bytes, so a double-byte character counts as two; 259 bytes is the longest
    // path accepted.
    if (text.size() >= 260) {
        Show(m.tooLong);
        return false;
    }
    const std::string name = platform::fs::FileName(text);
    if (!IsWellFormed(text) || (optionFile && !EndsWithNoCase(name, ".OPT"))) {
        Show(m.malformed);
        return false;
    }
    // For the option file only its folder is examined here; whether the file itself already exists
    // plays no part in the result.
    const std::string folder = optionFile ? platform::fs::DirName(text) : text;
    // A plain folder is always tried, an option file's folder only when it exists. An existing
    // option folder that can be entered is accepted at once, while a missing one goes straight to
    // the creation question below.
    if (!optionFile || platform::fs::IsFolder(folder)) {
        platform::fs::CurrentFolderScope scope;
        if (scope.Enter(folder) == platform::fs::CurrentFolderScope::Result::failed) {
            Show(m.unreachable);
            return false;
        }
        if (optionFile) return true;
    }
    if (!platform::fs::IsFolder(folder)) {
        // Declining gives no further message, but the caller still sees a failure and stays on the
        // field.
        if (Show(m.question) != platform::ui::IDYES) return false;
        if (!platform::fs::MakeFolders(folder)) {
            Show(m.createFailed);
            return false;
        }
    }
    return true;
}

// A final separator goes, but the root stays.
std::string WithoutFinalSeparator(std::string folder) {
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace

CQVXSaiInfoDlg::CQVXSaiInfoDlg(QWidget* parent) : platform::ui::Dialog(parent, IDD) {}
CQVXSaiInfoDlg::~CQVXSaiInfoDlg() = default;

// Appends to parts without clearing it and returns the total held. Only components ended by a
// separator are added, so /a/b/c.sai gives a and b, and the name after the last separator is left
// out. Empty components are skipped.
int CQVXSaiInfoDlg::SplitPathComponents(const std::string& path, std::vector<std::string>& parts) {
    size_t start = 0;
    for (size_t at = 0; at < path.size(); at = txt::NextChar(path, at)) {
        // The length test keeps a second byte of 0x5C, which Shift-JIS characters can have, from
        // being taken for a backslash separator.
        if (txt::CharLen(path, at) != 1 || (path[at] != '/' && path[at] != '\\')) continue;
        if (at > start) parts.push_back(path.substr(start, at - start));
        start = at + 1;
    }
    return static_cast<int>(parts.size());
}

// Works on its arguments alone: paths and flags run in parallel, and the shorter one sets the end.
// Flagged files /a/b/x and /a/c/y give /a with subfolders on; /a/b/x and /a/b/y give /a/b with
// subfolders off. With nothing flagged the folder stays empty.
void CQVXSaiInfoDlg::ProposeSaiFolder(const std::vector<std::string>& paths,
                                      const std::vector<std::string>& flags, std::string& folder,
                                      bool& subfolders) {
    folder.clear();
    subfolders = false;
    std::vector<std::string> folders;
    for (size_t i = 0; i < paths.size() && i < flags.size(); ++i) {
        if (flags[i] != "1") continue;
        const size_t slash = paths[i].rfind('/');
        // Ends the collecting instead of skipping one entry; the folders gathered up to here still
        // count.
        if (slash == std::string::npos || slash >= 255) break;
        // The final separator is kept so that later comparisons cover whole components: /a/b/ and
        // /a/bc/ share /a/, not /a/b.
        folders.push_back(paths[i].substr(0, slash + 1));
    }
    if (folders.empty()) return;
    bool same = true;
    for (const std::string& f : folders) same = same && f == folders.front();
    if (same) {
        // Files that all lie in the root do propose the root here, unlike the case below where
        // different folders have only the root in common.
        folder = WithoutFinalSeparator(folders.front());
        return;
    }
    // The longest leading part, up to a separator, that every folder shares.
    const std::string& first = folders.front();
    // For /a/b/ and /a/c/ the separators at 0 and 2 match and raise this to 1 and then 3; the one
    // at 4 fails, which leaves /a/ as the shared part.
    size_t common = 0;
    for (size_t end = first.find('/'); end != std::string::npos; end = first.find('/', end + 1)) {
        bool all = true;
        // compare stops at the end of a shorter folder and then reports a difference, so no length
        // test is needed.
        for (const std::string& f : folders) all = all && f.compare(0, end + 1, first, 0, end + 1) == 0;
        if (!all) break;
        common = end + 1;
    }
    const std::string shared = WithoutFinalSeparator(first.substr(0, common));
    // Only the root in common proposes nothing.
    if (shared.size() <= 1) return;
    folder = shared;
    subfolders = true;
}

// Creates all controls before loading values into them. The early returns further down still give
// true: the dialog opens, with the remaining fields and settings left as they were.
bool CQVXSaiInfoDlg::OnInitDialog() {
    setWindowTitle(ToQString(sjis("バッチ出力用オプションファイル作成")));
    auto* outer = new QVBoxLayout(this);
    auto* frame = new QGroupBox(ToQString(sjis("バッチ出力用オプションファイル")), this);
    outer->addWidget(frame);
    auto* body = new QVBoxLayout(frame);
    auto label = [this](const char* text) { return new QLabel(ToQString(sjis(text)), this); };
    auto edit = [this](int id) { return platform::ui::MakeControl<QLineEdit>(this, id); };
    auto button = [this](int id, const char* text, auto handler) {
        auto* b = platform::ui::MakeControl<QPushButton>(this, id, ToQString(sjis(text)));
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    auto group = [&](const char* title) {
        auto* g = new QGroupBox(ToQString(sjis(title)), this);
        body->addWidget(g);
        return new QGridLayout(g);
    };

    QGridLayout* sai = group("COBOLソース解析情報ファイル(SAI)");
    sai->addWidget(label("格納基点フォルダ(&A)："), 0, 0);
    sai->addWidget(m_pSaiFolder = edit(IDC_EDIT_SAIFOLDER), 0, 1);
    sai->addWidget(button(IDC_BROWSE_SAIFOLDER, "参照(&B)", [this] { OnBrowseSaiFolder(); }), 0, 2);
    m_pSubfolder = platform::ui::MakeControl<QCheckBox>(this, IDC_CHECK_SUBFOLDER,
                                                        ToQString(sjis("サブフォルダ検索を対象とする(&S)")));
    sai->addWidget(m_pSubfolder, 1, 1);

    QGridLayout* range = group("ドキュメント出力対象資産選択");
    range->addWidget(label("出力資産対象区分(&D)："), 0, 0);
    m_pRange = platform::ui::MakeControl<QComboBox>(this, IDC_COMBO_RANGE);
    m_pRange->addItems({"ALL", "NEW"});
    range->addWidget(m_pRange, 0, 1);
    range->addWidget(label("ALL：資産対象全量、NEW：前回出力時の差分"), 0, 2);

    QGridLayout* update = group("資産更新日時管理ファイル出力フォルダ(通常、変更する必要はありません)");
    update->addWidget(label("出力先フォルダ(&C)："), 0, 0);
    update->addWidget(m_pUpdateFolder = edit(IDC_EDIT_UPDATEFOLDER), 0, 1);
    update->addWidget(button(IDC_BROWSE_UPDATEFOLDER, "参照(&E)", [this] { OnBrowseUpdateTimeFolder(); }), 0,
                      2);

    QGridLayout* split = group("保守用データベース分割(調査用資料出力時のみ有効)");
    split->addWidget(label("分割単位(&U)："), 0, 0);
    m_pSplitUnit = edit(IDC_EDIT_SPLITUNIT);
    // Admits digits or nothing while typing; the range itself is checked in ValidateAndStore.
    m_pSplitUnit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), m_pSplitUnit));
    split->addWidget(m_pSplitUnit, 0, 1);
    // The arrows beside the edit set its number.
    m_pSpin = platform::ui::MakeControl<QSpinBox>(this, IDC_SPIN_SPLITUNIT);
    m_pSpin->setRange(1, 1000);
    m_pSpin->setGroupSeparatorShown(false);
    // About as wide as it is high, so that little more than the arrows shows beside the edit.
    m_pSpin->setFixedWidth(m_pSpin->sizeHint().height());
    connect(m_pSpin, &QSpinBox::valueChanged, this,
            [this](int value) { m_pSplitUnit->setText(QString::number(value)); });
    // textEdited fires for typing but not for setText, so the two controls do not call each other
    // in a circle. The blocker matters because setValue clamps: typing 5000 sets the box to 1000,
    // and its signal would otherwise overwrite the typed text before ValidateAndStore can refuse
    // it.
    connect(m_pSplitUnit, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QSignalBlocker block(m_pSpin);
        m_pSpin->setValue(text.toInt());
    });
    split->addWidget(m_pSpin, 0, 2);
    split->addWidget(label("1～1000の範囲で指定"), 0, 3);

    QGridLayout* result = group("実行結果ファイル");
    m_pResult = platform::ui::MakeControl<QCheckBox>(this, IDC_CHECK_RESULT,
                                                     ToQString(sjis("実行結果ファイルを出力する(&L)：")));
    // clicked is not sent by setChecked, so the loading code below has to enable the folder
    // controls itself.
    connect(m_pResult, &QCheckBox::clicked, this, [this] { OnResultFileCheck(); });
    result->addWidget(m_pResult, 0, 0, 1, 3);
    result->addWidget(label("出力先フォルダ(&G)："), 1, 0);
    result->addWidget(m_pResultFolder = edit(IDC_EDIT_RESULTFOLDER), 1, 1);
    m_pResultBrowse = button(IDC_BROWSE_RESULTFOLDER, "参照(&F)", [this] { OnBrowseResultFolder(); });
    result->addWidget(m_pResultBrowse, 1, 2);

    auto* file = new QHBoxLayout;
    file->addWidget(label("オプションファイル名(&O)："));
    file->addWidget(m_pOptionFile = edit(IDC_EDIT_OPTIONFILE));
    file->addWidget(button(IDC_BROWSE_OPTIONFILE, "参照(&I)", [this] { OnBrowseOptionFile(); }));
    body->addLayout(file);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* create = button(platform::ui::IDOK, "作成(&N)", [this] { OnCreateOptionFile(); });
    create->setDefault(true);
    buttons->addWidget(create);
    buttons->addWidget(button(platform::ui::IDCANCEL, "閉じる(&R)", [this] { OnCancel(); }));
    buttons->addWidget(button(IDC_HELP, "ヘルプ(&H)", [this] { OnHelpButton(); }));
    outer->addLayout(buttons);

    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    QVXBatchOptionSettings& s = app->m_BatchOption;
    // A stored folder wins over the proposal, and the subfolder box always comes from the same
    // source as the folder.
    if (s.SaiFolder.empty()) {
        SetDefaultSaiFolder();
    } else {
        m_pSaiFolder->setText(ToQString(s.SaiFolder));
        m_pSubfolder->setChecked(txt::EqualsNoCase(s.SubfolderSearch, "ON"));
    }
    // Any stored text other than ALL or an empty one selects NEW.
    m_pRange->setCurrentIndex(s.TargetRange.empty() || txt::EqualsNoCase(s.TargetRange, "ALL") ? 0 : 1);

    // For any other family the field is disabled but still holds 100, which passes the range check
    // in ValidateAndStore and is then stored in place of an earlier unit.
    const bool investigation = app->m_OutInfo.DocumentFamily == 3;
    m_pSplitUnit->setEnabled(investigation);
    m_pSpin->setEnabled(investigation);
    m_pSplitUnit->setText(investigation && !s.SplitUnit.empty() ? ToQString(s.SplitUnit) : "100");
    {
        const QSignalBlocker block(m_pSpin);
        m_pSpin->setValue(m_pSplitUnit->text().toInt());
    }
    m_pResult->setChecked(s.ResultFileWanted == 1);
    m_pResultFolder->setEnabled(s.ResultFileWanted == 1);
    m_pResultBrowse->setEnabled(s.ResultFileWanted == 1);
    if (s.ResultFileWanted == 1) m_pResultFolder->setText(ToQString(s.ResultFolder));
    if (!s.OptionFilePath.empty()) m_pOptionFile->setText(ToQString(s.OptionFilePath));

    // Falls back to the active system's folder when none is stored. The name is copied into
    // updateFolder, so nothing obtained through reg is needed after the block.
    std::string updateFolder = s.UpdateTimeFolder;
    if (updateFolder.empty()) {
        CQVXRegAccess reg;
        CQVXSystemList* list = reg.ReadSystemList();
        CQVXEntrySystem* entry = list && !list->GetActiveSystem().empty()
                                     ? list->GetEntrySystem(list->GetActiveSystem())
                                     : nullptr;
        if (!entry || entry->GetFolder().empty()) {
            Show("MS_COM_ERR_0201");
            return true;
        }
        updateFolder = entry->GetFolder();
    }
    m_pUpdateFolder->setText(ToQString(updateFolder));

    // The common modules and areas the system names.
    CQVXSysManage* sys = app->m_CommonProc.OpenActiveSystem();
    if (!sys) return true;
    CQVXSysOption* options = sys->GetSysOption();
    if (CQVXSysOpCommonSource* common = options ? options->GetSysOpCommonSource() : nullptr) {
        // Both start as OFF so that an ON left from an earlier system does not survive. Folder and
        // wild card are rewritten only for a set that is on.
        s.ComModuleSet = "OFF";
        s.ComAreaSet = "OFF";
        if (CQVXSysOpComSourceSet* m = common->GetComModuleSource(); m && m->GetSetFlag() == 1) {
            s.ComModuleSet = "ON";
            // A how-to flag of 1 selects the folder, any other value the wild card. The one not
            // chosen is emptied, so the two are never both filled from here.
            s.ComModuleFolder = m->GetHowtoFlag() == 1 ? m->GetFolder() : std::string();
            s.ComModuleWildCard = m->GetHowtoFlag() == 1 ? std::string() : m->GetWildCard();
            s.ComModuleExtract = m->GetExtractFlag() == 1 ? "1" : "2";
        }
        if (CQVXSysOpComSourceSet* a = common->GetComAreaSource(); a && a->GetSetFlag() == 1) {
            s.ComAreaSet = "ON";
            s.ComAreaFolder = a->GetHowtoFlag() == 1 ? a->GetFolder() : std::string();
            s.ComAreaWildCard = a->GetHowtoFlag() == 1 ? std::string() : a->GetWildCard();
        }
    }
    // Everything between opening and this call must fall through to it; a return added above would
    // leave the system open.
    app->m_CommonProc.CloseActiveSystem(sys);
    return true;
}

// An empty proposal clears the field and unchecks the box.
void CQVXSaiInfoDlg::SetDefaultSaiFolder() {
    const CQVHOMEApp* app = CQVHOMEApp::GetApp();
    std::string folder;
    bool subfolders = false;
    ProposeSaiFolder(app->m_TargetPaths, app->m_TargetFlags, folder, subfolders);
    m_pSaiFolder->setText(ToQString(folder));
    m_pSubfolder->setChecked(subfolders);
}

// F1 ends here; other keys go to the base class, which keeps its own handling of them.
void CQVXSaiInfoDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        OnHelpButton();
        return;
    }
    platform::ui::Dialog::keyPressEvent(event);
}

void CQVXSaiInfoDlg::OnHelpButton() {
    if (CQVHOMEApp* app = CQVHOMEApp::GetApp(); app && app->m_pHelpMap)
        app->m_pHelpMap->ShowHelpWindow("HP_TOP_5050");
}

// Selecting the whole text lets the user replace the refused entry by typing. An id without a line
// edit is ignored.
void CQVXSaiInfoDlg::FocusEdit(int id) {
    if (auto* e = GetDlgItemAs<QLineEdit>(id)) {
        e->setFocus();
        e->selectAll();
    }
}

bool CQVXSaiInfoDlg::CheckSaiFolder(const std::string& folder) {
    return CheckPath(folder, kSaiFolder, false);
}
bool CQVXSaiInfoDlg::CheckUpdateTimeFolder(const std::string& folder) {
    return CheckPath(folder, kUpdateFolder, false);
}
bool CQVXSaiInfoDlg::CheckResultFolder(const std::string& folder) {
    return CheckPath(folder, kResultFolder, false);
}
bool CQVXSaiInfoDlg::CheckOptionFileName(const std::string& path) {
    return CheckPath(path, kOptionFile, true);
}

// Checks the fields in turn and stores each as soon as it passes. The first failure puts the focus
// on its field and stops, so the settings may then hold a mix of new values and old ones.
bool CQVXSaiInfoDlg::ValidateAndStore() {
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    QVXBatchOptionSettings& s = app->m_BatchOption;
    const std::string sai = FromQString(m_pSaiFolder->text());
    if (!CheckSaiFolder(sai)) {
        FocusEdit(IDC_EDIT_SAIFOLDER);
        return false;
    }
    s.SaiFolder = sai;
    s.SubfolderSearch = m_pSubfolder->isChecked() ? "ON" : "OFF";
    s.TargetRange = FromQString(m_pRange->currentText());

    const std::string unit = FromQString(m_pSplitUnit->text());
    // A leading zero is refused, so 007 fails although 7 is in range. Digits too many for a long
    // are still caught, because strtol then returns the largest long, which is above 1000.
    if (unit.empty() || unit[0] == '0' || std::strtol(unit.c_str(), nullptr, 10) < 1 ||
        std::strtol(unit.c_str(), nullptr, 10) > 1000) {
        Show(unit.empty() ? "MS_BAT_WAR_0100" : "MS_BAT_WAR_0110");
        FocusEdit(IDC_EDIT_SPLITUNIT);
        return false;
    }
    s.SplitUnit = unit;

    const std::string update = FromQString(m_pUpdateFolder->text());
    if (!CheckUpdateTimeFolder(update)) {
        FocusEdit(IDC_EDIT_UPDATEFOLDER);
        return false;
    }
    s.UpdateTimeFolder = update;

    // Opened whether or not a result file is wanted, so a failed open ends the validation either
    // way. Only the work folder is read from it.
    CQVXSysManage* sys = app->m_CommonProc.OpenActiveSystem();
    if (!sys) return false;
    // Carries a failed check past the closing of the system; the return comes only after that.
    bool resultOk = true;
    if (m_pResult->isChecked()) {
        s.ResultFileWanted = 1;
        const std::string result = FromQString(m_pResultFolder->text());
        // An empty field is valid: the environment's work folder is used, or the temporary folder
        // if that is empty too. This default does not go through CheckResultFolder, and the edit
        // itself stays empty.
        if (result.empty()) {
            CQVXSysOption* options = sys->GetSysOption();
            CQVXSysOpEnvironment* env = options ? options->GetSysOpEnvironment() : nullptr;
            std::string work = env ? env->GetWorkFolder() : std::string();
            if (work.empty()) work = platform::fs::TempFolder();
            s.ResultFolder = WithoutFinalSeparator(work);
        } else if ((resultOk = CheckResultFolder(result))) {
            s.ResultFolder = result;
        }
    } else {
        s.ResultFileWanted = 0;
        s.ResultFolder.clear();
    }
    app->m_CommonProc.CloseActiveSystem(sys);
    if (!resultOk) {
        FocusEdit(IDC_EDIT_RESULTFOLDER);
        return false;
    }

    const std::string option = FromQString(m_pOptionFile->text());
    if (!CheckOptionFileName(option)) {
        FocusEdit(IDC_EDIT_OPTIONFILE);
        return false;
    }
    s.OptionFilePath = option;
    return true;
}

// The dialog closes only after the file is written; a refused field, a failed composition or a
// failed save leaves it open with the entries intact.
void CQVXSaiInfoDlg::OnCreateOptionFile() {
    if (!ValidateAndStore()) return;
    CQVXBatchOptionWriter writer;
    if (!writer.WriteBatchOptionFile()) {
        Show("MS_OPT_WAR_0100");
        return;
    }
    // Covers a declined replacement as well as a failed write, and in both cases no success
    // message may follow.
    if (!writer.SaveToFile()) return;
    Show("MS_OPT_INF_0950");
    EndDialog(platform::ui::IDOK);
}

// An empty answer leaves the edit unchanged, and a chosen folder is not checked until the file is
// created. The id must belong to a line edit made in OnInitDialog, since the pointer is used
// directly.
void CQVXSaiInfoDlg::BrowseInto(int editId) {
    auto* e = GetDlgItemAs<QLineEdit>(editId);
    const std::string chosen = CQVXCommonProc::BrowseFolder(this, "", FromQString(e->text()));
    if (!chosen.empty()) e->setText(ToQString(chosen));
}

void CQVXSaiInfoDlg::OnBrowseSaiFolder() {
    BrowseInto(IDC_EDIT_SAIFOLDER);
}
void CQVXSaiInfoDlg::OnBrowseUpdateTimeFolder() {
    BrowseInto(IDC_EDIT_UPDATEFOLDER);
}
void CQVXSaiInfoDlg::OnBrowseResultFolder() {
    BrowseInto(IDC_EDIT_RESULTFOLDER);
}

void CQVXSaiInfoDlg::OnBrowseOptionFile() {
    namespace ui = platform::ui;
    // The chosen path only fills the edit; its ending and folder are checked on creation. The
    // question about replacing an existing file comes later, from the writer's SaveToFile.
    ui::FileDialog dialog(false, "opt", nullptr, ui::OFN_HIDEREADONLY | ui::OFN_EXPLORER,
                          sjis("ｵﾌﾟｼｮﾝﾌｧｲﾙ(*.opt)|*.opt|すべて(*.*)|*.*||").c_str(), this);
    dialog.SetTitle(sjis("バッチ出力用オプションファイル名の指定"));
    if (dialog.DoModal() == ui::IDOK) m_pOptionFile->setText(ToQString(dialog.GetPathName()));
}

// Switching off also clears the folder, so switching on again starts from an empty field, which
// ValidateAndStore fills with the default unless the user enters one.
void CQVXSaiInfoDlg::OnResultFileCheck() {
    const bool on = m_pResult->isChecked();
    m_pResultFolder->setEnabled(on);
    m_pResultBrowse->setEnabled(on);
    if (!on) m_pResultFolder->clear();
}
