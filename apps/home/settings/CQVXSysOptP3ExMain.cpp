// The system option sheet's main-program page.
#include "apps/home/settings/CQVXSysOptP3ExMain.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "apps/home/settings/CQVXSettingsHost.h"
#include "foundation/check/CQVXDataInput.h"
#include "platform/fs/files.h"
#include "platform/text/sjis.h"
#include "platform/ui/dialog.h"
#include "platform/ui/qt_text.h"

using platform::text::sjis;
using platform::ui::FromQString;
using platform::ui::MakeControl;
using platform::ui::ToQString;

namespace {
// Moves the chosen main-program paths between m_arrMainSources and a sorted list box. OnInitDialog
// fills the box from the vector once, OnAdd and OnDelete then change just the rows, and
// OnKillActive rebuilds the vector from the box. GetMainSources therefore shows edits after
// OnKillActive has accepted them, and SetMainSources and SetEnabled take effect on the controls if
// called before OnInitDialog.
constexpr size_t kMaxPath = 256;
}

CQVXSysOptP3ExMain::CQVXSysOptP3ExMain(CQVXSettingsHost* host, const QVXSysOptIds& ids)
    : CQVXSettingsPage(host, ids.nMainPage, sjis("主プログラム"), "HP_ADM_0443"), m_ids(ids) {}

bool CQVXSysOptP3ExMain::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    const QString caption = ToQString(sjis("外部指定による主プログラム一覧(&L)："));
    QLabel* label =
        m_ids.nMainLabel ? MakeControl<QLabel>(this, m_ids.nMainLabel, caption) : new QLabel(caption, this);
    layout->addWidget(label);
    auto* row = new QHBoxLayout;
    m_pList = MakeControl<QListWidget>(this, m_ids.nMainList);
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pList->setMinimumWidth(360);
    label->setBuddy(m_pList);
    row->addWidget(m_pList, 1);
    auto* side = new QVBoxLayout;
    auto* add = MakeControl<QPushButton>(this, m_ids.nMainAdd, ToQString(sjis("追加(&A)...")));
    auto* del = MakeControl<QPushButton>(this, m_ids.nMainDelete, ToQString(sjis("削除(&D)...")));
    side->addWidget(add);
    side->addWidget(del);
    side->addStretch();
    row->addLayout(side);
    layout->addLayout(row, 1);
    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(del, &QPushButton::clicked, this, [this] { OnDelete(); });

    m_pList->clear();
    for (const std::string& path : m_arrMainSources) InsertSorted(path);
    // Disabling greys the controls but keeps the rows, so OnKillActive still reads them back.
    for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(m_pList),
                       static_cast<QWidget*>(add), static_cast<QWidget*>(del)})
        w->setEnabled(m_nEnabled != 0);
    return true;
}

void CQVXSysOptP3ExMain::InsertSorted(const std::string& path) {
    // The box sorts without case, in the bytes' order.
    int at = 0;
    // Stops at the first row that sorts after the path, so an equal path goes behind its like:
    // with rows A and C, b passes A, stops at C and lands at 1.
    while (at < m_pList->count() &&
           platform::text::CompareNoCase(FromQString(m_pList->item(at)->text()), path) <= 0)
        ++at;
    m_pList->insertItem(at, ToQString(path));
}

void CQVXSysOptP3ExMain::OnAdd() {
    if (!m_fnSelect) return;
    std::vector<std::string> chosen;
    if (m_fnSelect(this, m_strDatabase, 0, chosen) != platform::ui::IDOK) return;
    bool present = false, tooLong = false;
    for (const std::string& path : chosen) {
        // Counted in bytes: 256 pass, 257 are skipped, and the rest of the selection still goes
        // in.
        if (path.size() > kMaxPath) {
            tooLong = true;
            continue;
        }
        // A whole row equal to the path, without case: a longer row that
        // merely begins with it is another file.
        bool known = false;
        // The box is read anew for each path, so a path chosen twice in one selection is caught
        // the second time.
        for (int i = 0; i < m_pList->count() && !known; ++i)
            known = platform::text::EqualsNoCase(FromQString(m_pList->item(i)->text()), path);
        if (known) {
            present = true;
            continue;
        }
        InsertSorted(path);
    }
    // One message serves the whole batch; a path already listed is reported in preference to an
    // overlong one.
    if (present)
        Message("MS_ADM_0127");
    else if (tooLong)
        Message("MS_COM_0105");
}

void CQVXSysOptP3ExMain::OnDelete() {
    std::vector<int> rows;
    for (int i = 0; i < m_pList->count(); ++i)
        if (m_pList->item(i)->isSelected()) rows.push_back(i);
    if (rows.empty()) {
        Message("MS_ADM_0128");
        return;
    }
    if (Message("MS_ADM_0014") != platform::ui::IDOK) return;
    // Highest row first, because taking a row shifts the later ones up: with rows 1 and 3, taking
    // 1 first would turn 3 into 2. takeItem gives up the item, which is why it is deleted here.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) delete m_pList->takeItem(*it);
}

bool CQVXSysOptP3ExMain::OnKillActive() {
    m_arrMainSources.clear();
    if (!m_pList) return true;
    // For a Unix system the rows are accepted as they stand, without the drive and file tests
    // below.
    const bool asTyped = QVXIsUnixSystem(GetHost() ? GetHost()->GetSystemPlatform() : 0);
    CQVXDataInput input;
    for (int i = 0; i < m_pList->count(); ++i) {
        const std::string path = FromQString(m_pList->item(i)->text());
        if (!asTyped &&
            (!input.DrvCheck(path) || !platform::fs::Exists(path) || platform::fs::IsFolder(path))) {
            Message("MS_COM_0118");
            return false;
        }
        m_arrMainSources.push_back(path);
    }
    return true;
}
