// Menu page: the five choices and the active system's id.
#include "apps/syspick/CQVXDivergePage.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

#include "apps/syspick/CQVXSystemSheet.h"
#include "apps/syspick/QVSysPickResource.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"

using platform::ui::MakeControl;

namespace {

// The picture on the left of the menu.
QPixmap MenuPicture() {
    // The picture is painted here at run time, so no image has to be loaded. With a height of 260
    // the loop draws six translucent lines, at y = 40, 80, 120, 160, 200 and 240, each ending 12
    // pixels from the side edges.
    QPixmap picture(120, 260);
    QPainter p(&picture);
    QLinearGradient fill(0, 0, 0, picture.height());
    fill.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    fill.setColorAt(1, QColor(0x9c, 0xc3, 0xe6));
    p.fillRect(picture.rect(), fill);
    p.setPen(QColor(255, 255, 255, 160));
    for (int y = 40; y < picture.height(); y += 40) p.drawLine(12, y, picture.width() - 12, y);
    return picture;
}

}  // namespace

CQVXDivergePage::CQVXDivergePage(CQVXSystemSheet* sheet) : CQVXPickPage(sheet, IDD_DIVERGE, IDS_TITLE_MENU) {}

CQVXDivergePage::~CQVXDivergePage() = default;

bool CQVXDivergePage::OnInitDialog() {
    auto* picture = MakeControl<QLabel>(this, IDB_PICTURE);
    picture->setPixmap(MenuPicture());
    picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    auto* group = MakeControl<QGroupBox>(this, IDC_GROUP_MENU, QString::fromUtf8("選択メニュー"));
    auto* radios = new QVBoxLayout(group);
    const std::pair<int, const char*> choices[] = {
        {IDC_RADIO_NEW, "システムの新規作成(&C)"},    {IDC_RADIO_REFERENCE, "システムの参照作成(&R)"},
        {IDC_RADIO_SELECT, "既存システムの選択(&S)"}, {IDC_RADIO_CHANGE, "既存システムの変更(&U)"},
        {IDC_RADIO_DELETE, "既存システムの削除(&D)"},
    };
    // The choice numbers come from the order of the table above, so moving a row changes what
    // m_byChoice means to OnWizardNext here and to the select page, which tests for 3, 4 and 5.
    uint8_t choice = 1;
    for (const auto& [id, caption] : choices) {
        auto* radio = MakeControl<QRadioButton>(group, id, QString::fromUtf8(caption));
        radios->addWidget(radio);
        // Each handler needs its own copy of the number; capturing the running counter by
        // reference would leave a dangling reference once this method returns.
        const uint8_t value = choice++;
        connect(radio, &QRadioButton::clicked, this, [this, value] { m_byChoice = value; });
    }
    auto* active = MakeControl<QLabel>(this, IDC_STATIC_ACTIVE);
    active->setWordWrap(true);

    auto* right = new QVBoxLayout;
    right->addWidget(group);
    right->addWidget(active);
    right->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(picture, 0, Qt::AlignTop);
    layout->addLayout(right, 1);

    CQVXRegAccess access;
    CQVXSystemList* list = access.ReadSystemList();
    if (!list) {
        // Without the system list the menu cannot be used: the user is told, the sheet is asked to
        // end with -1, and no radio button is checked.
        Message("MS_COM_ERR_0201");
        m_pSystemSheet->EndLater(-1);
        return false;
    }
    SetItemText(IDC_STATIC_ACTIVE, platform::text::Format(QVSysPickLoadString(IDS_ACTIVE_SYSTEM).c_str(),
                                                          list->GetActiveSystem().c_str()));
    CheckItem(IDC_RADIO_NEW, true);
    // The clicked signal reports the user's clicks, not a check set by code, so the member is set
    // here to match the button checked above.
    m_byChoice = 1;
    return true;
}

bool CQVXDivergePage::OnSetActive() {
    m_pSystemSheet->SetWizardButtons(platform::ui::PSWIZB_NEXT);
    // Other pages put their own number here, so it is set again each time the menu becomes active;
    // the help request relies on it.
    m_pSystemSheet->m_byOperation = 1;
    return true;
}

int CQVXDivergePage::OnWizardNext() {
    // Choices 1 and 2 share the create page and 3 to 5 the select page; both groups are told apart
    // later by reading m_byChoice again.
    return m_byChoice <= 2 ? IDD_CREATE : IDD_SELECT;
}
