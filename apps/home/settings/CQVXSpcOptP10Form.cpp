// The design sheet's form definition page.
#include "apps/home/settings/CQVXSpcOptP10Form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"

using platform::text::sjis;
using platform::ui::MakeControl;
using platform::ui::ToQString;

// Edits three settings of the design sheet through two check boxes and a pair of radio buttons.
// The setters must run before the controls are built, since building copies the members into the
// controls. From then on TakeControls carries the state the other way, from the controls to the
// members. It runs once after building, on each click of the first check box, and when the page is
// left.
CQVXSpcOptP10Form::CQVXSpcOptP10Form(CQVXSettingsHost* host, const Ids& ids)
    : CQVXSettingsPage(host, ids.page, sjis("フォーム定義"), "HP_ADM_0442"), m_ids(ids) {}

bool CQVXSpcOptP10Form::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    auto* target = new QGroupBox(ToQString(sjis("出力対象指定")), this);
    auto* inner = new QVBoxLayout(target);
    auto* procs = new QGroupBox(ToQString(sjis("共通手続き一覧")), target);
    auto* procLayout = new QVBoxLayout(procs);
    auto* common =
        MakeControl<QCheckBox>(procs, m_ids.commonProc, ToQString(sjis("共通手続き一覧を出力する(&C)")));
    procLayout->addWidget(common);
    procLayout->addWidget(MakeControl<QCheckBox>(
        procs, m_ids.builderProc, ToQString(sjis("Halvern/ZENTにより定義された共通手続きを対象する(&P)"))));
    inner->addWidget(procs);
    auto* controls = new QGroupBox(ToQString(sjis("コントロール一覧")), target);
    auto* controlLayout = new QVBoxLayout(controls);
    controlLayout->addWidget(MakeControl<QRadioButton>(
        controls, m_ids.allControls, ToQString(sjis("全てのコントロールを出力対象とする(&L)"))));
    controlLayout->addWidget(MakeControl<QRadioButton>(
        controls, m_ids.eventControls,
        ToQString(sjis("イベント定義を行っているコントロールを出力対象とする(&E)"))));
    inner->addWidget(controls);
    layout->addWidget(target);
    layout->addStretch();
    Check(m_ids.commonProc, m_nCommonProcList != 0);
    Check(m_ids.builderProc, m_nHvnZentCommonProc != 0);
    if (m_nControlScope == 0) Check(m_ids.allControls, true);
    if (m_nControlScope == 1) Check(m_ids.eventControls, true);
    // Sets the enabled state of the second box to match the first, and brings the members to their
    // normal form: a scope of 7 checks neither radio button and becomes -1 here.
    TakeControls();
    connect(common, &QCheckBox::clicked, this, [this] { TakeControls(); });
    return true;
}

void CQVXSpcOptP10Form::TakeControls() {
    m_nCommonProcList = IsChecked(m_ids.commonProc) ? 1 : 0;
    m_nHvnZentCommonProc = IsChecked(m_ids.builderProc) ? 1 : 0;
    m_nControlScope = IsChecked(m_ids.allControls) ? 0 : IsChecked(m_ids.eventControls) ? 1 : -1;
    // The second box is read above whether or not it is enabled, so switching the first one off
    // does not by itself clear its flag.
    Enable(m_ids.builderProc, m_nCommonProcList != 0);
}

bool CQVXSpcOptP10Form::OnKillActive() {
    TakeControls();
    return true;
}
