// Progress dialog: texts by mode, the owner windows it disables, the
// polling step of its caller, and the generation worker.
#include "dbgen/dbbuild/CProgressDlg.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <exception>
#include <system_error>

#include "dbgen/dbbuild/CQVXDbPropSheet.h"
#include "dbgen/dbbuild/QVXDbBuild.h"
#include "platform/ui/qt_text.h"

using platform::ui::ToQString;

namespace {

const char* const kEventNames[3] = {"IDS_BLD_EVENT_CANCEL", "IDS_BLD_EVENT_EXTRACT", "IDS_BLD_EVENT_OUTPUT"};

// Runs the caller's message loop for a moment.
void PumpFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

CProgressDlg::CProgressDlg(int captionId, const std::string& animationPath)
    : Dialog(nullptr, IDD),
      m_strAviPath(animationPath),
      m_nCaptionId(captionId ? captionId : IDS_DBB_PROGRESS) {}

CProgressDlg::~CProgressDlg() {
    // The worker works on the sheet the caller owns: it must have ended
    // before the dialog goes.
    JoinWorker();
    // Every way the dialog ends gives back what it disabled, errors included.
    EnableWindows();
    for (platform::sync::NamedEvent& e : m_events) e.Close();
}

bool CProgressDlg::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    m_pAnimation = platform::ui::MakeControl<QProgressBar>(this, IDC_ANIMATION);
    m_pAnimation->setRange(0, 0);  // runs until stopped
    m_pAnimation->setTextVisible(false);
    m_pStatus = platform::ui::MakeControl<QLabel>(this, IDC_STATUS);
    m_pClose = platform::ui::MakeControl<QPushButton>(this, IDC_CLOSE, QString::fromUtf8("閉じる"));
    m_pClose->setAutoDefault(false);
    layout->addWidget(m_pAnimation);
    layout->addWidget(m_pStatus);
    layout->addWidget(m_pClose, 0, Qt::AlignRight);
    connect(m_pClose, &QPushButton::clicked, this, [this] { OnCancel(); });
    return true;
}

int CProgressDlg::Create(QWidget* parent) {
    if (m_bAutomatic && m_hMainWnd && platform::ui::IsWindowEnabled(m_hMainWnd)) {
        platform::ui::EnableWindow(m_hMainWnd, false);
        m_bMainDisabled = true;
    }
    QWidget* owner = parent ? parent->window() : nullptr;
    if (owner && owner->isEnabled()) {
        owner->setEnabled(false);
        m_pOwner = owner;
        m_bOwnerDisabled = 1;
    }
    EnsureInitialised();
    if (m_nDispMode == MODE_MOVE) {
        setWindowTitle(ToQString(QVXDbString(IDS_DBB_MOVE_CAPTION)));
        m_pClose->setEnabled(false);
        m_pStatus->setText(ToQString(QVXDbString(IDS_DBB_MOVE_STATUS)));
    } else {
        if (m_bNoWorker) {
            setWindowTitle(ToQString(QVXDbString(IDS_DBB_COMPILE_CAPTION)));
            m_pClose->setEnabled(true);
        } else {
            setWindowTitle(ToQString(QVXDbString(m_nCaptionId)));
            m_pClose->setEnabled(false);
        }
        m_pStatus->setText(ToQString(QVXDbString(IDS_DBB_STATUS_RUNNING)));
    }
    if (m_bNoWorker) return 1;
    if (!m_pSheet) {
        EnableWindows();
        return 0;
    }
    // The events exist before the worker runs.
    for (int i = 0; i < 3; ++i) {
        if (m_events[i].Create(kEventNames[i], false) == platform::sync::CreateResult::failed) {
            EnableWindows();
            return 0;
        }
        m_events[i].Reset();
    }
    try {
        m_workerEnded = false;
        m_worker = std::thread([this, sheet = m_pSheet] {
            DbGenerationThread(sheet);
            {
                std::lock_guard<std::mutex> guard(m_endLock);
                m_workerEnded = true;
            }
            m_endSignal.notify_all();
        });
        m_bHasWorker = true;
    } catch (const std::system_error&) {
        EnableWindows();
        return 0;
    }
    return 1;
}

void CProgressDlg::PumpMessages() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool CProgressDlg::IsWorkerRunning() const {
    return m_bHasWorker && !m_workerEnded;
}

int CProgressDlg::WaitForWorker() {
    PumpMessages();
    const int close = m_bCloseRequest;
    m_bCloseRequest = 0;
    if (!m_bHasWorker) {
        PumpFor(10);
        return close;
    }
    if (!m_workerEnded) {
        // One short step, woken at once when the worker ends. A worker that
        // ends in it is finished by the next step, so that a quiet caller,
        // which goes on as soon as the worker has ended, sees the end first
        // and does not wait for the automatic close.
        std::unique_lock<std::mutex> lock(m_endLock);
        m_endSignal.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_workerEnded.load(); });
        lock.unlock();
        PumpMessages();
        return close;
    }
    JoinWorker();
    Finish();
    // Unattended runs have nobody to press the button.
    if (m_bAutomatic || platform::ui::IsUnattended()) {
        if (m_bAutomatic) PumpFor(m_nAutoCloseMs);
        OnCancel();
    }
    return close;
}

void CProgressDlg::WaitForWorkerEnd() {
    while (IsWorkerRunning()) {
        std::unique_lock<std::mutex> lock(m_endLock);
        m_endSignal.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_workerEnded.load(); });
        lock.unlock();
        PumpMessages();
    }
    JoinWorker();
}

void CProgressDlg::Finish() {
    m_pAnimation->setRange(0, 1);
    m_pAnimation->setValue(1);
    m_pClose->setEnabled(true);
    std::string status = QVXDbString(IDS_DBB_STATUS_DONE);
    // A build that left unreadable .sai files out names them here.
    if (m_pSheet && m_pSheet->m_nWorkerMode != 3 && !m_pSheet->m_pNamePage->HasError() &&
        !m_pSheet->m_pNamePage->m_UnreadSai.empty())
        status = QVXDbString(IDS_DBB_STATUS_PARTIAL) + "\n" +
                 QVXUnreadSaiText(m_pSheet->m_pNamePage->m_UnreadSai, "\n");
    m_pStatus->setText(ToQString(status));
    m_pClose->setText(ToQString(QVXDbString(IDS_DBB_BUTTON_DONE)));
    m_pClose->setFocus();
}

void CProgressDlg::JoinWorker() {
    if (m_worker.joinable()) m_worker.join();
    m_bHasWorker = false;
}

void CProgressDlg::OnCancel() {
    // A generation or a move cannot be stopped halfway: Escape and the close
    // box are refused while the worker runs.
    if (IsWorkerRunning()) return;
    if (m_bAutomatic && m_bMainDisabled) {
        platform::ui::EnableWindow(m_hMainWnd, true);
        m_bMainDisabled = false;
    }
    m_bCloseRequest = 1;
    EndDialog(platform::ui::IDCANCEL);
}

void CProgressDlg::EnableWindows() {
    if (m_bMainDisabled) {
        platform::ui::EnableWindow(m_hMainWnd, true);
        m_bMainDisabled = false;
    }
    if (m_bOwnerDisabled && m_pOwner) m_pOwner->setEnabled(true);
    m_bOwnerDisabled = 0;
    m_pOwner = nullptr;
}

unsigned CProgressDlg::DbGenerationThread(CQVXDbPropSheet* sheet) {
    platform::sync::NamedEvent cancel;
    cancel.Create("DS_MSG_EVENT_CANCEL", false);
    CQVXDbfnamePage* name = sheet->m_pNamePage.get();
    // Every failure ends in the name page's error, which the sheet reports
    // on its own thread: the worker never shows a message.
    try {
        if (sheet->m_nWorkerMode != 3) {
            CQVXEntInterface* ent = sheet->m_pWorkInterface;
            if (!ent) {
                name->SetError("MS_DBM_ERR_0236");
            } else if (!name->DBCreate(ent)) {
                if (!name->HasError()) name->SetError("MS_DBM_ERR_0423");
            } else if (ent->m_nMode == 0 && !name->WriteModuleLists(ent->m_pDatabase.get())) {
                name->SetError("MS_DBM_ERR_0922");
            }
        } else if (sheet->m_pEditDb) {
            if (!name->MoveDatabaseFiles(sheet->m_pEditDb, sheet->m_strMoveTarget, 1) && !name->HasError())
                name->SetError("MS_DBM_ERR_0418");
        }
    } catch (const std::exception&) {
        name->SetError(sheet->m_nWorkerMode == 3 ? "MS_DBM_ERR_0418" : "MS_DBM_ERR_0423");
    }
    cancel.Close();
    return 0;
}
