// One flag of the design documents.
#include "apps/home/settings/CQVXSpcOptP5Class.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"

using platform::text::sjis;
using platform::ui::MakeControl;
using platform::ui::ToQString;

CQVXSpcOptP5Class::CQVXSpcOptP5Class(CQVXSettingsHost* host, const Ids& ids)
    : CQVXSettingsPage(host, ids.page, sjis("クラス定義"), "HP_ADM_0434"), m_ids(ids) {}

bool CQVXSpcOptP5Class::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    QWidget* parent = this;
    QVBoxLayout* inner = layout;
    if (const char* group = "出力対象指定"; *group) {
        auto* box = new QGroupBox(ToQString(sjis(group)), this);
        inner = new QVBoxLayout(box);
        layout->addWidget(box);
        parent = box;
    }
    inner->addWidget(MakeControl<QCheckBox>(parent, m_ids.output,
                                            ToQString(sjis("継承関係に\"KRBASE\"クラスを出力する(&S)"))));
    layout->addStretch();
    Check(m_ids.output, m_nOutputFlag != 0);
    return true;
}

bool CQVXSpcOptP5Class::OnKillActive() {
    m_nOutputFlag = IsChecked(m_ids.output) ? 1 : 0;
    return true;
}
