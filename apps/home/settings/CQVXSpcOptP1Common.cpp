// The design sheet's common page.
#include "apps/home/settings/CQVXSpcOptP1Common.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "CQVXDods541Dlg.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"

using platform::text::sjis;
using platform::ui::MakeControl;
using platform::ui::ToQString;

// Holds the cover, title shading and file name settings of the design sheet. The two check boxes
// are filled from their flags when the page is built and read back when it is left. The two file
// name flags have no control on the page: the button opens a dialog that receives the current
// flags, and OK writes the new ones to the members at once.
CQVXSpcOptP1Common::CQVXSpcOptP1Common(CQVXSettingsHost* host, const Ids& ids)
    : CQVXSettingsPage(host, ids.page, sjis("共通"), "HP_ADM_0429"), m_ids(ids) {}

bool CQVXSpcOptP1Common::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeControl<QCheckBox>(this, m_ids.title, ToQString(sjis("表紙を出力する(&C)"))));
    layout->addWidget(
        MakeControl<QCheckBox>(this, m_ids.decorate, ToQString(sjis("タイトルに網掛けする(&T)"))));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(ToQString(sjis("ファイル名出力方法：")), this));
    auto* method = MakeControl<QPushButton>(this, m_ids.nameMethod, ToQString(sjis("生成名称指定(&O)...")));
    row->addWidget(method);
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    connect(method, &QPushButton::clicked, this, [this] { OnNameMethod(); });
    Check(m_ids.title, m_nTitleFlag != 0);
    Check(m_ids.decorate, m_nDecorateFlag != 0);
    if (!m_bCoverEnabled) Enable(m_ids.title, false);
    return true;
}

bool CQVXSpcOptP1Common::OnKillActive() {
    m_nTitleFlag = IsChecked(m_ids.title) ? 1 : 0;
    m_nDecorateFlag = IsChecked(m_ids.decorate) ? 1 : 0;
    return true;
}

void CQVXSpcOptP1Common::OnNameMethod() {
    CQVXDods541Dlg dlg(nullptr);
    dlg.Set_Caption(sjis("設計書出力方法"));
    dlg.Set_Button(m_byFullPathFlag, m_byCopyNameFlag);
    // Any result other than OK leaves both flags as they were.
    if (dlg.DoModal() != platform::ui::IDOK) return;
    m_byFullPathFlag = dlg.Get_fpout();
    m_byCopyNameFlag = dlg.Get_entry();
}
