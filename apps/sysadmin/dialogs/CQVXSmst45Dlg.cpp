// The add/change dialog of a system structure node.
#include "apps/sysadmin/dialogs/CQVXSmst45Dlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/home/settings/CQVXSettingsHost.h"
#include "apps/home/settings/CQVXSmFolder.h"
#include "apps/home/settings/QVXEditLimit.h"
#include "apps/sysadmin/dialogs/QVXStructDialogText.h"
#include "apps/sysadmin/dialogs/QVXSysAdminHost.h"
#include "foundation/check/CQVXNameCheck.h"
#include "foundation/check/CQVXSelFolder.h"
#include "platform/fs/current_folder.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"
#include "sysstore/CQVXSysManage.h"

using platform::text::sjis;
using platform::ui::FromQString;
using platform::ui::MakeControl;
using platform::ui::ToQString;

namespace {

// Letters typed into the id become upper case as they come.
void MakeUpperCaseEdit(QLineEdit* edit) {
    // textEdited fires for typing and pasting but not for setText, so the setText below does not
    // call this handler again. For the same reason an id put in by OnInitDialog keeps its case
    // until the user edits it.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        QString upper = text;
        // Just a to z are raised, one character for one, so full-width letters stay as typed and
        // the length does not change.
        for (QChar& c : upper)
            if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = c.toUpper();
        if (upper == text) return;
        // setText moves the cursor to the end, so its place is saved first. Typing b between A and
        // C gives AbC with the cursor at 2; the text becomes ABC and the cursor goes back to 2.
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(cursor);
    });
}

}  // namespace

// A host passed in is not owned and must outlive the dialog. Without one the dialog makes its own,
// keeps it in m_pOwnHost and lets m_pHost point to it, so the other methods use m_pHost alone.
CQVXSmst45Dlg::CQVXSmst45Dlg(CQVXSettingsHost* host, QWidget* parent) : Dialog(parent, IDD), m_pHost(host) {
    if (!m_pHost) {
        m_pOwnHost = QVXMakeSysAdminHost();
        m_pHost = m_pOwnHost.get();
    }
    setWindowTitle(ToQString(sjis("システム構造設定（追加／変更）")));
}

// Defined here and not in the header, where CQVXSettingsHost is just declared: unique_ptr needs
// the complete type to delete it.
CQVXSmst45Dlg::~CQVXSmst45Dlg() = default;

// Builds the controls and copies the values given through the setters into them. The setters store
// values and touch no control, so mode, link mode, texts and system must be set before the dialog
// opens.
bool CQVXSmst45Dlg::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    m_pPosition = MakeControl<QLabel>(this, IDC_POSITION,
                                      ToQString(m_strPosition.empty() ? sjis("システム") : m_strPosition));
    layout->addWidget(m_pPosition);

    auto* fields = new QGridLayout;
    m_pId = MakeControl<QLineEdit>(this, IDC_ID);
    m_pName = MakeControl<QLineEdit>(this, IDC_NAME);
    m_pOutline = MakeControl<QPlainTextEdit>(this, IDC_OUTLINE);
    // Tab moves on to the next control instead of putting a tab character into the outline.
    m_pOutline->setTabChangesFocus(true);
    m_pOutline->setMinimumSize(360, 96);
    const char* labels[] = {"ID(&I)：", "名称(&N)：", "概要(&O)："};
    QWidget* edits[] = {m_pId, m_pName, m_pOutline};
    // Labels and fields are paired by index, so both arrays must keep the same order and length.
    // The buddy makes the letter after & in a label jump to its field.
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(ToQString(sjis(labels[i])), this);
        label->setBuddy(edits[i]);
        fields->addWidget(label, i, 0, Qt::AlignTop);
        fields->addWidget(edits[i], i, 1);
    }
    layout->addLayout(fields, 1);

    auto* group = MakeControl<QGroupBox>(this, IDC_LINK_GROUP, ToQString(sjis("リンク情報")));
    auto* link = new QGridLayout(group);
    auto* dbLabel = MakeControl<QLabel>(group, IDC_DATABASE_LABEL, ToQString(sjis("データベース(&D)：")));
    m_pDatabase = MakeControl<QComboBox>(group, IDC_DATABASE);
    m_pDatabase->setEditable(false);
    // The width follows the 30 characters set below and not the longest entry, so a long database
    // path does not widen the dialog.
    m_pDatabase->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_pDatabase->setMinimumContentsLength(30);
    dbLabel->setBuddy(m_pDatabase);
    auto* folderLabel = MakeControl<QLabel>(group, IDC_FOLDER_LABEL, ToQString(sjis("資産格納場所(&P)：")));
    m_pFolder = MakeControl<QLineEdit>(group, IDC_FOLDER);
    folderLabel->setBuddy(m_pFolder);
    auto* browse = MakeControl<QPushButton>(group, IDC_BROWSE, ToQString(sjis("参照(&R)...")));
    link->addWidget(dbLabel, 0, 0);
    link->addWidget(m_pDatabase, 0, 1, 1, 2);
    link->addWidget(folderLabel, 1, 0);
    link->addWidget(m_pFolder, 1, 1);
    link->addWidget(browse, 1, 2);
    layout->addWidget(group);

    auto* buttons = new QHBoxLayout;
    auto* ok = MakeControl<QPushButton>(this, platform::ui::IDOK, QString("OK"));
    auto* cancel = MakeControl<QPushButton>(this, platform::ui::IDCANCEL, ToQString(sjis("キャンセル")));
    auto* help = MakeControl<QPushButton>(this, IDC_HELP, ToQString(sjis("ヘルプ(&H)")));
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });

    MakeUpperCaseEdit(m_pId);
    QVXLimitEditBytes(m_pId, kMaxId);
    QVXLimitEditBytes(m_pName, kMaxName);
    QVXLimitPlainTextBytes(m_pOutline, kMaxOutline);
    QVXLimitEditBytes(m_pFolder, kMaxFolderList);
    // Stored values go through the same limits as typed ones. A longer id, name or outline is
    // shortened here, and OnOK reads the text back from the field.
    m_pId->setText(ToQString(QVXCutToBytes(m_strId, kMaxId)));
    m_pName->setText(ToQString(QVXCutToBytes(m_strName, kMaxName)));
    m_pOutline->setPlainText(ToQString(QVXOutlineForEdit(m_strOutline)));
    m_pFolder->setText(ToQString(m_strLinkDbSource));

    if (m_nMode == modeChange) m_pId->setReadOnly(true);
    // At most one half of the link group is open for input: the database box or the folder field
    // with its button.
    const bool databases = m_nLinkMode == linkDatabase;
    const bool folders = m_nLinkMode == linkFolder;
    dbLabel->setEnabled(databases);
    m_pDatabase->setEnabled(databases);
    folderLabel->setEnabled(folders);
    m_pFolder->setEnabled(folders);
    browse->setEnabled(folders);
    if (m_nLinkMode == linkNone) group->setEnabled(false);
    // Filled for linkFolder as well, although the box is disabled then: OnOK reads the database
    // from the box, so the present link has to be selected there to survive. With linkNone the box
    // stays empty and OnOK stores an empty database.
    if (m_nLinkMode != linkNone) FillDatabases();
    // A Solaris system's folders are not reachable from here.
    if (m_pHost && m_pHost->GetSystemPlatform() == 1) {
        m_pFolder->setEnabled(false);
        browse->setEnabled(false);
    }
    return true;
}

// Entry 0 stands for no link, so real databases begin at index 1, which OnOK relies on. With b
// linked to this node, a free and c linked elsewhere, the box holds the no-link entry, a and b,
// and b is selected at index 2.
void CQVXSmst45Dlg::FillDatabases() {
    m_pDatabase->addItem(ToQString(sjis("なし")));
    // -1 selects no entry; it holds until the linked database turns up in the loop.
    int selected = m_strLinkDb.empty() ? 0 : -1;
    if (m_pSysManage) {
        // A database serves one node only: those linked elsewhere are not offered.
        for (const auto& db : *m_pSysManage->GetAllDb()) {
            if (!db) continue;
            const std::string path = db->GetDatabase();
            const bool current = !m_strLinkDb.empty() && path == m_strLinkDb;
            // A nonzero type marks a database that is already linked. The node's own database has
            // one too, so it is let through by its path.
            if (db->GetSysStructType() != 0 && !current) continue;
            m_pDatabase->addItem(ToQString(path));
            if (current) selected = m_pDatabase->count() - 1;
        }
    }
    m_pDatabase->setCurrentIndex(selected);
}

// A show event can come again, for instance after the dialog was hidden, so the flag keeps later
// ones from pulling the focus away from where the user is. In change mode the id is read-only, so
// the name gets the focus.
void CQVXSmst45Dlg::showEvent(QShowEvent* event) {
    Dialog::showEvent(event);
    if (m_bFocusSet) return;
    m_bFocusSet = true;
    (m_nMode == modeChange ? m_pName : m_pId)->setFocus();
}

// Gives 1 for platform 0 and when there is no host, 0 for every other platform. OnBrowse and OnOK
// both hand it to CQVXSmFolder, so they compare folders by the same rule.
int CQVXSmst45Dlg::CaseBlind() const {
    return m_pHost && m_pHost->GetSystemPlatform() != 0 ? 0 : 1;
}

// Empty for a node without a parent; OnBrowse then sets no bounds on the folder chosen.
std::string CQVXSmst45Dlg::ParentFolders() const {
    return m_pParent ? m_pParent->GetLinkDbSource() : "";
}

// Without a text the message is shown by its id alone; a text is one already formatted by the
// caller. It returns void so that OnOK can leave with a single return statement.
void CQVXSmst45Dlg::Refuse(QWidget* field, const std::string& id, const std::string& text) {
    if (m_pHost) {
        if (text.empty())
            m_pHost->ShowMessage(id);
        else
            m_pHost->ShowMessage(id, text);
    }
    if (field) field->setFocus();
}

// Picks a start folder, lets the user browse, checks the choice against the list and the parent's
// folders, and adds it to the field. The field changes in the last step alone, so a cancelled or
// refused choice leaves the list as it was.
void CQVXSmst45Dlg::OnBrowse() {
    CQVXSmFolder folders(m_pHost, CaseBlind());
    const std::string list = FromQString(m_pFolder->text());
    std::string start;
    // A list of blanks counts as empty. The start is then the parent's folders, or the folder
    // given by SetCurrentFolder if the parent has none.
    if (platform::text::Trim(list).empty()) {
        const std::string parent = ParentFolders();
        start = parent.empty() ? m_strCurrentFolder : folders.Unquote(parent);
    } else {
        start = folders.Unquote(list);
    }
    // The browser opens in the current folder; the one before comes back after.
    platform::fs::CurrentFolderScope scope;
    if (!start.empty() && scope.Enter(start) != platform::fs::CurrentFolderScope::Result::entered) {
        if (m_pHost) m_pHost->ShowMessage("MS_ADM_0122");
        // The result of this second try is not looked at: if it fails too, the browser opens in
        // whatever folder is current.
        if (!m_strCurrentFolder.empty()) scope.Enter(m_strCurrentFolder);
    }
    CQVXSelFolder browser(this);
    if (!browser.Browse()) return;
    const std::string chosen = browser.m_strFolder;
    // These codes are not those of CheckFolderList in OnOK: MS_ADM_0123 belongs to 4 here and to 6
    // there.
    switch (folders.CheckFolderForList(list, chosen)) {
        case 4: Refuse(m_pFolder, "MS_ADM_0123"); return;
        case 5: Refuse(m_pFolder, "MS_COM_0105"); return;
        case 6: Refuse(m_pFolder, "MS_COM_ERR_0203"); return;
        default: break;
    }
    const std::string parent = ParentFolders();
    if (!platform::text::Trim(parent).empty() && !folders.IsUnderListedFolder(parent, chosen)) {
        Refuse(m_pFolder, "MS_ADM_0124");
        return;
    }
    m_pFolder->setText(ToQString(folders.AddFolderToList(list, chosen)));
}

// Checks the id first and then the folders, and leaves at the first refusal. The members are
// written after all checks have passed, so until then the getters give the values as they were
// set.
void CQVXSmst45Dlg::OnOK() {
    const std::string id = FromQString(m_pId->text());
    if (m_nMode == modeAdd) {
        if (id.empty()) return Refuse(m_pId, "MS_ADM_0114");
        // Ids must be unique among the nodes directly under one parent; without a parent there is
        // nothing to compare with.
        if (m_pParent && m_pParent->GetLow(id)) return Refuse(m_pId, "MS_ADM_0115");
    } else if (m_nItemKind != kindRoot) {
        if (id.empty()) return Refuse(m_pId, "MS_ADM_0114");
        // An unchanged id skips the lookup, which would otherwise find the edited node itself and
        // report a duplicate. The root skips both this test and the one for an empty id.
        if (id != m_strId && m_pParent && m_pParent->GetLow(id)) return Refuse(m_pId, "MS_ADM_0115");
    }
    if (!CQVXNameCheck().CheckStrSysID(id)) {
        const std::string text = m_pHost ? m_pHost->FormatMessage("MS_COM_0111", sjis("システムID")) : "";
        return Refuse(m_pId, "MS_COM_0111", text);
    }
    std::string folderList = FromQString(m_pFolder->text());
    // A disabled folder field is checked as well, since its text is stored either way. An empty
    // list needs no check.
    if (!folderList.empty()) {
        CQVXSmFolder check(nullptr, CaseBlind());
        const uint8_t rc = check.CheckFolderList(folderList, ParentFolders());
        switch (rc) {
            // The list goes back into the field because the value stored below is read from there,
            // in the form in which the check left it.
            case 0: m_pFolder->setText(ToQString(folderList)); break;
            case 3: {
                const std::string text =
                    m_pHost ? m_pHost->FormatMessage("MS_COM_0113", sjis("資産格納場所")) : "";
                return Refuse(m_pFolder, "MS_COM_0113", text);
            }
            case 4: return Refuse(m_pFolder, "MS_COM_0102");
            case 5: return Refuse(m_pFolder, "MS_COM_0105");
            case 6: return Refuse(m_pFolder, "MS_ADM_0123");
            case 7: return Refuse(m_pFolder, "MS_ADM_0124");
            case 8: return Refuse(m_pFolder, "MS_COM_0117");
            // 1, and any code the check may come to give: the list is not taken.
            default: return Refuse(m_pFolder, "MS_ADM_0108");
        }
    }
    m_strId = id;
    m_strName = FromQString(m_pName->text());
    // The edit control separates lines by a bare line feed, while the outline is kept with CR LF,
    // so it is converted on the way in and back here.
    m_strOutline = QVXOutlineFromEdit(FromQString(m_pOutline->toPlainText()));
    // Index 0 is the no-link entry and -1 means nothing is selected; both store an empty database.
    m_strLinkDb = m_pDatabase->currentIndex() > 0 ? FromQString(m_pDatabase->currentText()) : std::string();
    m_strLinkDbSource = FromQString(m_pFolder->text());
    EndDialog(platform::ui::IDOK);
}

void CQVXSmst45Dlg::OnHelp() {
    if (m_pHost) m_pHost->ShowHelp("HP_ADM_0413");
}

// F1 ends here; other keys must reach the base class, or the dialog's own key handling would stop
// working.
void CQVXSmst45Dlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        OnHelp();
        return;
    }
    Dialog::keyPressEvent(event);
}
