// The Office page.
#include "apps/home/settings/CQVXComOptP4OfficeType.h"

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"

using platform::text::sjis;
using platform::ui::MakeControl;
using platform::ui::ToQString;

// Lets the user choose between two file formats with a pair of radio buttons backed by one number,
// m_nOfficeType. A click first stores the number and then runs OnSetActive, which sets both
// buttons from it, so the number and not the buttons holds the choice.
CQVXComOptP4OfficeType::CQVXComOptP4OfficeType(CQVXSettingsHost* host, const QVXComOptIds& ids)
    : CQVXSettingsPage(host, ids.nOfficePage, sjis("ドキュメント形式"), "HP_ADM_0447"), m_ids(ids) {}

bool CQVXComOptP4OfficeType::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    const QString prompt = ToQString(sjis("ドキュメント形式を選択してください。"));
    // A label id of 0 means that the label gets no control id of its own.
    layout->addWidget(m_ids.nOfficeLabel ? MakeControl<QLabel>(this, m_ids.nOfficeLabel, prompt)
                                         : new QLabel(prompt, this));
    auto* oldFormats =
        MakeControl<QRadioButton>(this, m_ids.nOldFormats, ToQString("WORD/EXCEL97-2003(*.doc,*.xls)(&O)"));
    auto* newFormats =
        MakeControl<QRadioButton>(this, m_ids.nNewFormats, ToQString("WORD/EXCEL(*.docx,*.xlsx)(&N)"));
    // The radios are checked by the page alone, so that a value other than
    // 0 or 1 shows neither.
    oldFormats->setAutoExclusive(false);
    newFormats->setAutoExclusive(false);
    layout->addWidget(oldFormats);
    layout->addWidget(newFormats);
    layout->addStretch();
    if (m_ids.bOldFormatsFirst)
        setTabOrder(oldFormats, newFormats);
    else
        setTabOrder(newFormats, oldFormats);
    // Without auto-exclusion Qt neither clears the other button nor keeps a checked one on when it
    // is clicked again. OnSetActive does both after the number is set, so the order of the two
    // calls matters.
    connect(newFormats, &QRadioButton::clicked, this, [this] {
        OnNewFormats();
        OnSetActive();
    });
    connect(oldFormats, &QRadioButton::clicked, this, [this] {
        OnOldFormats();
        OnSetActive();
    });
    return true;
}

// For a number other than 0 or 1 both buttons stay as they are.
bool CQVXComOptP4OfficeType::OnSetActive() {
    if (m_nOfficeType == 0) {
        Check(m_ids.nOldFormats, true);
        Check(m_ids.nNewFormats, false);
    } else if (m_nOfficeType == 1) {
        Check(m_ids.nNewFormats, true);
        Check(m_ids.nOldFormats, false);
    }
    return true;
}
