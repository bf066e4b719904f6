// Comment progress window: the four progress messages, the percentage text
// and the stop button.
#include "apps/workers/CQVXCommentProgressDlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/workers/CQVXWorkerHost.h"
#include "platform/text/sjis.h"
#include "platform/ui/control_id.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/window_message.h"

using platform::text::sjis;
using platform::ui::ToQString;

// Shows how far a job has come and lets the user stop it. Create blocks the owner and main windows
// and notes which ones it disabled, and RestoreOwner enables just those again when creation fails
// or the window is destroyed. Progress arrives as window messages, which event hands to the
// handlers that move the bar and rewrite the text. The stop button answers through the host's run
// state and, when a name was given, a named event.
CQVXCommentProgressDlg::CQVXCommentProgressDlg(QWidget* parent)
    : platform::ui::Dialog(parent, IDD_COMMENT_PROGRESS) {}

CQVXCommentProgressDlg::~CQVXCommentProgressDlg() {
    // After a failed Create the owners have already been restored, so there is nothing left to
    // undo.
    if (m_bWindowMade) DestroyWindow();
    m_pStopEvent.reset();
}

int CQVXCommentProgressDlg::Create(QWidget* parent, int keepOwnerEnabled, const char* stopEventName) {
    CQVXWorkerHost& host = QVXGetWorkerHost();
    QWidget* owner = parent ? parent : host.GetProgressOwner();
    if (owner) owner = owner->window();
    // A dialog that took itself as owner would disable itself.
    if (owner == this) owner = nullptr;
    m_pOwner = owner;
    m_bKeepOwnerEnabled = keepOwnerEnabled;
    // Only an owner that was enabled is disabled and noted, so RestoreOwner does not enable a
    // window that was already disabled before.
    if (!keepOwnerEnabled && owner && owner->isEnabled()) {
        owner->setEnabled(false);
        m_bOwnerDisabled = 1;
    }
    // The program's main window stays disabled while the window is up.
    QWidget* mainWindow = host.GetMainWindow();
    // This applies even with keepOwnerEnabled. If the owner is the main window and was just
    // disabled above, the test fails and the owner's flag alone handles its return.
    if (mainWindow && mainWindow != this && mainWindow->isEnabled()) {
        mainWindow->setEnabled(false);
        m_pMainWindow = mainWindow;
    }
    if (stopEventName && *stopEventName) m_strStopEventName = stopEventName;
    if (!platform::ui::Dialog::Create(IDD_COMMENT_PROGRESS, parent)) {
        // Without this the windows disabled above would stay blocked with no dialog to release
        // them.
        RestoreOwner();
        return 0;
    }
    m_bWindowMade = true;
    // With no event name the stop button is off from the start. OnInitDialog must have built the
    // button by now, as it is used without a null test.
    if (m_strStopEventName.empty()) m_btnStop->setEnabled(false);
    raise();
    activateWindow();
    return 1;
}

bool CQVXCommentProgressDlg::OnInitDialog() {
    setWindowTitle(ToQString(sjis("抽出状況")));
    // A caption and a frame, but no system menu and so no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont dialogFont(ToQString(sjis("ＭＳ Ｐゴシック")));
    dialogFont.setPointSize(9);
    setFont(dialogFont);

    auto* layout = new QVBoxLayout(this);
    m_ctlText = platform::ui::MakeControl<QLabel>(this, IDC_PROGRESS_TEXT, QString(" 0 %"));
    m_ctlText->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_ctlText);
    m_ctlProgress = platform::ui::MakeControl<QProgressBar>(this, IDC_PROGRESS_BAR);
    m_ctlProgress->setTextVisible(false);
    layout->addWidget(m_ctlProgress);
    auto* row = new QHBoxLayout;
    m_btnStop = platform::ui::MakeControl<QPushButton>(this, IDC_PROGRESS_STOP, ToQString(sjis("中断")));
    // Enter must not press the stop button.
    m_btnStop->setAutoDefault(false);
    m_btnStop->setDefault(false);
    connect(m_btnStop, &QPushButton::clicked, this, [this]() { OnStop(); });
    row->addStretch();
    row->addWidget(m_btnStop);
    row->addStretch();
    layout->addLayout(row);
    resize(280, 93);

    // A range message handled before the bar existed has only set the two fields; it takes effect
    // here.
    m_ctlProgress->setRange(m_nLower, m_nUpper);
    m_ctlProgress->setValue(m_nLower);

    // The controls are built in quiet runs too, so the message handlers work the same there.
    if (QVXGetWorkerHost().IsQuiet()) {
        // Quiet batch runs: no task-bar entry and nothing shown.
        setWindowFlag(Qt::Tool, true);
        setAttribute(Qt::WA_DontShowOnScreen, true);
    }
    return true;
}

bool CQVXCommentProgressDlg::event(QEvent* e) {
    if (e->type() == platform::ui::WindowMessageEvent::Type()) {
        auto* m = static_cast<platform::ui::WindowMessageEvent*>(e);
        switch (m->Message()) {
            case UM_PROGRESS_STEP: OnProgressStep(m->WParam(), m->LParam()); break;
            case UM_PROGRESS_SETSTEP: OnProgressSetStep(m->WParam(), m->LParam()); break;
            case UM_PROGRESS_SETPOS: OnProgressSetPos(m->WParam(), m->LParam()); break;
            case UM_PROGRESS_SETRANGE: OnProgressSetRange(m->WParam(), m->LParam()); break;
            default: break;
        }
        // Every window message ends here, unknown ones included, and the handlers' return values
        // are dropped.
        return true;
    }
    return platform::ui::Dialog::event(e);
}

void CQVXCommentProgressDlg::RestoreOwner() {
    if (!m_bKeepOwnerEnabled && m_bOwnerDisabled && m_pOwner) m_pOwner->setEnabled(true);
    // Clearing the notes makes a second call harmless, as when DestroyWindow follows a failed
    // Create.
    m_bOwnerDisabled = 0;
    if (m_pMainWindow) m_pMainWindow->setEnabled(true);
    m_pMainWindow = nullptr;
}

bool CQVXCommentProgressDlg::DestroyWindow() {
    // The owners are enabled before the window hides, so that activation can go back to them.
    RestoreOwner();
    if (!m_bWindowMade) return false;
    m_bWindowMade = false;
    hide();
    return true;
}

void CQVXCommentProgressDlg::ShowPosition(int32_t position) {
    if (!m_ctlText) return;
    // 64-bit arithmetic keeps the subtraction and the multiplication by 100 from overflowing.
    const int64_t range = static_cast<int64_t>(m_nUpper) - m_nLower;
    // An empty range counts as done; a divisor of 0 as 1.
    const int64_t percent = range <= 0 ? 100 : (static_cast<int64_t>(position) - m_nLower) * 100 / range;
    // Values over 100 wrap. With range 0 to 200 and divisor 10, position 50 shows "25% (5/20)";
    // position 210 computes 105 and shows "5% (21/20)".
    const int64_t shown = percent == 100 ? 100 : percent % 100;
    const int32_t divisor = m_nDivisor == 0 ? 1 : m_nDivisor;
    const std::string text =
        platform::text::Format("%d%% (%d/%d)", static_cast<int>(shown), static_cast<int>(position / divisor),
                               static_cast<int>(m_nUpper / divisor));
    const QString q = QString::fromLatin1(text.c_str());
    if (m_ctlText->text() != q) m_ctlText->setText(q);
}

int CQVXCommentProgressDlg::OnProgressStep(uintptr_t, intptr_t) {
    if (!m_ctlProgress) return 0;
    // The bar's own value is the only record of the current position.
    const int32_t position = m_ctlProgress->value() + m_nStep;
    // Past the end the bar starts over, as a stepped bar does.
    m_ctlProgress->setValue(position > m_nUpper ? m_nLower : position);
    // The text gets the position before the bar's wrap, so for that one step it shows a count
    // beyond the end.
    ShowPosition(position);
    return 0;
}

int CQVXCommentProgressDlg::OnProgressSetStep(uintptr_t wParam, intptr_t lParam) {
    m_nStep = static_cast<int32_t>(wParam);
    // The divisor scales only the two counts in the text, not the bar or the percentage.
    m_nDivisor = static_cast<int32_t>(lParam);
    return 0;
}

int CQVXCommentProgressDlg::OnProgressSetPos(uintptr_t wParam, intptr_t) {
    if (!m_ctlProgress) return 0;
    const int32_t position = static_cast<int32_t>(wParam);
    // QProgressBar ignores a value outside its range, while the text below still follows the
    // position sent.
    m_ctlProgress->setValue(position);
    ShowPosition(position);
    return 0;
}

int CQVXCommentProgressDlg::OnProgressSetRange(uintptr_t wParam, intptr_t) {
    // Both limits share one parameter, lower in the high 16 bits and upper in the low: 0x000A0064
    // means 10 to 100. Each is therefore limited to 0 to 65535.
    m_nLower = static_cast<int32_t>((wParam >> 16) & 0xFFFF);
    m_nUpper = static_cast<int32_t>(wParam & 0xFFFF);
    if (m_ctlProgress) m_ctlProgress->setRange(m_nLower, m_nUpper);
    return 0;
}

void CQVXCommentProgressDlg::OnStop() {
    // Set first and regardless of the event, so the stop is noted even when there is no name or
    // the event cannot be created.
    QVXGetWorkerHost().SetRunStateBits(2);
    m_pStopEvent.reset();
    if (!m_strStopEventName.empty()) {
        auto event = std::make_unique<platform::sync::NamedEvent>();
        event->Create(m_strStopEventName, false);
        if (event->IsOpen()) {
            event->Set();
            // Kept in a member so that the signaled event stays open after this method returns.
            m_pStopEvent = std::move(event);
        }
    }
    if (m_btnStop) m_btnStop->setEnabled(false);
}
