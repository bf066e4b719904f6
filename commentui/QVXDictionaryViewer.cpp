// Viewer run of the item dictionary import.
#include "commentui/QVXDictionaryViewer.h"

#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <memory>
#include <system_error>
#include <thread>

#include "platform/process/process.h"

// Builds the viewer's command line, runs it to the end and returns its exit code, with -1 for a
// null block, an empty program path or a failed start. Because that wait has no time limit, the
// run is handed to a worker thread. The caller's thread meanwhile runs a Qt event loop that a
// timer ends once the worker has set its flag.
int DictionaryViewerThreadProc(QVXViewerStart* start) {
    if (!start) return -1;
    std::vector<std::string> argv = {start->strProgram, "/N", start->strDictionary};
    if (start->nErrorOutput == 1) {
        argv.push_back("/E");
        argv.push_back(start->strErrorFile);
    }
    argv.push_back("/S");
    platform::process::Process viewer;
    if (start->strProgram.empty() || !viewer.Start(argv)) return -1;
    viewer.Wait(platform::process::kInfinite);
    return viewer.ExitCode().value_or(-1);
}

int RunDictionaryViewerAndWait(QWidget* /*dialog*/, QVXViewerThreadProc proc, QVXViewerStart* start) {
    if (!proc) return 8;
    struct State {
        std::atomic<bool> done{false};
        int code = 8;
    };
    auto state = std::make_shared<State>();
    std::thread worker;
    try {
        worker = std::thread([state, proc, start] {
            // The code is written before the flag, so whoever sees the flag set also finds the
            // final code.
            state->code = proc(start);
            state->done = true;
        });
    } catch (const std::system_error&) {
        return 8;
    }
    // Waits in 500 ms steps; between them the thread's events are handled.
    QEventLoop loop;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        if (state->done) loop.quit();
    });
    timer.start(500);
    if (!state->done) loop.exec();
    timer.stop();
    worker.join();
    return state->code;
}
