// The batch run. Its sequence is not part of the program yet: it ends as a
// failure, so a batch run never passes for a success.
#include "apps/filelink/app/CQVFILELINKApp.h"

int CQVFILELINKApp::RunBatch() {
    m_nExitCode = 1;
    return 0;
}
