// The language page.
#include "apps/home/settings/CQVXComOptP3SupportLang.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"

using platform::text::sjis;
using platform::ui::MakeControl;
using platform::ui::ToQString;

// Shows two check boxes for the supported languages and keeps the choice in two flags.
// OnInitDialog copies the flags into the boxes once, and OnKillActive copies them back when the
// page is left, so the getters give the old values until then.
CQVXComOptP3SupportLang::CQVXComOptP3SupportLang(CQVXSettingsHost* host, const QVXComOptIds& ids)
    : CQVXSettingsPage(host, ids.nLanguagePage, sjis("サポート言語"), "HP_ADM_0428"), m_ids(ids) {}

bool CQVXComOptP3SupportLang::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    auto* group = MakeControl<QGroupBox>(this, m_ids.nLangGroup, ToQString(sjis("COBOL指定")));
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(MakeControl<QCheckBox>(group, m_ids.nCobol, ToQString(sjis("COBOL(&C)"))));
    inner->addWidget(
        MakeControl<QCheckBox>(group, m_ids.nOcobol, ToQString(sjis("オブジェクト指向COBOL(&O)"))));
    layout->addWidget(group);
    layout->addStretch();
    Check(m_ids.nCobol, m_nCobolFlag != 0);
    Check(m_ids.nOcobol, m_nOcobolFlag != 0);
    // The boxes still show the flags as loaded, but the user can't change them.
    if (m_byProductType == 2) {
        group->setEnabled(false);
        Enable(m_ids.nCobol, false);
        Enable(m_ids.nOcobol, false);
    }
    return true;
}

bool CQVXComOptP3SupportLang::OnKillActive() {
    // At least one language must stay checked. Returning false before the flags are written leaves
    // both at their earlier values.
    if (!IsChecked(m_ids.nCobol) && !IsChecked(m_ids.nOcobol)) {
        Message("MS_ADM_0121");
        return false;
    }
    m_nCobolFlag = IsChecked(m_ids.nCobol) ? 1 : 0;
    m_nOcobolFlag = IsChecked(m_ids.nOcobol) ? 1 : 0;
    return true;
}
