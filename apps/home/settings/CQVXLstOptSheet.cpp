// The list option sheet.
#include "apps/home/settings/CQVXLstOptSheet.h"

#include <QCheckBox>
#include <QGroupBox>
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

// Edits list output flags on the single page of a property sheet. The caller sets the flags on the
// page, OnInitDialog creates the controls and ticks them from the members, and OnKillActive copies
// the ticks back for the getters. The two file-name flags take another path: OnNameMethod edits
// them in a dialog of their own and stores them directly.
CQVXLstOptP1Common::CQVXLstOptP1Common(CQVXSettingsHost* host, const Ids& ids)
    : CQVXSettingsPage(host, ids.page, sjis("共通"), "HP_ADM_0439"), m_ids(ids) {}

// Code 2, for instance, turns line shading off and ruled lines on; GetDecorateFlag packs the two
// members back into the same 2.
void CQVXLstOptP1Common::SetDecorateFlag(uint8_t code) {
    if (code > 3) return;
    m_nLineShadow = code & 1 ? 1 : 0;
    m_nDrawFrame = code & 2 ? 1 : 0;
}

uint8_t CQVXLstOptP1Common::GetDecorateFlag() const {
    return static_cast<uint8_t>((m_nLineShadow ? 1 : 0) | (m_nDrawFrame ? 2 : 0));
}

// The controls are created here and not in the constructor, so flags set before this call are the
// ones shown.
bool CQVXLstOptP1Common::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeControl<QCheckBox>(this, m_ids.title, ToQString(sjis("タイトルに網掛けする(&T)"))));
    auto* group = new QGroupBox(ToQString(sjis("修飾指定")), this);
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(
        MakeControl<QCheckBox>(group, m_ids.lineShadow, ToQString(sjis("一行置きに網掛けする(&S)"))));
    inner->addWidget(MakeControl<QCheckBox>(group, m_ids.drawFrame, ToQString(sjis("罫線を出力する(&R)"))));
    layout->addWidget(group);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(ToQString(sjis("ファイル名出力方法：")), this));
    auto* method = MakeControl<QPushButton>(this, m_ids.nameMethod, ToQString(sjis("生成名称指定(&O)...")));
    method->setDefault(true);
    row->addWidget(method);
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    connect(method, &QPushButton::clicked, this, [this] { OnNameMethod(); });
    // The ticks are set last because these calls address the check boxes by number, which requires
    // them to exist.
    Check(m_ids.title, m_nTitleFlag != 0);
    Check(m_ids.lineShadow, m_nLineShadow != 0);
    Check(m_ids.drawFrame, m_nDrawFrame != 0);
    return true;
}

// The getters read the members and not the controls, so this copy is what makes the user's changes
// visible to them. Returning true lets the page be left.
bool CQVXLstOptP1Common::OnKillActive() {
    m_nTitleFlag = IsChecked(m_ids.title) ? 1 : 0;
    m_nLineShadow = IsChecked(m_ids.lineShadow) ? 1 : 0;
    m_nDrawFrame = IsChecked(m_ids.drawFrame) ? 1 : 0;
    return true;
}

void CQVXLstOptP1Common::OnNameMethod() {
    CQVXDods541Dlg dlg(nullptr);
    dlg.Set_Caption(sjis("一覧表出力方法"));
    dlg.Set_MuskStatus(0);
    dlg.Set_Button(m_byFullPathFlag, m_byCopyNameFlag);
    // Any other result keeps both flags. Accepted values go straight into the members and do not
    // wait for OnKillActive.
    if (dlg.DoModal() != platform::ui::IDOK) return;
    m_byFullPathFlag = dlg.Get_fpout();
    m_byCopyNameFlag = dlg.Get_entry();
}

CQVXLstOptSheet::CQVXLstOptSheet(CQVXSettingsHost* host, QWidget* parent, const CQVXLstOptP1CommonIds& ids)
    : PropertySheet(sjis("一覧表オプション"), parent), m_Page1(host, ids) {
    SetNoApplyButton();
    AddPage(&m_Page1);
}
