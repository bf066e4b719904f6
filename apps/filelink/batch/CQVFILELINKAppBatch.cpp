// The batch runs driven by option files. The option reader, the batch run
// and the document file lists are not part of the program yet: each ends as
// a failure, so a batch run never passes for a success.
#include "apps/filelink/app/CQVFILELINKApp.h"

int CQVFILELINKApp::ReadOptionFile(int /*addSettingsToLog*/) {
    m_nExitCode = 1;
    return 0;
}

int CQVFILELINKApp::RunBatch() {
    m_nExitCode = 1;
    return 0;
}

int CQVFILELINKApp::WriteDocumentFileList(int /*old*/) {
    return 0;
}

int CQVFILELINKApp::CompareDocumentFileLists() {
    return 0;
}
