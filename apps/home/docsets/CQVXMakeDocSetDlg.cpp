/*
 * Asks for a document set's name and writes the set under it. OnInitDialog builds the controls
 * from m_strName; OnOK then checks the typed name step by step, and each refusal shows a message
 * and leaves the dialog open for another try. Only a name that passes reaches
 * CQVXDocumentSetFile::Write. Documents, keys, values and subject are merely passed on, so they
 * must be filled before OK is pressed.
 */
#include "apps/home/docsets/CQVXMakeDocSetDlg.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/home/app/CQVHOMEApp.h"
#include "apps/home/docsets/CQVXDocumentSetFile.h"
#include "foundation/message/QVXCatalogueText.h"
#include "foundation/registry/QVXDocumentSetFiles.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"
#include "platform/ui/control_id.h"
#include "platform/ui/qt_text.h"

using platform::text::sjis;
using platform::ui::FromQString;
using platform::ui::ToQString;

namespace {

CQVXMessageInformationMap* Messages() {
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    return app ? app->m_pMessageMap.get() : nullptr;
}

// The return value is the answer to a question; only the overwrite check in OnOK uses it.
int Show(const std::string& id, const std::string& text = {}) {
    CQVXMessageInformationMap* m = Messages();
    if (!m) return platform::ui::IDCANCEL;
    return text.empty() ? m->ShowMessageWindow(id) : m->ShowMessageWindow(id, text);
}

std::string Formatted(const std::string& id, const std::vector<std::string>& inserts) {
    CQVXMessageInformationMap* m = Messages();
    return m ? QVXFormatCatalogueText(m->GetMessage(id), inserts) : std::string();
}

// Single-byte characters only: a double-byte character's second byte may
// be a backslash or a vertical bar.
bool HoldsForbiddenCharacter(const std::string& name) {
    // In CP932 the character 表 is 0x95 0x5C, and 0x5C alone is a backslash. NextChar steps over
    // both bytes, so such a name is accepted.
    for (size_t at = 0; at < name.size(); at = platform::text::NextChar(name, at))
        if (platform::text::CharLen(name, at) == 1 &&
            std::string_view("\\/;,:*?\"<>|").find(name[at]) != std::string_view::npos)
            return true;
    return false;
}

}  // namespace

CQVXMakeDocSetDlg::CQVXMakeDocSetDlg(QWidget* parent) : platform::ui::Dialog(parent, IDD) {}
CQVXMakeDocSetDlg::~CQVXMakeDocSetDlg() = default;

bool CQVXMakeDocSetDlg::OnInitDialog() {
    setWindowTitle(ToQString(sjis("ドキュメントセットの登録")));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(ToQString(sjis("ドキュメントセット名(&N)：")), this));
    m_pName = platform::ui::MakeControl<QLineEdit>(this, IDC_EDIT_NAME, ToQString(m_strName));
    row->addWidget(m_pName);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    // Returns the button so that OK can be made the default one.
    auto button = [&](int id, const char* text, auto handler) {
        auto* b = platform::ui::MakeControl<QPushButton>(this, id, ToQString(sjis(text)));
        connect(b, &QPushButton::clicked, this, handler);
        buttons->addWidget(b);
        return b;
    };
    button(platform::ui::IDOK, "OK", [this] { OnOK(); })->setDefault(true);
    button(platform::ui::IDCANCEL, "キャンセル", [this] { OnCancel(); });
    button(IDC_HELP, "ヘルプ(&H)", [this] { OnHelp(); });
    layout->addLayout(buttons);
    // Noted now because OnOK overwrites m_strName with the typed text even when it then refuses
    // the name; at a second try the member would no longer tell how the dialog was opened.
    m_bOpenedWithName = !m_strName.empty();
    return true;
}

void CQVXMakeDocSetDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        OnHelp();
        return;
    }
    platform::ui::Dialog::keyPressEvent(event);
}

void CQVXMakeDocSetDlg::OnHelp() {
    // Does nothing when there is no app or no help map.
    if (CQVHOMEApp* app = CQVHOMEApp::GetApp(); app && app->m_pHelpMap)
        app->m_pHelpMap->ShowHelpWindow("HP_TOP_1030");
}

void CQVXMakeDocSetDlg::OnOK() {
    m_strName = FromQString(m_pName->text());
    if (m_strName.empty()) {
        Show("MS_TOP_WAR_0270");
        return;
    }
    // Serves only the two checks below, so blanks around a category name do not let it through.
    // The file name uses the text as typed.
    const std::string trimmed = CQVXCommonProc::TrimBlanks(m_strName);
    for (const char* category : {"設計書", "一覧表", "調査用資料"})
        if (platform::text::EqualsNoCase(trimmed, sjis(category))) {
            Show("MS_TOP_ERR_0280");
            return;
        }
    if (HoldsForbiddenCharacter(trimmed)) {
        // The characters shown here must be kept the same as the list in HoldsForbiddenCharacter.
        Show("MS_TOP_ERR_0890", Formatted("MS_TOP_ERR_0890", {"\\ / ; , : * ? \" < > |"}));
        return;
    }
    // A file that another system's sets would take in (the set "B_X" of A
    // beside a system A_B) would be written and never listed.
    const std::string smf = CQVHOMEApp::GetApp()->m_CommonProc.GetActiveSystemFilePath();
    if (const std::string owner = QVXDocumentSetNameOwner(smf, m_strName); !owner.empty()) {
        // The name's head as typed: the part of the owner's id after ours, and "_".
        const size_t ours = platform::fs::Stem(smf).size();
        // With our system A, the owner A_B and the typed name "B_X", the sizes are 1 and 3, so the
        // first two characters, "B_", are shown as the part to change.
        const std::string head = m_strName.substr(0, owner.size() > ours ? owner.size() - ours : 0);
        Show("MS_TOP_ERR_0905", Formatted("MS_TOP_ERR_0905", {head, owner}));
        return;
    }
    CQVXDocumentSetFile set;
    set.SetName(m_strName);
    const std::string path = set.GetFilePath();
    // At most 259 bytes are allowed, folder and ending included, and the message tells how many
    // are too many: a path of 262 gives 3. An empty path passes here and is refused by Write.
    if (path.size() >= 260) {
        Show("MS_TOP_ERR_0900", Formatted("MS_TOP_ERR_0900", {std::to_string(path.size() - 259)}));
        return;
    }
    if (CQVXCommonProc::IsFileExist(path)) {
        // An existing file leads to one of three courses: a name typed into an empty dialog asks
        // with one message, a name given at opening asks with another if m_bAskOverwrite is set,
        // and otherwise the file is replaced without a question. Only IDNO returns to the dialog.
        int answer = platform::ui::IDYES;
        if (!m_bOpenedWithName)
            answer = Show("MS_TOP_WAR_0260");
        else if (m_bAskOverwrite)
            answer = Show("MS_TOP_INF_0440");
        if (answer == platform::ui::IDNO) return;
    }
    // A failed write also closes the dialog, after Write's own message, and the caller sees it as
    // a cancel.
    EndDialog(set.Write(m_saDocuments, m_saKeys, m_saValues, m_nSubject) ? platform::ui::IDOK
                                                                         : platform::ui::IDCANCEL);
}
