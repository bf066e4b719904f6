// The progress dialog of database generation, moves and the copy-library
// compile, and the worker thread that generates or moves the database
// while the caller's thread polls the dialog.
#pragma once

#include <QPointer>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/sync/named_event.h"
#include "platform/ui/dialog.h"
#include "platform/ui/window_handle.h"

class CQVXDbPropSheet;
class QLabel;
class QProgressBar;
class QPushButton;

class CProgressDlg : public platform::ui::Dialog {
public:
    enum { IDD = 2008, IDC_ANIMATION = 2062, IDC_STATUS = 2078, IDC_CLOSE = 2 };
    // Display modes.
    enum { MODE_GENERATE = 0, MODE_MOVE = 2 };

    // captionId 0 takes the default caption id.
    CProgressDlg(int captionId, const std::string& animationPath);
    // Waits for a worker that still runs, enables what the dialog disabled
    // and releases the events.
    ~CProgressDlg() override;

    // 1 success, 0 failure (the owner is enabled again). Starts the worker
    // unless the dialog serves without one. Shows nothing by itself.
    int Create(QWidget* parent);
    // One polling step; the close request (nonzero once the dialog has been
    // closed).
    int WaitForWorker();
    void PumpMessages();
    bool IsWorkerRunning() const;
    // Blocks until the worker has ended (pumping messages meanwhile).
    void WaitForWorkerEnd();

    // The worker's entry.
    static unsigned DbGenerationThread(CQVXDbPropSheet* sheet);

    std::string m_strAviPath;
    int m_nCaptionId = 0;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nStep = 10;
    int m_bCloseRequest = 0;
    int m_bOwnerDisabled = 0;
    platform::ui::WindowHandle m_hMainWnd = 0;
    int m_bAutomatic = 0;
    int m_bNoWorker = 0;
    CQVXDbPropSheet* m_pSheet = nullptr;
    int m_nDispMode = MODE_GENERATE;
    // Delay of the automatic close after the worker has ended.
    int m_nAutoCloseMs = 500;

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    void OnOK() {}

private:
    void Finish();
    void EnableWindows();
    void JoinWorker();

    QProgressBar* m_pAnimation = nullptr;
    QLabel* m_pStatus = nullptr;
    QPushButton* m_pClose = nullptr;
    QPointer<QWidget> m_pOwner;
    bool m_bMainDisabled = false;
    std::thread m_worker;
    bool m_bHasWorker = false;
    std::atomic<bool> m_workerEnded{false};
    std::mutex m_endLock;
    std::condition_variable m_endSignal;
    platform::sync::NamedEvent m_events[3];
};
