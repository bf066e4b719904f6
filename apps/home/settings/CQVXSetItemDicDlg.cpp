// The dictionary application dialog.
#include "apps/home/settings/CQVXSetItemDicDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/home/settings/CQVXSettingsHost.h"
#include "apps/home/settings/QVXEditLimit.h"
#include "apps/home/settings/QVXItemDicList.h"
#include "apps/listctrl/CListCtrlEx.h"
#include "foundation/common/QVXPathFunc.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"

namespace txt = platform::text;
namespace ui = platform::ui;
using ui::MakeControl;
using ui::ToQString;

namespace {
// Lets the user pick one item dictionary out of a folder, or none, and keeps the path for the
// caller to read. The constructor builds the controls and the row helper. The caller then sets the
// target, the applied path and the folder, and must do so before OnInitDialog turns them into the
// three texts and the list. OnRegister and OnRelease change m_strApplied and its display text
// together and redraw through ShowStatics. The OK button copies nothing, since m_strApplied
// already holds the choice.
constexpr size_t kMaxStatic = 256;
}

CQVXSetItemDicDlg::CQVXSetItemDicDlg(CQVXSettingsHost* host, QWidget* parent, const QVXItemDicIds& ids)
    : Dialog(parent, ids.nSetDlg), m_pHost(host) {
    setWindowTitle(ToQString(txt::sjis("項目ディクショナリ設定(QV-MIRVEL)")));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_pStatics[0] = MakeControl<QLabel>(this, ids.nSetTargetLabel);
    m_pStatics[1] = MakeControl<QLabel>(this, ids.nSetTargetName);
    m_pStatics[2] = MakeControl<QLabel>(this, ids.nSetApplied);
    grid->addWidget(m_pStatics[0], 0, 0);
    grid->addWidget(m_pStatics[1], 0, 1);
    grid->addWidget(new QLabel(ToQString(txt::sjis("適用項目ディクショナリ名")), this), 1, 0);
    grid->addWidget(m_pStatics[2], 1, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    m_pList = MakeControl<CListCtrlEx>(this, ids.nSetList);
    m_pList->setMinimumSize(410, 200);
    auto* label = new QLabel(ToQString(txt::sjis("項目ディクショナリ一覧(&L):")), this);
    label->setBuddy(m_pList);
    left->addWidget(label);
    left->addWidget(m_pList, 1);
    middle->addLayout(left, 1);
    auto* side = new QVBoxLayout;
    auto* reg = MakeControl<QPushButton>(this, ids.nSetRegister, ToQString(txt::sjis("登録(&R)")));
    auto* rel = MakeControl<QPushButton>(this, ids.nSetRelease, ToQString(txt::sjis("解除(&U)")));
    side->addStretch();
    side->addWidget(reg);
    side->addWidget(rel);
    side->addStretch();
    middle->addLayout(side);
    layout->addLayout(middle, 1);
    auto* row = new QHBoxLayout;
    auto* ok = MakeControl<QPushButton>(this, ui::IDOK, QString("OK"));
    auto* cancel = MakeControl<QPushButton>(this, ui::IDCANCEL, ToQString(txt::sjis("キャンセル")));
    auto* help = MakeControl<QPushButton>(this, IDC_HELP, ToQString(txt::sjis("ヘルプ(&H)")));
    ok->setDefault(true);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addWidget(help);
    layout->addLayout(row);
    connect(reg, &QPushButton::clicked, this, [this] { OnRegister(); });
    connect(rel, &QPushButton::clicked, this, [this] { OnRelease(); });
    connect(ok, &QPushButton::clicked, this, [this] { EndDialog(ui::IDOK); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
    // Made last because it works on the list control built above.
    m_pRows = std::make_unique<QVXItemDicRows>(m_pList);
}

CQVXSetItemDicDlg::~CQVXSetItemDicDlg() {
    // The list control is still alive here: as a child widget it is deleted by the base
    // destructor, after the members are gone. Clearing in the body therefore runs while both the
    // helper and its control exist.
    m_pRows->Clear();
}

void CQVXSetItemDicDlg::ShowStatics() {
    m_pStatics[0]->setText(ToQString(m_strTargetLabel));
    m_pStatics[1]->setText(ToQString(m_strTargetName));
    m_pStatics[2]->setText(ToQString(m_strAppliedDisplay));
}

bool CQVXSetItemDicDlg::OnInitDialog() {
    // Any non-zero flag selects the system text, 0 the database text.
    m_strTargetLabel = QVXCutToBytes(txt::sjis(m_bySystemTarget ? "システム" : "データベース"), kMaxStatic);
    std::string base;
    // With no path applied, base stays empty and the third text is blank.
    if (!m_strApplied.empty()) GetBaseFilename(m_strApplied, base);
    m_strAppliedDisplay = QVXCutToBytes(base, kMaxStatic);
    ShowStatics();
    // The columns come before the rows; when they cannot be made, the list is left unfilled and
    // nothing is selected.
    if (!m_pRows->InsertColumns()) return false;
    m_pRows->Refill(m_strFolder);
    m_pRows->Select(0);
    return true;
}

void CQVXSetItemDicDlg::OnRegister() {
    const int row = m_pRows->Selected();
    // With no row selected the earlier choice stays as it is.
    if (row < 0) return;
    // Taken at once, not at OK, so the caller has to look at the dialog's result before it uses
    // the path. The display text serves the label only; cutting it to 256 bytes does not touch the
    // path.
    m_strApplied = m_pRows->Path(row);
    m_strAppliedDisplay = QVXCutToBytes(m_pRows->BaseName(row), kMaxStatic);
    ShowStatics();
}

void CQVXSetItemDicDlg::OnRelease() {
    // An empty path tells the caller that no dictionary applies.
    m_strApplied.clear();
    m_strAppliedDisplay.clear();
    ShowStatics();
}

void CQVXSetItemDicDlg::OnHelp() {
    if (m_pHost) m_pHost->ShowHelp("HP_ADM_0605");
}

void CQVXSetItemDicDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        OnHelp();
        return;
    }
    Dialog::keyPressEvent(event);
}
