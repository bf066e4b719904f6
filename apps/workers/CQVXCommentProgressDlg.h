// The progress window of the comment-analysis and dependency jobs: caption,
// percentage text, bar and stop button. The job drives it by four posted
// messages; the stop button signals the job's named stop event.
#pragma once

#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/sync/named_event.h"
#include "platform/ui/dialog.h"

class QLabel;
class QProgressBar;
class QPushButton;

// Private messages of the progress window (posted, never sent).
enum : uint32_t {
    UM_PROGRESS_STEP = 0x40A,
    UM_PROGRESS_SETSTEP = 0x40B,
    UM_PROGRESS_SETPOS = 0x40C,
    UM_PROGRESS_SETRANGE = 0x40D,
};

enum : int {
    IDD_COMMENT_PROGRESS = 159,
    IDC_PROGRESS_TEXT = 1208,
    IDC_PROGRESS_BAR = 1202,
    IDC_PROGRESS_STOP = 1464,
};

class CQVXCommentProgressDlg : public platform::ui::Dialog {
public:
    explicit CQVXCommentProgressDlg(QWidget* parent = nullptr);
    ~CQVXCommentProgressDlg() override;

    // Makes and shows the modeless window; 1 on success. Without an event
    // name the stop button stays disabled.
    int Create(QWidget* parent, int keepOwnerEnabled, const char* stopEventName);
    // Gives the owner back its enabled state and takes the window down.
    bool DestroyWindow();

    int OnProgressStep(uintptr_t wParam, intptr_t lParam);
    int OnProgressSetStep(uintptr_t wParam, intptr_t lParam);
    int OnProgressSetPos(uintptr_t wParam, intptr_t lParam);
    int OnProgressSetRange(uintptr_t wParam, intptr_t lParam);
    void OnStop();

protected:
    bool OnInitDialog() override;
    // Enter and Escape leave the window open.
    void OnCancel() override {}
    void accept() override {}
    bool event(QEvent* e) override;

private:
    void RestoreOwner();
    void ShowPosition(int32_t position);

    QWidget* m_pOwner = nullptr;
    // The host's main window while this window keeps it disabled.
    QPointer<QWidget> m_pMainWindow;
    QPushButton* m_btnStop = nullptr;
    QProgressBar* m_ctlProgress = nullptr;
    QLabel* m_ctlText = nullptr;
    std::unique_ptr<platform::sync::NamedEvent> m_pStopEvent;
    int32_t m_nLower = 0;
    int32_t m_nUpper = 100;
    int32_t m_nStep = 1;
    int32_t m_nDivisor = 1;
    int32_t m_bKeepOwnerEnabled = 0;
    int32_t m_bOwnerDisabled = 0;
    std::string m_strStopEventName;
    bool m_bWindowMade = false;
};
