// The comment extraction over an analysis database: the dependency
// collection into the database's ".cri" file, the comment analysis with its
// "CaiList(<base name>).txt" log beside the database, and the extraction
// record of the database entry. The caller shows the messages of the step
// that failed.
#pragma once

#include <cstdint>
#include <string>

class CQVXDatabase;

enum class QVXExtractStep {
    done,             // both jobs ran (the analysis answered 0 or 6)
    noDatabase,       // no database was given
    databaseMissing,  // the database file does not exist
    dependStopped,    // the dependency collection was stopped
    dependFailed,     // the dependency collection failed
    analysisStopped,  // the comment analysis was stopped
    analysisFailed,   // the comment analysis failed
};

struct QVXExtractResult {
    QVXExtractStep step = QVXExtractStep::done;
    // The exit code of the job of the step (0 before any job ran).
    int code = 0;
    // The extraction flag stored in the entry; 0 when none was stored.
    uint32_t flag = 0;
};

// Sets the entry's rule file, runs both jobs and, once the analysis has
// run (whatever its result), stores the extraction date, flag and comment
// folder in the entry (in memory only).
QVXExtractResult QVXExtractComments(CQVXDatabase* db, const std::string& ruleFile,
                                    const std::string& commentFolder, int tabWidth);
