// The dictionary list dialog.
#include "apps/home/settings/CQVXUpdateItemDicDlg.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/home/settings/CQVXGenerateItemDicDlg.h"
#include "apps/home/settings/CQVXSettingsHost.h"
#include "apps/home/settings/QVXItemDicList.h"
#include "apps/listctrl/CListCtrlEx.h"
#include "foundation/message/CQVXFileDialog.h"
#include "foundation/namedic/CQVXOriginalDic.h"
#include "platform/fs/files.h"
#include "platform/text/sjis.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"

namespace txt = platform::text;
namespace ui = platform::ui;
using ui::MakeControl;
using ui::ToQString;

namespace {

const char* const kCsvFilter = "CSVファイル(*.csv)|*.csv||";

// The CSV file chosen in the open or save dialog, empty after Cancel.
std::string ChooseCsv(QWidget* owner, bool open) {
    // Kept in a local because the dialog gets only a pointer into it, which must stay valid while
    // the dialog runs.
    const std::string filter = txt::sjis(kCsvFilter);
    CQVXFileDialog dialog(open, "csv", nullptr, ui::OFN_HIDEREADONLY | ui::OFN_OVERWRITEPROMPT,
                          filter.c_str(), owner);
    // Any result but OK gives an empty path, which the callers take as a silent cancel.
    if (dialog.DoModalEx() != ui::IDOK) return {};
    return dialog.GetPathName();
}

}  // namespace

// Builds the list and the buttons; the row helper comes last because it works on the finished list
// control. The handlers share one pattern: take the selected row, ask the user, work on the
// dictionary file through a local CQVXOriginalDic, then report. The list itself is only refilled
// from the folder, never edited row by row.
CQVXUpdateItemDicDlg::CQVXUpdateItemDicDlg(CQVXSettingsHost* host, QWidget* parent, const QVXItemDicIds& ids)
    : Dialog(parent, ids.nFileDlg), m_pHost(host), m_ids(ids) {
    setWindowTitle(ToQString(txt::sjis("項目ディクショナリ更新(QV-MIRVEL)")));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    m_pList = MakeControl<CListCtrlEx>(this, ids.nFileList);
    m_pList->setMinimumSize(410, 220);
    auto* label = new QLabel(ToQString(txt::sjis("項目ディクショナリ一覧(&L):")), this);
    label->setBuddy(m_pList);
    left->addWidget(label);
    left->addWidget(m_pList, 1);
    layout->addLayout(left, 1);
    auto* side = new QVBoxLayout;
    const struct {
        int id;
        const char* caption;
        void (CQVXUpdateItemDicDlg::*handler)();
    } buttons[] = {{ids.nFileNew, "新規作成(&C)...", &CQVXUpdateItemDicDlg::OnNew},
                   {ids.nFileImport, "移入(&E)...", &CQVXUpdateItemDicDlg::OnImport},
                   {ids.nFileDelete, "削除(&D)...", &CQVXUpdateItemDicDlg::OnDelete},
                   {ids.nFileExport, "移出(&O)...", &CQVXUpdateItemDicDlg::OnExport}};
    for (const auto& b : buttons) {
        auto* button = MakeControl<QPushButton>(this, b.id, ToQString(txt::sjis(b.caption)));
        // The handler pointer is copied into the lambda, since the button table is gone when the
        // constructor returns and the click comes later.
        connect(button, &QPushButton::clicked, this, [this, h = b.handler] { (this->*h)(); });
        side->addWidget(button);
    }
    side->addStretch();
    auto* close = MakeControl<QPushButton>(this, ui::IDOK, ToQString(txt::sjis("閉じる")));
    auto* help = MakeControl<QPushButton>(this, IDC_HELP, ToQString(txt::sjis("ヘルプ(&H)")));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, [this] { EndDialog(ui::IDOK); });
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
    side->addWidget(close);
    side->addWidget(help);
    layout->addLayout(side);
    m_pRows = std::make_unique<QVXItemDicRows>(m_pList);
}

// The rows are cleared while the list control still exists; as a child widget it is destroyed only
// later, by the base class.
CQVXUpdateItemDicDlg::~CQVXUpdateItemDicDlg() {
    m_pRows->Clear();
}

bool CQVXUpdateItemDicDlg::OnInitDialog() {
    // The columns must be there before Refill puts rows under them; if they cannot be made, the
    // dialog reports failed initialisation.
    if (!m_pRows->InsertColumns()) return false;
    m_pRows->Refill(m_strFolder);
    m_pRows->Select(0);
    return true;
}

std::unique_ptr<CQVXGenerateItemDicDlg> CQVXUpdateItemDicDlg::MakeCreateDialog(const std::string& folder) {
    return std::make_unique<CQVXGenerateItemDicDlg>(folder, this, m_ids);
}

// Creates a dictionary holding only the title entered and stores it at the path the create dialog
// gives. Entries come later through OnImport, as the closing message tells the user.
void CQVXUpdateItemDicDlg::OnNew() {
    const std::unique_ptr<CQVXGenerateItemDicDlg> dialog = MakeCreateDialog(m_strFolder);
    CQVXGenerateItemDicDlg& create = *dialog;
    if (create.DoModal() != ui::IDOK) return;
    CQVXOriginalDic dic;
    dic.SetTitle(create.GetTitle());
    if (!dic.StoreDic(create.GetDictionaryPath())) {
        QVXItemDicBox(this, txt::sjis("項目ディクショナリ生成に失敗しました。"), ui::MB_OK | ui::MB_ICONHAND);
        return;
    }
    m_pRows->Refill(m_strFolder);
    // Refill rebuilds the rows, so the new dictionary is found again by its path rather than by a
    // remembered row number. The create dialog object is still alive here and supplies that path.
    m_pRows->Select(m_pRows->Find(create.GetDictionaryPath()));
    QVXItemDicBox(this,
                  txt::sjis("項目ディクショナリを作成しました。"
                            "この項目ディクショナリを利用するためには移入処理を行ってください。"),
                  ui::MB_OK | ui::MB_ICONINFORMATION);
}

// Loads the selected dictionary, imports the CSV into that object and stores it back to the same
// path. StoreDic comes last and only after Import has succeeded, so a cancel, a failed load or a
// rejected CSV ends before this method writes the dictionary.
void CQVXUpdateItemDicDlg::OnImport() {
    const int row = m_pRows->Selected();
    if (row < 0) return;
    const std::string csv = ChooseCsv(this, true);
    if (csv.empty()) return;
    // The path serves three steps: loading, the import call and storing. Taking it once keeps them
    // on the same file.
    const std::string path = m_pRows->Path(row);
    CQVXOriginalDic dic;
    if (!dic.LoadDic(path)) {
        QVXItemDicBox(this, txt::sjis("日本語辞書の読込みに失敗しました。"), ui::MB_OK | ui::MB_ICONHAND);
        return;
    }
    // A file with a rejected line leaves the dictionary file as it was.
    if (!dic.Import(csv, path, m_strErrorFile)) {
        QVXItemDicBox(this, txt::sjis("日本語辞書の内容に誤りがあります。"), ui::MB_OK | ui::MB_ICONHAND);
        return;
    }
    if (!dic.StoreDic(path)) {
        QVXItemDicBox(this, txt::sjis("日本語辞書の書込みに失敗しました。"), ui::MB_OK | ui::MB_ICONHAND);
        return;
    }
    QVXItemDicBox(this, txt::sjis("移入処理を完了しました。"), ui::MB_OK | ui::MB_ICONINFORMATION);
}

// Reads the selected dictionary and writes it to the chosen CSV; the dictionary file is not stored
// again. A nonzero result from Export means success and picks the message.
void CQVXUpdateItemDicDlg::OnExport() {
    const int row = m_pRows->Selected();
    if (row < 0) return;
    const std::string csv = ChooseCsv(this, false);
    if (csv.empty()) return;
    CQVXOriginalDic dic;
    if (!dic.LoadDic(m_pRows->Path(row))) return;
    const bool done = dic.Export(csv) != 0;
    QVXItemDicBox(
        this,
        txt::sjis(done ? "項目ディクショナリの移出が完了しました" : "項目ディクショナリの移出に失敗しました"),
        ui::MB_OK | ui::MB_ICONINFORMATION);
}

void CQVXUpdateItemDicDlg::OnDelete() {
    const int row = m_pRows->Selected();
    if (row < 0) return;
    const std::string question = txt::sjis("項目ディクショナリ「") + m_pRows->BaseName(row) +
                                 txt::sjis("」を削除してよろしいですか？");
    // Only an explicit Yes goes on; any other answer leaves the file and the list as they are.
    if (QVXItemDicBox(this, question, ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES) return;
    const std::string path = m_pRows->Path(row);
    // When the file cannot be removed, the method returns before Refill, so the row and its
    // selection stay and the user can try again.
    if (!platform::fs::RemoveFile(path)) {
        QVXItemDicBox(this, path + txt::sjis(" を削除できませんでした。"),
                      ui::MB_OK | ui::MB_ICONEXCLAMATION);
        return;
    }
    // The row numbers taken above no longer hold after this. The deleted row cannot be selected
    // again, so the selection goes to the first one.
    m_pRows->Refill(m_strFolder);
    m_pRows->Select(0);
    QVXItemDicBox(this, txt::sjis("削除処理を完了しました。"), ui::MB_OK | ui::MB_ICONINFORMATION);
}

void CQVXUpdateItemDicDlg::OnHelp() {
    if (m_pHost) m_pHost->ShowHelp("HP_ADM_0601");
}

// F1 is handled here and not passed on, so help opens once; every other key goes to the base
// dialog.
void CQVXUpdateItemDicDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        OnHelp();
        return;
    }
    Dialog::keyPressEvent(event);
}
