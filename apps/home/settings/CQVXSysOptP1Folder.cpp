// The system option sheet's folder page.
#include "apps/home/settings/CQVXSysOptP1Folder.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/home/settings/CQVXSettingsHost.h"
#include "apps/home/settings/QVXEditLimit.h"
#include "foundation/check/CQVXDataInput.h"
#include "foundation/check/CQVXSelFolder.h"
#include "foundation/common/QVXPathFunc.h"
#include "platform/fs/current_folder.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"

using platform::text::sjis;
using platform::ui::FromQString;
using platform::ui::MakeControl;
using platform::ui::ToQString;

namespace {
// Edits four folders of a system, each in a group with a field and a browse button. The setters
// load the members, OnInitDialog shows them, OnBrowse changes only the text of a field, and
// OnKillActive checks the fields and stores them. Controls are found by their ids from m_ids,
// which tie each button to its field and member. This limit in bytes holds for typed and for
// browsed folders.
constexpr size_t kMaxFolder = 256;
}

CQVXSysOptP1Folder::CQVXSysOptP1Folder(CQVXSettingsHost* host, const QVXSysOptIds& ids)
    : CQVXSettingsPage(host, ids.nFolderPage, sjis("フォルダ設定"), "HP_ADM_0418"), m_ids(ids) {}

bool CQVXSysOptP1Folder::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    auto addGroup = [&](int groupId, const char* caption, int editId, int browseId, const char* browseText,
                        const std::string& value) {
        // Only a group with a number can be looked up later; 0 builds a plain group box.
        auto* group = groupId ? MakeControl<QGroupBox>(this, groupId, ToQString(sjis(caption)))
                              : new QGroupBox(ToQString(sjis(caption)), this);
        auto* row = new QHBoxLayout(group);
        auto* edit = MakeControl<QLineEdit>(group, editId);
        QVXLimitEditBytes(edit, kMaxFolder);
        edit->setText(ToQString(value));
        edit->setMinimumWidth(360);
        row->addWidget(edit, 1);
        auto* browse = MakeControl<QPushButton>(group, browseId, ToQString(sjis(browseText)));
        row->addWidget(browse);
        // browseId is captured by value, since the parameter is gone by the time the button is
        // clicked.
        connect(browse, &QPushButton::clicked, this, [this, browseId] { OnBrowse(browseId); });
        layout->addWidget(group);
        return group;
    };
    addGroup(0, "カレント用フォルダ指定(&C)", m_ids.nCurrent, m_ids.nCurrentBrowse, "参照(&D)...",
             m_strCurrentFolder);
    addGroup(0, "作業用フォルダ指定(&W)", m_ids.nWork, m_ids.nWorkBrowse, "参照(&X)...", m_strWorkFolder);
    addGroup(0, "利用者テンプレート格納フォルダ指定(&T)", m_ids.nTemplate, m_ids.nTemplateBrowse,
             "参照(&U)...", m_strTemplateFolder);
    QGroupBox* vkad = addGroup(m_ids.nVkadGroup, "画面／帳票定義体格納フォルダ指定(&S)", m_ids.nVkad,
                               m_ids.nVkadBrowse, "参照(&F)...", m_strVkadFolder);
    layout->addStretch();
    // The screen and form definition folder cannot be edited for a Windows system. Without a host
    // the question is asked for platform 0.
    if (QVXIsWindowsSystem(GetHost() ? GetHost()->GetSystemPlatform() : 0)) {
        vkad->setEnabled(false);
        Enable(m_ids.nVkad, false);
        Enable(m_ids.nVkadBrowse, false);
    }
    return true;
}

// Turns the button's id into the field to fill, the stored folder to start from and a fallback. An
// id that is none of the four does nothing. The start is the stored member, not text typed since
// the page was opened.
void CQVXSysOptP1Folder::OnBrowse(int button) {
    int edit = 0;
    const std::string* stored = nullptr;
    // The system folder is the fallback for three of the buttons; the work folder replaces it with
    // the temporary folder.
    std::string fallback = m_strSystemFolder;
    if (button == m_ids.nCurrentBrowse) {
        edit = m_ids.nCurrent;
        stored = &m_strCurrentFolder;
    } else if (button == m_ids.nWorkBrowse) {
        edit = m_ids.nWork;
        stored = &m_strWorkFolder;
        fallback = platform::fs::TempFolder();
    } else if (button == m_ids.nTemplateBrowse) {
        edit = m_ids.nTemplate;
        stored = &m_strTemplateFolder;
    } else if (button == m_ids.nVkadBrowse) {
        edit = m_ids.nVkad;
        stored = &m_strVkadFolder;
    } else {
        return;
    }
    // The browser starts in the current folder; it comes back when done.
    platform::fs::CurrentFolderScope scope;
    // An empty stored folder goes to the fallback without a word. One that cannot be entered is
    // reported first, and browsing then goes on from the fallback.
    bool entered = false;
    if (!stored->empty()) {
        entered = scope.Enter(*stored) == platform::fs::CurrentFolderScope::Result::entered;
        if (!entered) Message("MS_ADM_0122");
    }
    if (!entered) scope.Enter(fallback);
    CQVXSelFolder browser(this);
    if (!browser.Browse()) return;
    // A folder of exactly 256 bytes is accepted; one of 257 is refused and the field keeps its
    // text.
    if (browser.m_strFolder.size() > kMaxFolder) {
        Message("MS_COM_0105");
        return;
    }
    if (auto* field = GetDlgItemAs<QLineEdit>(edit)) field->setText(ToQString(browser.m_strFolder));
}

// Works in two passes. The first cleans and checks the fields in order and stops at the first
// folder that does not exist; the second copies all of them into the members. A refusal therefore
// leaves the members unchanged, though fields already passed show their cleaned text. An empty
// field is accepted.
bool CQVXSysOptP1Folder::OnKillActive() {
    struct Field {
        int id;
        const char* message;
    };
    const Field fields[] = {{m_ids.nCurrent, "MS_COM_0102"},
                            {m_ids.nWork, "MS_ADM_0103"},
                            {m_ids.nTemplate, "MS_ADM_0104"},
                            {m_ids.nVkad, "MS_ADM_0131"}};
    for (const Field& f : fields) {
        auto* edit = GetDlgItemAs<QLineEdit>(f.id);
        if (!edit) continue;
        std::string text = FromQString(edit->text());
        if (!text.empty()) {
            // Blanks before the first level and after the last belong to
            // those levels: they go too.
            std::string folder;
            TrimLastSeparator(platform::text::Trim(text), folder);
            CQVXDataInput().DeleteFrontRearSpace(folder);
            // Tests the cleaned text, which is also what the field and the member receive.
            if (!IsFolderExist(folder)) {
                Message(f.message);
                edit->setFocus();
                return false;
            }
            text = folder;
            edit->setText(ToQString(text));
        }
        // An empty template folder is passed on too, so clearing the field clears the sheet's
        // value.
        if (f.id == m_ids.nTemplate && m_pTemplateSink) *m_pTemplateSink = text;
    }
    // A control that is not found leaves its member as it was.
    auto take = [this](int id, std::string& member) {
        if (auto* edit = GetDlgItemAs<QLineEdit>(id)) member = FromQString(edit->text());
    };
    take(m_ids.nCurrent, m_strCurrentFolder);
    take(m_ids.nWork, m_strWorkFolder);
    take(m_ids.nTemplate, m_strTemplateFolder);
    take(m_ids.nVkad, m_strVkadFolder);
    return true;
}
