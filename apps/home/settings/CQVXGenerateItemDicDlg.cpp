// The dictionary creation dialog.
#include "apps/home/settings/CQVXGenerateItemDicDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/home/settings/QVXEditLimit.h"
#include "apps/home/settings/QVXItemDicList.h"
#include "foundation/common/QVXPathFunc.h"
#include "platform/text/sjis.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"

namespace txt = platform::text;
namespace ui = platform::ui;
using ui::MakeControl;
using ui::ToQString;

namespace {

// A name that would leave the dictionary folder: one with a separator, or
// "." or "..".
bool LeavesFolder(const std::string& name) {
    // Steps by whole characters because the second byte of a Shift-JIS character can equal a
    // backslash: 表 is 0x95 0x5C. Testing single-byte characters alone keeps such a name from being
    // refused.
    for (size_t i = 0; i < name.size(); i = txt::NextChar(name, i))
        if (txt::CharLen(name, i) == 1 && (name[i] == '/' || name[i] == '\\')) return true;
    // Only the exact names matter here; something like "../x" has already been caught by its
    // separator.
    return name == "." || name == "..";
}

}  // namespace

// Control numbers come from ids, so the same dialog can be built under another set of numbers. The
// name field gets its starting text later, in OnInitDialog.
CQVXGenerateItemDicDlg::CQVXGenerateItemDicDlg(const std::string& folder, QWidget* parent,
                                               const QVXItemDicIds& ids)
    : Dialog(parent, ids.nCreateDlg), m_strFolder(folder) {
    setWindowTitle(ToQString(txt::sjis("項目ディクショナリ生成(QV-MIRVEL)")));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_pName = MakeControl<QLineEdit>(this, ids.nCreateName);
    m_pTitle = MakeControl<QLineEdit>(this, ids.nCreateTitle);
    QVXLimitEditBytes(m_pName, kMaxName);
    QVXLimitEditBytes(m_pTitle, kMaxTitle);
    auto* nameLabel = new QLabel(ToQString(txt::sjis("項目ディクショナリ名(&N):")), this);
    auto* titleLabel = new QLabel(ToQString(txt::sjis("表題(&T):")), this);
    // The buddy link makes the &N and &T shortcuts in the labels move the focus to the matching
    // edit field.
    nameLabel->setBuddy(m_pName);
    titleLabel->setBuddy(m_pTitle);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(m_pName, 0, 1);
    grid->addWidget(titleLabel, 1, 0);
    grid->addWidget(m_pTitle, 1, 1);
    m_pName->setMinimumWidth(260);
    layout->addLayout(grid);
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

bool CQVXGenerateItemDicDlg::OnInitDialog() {
    // This pattern only hints at the extension; OnOK treats it, left unchanged, as no name at all.
    m_pName->setText(QStringLiteral("*.ord"));
    return true;
}

// Checks the name, builds the full path and asks before overwriting. Each refusal returns with the
// dialog still open and the focus back on the name. The file itself is not created here.
void CQVXGenerateItemDicDlg::OnOK() {
    const std::string name = ui::FromQString(m_pName->text());
    if (name.empty() || txt::EqualsNoCase(name, "*.ORD")) {
        QVXItemDicBox(this, txt::sjis("項目ディクショナリ名が指定されていません。"), ui::MB_OK);
        m_pName->setFocus();
        return;
    }
    if (LeavesFolder(name)) {
        QVXItemDicBox(this, txt::sjis("項目ディクショナリ名に使用できない文字が含まれています。"), ui::MB_OK);
        m_pName->setFocus();
        return;
    }
    // The folder gets its closing separator first, so the name can simply be appended to it.
    std::string path;
    AddLastSeparator(m_strFolder, path);
    path += name;
    std::string extension;
    GetExtension(path, extension);
    // The extension must be settled before the existence check. "abc" becomes "abc.ord", and that
    // is the file the overwrite question has to be about; "abc.dic" keeps its own extension.
    if (extension.empty()) path += ".ord";
    if (IsFileExist(path) &&
        QVXItemDicBox(this, txt::sjis("上書きしますか？"), ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES) {
        m_pName->setFocus();
        return;
    }
    // Stored only after every check has passed, so a refused attempt leaves the getters as they
    // were.
    m_strPath = path;
    m_strTitle = ui::FromQString(m_pTitle->text());
    EndDialog(ui::IDOK);
}
