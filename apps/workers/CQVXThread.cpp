// The jobs' shared base, the worker runner and the two starters.
#include "apps/workers/CQVXThread.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMetaObject>
#include <QWidget>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <system_error>
#include <thread>

#include "apps/workers/CQVXCommentProgressDlg.h"
#include "apps/workers/CQVXWorkerHost.h"
#include "apps/workers/QVXWorkerStrings.h"
#include "foundation/common/QVXPathFunc.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/except/exceptions.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/window_message.h"

namespace fs = platform::fs;

CQVXThread::~CQVXThread() = default;

// The event is stored only once it is open, so a non-null m_pStopEvent can be waited on. If it
// cannot be opened the job still runs, but IsCancelled stays false.
void CQVXThread::CreateStopEvent(const std::string& name) {
    m_pStopEvent.reset();
    auto event = std::make_unique<platform::sync::NamedEvent>();
    event->Create(name, false);
    if (event->IsOpen()) m_pStopEvent = std::move(event);
}

bool CQVXThread::IsCancelled() const {
    // A wait of zero only polls, so the jobs can ask between two entries without being held up.
    return m_pStopEvent && m_pStopEvent->Wait(0) == platform::sync::WaitResult::signaled;
}

// Records its progress in steps: wanted once a path is given, usable once the folder exists, and
// the file pointer once the file is open. WriteLog needs all three, so an early return here just
// leaves the job without a log.
void CQVXThread::OpenLog(const std::string& path) {
    if (path.empty()) return;
    m_bLogWanted = 1;
    std::string folder;
    GetPathname(path, folder);
    if (!CreateFolder(folder)) return;
    m_bLogUsable = 1;
    auto file = std::make_unique<fs::File>();
    if (!file->Open(
            path, fs::File::modeCreate | fs::File::modeWrite | fs::File::shareDenyWrite | fs::File::typeText))
        return;
    m_pLogFile = std::move(file);
}

// Adds the final line break itself, so callers pass lines without one. "a\nb" goes out as six
// bytes: a, CR, LF, b, CR, LF.
void CQVXThread::WriteLog(const std::string& line) {
    if (!m_bLogWanted || !m_pLogFile || !m_bLogUsable) return;
    // A text file: every line break goes out as CR LF.
    std::string out;
    out.reserve(line.size() + 2);
    for (char c : line) {
        if (c == '\n') out += '\r';
        out += c;
    }
    out += "\r\n";
    try {
        m_pLogFile->Write(out.data(), out.size());
        m_pLogFile->Flush();
    } catch (const platform::FileException&) {
        // The first failed write or flush turns logging off for the rest of the run. The job
        // itself goes on.
        m_bLogWanted = 0;
        m_bLogUsable = 0;
        m_pLogFile->Abort();
        m_pLogFile.reset();
    }
}

void CQVXThread::CloseLog() {
    if (m_pLogFile) {
        try {
            m_pLogFile->Close();
        } catch (const platform::FileException&) {
            m_pLogFile->Abort();
        }
    }
    m_pLogFile.reset();
    m_bLogUsable = 0;
}

std::string CQVXThread::MakeLogHeader(const std::string& title) const {
    std::string level;
    CQVXRegAccess reg;
    // Without the machine entry the level stays empty and the header is still made.
    if (CQVXLocalMachine* machine = reg.ReadLocalMachine()) level = machine->GetVersionLevel();
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    // tm_year counts from 1900 and tm_mon from 0, so 100 and 11 are printed as 2000 and 12. The
    // header resource must take two strings and five integers in this order.
    return platform::text::Format(QVXWorkerString(IDS_WRK_LOG_HEADER).c_str(), title.c_str(), level.c_str(),
                                  t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min);
}

void CQVXThread::ShowProgress(int command) {
    QWidget* window = m_hProgressWnd;
    if (!window) return;
    // Queued to the window's thread, in order with the progress messages.
    QMetaObject::invokeMethod(
        window,
        [window, command]() {
            if (command == 0)
                window->hide();
            else
                window->showNormal();
        },
        Qt::QueuedConnection);
}

void CQVXThread::InitProgress(int captionId, int count, int divisor) {
    QWidget* window = m_hProgressWnd;
    if (!window) return;
    if (captionId != 0) {
        const QString caption = platform::ui::ToQString(QVXWorkerString(captionId));
        QMetaObject::invokeMethod(
            window, [window, caption]() { window->setWindowTitle(caption); }, Qt::QueuedConnection);
    }
    // A count of zero or less becomes 1, so the range does not collapse to nothing. Only the low
    // 16 bits are kept: 300 stays 300, while 70000 becomes 4464.
    const uint32_t upper = count <= 0 ? 1u : static_cast<uint32_t>(count) & 0xFFFFu;
    // Range, step size and start position are posted before the job's first StepProgress, so the
    // steps meet a window that is already set up.
    platform::ui::PostWindowMessage(window, UM_PROGRESS_SETRANGE, upper, 0);
    platform::ui::PostWindowMessage(window, UM_PROGRESS_SETSTEP, 1, divisor);
    platform::ui::PostWindowMessage(window, UM_PROGRESS_SETPOS, 0, 0);
}

void CQVXThread::StepProgress() {
    platform::ui::PostWindowMessage(m_hProgressWnd, UM_PROGRESS_STEP, 0, 0);
}

namespace {

// The progress dialog of a starter, made when the stop-event name is known.
std::unique_ptr<CQVXCommentProgressDlg> MakeProgressDialog(const std::string& name) {
    // Windows need a GUI application; without one the job runs without.
    if (name.empty() || !qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    auto dlg = std::make_unique<CQVXCommentProgressDlg>(nullptr);
    // If the window cannot be made the dialog is freed here, and the starter runs its job with a
    // null progress window.
    if (!dlg->Create(nullptr, 1, name.c_str())) return nullptr;
    return dlg;
}

}  // namespace

// Blocks the caller until the procedure has ended. That is what lets the starters pass a block on
// their own stack and read its results afterwards without a lock.
int RunWorkerThread(QVXTHREADPROC proc, void* param) {
    if (!proc) return 1;
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    unsigned code = 1;
    std::thread worker;
    try {
        worker = std::thread([&]() {
            unsigned result = 1;
            // An exception that left the thread function would end the whole process, so each one
            // becomes exit code 1.
            try {
                result = proc(param);
            } catch (...) {
                result = 1;
            }
            std::lock_guard<std::mutex> guard(lock);
            code = result;
            done = true;
            ended.notify_all();
        });
    } catch (const std::system_error&) {
        return 1;
    }
    for (;;) {
        std::unique_lock<std::mutex> guard(lock);
        // The flag is tested under the lock, so an end that comes before the wait starts is not
        // missed. The worker's notify ends the wait at once; the 500 ms only set how often events
        // are dispatched.
        if (ended.wait_for(guard, std::chrono::milliseconds(500), [&] { return done; })) break;
        // Released before the events are dispatched, so the worker can store its result meanwhile.
        guard.unlock();
        QVXGetWorkerHost().PumpWaitingMessages();
    }
    // The worker may still be inside the notify or the unlock, which use locals of this function,
    // so they must not go out of scope before the join.
    worker.join();
    return static_cast<int>(code);
}

int StartCommentAnalysis(const std::string& database, const std::string& list, const std::string& log,
                         const std::string& commentFolder, int tabWidth, int mode, uint32_t* status) {
    tagQVXTHREADPARAM block;
    block.strDatabase = database;
    block.strList = list;
    block.strLog = log;
    block.strCommentFolder = commentFolder;
    block.nTabWidth = tabWidth;
    block.nMode = mode;
    block.dwStatus = 1;
    // The job creates its stop event from the same string resource. Both must use one name, or the
    // stop button would signal an event the job does not poll.
    auto dlg = MakeProgressDialog(QVXWorkerString(IDS_WRK_COMMENT_TERMINATE));
    block.hProgressWnd = dlg ? dlg.get() : nullptr;
    const int code = RunWorkerThread(CommentAnalyzeThreadProc, &block);
    if (dlg) dlg->DestroyWindow();
    if (status) *status = block.dwStatus;
    CQVXWorkerHost& host = QVXGetWorkerHost();
    // Handed to the host on the caller's thread after the job has ended. This also happens after a
    // failed or cancelled run, since those may have written files too.
    for (const std::string& file : block.commentFiles) host.AddCommentFile(file);
    return code;
}

int StartDependencyCollection(const std::string& database, const std::string& list, int flags) {
    // Goes on only when bit 1 or 2 is set and bit 4 is not: 1, 2 and 3 pass, while 0, 4 and 5
    // return before any window or thread is made.
    if ((flags & 4) || !(flags & 3)) return 0;
    tagQVXTHREADPARAM block;
    block.strDatabase = database;
    block.strList = list;
    block.nFlags = flags;
    // This one name goes both to the dialog and, through the block, to the job. If it is empty
    // there is no dialog, and the job falls back to its own name in Run.
    block.strStopEvent = QVXGetWorkerHost().GetDependStopEventName();
    auto dlg = MakeProgressDialog(block.strStopEvent);
    block.hProgressWnd = dlg ? dlg.get() : nullptr;
    const int code = RunWorkerThread(DependThreadProc, &block);
    if (dlg) dlg->DestroyWindow();
    return code;
}
