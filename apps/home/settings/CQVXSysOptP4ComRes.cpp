// The system option sheet's common-resource page.
#include "apps/home/settings/CQVXSysOptP4ComRes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "apps/home/settings/CQVXSettingsHost.h"
#include "apps/home/settings/CQVXSmFolder.h"
#include "apps/home/settings/QVXEditLimit.h"
#include "foundation/check/CQVXDataInput.h"
#include "foundation/check/CQVXNameCheck.h"
#include "foundation/check/CQVXSelFolder.h"
#include "foundation/common/QVXPathFunc.h"
#include "platform/fs/current_folder.h"
#include "platform/fs/file.h"
#include "platform/text/sjis.h"
#include "platform/ui/dialog.h"
#include "platform/ui/qt_text.h"

using platform::text::sjis;
using platform::ui::FromQString;
using platform::ui::MakeControl;
using platform::ui::ToQString;

namespace {

// Edits two source sets, one for modules and one for areas, through a single group of controls.
// m_nKind says which set the controls stand for: OnKind writes the shown set back with
// WriteIntoSet before it loads the other, and OnKillActive writes the one shown last. Between
// these, TakeControls copies the controls into the page's members and ShowMembers copies them
// back. A refused folder list or wildcard keeps the kind, or the page, where it is. The members
// count the method from 0 (folder 0, wildcard 1), the sets from 1 (folder 1, wildcard 2).
constexpr size_t kMaxFolder = 256;
// Limits the whole folder field, which may hold several quoted folders; kMaxFolder limits one
// folder within it.
constexpr size_t kMaxList = 2048;
constexpr size_t kMaxWildCard = 256;

// Copies value by value, so a value added to the set class must be added here too or the page
// would drop it.
void CopySet(const CQVXSysOpComSourceSet& from, CQVXSysOpComSourceSet& to) {
    to.SetSetFlag(from.GetSetFlag());
    to.SetHowtoFlag(from.GetHowtoFlag());
    to.SetFolder(from.GetFolder());
    to.SetWildCard(from.GetWildCard());
    to.SetExtractFlag(from.GetExtractFlag());
}

// The characters a folder may not hold, tested in whole characters so that
// a trail byte of a double-byte character never counts. "/" separates the
// levels here, so it is no forbidden character.
bool IsForbiddenIn(const std::string& text, const char* forbidden, size_t from = 0) {
    // The walk starts at 0 even when from is larger, so that it stays on character boundaries. In
    // Shift-JIS a trail byte can be 0x7C, the code of "|": ポ is 0x83 0x7C and would be refused if
    // bytes were tested singly.
    for (size_t i = 0; i < text.size(); i = platform::text::NextChar(text, i)) {
        if (i < from || platform::text::CharLen(text, i) != 1) continue;
        // strchr also finds the terminating zero of its list, so a zero byte inside the text
        // counts as forbidden.
        if (std::strchr(forbidden, text[i])) return true;
    }
    return false;
}

// Whether the list file beside the database opens and holds a line that is
// not empty; others may read it meanwhile, not write it.
bool HasListedLine(const std::string& path) {
    platform::fs::File file;
    if (!file.Open(path, platform::fs::File::modeRead | platform::fs::File::shareDenyWrite |
                             platform::fs::File::typeText))
        return false;
    char buffer[4096];
    // A read error ends the scan as if no line had been found, and BrowseChecked then goes on to
    // the folder browser.
    try {
        // The first byte that is neither CR nor LF settles it, so a line of spaces counts as
        // content while a file of bare line breaks does not.
        for (size_t got; (got = file.Read(buffer, sizeof buffer)) > 0;)
            for (size_t i = 0; i < got; ++i)
                if (buffer[i] != '\r' && buffer[i] != '\n') return true;
    } catch (const std::exception&) {
    }
    return false;
}

std::string Normalise(const std::string& folder) {
    std::string result;
    TrimLastSeparator(folder, result);
    // If trimming leaves nothing of a folder that had text, the text is kept, so that a path of
    // separators alone does not turn into an empty entry.
    if (result.empty() && !folder.empty()) result = folder;
    CQVXDataInput().DeleteFrontRearSpace(result);
    return result;
}

}  // namespace

CQVXSysOptP4ComRes::CQVXSysOptP4ComRes(CQVXSettingsHost* host, const QVXSysOptIds& ids)
    : CQVXSettingsPage(host, ids.nComResPage, sjis("共通資産"), "HP_ADM_0420"), m_ids(ids) {}

// Fills the stored set alone; null leaves it as it was. What the page first shows comes from
// SetSetFlag, SetFolder and the other member setters, so a caller has to supply the shown kind in
// both places.
void CQVXSysOptP4ComRes::SetModuleSource(const CQVXSysOpComSourceSet* set) {
    if (set) CopySet(*set, m_ModuleSet);
}

void CQVXSysOptP4ComRes::SetAreaSource(const CQVXSysOpComSourceSet* set) {
    if (set) CopySet(*set, m_AreaSet);
}

int CQVXSysOptP4ComRes::Platform() const {
    return GetHost() ? GetHost()->GetSystemPlatform() : 0;
}

// A missing control reads as an empty text, the same as an empty field.
std::string CQVXSysOptP4ComRes::FieldText(int id) const {
    auto* edit = GetDlgItemAs<QLineEdit>(id);
    return edit ? FromQString(edit->text()) : std::string();
}

void CQVXSysOptP4ComRes::SetFieldText(int id, const std::string& text) {
    if (auto* edit = GetDlgItemAs<QLineEdit>(id)) edit->setText(ToQString(text));
}

bool CQVXSysOptP4ComRes::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    // Qt makes radio buttons exclusive among those with the same parent. The kind, method and
    // target radios each get a parent of their own; under a shared one, choosing a method would
    // clear the kind.
    auto* kindRow = new QWidget(this);
    auto* kinds = new QHBoxLayout(kindRow);
    kinds->setContentsMargins(0, 0, 0, 0);
    kinds->addWidget(new QLabel(ToQString(sjis("共通資産分類：")), kindRow));
    auto* module =
        MakeControl<QRadioButton>(kindRow, m_ids.nKindModule, ToQString(sjis("共通モジュール(&M)")));
    auto* area = MakeControl<QRadioButton>(kindRow, m_ids.nKindArea, ToQString(sjis("共通領域(&N)")));
    kinds->addWidget(module);
    kinds->addWidget(area);
    kinds->addStretch();
    layout->addWidget(kindRow);

    auto* group = new QGroupBox(ToQString(sjis("共通資産指定")), this);
    auto* inner = new QVBoxLayout(group);
    auto* setFlag =
        MakeControl<QCheckBox>(group, m_ids.nSetFlag, ToQString(sjis("共通資産の指定を行う(&D)")));
    inner->addWidget(setFlag);
    auto* methodRow = new QWidget(group);
    auto* methods = new QHBoxLayout(methodRow);
    methods->setContentsMargins(0, 0, 0, 0);
    methods->addWidget(MakeControl<QLabel>(methodRow, m_ids.nMethodLabel, ToQString(sjis("指定方法："))));
    auto* byFolder =
        MakeControl<QRadioButton>(methodRow, m_ids.nMethodFolder, ToQString(sjis("フォルダ指定(&F)")));
    auto* byWildCard = MakeControl<QRadioButton>(methodRow, m_ids.nMethodWildCard,
                                                 ToQString(sjis("ワイルドカード指定(&W)")));
    methods->addWidget(byFolder);
    methods->addWidget(byWildCard);
    methods->addStretch();
    inner->addWidget(methodRow);
    auto* grid = new QGridLayout;
    auto* folderLabel = MakeControl<QLabel>(group, m_ids.nFolderLabel, ToQString(sjis("フォルダ(&O)：")));
    auto* folder = MakeControl<QLineEdit>(group, m_ids.nFolderList);
    QVXLimitEditBytes(folder, kMaxList);
    folder->setMinimumWidth(360);
    folderLabel->setBuddy(folder);
    auto* browse = MakeControl<QPushButton>(group, m_ids.nFolderBrowse, ToQString(sjis("参照(&P)...")));
    auto* wildLabel =
        MakeControl<QLabel>(group, m_ids.nWildCardLabel, ToQString(sjis("ワイルドカード(&I)：")));
    auto* wildCard = MakeControl<QLineEdit>(group, m_ids.nWildCard);
    QVXLimitEditBytes(wildCard, kMaxWildCard);
    wildLabel->setBuddy(wildCard);
    grid->addWidget(folderLabel, 0, 0);
    grid->addWidget(folder, 0, 1);
    grid->addWidget(browse, 0, 2);
    grid->addWidget(wildLabel, 1, 0);
    grid->addWidget(wildCard, 1, 1);
    inner->addLayout(grid);
    layout->addWidget(group);

    auto* target = new QGroupBox(ToQString(sjis("出力対象指定")), this);
    auto* targets = new QVBoxLayout(target);
    targets->addWidget(MakeControl<QRadioButton>(
        target, m_ids.nTargetCalled,
        ToQString(sjis("プログラムから呼び出されているモジュールを対象とする(&C)"))));
    targets->addWidget(MakeControl<QRadioButton>(
        target, m_ids.nTargetAll,
        ToQString(sjis("指定されたフォルダ、または、ワイルドカード内の全資産を対象とする(&L)"))));
    layout->addWidget(target);
    layout->addStretch();

    // Qt emits clicked for the user's click but not for setChecked, so these handlers answer the
    // user and not a state set by code.
    connect(setFlag, &QCheckBox::clicked, this, [this] { OnSetFlagClicked(); });
    connect(byFolder, &QRadioButton::clicked, this, [this] { OnMethod(0); });
    connect(byWildCard, &QRadioButton::clicked, this, [this] { OnMethod(1); });
    connect(module, &QRadioButton::clicked, this, [this] { OnKind(0); });
    connect(area, &QRadioButton::clicked, this, [this] { OnKind(1); });
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });

    // The members must be shown before EnableAll: EnableMethod may read the controls back through
    // TakeControls, and controls still blank would overwrite the values set by the caller.
    ShowMembers();
    EnableAll();
    return true;
}

void CQVXSysOptP4ComRes::TakeControls() {
    m_nKind = IsChecked(m_ids.nKindArea) ? 1 : 0;
    m_nSetFlag = IsChecked(m_ids.nSetFlag) ? 1 : 0;
    m_nMethod = IsChecked(m_ids.nMethodWildCard) ? 1 : 0;
    m_strFolder = FieldText(m_ids.nFolderList);
    m_strWildCard = FieldText(m_ids.nWildCard);
    // Keeps "neither radio checked" apart as -1, which ShowMembers turns back into two unchecked
    // radios.
    m_nTarget = IsChecked(m_ids.nTargetCalled) ? 0 : IsChecked(m_ids.nTargetAll) ? 1 : -1;
}

void CQVXSysOptP4ComRes::ShowMembers() {
    Check(m_ids.nKindModule, m_nKind == 0);
    Check(m_ids.nKindArea, m_nKind == 1);
    Check(m_ids.nSetFlag, m_nSetFlag != 0);
    Check(m_ids.nMethodFolder, m_nMethod == 0);
    Check(m_ids.nMethodWildCard, m_nMethod == 1);
    SetFieldText(m_ids.nFolderList, m_strFolder);
    SetFieldText(m_ids.nWildCard, m_strWildCard);
    Check(m_ids.nTargetCalled, m_nTarget == 0);
    Check(m_ids.nTargetAll, m_nTarget == 1);
}

void CQVXSysOptP4ComRes::EnableSetControls(bool on) {
    for (int id : {m_ids.nMethodLabel, m_ids.nMethodFolder, m_ids.nMethodWildCard, m_ids.nFolderLabel,
                   m_ids.nWildCardLabel, m_ids.nFolderList, m_ids.nWildCard, m_ids.nFolderBrowse})
        Enable(id, on);
    // The output target applies to modules alone. m_nKind must already name the kind being shown
    // when this runs.
    const bool targets = on && m_nKind == 0;
    Enable(m_ids.nTargetCalled, targets);
    Enable(m_ids.nTargetAll, targets);
}

void CQVXSysOptP4ComRes::EnableMethod(int method) {
    // The checked build switches the controls alone.
    const bool roundTrip = !m_ids.bCheckedFolderList;
    // Text typed since the last exchange is taken into the members first; otherwise ShowMembers at
    // the end would put the older member values back over it.
    if (roundTrip) TakeControls();
    const bool folder = method == 0;
    Enable(m_ids.nFolderLabel, folder);
    Enable(m_ids.nFolderList, folder);
    // Browsing needs the folder method and, for a Unix system, the checked build as well.
    Enable(m_ids.nFolderBrowse, folder && (m_ids.bCheckedFolderList || !QVXIsUnixSystem(Platform())));
    Enable(m_ids.nWildCardLabel, !folder);
    Enable(m_ids.nWildCard, !folder);
    if (roundTrip) ShowMembers();
}

void CQVXSysOptP4ComRes::EnableAll() {
    // Enables the controls of both methods at once; EnableMethod then narrows them to the chosen
    // one, so the order matters. With the flag off everything in the group stays disabled.
    EnableSetControls(m_nSetFlag != 0);
    if (m_nSetFlag) EnableMethod(m_nMethod);
}

void CQVXSysOptP4ComRes::OnSetFlagClicked() {
    // Read from the box, because m_nSetFlag still holds the state from before the click.
    const bool on = IsChecked(m_ids.nSetFlag);
    EnableSetControls(on);
    if (on) EnableMethod(IsChecked(m_ids.nMethodFolder) ? 0 : 1);
}

void CQVXSysOptP4ComRes::OnMethod(int method) {
    EnableMethod(method);
}

// Takes two forms. Text without a leading quote is one folder; otherwise it is a row of quoted
// folders with optional spaces between them. For example, "C:\a" "C:\b" is stored as "C:\a""C:\b",
// which parses again to the same result. The text is assigned just before a successful return, so
// a refusal leaves it as typed.
int CQVXSysOptP4ComRes::ParseFolderList(std::string& text) {
    // Filled again by each parse; folders left from an earlier call would count as duplicates.
    m_arrDupFolders.clear();
    const std::string trimmed = platform::text::Trim(text);
    if (trimmed.empty()) return QVX_CHECK_SYNTAX;
    if (trimmed[0] != '"') {
        // Measured before Normalise, so a trailing separator counts towards the 256 bytes.
        if (trimmed.size() > kMaxFolder) return QVX_CHECK_TOOLONG;
        // A colon may follow the first character (a drive), never lead.
        if (IsForbiddenIn(trimmed.substr(0, 1), ":*?\"<>|") || IsForbiddenIn(trimmed, "*?\"<>|", 1))
            return QVX_CHECK_SYNTAX;
        text = Normalise(trimmed);
        return QVX_CHECK_OK;
    }
    std::string result;
    for (size_t i = 0; i < trimmed.size();) {
        if (trimmed[i] == ' ') {
            ++i;
            continue;
        }
        // Once the list has begun with a quote, an unquoted folder after it is a syntax error.
        if (trimmed[i] != '"') return QVX_CHECK_SYNTAX;
        size_t close = i + 1;
        while (close < trimmed.size() && trimmed[close] != '"')
            close = platform::text::NextChar(trimmed, close);
        // Without a closing quote, close ends at or past the end of the text, and min keeps the
        // length in range. The length is judged before the missing quote, so an unclosed item of
        // 257 bytes gives QVX_CHECK_TOOLONG, not QVX_CHECK_SYNTAX.
        const std::string item = trimmed.substr(i + 1, std::min(close, trimmed.size()) - (i + 1));
        if (item.size() > kMaxFolder) return QVX_CHECK_TOOLONG;
        if (close >= trimmed.size()) return QVX_CHECK_SYNTAX;
        if (item.empty() || item.front() == ' ' || item.back() == ' ') return QVX_CHECK_SYNTAX;
        // The quote is not in this list because it would already have ended the item.
        if (IsForbiddenIn(item, "*?<>|")) return QVX_CHECK_SYNTAX;
        // Items are compared, and kept for comparison, in the form typed; only the result text
        // gets the normalised form.
        if (std::find(m_arrDupFolders.begin(), m_arrDupFolders.end(), item) != m_arrDupFolders.end())
            return QVX_CHECK_DUPLICATE;
        m_arrDupFolders.push_back(item);
        result += "\"" + Normalise(item) + "\"";
        i = close + 1;
    }
    text = result;
    return QVX_CHECK_OK;
}

bool CQVXSysOptP4ComRes::CheckFolderList() {
    if (m_ids.bCheckedFolderList) return CheckFoldersExist();
    QWidget* field = GetDlgItem(m_ids.nFolderList);
    std::string text = FieldText(m_ids.nFolderList);
    // A disabled field, as under the wildcard method, is passed without a look at its text, and so
    // are an empty one and a folder list for a Unix system.
    if (!field || !field->isEnabled() || text.empty() || QVXIsUnixSystem(Platform())) return true;
    const int rc = ParseFolderList(text);
    if (rc == QVX_CHECK_OK) {
        // The parsed form goes back into the field because WriteIntoSet reads the field again
        // rather than a result from here.
        SetFieldText(m_ids.nFolderList, text);
        return true;
    }
    Message(rc == QVX_CHECK_TOOLONG ? "MS_COM_0105" : "MS_ADM_0108");
    field->setFocus();
    return false;
}

bool CQVXSysOptP4ComRes::CheckFoldersExist() {
    QWidget* field = GetDlgItem(m_ids.nFolderList);
    std::string text = FieldText(m_ids.nFolderList);
    // Folders are looked up for a Windows system alone; for other platforms the text is accepted
    // as typed.
    if (!field || text.empty() || !QVXIsWindowsSystem(Platform())) return true;
    CQVXNameCheck check;
    const uint8_t rc = check.SomeFolderCheck(text);
    if (rc == QVX_CHECK_OK) {
        SetFieldText(m_ids.nFolderList, text);
        return true;
    }
    // Any other refusal of the checker is a malformed list.
    Message(rc == QVX_CHECK_NOFOLDER  ? "MS_ADM_0105"
            : rc == QVX_CHECK_TOOLONG ? "MS_COM_0105"
                                      : "MS_ADM_0108");
    field->setFocus();
    return false;
}

bool CQVXSysOptP4ComRes::WriteIntoSet(CQVXSysOpComSourceSet& set) {
    // Switching the flag off changes nothing else in the set: its earlier folder, wildcard and
    // target stay and appear again when the kind is next loaded.
    if (!IsChecked(m_ids.nSetFlag)) {
        set.SetSetFlag(0);
        return true;
    }
    if (IsChecked(m_ids.nMethodFolder)) {
        // An empty list is refused here because CheckFolderList accepts it; without
        // bCheckedFolderList it is stored as an empty folder.
        if (m_ids.bCheckedFolderList && platform::text::TrimLeft(FieldText(m_ids.nFolderList)).empty()) {
            Message("MS_COM_0101");
            if (QWidget* field = GetDlgItem(m_ids.nFolderList)) field->setFocus();
            return false;
        }
        // The setters run after the checks have passed, so a refusal leaves the set as it was.
        if (!CheckFolderList()) return false;
        // The list as checked: in its parsed form where it was parsed.
        set.SetSetFlag(1);
        set.SetHowtoFlag(1);
        set.SetFolder(platform::text::TrimLeft(FieldText(m_ids.nFolderList)));
        // The text of the method not chosen is stored as well, unchecked, so it is still there
        // when the user changes the method.
        set.SetWildCard(FieldText(m_ids.nWildCard));
    } else {
        const std::string wildCard = FieldText(m_ids.nWildCard);
        const char* refusal = nullptr;
        if (wildCard.empty()) {
            refusal = "MS_ADM_0125";
            Message(refusal);
        } else {
            CQVXNameCheck check;
            const uint8_t rc = check.CheckWildCard(wildCard);
            // Just these two codes refuse the wildcard; another code lets it through.
            refusal = rc == QVX_CHECK_SYNTAX      ? "MS_COM_0112"
                      : rc == QVX_CHECK_DUPLICATE ? "MS_COM_0113"
                                                  : nullptr;
            if (refusal) {
                const std::string& name = sjis("ワイルドカード");
                Message(refusal, GetHost() ? GetHost()->FormatMessage(refusal, name) : name);
            }
        }
        if (refusal) {
            if (QWidget* field = GetDlgItem(m_ids.nWildCard)) field->setFocus();
            return false;
        }
        set.SetSetFlag(1);
        set.SetHowtoFlag(2);
        set.SetWildCard(wildCard);
        set.SetFolder(platform::text::TrimLeft(FieldText(m_ids.nFolderList)));
    }
    // 1 stands for the called modules; anything else, including neither radio checked, is stored
    // as 2.
    set.SetExtractFlag(IsChecked(m_ids.nTargetCalled) ? 1 : 2);
    return true;
}

void CQVXSysOptP4ComRes::OnKind(int kind) {
    const int radio = kind == 0 ? m_ids.nKindModule : m_ids.nKindArea;
    // A click on the kind already shown ends here, before it could write and reload the same set.
    if (m_nKind == kind || !IsChecked(radio)) return;
    // The radio has moved, but m_nKind and the other controls still belong to the old kind, so
    // this saves the old set. On refusal the two radios are put back to match them.
    if (!WriteIntoSet(SetOfKind(m_nKind))) {
        Check(m_ids.nKindModule, m_nKind == 0);
        Check(m_ids.nKindArea, m_nKind == 1);
        return;
    }
    // Set after the old kind is saved and before EnableAll, which decides by it whether the target
    // radios are enabled.
    m_nKind = kind;
    const CQVXSysOpComSourceSet& set = SetOfKind(kind);
    m_nSetFlag = set.GetSetFlag();
    // Any stored method other than 1 shows as wildcard, so a stored 2 becomes 1 here.
    m_nMethod = set.GetHowtoFlag() == 1 ? 0 : 1;
    m_strFolder = set.GetFolder();
    m_strWildCard = set.GetWildCard();
    if (kind == 0) m_nTarget = set.GetExtractFlag() == 2 ? 1 : 0;
    Check(m_ids.nSetFlag, m_nSetFlag != 0);
    Check(m_ids.nMethodFolder, m_nMethod == 0);
    Check(m_ids.nMethodWildCard, m_nMethod == 1);
    SetFieldText(m_ids.nFolderList, m_strFolder);
    SetFieldText(m_ids.nWildCard, m_strWildCard);
    Check(m_ids.nTargetCalled, kind == 0 && m_nTarget == 0);
    Check(m_ids.nTargetAll, kind == 0 && m_nTarget == 1);
    EnableAll();
}

void CQVXSysOptP4ComRes::OnBrowse() {
    if (m_ids.bCheckedFolderList) return BrowseChecked();
    CQVXSmFolder folders(GetHost(), QVXIsWindowsSystem(Platform()) ? 1 : 0);
    std::string list = FieldText(m_ids.nFolderList);
    if (QVXIsWindowsSystem(Platform())) {
        // The browser starts in the current folder; it comes back when done.
        platform::fs::CurrentFolderScope scope;
        // The base folder is entered when no folder is stored; otherwise the browser starts where
        // the process already is.
        if (m_strFolder.empty()) scope.Enter(m_strBaseFolder);
        CQVXSelFolder browser(this);
        if (!browser.Browse()) return;
        SetFieldText(m_ids.nFolderList, folders.AddFolderToList(list, browser.m_strFolder));
        return;
    }
    if (!m_fnSelect) return;
    std::vector<std::string> chosen;
    // Modules are asked for with 1 and areas with 2; the main-program page passes 0 to the same
    // kind of selection.
    const int mode = IsChecked(m_ids.nKindModule) ? 1 : 2;
    if (m_fnSelect(this, m_strDatabase, mode, chosen) != platform::ui::IDOK) return;
    // The list grows in a local string and reaches the field once, after the last path has been
    // merged.
    for (const std::string& path : chosen) list = folders.AddFolderToList(list, path);
    SetFieldText(m_ids.nFolderList, list);
}

void CQVXSysOptP4ComRes::BrowseChecked() {
    CQVXSmFolder folders(GetHost(), QVXIsWindowsSystem(Platform()) ? 1 : 0);
    if (QVXIsUnixSystem(Platform()) && m_fnSelect) {
        const bool modules = IsChecked(m_ids.nKindModule);
        std::string listFile;
        // The database path with .pps for modules or .cps for areas names the list file. When that
        // file has no listed line, control falls through to the folder browser.
        ReplaceExtension(m_strDatabase, modules ? ".pps" : ".cps", listFile);
        if (!m_strDatabase.empty() && HasListedLine(listFile)) {
            std::vector<std::string> chosen;
            // Cancelling the selection ends the browse; it does not fall through to the folder
            // browser.
            if (m_fnSelect(this, m_strDatabase, modules ? 1 : 2, chosen) != platform::ui::IDOK) return;
            std::string list = FieldText(m_ids.nFolderList);
            for (const std::string& path : chosen) list = folders.AddFolderToList(list, path);
            SetFieldText(m_ids.nFolderList, list);
            return;
        }
    }
    // The browser starts in the current folder; it comes back when done.
    platform::fs::CurrentFolderScope scope;
    using Result = platform::fs::CurrentFolderScope::Result;
    if (!m_strFolder.empty()) {
        // A stored folder that cannot be entered is reported, then the base folder is tried and
        // the browser still opens.
        if (scope.Enter(folders.Unquote(m_strFolder)) != Result::entered) {
            Message("MS_ADM_0122");
            scope.Enter(m_strBaseFolder);
        }
    } else {
        scope.Enter(m_strBaseFolder);
    }
    CQVXSelFolder browser(this);
    if (!browser.Browse()) return;
    SetFieldText(m_ids.nFolderList,
                 folders.AddFolderToList(FieldText(m_ids.nFolderList), browser.m_strFolder));
}

bool CQVXSysOptP4ComRes::OnKillActive() {
    // With the folder method the list is checked here and again inside WriteIntoSet; this works
    // because the rewritten form is itself accepted by the parser.
    if (!CheckFolderList()) return false;
    if (!WriteIntoSet(SetOfKind(m_nKind))) return false;
    // Last, so that the members take checked values, with the folder list in its rewritten form.
    TakeControls();
    return true;
}
