// The Japanese-name function choice.
#include "apps/home/settings/CQVXItemDicSelectDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "apps/home/settings/QVXItemDicList.h"
#include "platform/text/sjis.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "sysstore/CQVXDatabase.h"
#include "sysstore/CQVXSysManage.h"
#include "sysstore/CQVXSysStruct.h"

namespace txt = platform::text;
namespace ui = platform::ui;
using ui::MakeControl;
using ui::ToQString;

// Shows the stored choice between two functions as radio buttons and writes back a new one. The
// system is opened twice through the callbacks: briefly in OnInitDialog to preselect a button, and
// again in OnOK to store the result. Each successful open is paired with a close on every path.
// When the first open fails, OnInitDialog sets m_bEndedInInit and DoModal returns without running
// the dialog.
CQVXItemDicSelectDlg::CQVXItemDicSelectDlg(OpenSystem open, CloseSystem close, int viewerUsable,
                                           QWidget* parent)
    : Dialog(parent, IDD),
      m_fnOpen(std::move(open)),
      m_fnClose(std::move(close)),
      m_bViewerUsable(viewerUsable) {
    setWindowTitle(ToQString(txt::sjis("日本語名標出力機能の選択")));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(ToQString(txt::sjis("日本語名標出力機能を選択してください。")), this));
    m_pBuiltin =
        MakeControl<QRadioButton>(this, IDC_BUILTIN, ToQString(txt::sjis("QV-MIRVELを使用する(&O)")));
    m_pOutside = MakeControl<QRadioButton>(this, IDC_OUTSIDE, ToQString(txt::sjis("Orrel を使用する(&P)")));
    layout->addWidget(m_pBuiltin);
    layout->addWidget(m_pOutside);
    auto* row = new QHBoxLayout;
    auto* ok = MakeControl<QPushButton>(this, ui::IDOK, QString("OK"));
    auto* cancel = MakeControl<QPushButton>(this, ui::IDCANCEL, ToQString(txt::sjis("キャンセル")));
    ok->setDefault(true);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

// Initialisation is forced first so that m_bEndedInInit is settled before the modal run is decided
// on.
int CQVXItemDicSelectDlg::DoModal() {
    EnsureInitialised();
    if (m_bEndedInInit) return ui::IDCANCEL;
    return Dialog::DoModal();
}

bool CQVXItemDicSelectDlg::OnInitDialog() {
    m_pBuiltin->setChecked(true);
    if (!m_bViewerUsable) m_pOutside->setEnabled(false);
    CQVXSysManage* sys = m_fnOpen ? m_fnOpen() : nullptr;
    if (!sys) {
        m_bEndedInInit = true;
        return false;
    }
    // Any stored value other than 2, including 0, selects the built-in function. A stored 2 checks
    // the outside button even when it has just been disabled.
    if (sys->GetApplyDicType() == 2)
        m_pOutside->setChecked(true);
    else
        m_pBuiltin->setChecked(true);
    // Closed before the user starts choosing, which is why OnOK has to open the system again.
    if (m_fnClose) m_fnClose(sys);
    return true;
}

void CQVXItemDicSelectDlg::OnOK() {
    CQVXSysManage* sys = m_fnOpen ? m_fnOpen() : nullptr;
    if (!sys) return;
    const uint8_t stored = sys->GetApplyDicType();
    const bool builtin = m_pBuiltin->isChecked(), outside = m_pOutside->isChecked();
    // Only a real switch needs the question: built-in over a stored 2, or outside over a stored 1.
    // With 0 stored, either choice is saved without asking.
    if ((builtin && stored == 2) || (outside && stored == 1)) {
        const std::string question = txt::sjis(
            "選択機能を変更するためには適用済の項目ディクショナリを全て解除する必要があります。"
            "項目ディクショナリの解除を行ってもよろしいですか？");
        if (QVXItemDicBox(this, question, ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES) {
            // Declining still has to close the system; the dialog stays open and nothing has been
            // changed.
            if (m_fnClose) m_fnClose(sys);
            return;
        }
        // Dictionaries are recorded both on the root structure and on each database, so both
        // places are reset before the new type is set.
        if (CQVXSysStruct* root = sys->GetSysStruct()) {
            root->SetDicFilename("");
            root->SetDicType(0);
        }
        for (const auto& db : *sys->GetAllDb()) {
            db->SetDicFilename("");
            db->SetDicType(0);
        }
    }
    if (builtin)
        sys->SetApplyDicType(1);
    else if (outside)
        sys->SetApplyDicType(2);
    // Closing comes after the last change because the close callback is what writes the system
    // back.
    if (m_fnClose) m_fnClose(sys);
    EndDialog(ui::IDOK);
}
