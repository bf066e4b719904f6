// The call-resolution dialog.
#include "apps/home/settings/CQVXCallSolutionDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/home/settings/CQVXSettingsHost.h"
#include "apps/home/settings/QVXEditLimit.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"

using platform::text::sjis;
using platform::ui::MakeControl;
using platform::ui::ToQString;

// Asks for three names and hands them back through getters once the user presses OK. OnInitDialog
// builds the fields and wires the buttons, and OnOK copies the texts to the members and ends the
// dialog only if none is empty. Control numbers come from the ids argument, so the same dialog can
// be built with another set. The host may be null, in which case messages and help are skipped.
CQVXCallSolutionDlg::CQVXCallSolutionDlg(CQVXSettingsHost* host, QWidget* parent, const Ids& ids)
    : Dialog(parent, ids.dialog), m_pHost(host), m_ids(ids) {
    setWindowTitle(ToQString(sjis("一意名呼出しの解決指定")));
}

bool CQVXCallSolutionDlg::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    const struct {
        int id;
        const char* label;
    } fields[] = {{m_ids.program, "プログラム名(&P)："},
                  {m_ids.ident, "一意名(&I)："},
                  {m_ids.subProgram, "副プログラム名(&A)："}};
    // The field order here must match the values array in OnOK, since both index m_pEdits by
    // position.
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(ToQString(sjis(fields[i].label)), this);
        m_pEdits[i] = MakeControl<QLineEdit>(this, fields[i].id);
        QVXLimitEditBytes(m_pEdits[i], kMaxName);
        // The buddy link makes the label's "&" shortcut move the focus to its field.
        label->setBuddy(m_pEdits[i]);
        grid->addWidget(label, i, 0);
        grid->addWidget(m_pEdits[i], i, 1);
    }
    layout->addLayout(grid);
    auto* row = new QHBoxLayout;
    auto* ok = MakeControl<QPushButton>(this, platform::ui::IDOK, QString("OK"));
    auto* cancel = MakeControl<QPushButton>(this, platform::ui::IDCANCEL, ToQString(sjis("キャンセル")));
    auto* help = MakeControl<QPushButton>(this, m_ids.help, ToQString(sjis("ヘルプ")));
    ok->setDefault(true);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addWidget(help);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
    return true;
}

void CQVXCallSolutionDlg::OnOK() {
    std::string* values[] = {&m_strProgramName, &m_strIdentName, &m_strSubPrgName};
    // All three texts are copied before any check, so the members hold the current input even when
    // OK is refused.
    for (int i = 0; i < 3; ++i) *values[i] = platform::ui::FromQString(m_pEdits[i]->text());
    // The first empty field in display order gets the focus, and the dialog stays open. With only
    // the second field empty, the focus goes to m_pEdits[1].
    for (int i = 0; i < 3; ++i)
        if (values[i]->empty()) {
            if (m_pHost) m_pHost->ShowMessage("MS_ADM_ERR_0230");
            m_pEdits[i]->setFocus();
            return;
        }
    EndDialog(platform::ui::IDOK);
}

void CQVXCallSolutionDlg::OnHelp() {
    if (m_pHost) m_pHost->ShowHelp("HP_ADM_0462");
}

void CQVXCallSolutionDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        // F1 ends here and is not passed on to the base class.
        OnHelp();
        return;
    }
    Dialog::keyPressEvent(event);
}
