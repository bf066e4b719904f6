// CSV format dialog of the investigation wizard.
#include "apps/filelink/wizards/CQVXExacsvDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include "apps/filelink/app/CQVFILELINKApp.h"

using platform::ui::MakeControl;

namespace {

// Up and down arrows beside a number edit: a step from a number outside the
// range lands on its nearest end.
QWidget* MakeSpin(QWidget* parent, int id, QLineEdit* edit, int lower, int upper) {
    auto* spin = MakeControl<QWidget>(parent, id);
    auto* column = new QVBoxLayout(spin);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int step : {1, -1}) {
        auto* arrow = new QToolButton(spin);
        arrow->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
        arrow->setAutoRepeat(true);
        arrow->setFixedHeight(11);
        column->addWidget(arrow);
        QObject::connect(arrow, &QToolButton::clicked, edit, [edit, step, lower, upper] {
            long value = edit->text().toLong() + step;
            value = value < lower ? lower : value > upper ? upper : value;
            edit->setText(QString::number(value));
        });
    }
    return spin;
}

QLineEdit* MakeNumberEdit(QWidget* parent, int id) {
    auto* edit = MakeControl<QLineEdit>(parent, id);
    edit->setMaxLength(5);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
    return edit;
}

}  // namespace

CQVXExacsvDlg::CQVXExacsvDlg(QWidget* parent) : CQVXExaDialog(parent, IDD, "CSV形式指定", "HP_WRK_0713") {}

bool CQVXExacsvDlg::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto* lineLimit = MakeControl<QCheckBox>(this, IDC_LINE_LIMIT, QString::fromUtf8("項目数制限を行う(&L)"));
    auto* lines = MakeNumberEdit(this, IDC_LINES);
    auto* columnLimit =
        MakeControl<QCheckBox>(this, IDC_COLUMN_LIMIT, QString::fromUtf8("区切り数制限を行う(&B)"));
    auto* columns = MakeNumberEdit(this, IDC_COLUMNS);
    grid->addWidget(lineLimit, 0, 0);
    grid->addWidget(lines, 0, 1);
    grid->addWidget(MakeSpin(this, IDC_LINES_SPIN, lines, kMinLimit, kMaxLimit), 0, 2);
    grid->addWidget(columnLimit, 1, 0);
    grid->addWidget(columns, 1, 1);
    grid->addWidget(MakeSpin(this, IDC_COLUMNS_SPIN, columns, kMinLimit, kMaxLimit), 1, 2);
    layout->addLayout(grid);
    layout->addWidget(
        MakeControl<QCheckBox>(this, IDC_HEADER, QString::fromUtf8("ヘッダー部を出力する(&C)")));
    AddButtons(layout);
    connect(lineLimit, &QCheckBox::clicked, this, [this] { OnLineLimitCheck(); });
    connect(columnLimit, &QCheckBox::clicked, this, [this] { OnColumnLimitCheck(); });

    const CQVXOutInfomation& info = Info();
    lines->setText(QString::number(info.m_nCsvMaxLines));
    columns->setText(QString::number(info.m_nCsvMaxColumns));
    Check(IDC_LINE_LIMIT, info.m_bCsvLineLimit == 1);
    OnLineLimitCheck();
    Check(IDC_COLUMN_LIMIT, info.m_bCsvColumnLimit == 1);
    OnColumnLimitCheck();
    Check(IDC_HEADER, info.m_bCsvHeader == 1);
    return true;
}

void CQVXExacsvDlg::OnLineLimitCheck() {
    Enable(IDC_LINES, IsChecked(IDC_LINE_LIMIT));
    Enable(IDC_LINES_SPIN, IsChecked(IDC_LINE_LIMIT));
}

void CQVXExacsvDlg::OnColumnLimitCheck() {
    Enable(IDC_COLUMNS, IsChecked(IDC_COLUMN_LIMIT));
    Enable(IDC_COLUMNS_SPIN, IsChecked(IDC_COLUMN_LIMIT));
}

long CQVXExacsvDlg::Number(int id) const {
    auto* edit = GetDlgItemAs<QLineEdit>(id);
    return edit ? edit->text().toLong() : 0;
}

void CQVXExacsvDlg::OnOK() {
    // Both limits are checked before either is stored, so that a refused
    // entry followed by Cancel leaves the record as it was.
    const bool lineLimit = IsChecked(IDC_LINE_LIMIT);
    const bool columnLimit = IsChecked(IDC_COLUMN_LIMIT);
    const long lines = Number(IDC_LINES);
    const long columns = Number(IDC_COLUMNS);
    if (lineLimit && (lines < kMinLimit || lines > kMaxLimit)) {
        Message("MS_WRK_0107");
        if (QWidget* edit = GetDlgItem(IDC_LINES)) edit->setFocus();
        return;
    }
    if (columnLimit && (columns < kMinLimit || columns > kMaxLimit)) {
        Message("MS_WRK_0108");
        if (QWidget* edit = GetDlgItem(IDC_COLUMNS)) edit->setFocus();
        return;
    }
    CQVXOutInfomation& info = Info();
    if (lineLimit) info.m_nCsvMaxLines = static_cast<int>(lines);
    if (columnLimit) info.m_nCsvMaxColumns = static_cast<int>(columns);
    info.m_bCsvLineLimit = lineLimit ? 1 : 0;
    info.m_bCsvColumnLimit = columnLimit ? 1 : 0;
    info.m_bCsvHeader = IsChecked(IDC_HEADER) ? 1 : 0;
    EndDialog(platform::ui::IDOK);
}
