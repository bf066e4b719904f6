// The design sheet's file page.
#include "apps/home/settings/CQVXSpcOptP2File.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"

using platform::text::sjis;
using platform::ui::MakeControl;
using platform::ui::ToQString;

// Edits how the file list is gathered and whether certain files are output. The two settings take
// different paths: a click on a radio button stores the mode at once, while the check box is read
// only when the page is left. OnSetActive is the one place that shows the mode, so it must run
// after building for a radio button to appear checked.
CQVXSpcOptP2File::CQVXSpcOptP2File(CQVXSettingsHost* host, const Ids& ids)
    : CQVXSettingsPage(host, ids.page, sjis("ファイル関連共通"), "HP_ADM_0433"), m_ids(ids) {}

bool CQVXSpcOptP2File::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    auto* gather = new QGroupBox(ToQString(sjis("集約指定")), this);
    auto* radios = new QVBoxLayout(gather);
    const struct {
        int id;
        const char* text;
        int value;
    } buttons[] = {{m_ids.byName, "ファイル名で集約して出力する(&F)", 0},
                   {m_ids.byExternal, "外部名で集約して出力する(&E)", 1},
                   {m_ids.notGathered, "集約せずに出力する(&N)", 2}};
    for (const auto& b : buttons) {
        auto* radio = MakeControl<QRadioButton>(gather, b.id, ToQString(sjis(b.text)));
        // Checked by the page alone, so that another value shows none.
        radio->setAutoExclusive(false);
        radios->addWidget(radio);
        // The value is captured by copy because the table is local and gone by the time of a
        // click.
        connect(radio, &QRadioButton::clicked, this, [this, value = b.value] {
            m_nFileListIntensive = value;
            // Without auto-exclusion a click neither clears the other buttons nor keeps a checked
            // one checked. Showing the stored mode again restores exactly one mark.
            OnSetActive();
        });
    }
    layout->addWidget(gather);
    auto* target = new QGroupBox(ToQString(sjis("出力対象指定")), this);
    auto* inner = new QVBoxLayout(target);
    inner->addWidget(MakeControl<QCheckBox>(
        target, m_ids.output, ToQString(sjis("表示ファイル・印刷ファイル・報告書ファイルを出力する(&O)"))));
    layout->addWidget(target);
    layout->addStretch();
    Check(m_ids.output, m_nOutputFlag != 0);
    return true;
}

bool CQVXSpcOptP2File::OnSetActive() {
    const int ids[] = {m_ids.byName, m_ids.byExternal, m_ids.notGathered};
    if (m_nFileListIntensive >= 0 && m_nFileListIntensive <= 2)
        for (int i = 0; i < 3; ++i) Check(ids[i], i == m_nFileListIntensive);
    return true;
}

bool CQVXSpcOptP2File::OnKillActive() {
    m_nOutputFlag = IsChecked(m_ids.output) ? 1 : 0;
    return true;
}
