// A design-document option page with one flag.
#include "apps/home/settings/CQVXSpcOptFlagPage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"

using platform::text::sjis;
using platform::ui::MakeControl;
using platform::ui::ToQString;

// Runs an option page whose whole state is one integer flag shown as a check box. The flag travels
// from the constructor or setter into the box when the controls are built, and back into the
// member when the page is left. Until then the getter still gives the earlier value.
CQVXSpcOptFlagPage::CQVXSpcOptFlagPage(CQVXSettingsHost* host, int pageId, int outputId, const Texts& texts,
                                       int initialFlag)
    : CQVXSettingsPage(host, pageId, sjis(texts.title), texts.helpId),
      m_nOutputId(outputId),
      m_strGroup(texts.group),
      m_strCheck(texts.check),
      m_nOutputFlag(initialFlag) {}

bool CQVXSpcOptFlagPage::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    QWidget* parent = this;
    QVBoxLayout* inner = layout;
    // With an empty caption, parent and inner still mean the page and its own layout, so the box
    // sits directly on the page.
    if (!m_strGroup.empty()) {
        auto* box = new QGroupBox(ToQString(sjis(m_strGroup.c_str())), this);
        inner = new QVBoxLayout(box);
        layout->addWidget(box);
        parent = box;
    }
    inner->addWidget(MakeControl<QCheckBox>(parent, m_nOutputId, ToQString(sjis(m_strCheck.c_str()))));
    layout->addStretch();
    Check(m_nOutputId, m_nOutputFlag != 0);
    return true;
}

bool CQVXSpcOptFlagPage::OnKillActive() {
    m_nOutputFlag = IsChecked(m_nOutputId) ? 1 : 0;
    return true;
}
