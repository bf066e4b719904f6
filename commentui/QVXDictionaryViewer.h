// The dictionary viewer's run for an import: a worker thread starts the
// viewer and waits for it while the dialog's thread keeps its messages going.
#pragma once

#include <QWidget>
#include <string>

struct QVXViewerStart {
    std::string strDictionary;
    std::string strProgram;
    std::string strErrorFile;
    int32_t nErrorOutput = 0;  // 1 = on
};

typedef int (*QVXViewerThreadProc)(QVXViewerStart* start);

// The viewer's exit code, -1 when it did not start.
int DictionaryViewerThreadProc(QVXViewerStart* start);
// The worker's exit code, 8 when it could not run.
int RunDictionaryViewerAndWait(QWidget* dialog, QVXViewerThreadProc proc, QVXViewerStart* start);
