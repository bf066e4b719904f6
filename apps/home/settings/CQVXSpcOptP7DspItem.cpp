// One flag of the design documents.
#include "apps/home/settings/CQVXSpcOptP7DspItem.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"

using platform::text::sjis;
using platform::ui::MakeControl;
using platform::ui::ToQString;

CQVXSpcOptP7DspItem::CQVXSpcOptP7DspItem(CQVXSettingsHost* host, const Ids& ids)
    : CQVXSettingsPage(host, ids.page, sjis("画面項目定義"), "HP_ADM_0436"), m_ids(ids) {}

bool CQVXSpcOptP7DspItem::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    QWidget* parent = this;
    QVBoxLayout* inner = layout;
    if (const char* group = ""; *group) {
        auto* box = new QGroupBox(ToQString(sjis(group)), this);
        inner = new QVBoxLayout(box);
        layout->addWidget(box);
        parent = box;
    }
    inner->addWidget(
        MakeControl<QCheckBox>(parent, m_ids.output, ToQString(sjis("固定リテラル項目を出力する(&L)"))));
    layout->addStretch();
    Check(m_ids.output, m_nOutputFlag != 0);
    return true;
}

bool CQVXSpcOptP7DspItem::OnKillActive() {
    m_nOutputFlag = IsChecked(m_ids.output) ? 1 : 0;
    return true;
}
