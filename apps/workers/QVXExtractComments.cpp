// Comment extraction over an analysis database: the two jobs in order and
// the extraction record.
#include "apps/workers/QVXExtractComments.h"

#include <ctime>

#include "apps/workers/CQVXThread.h"
#include "foundation/common/QVXPathFunc.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"
#include "sysstore/CQVXDatabase.h"

// Runs the two comment jobs over one database entry in a fixed order, because the collection
// writes the .cri list that the analysis then reads. A null entry, a missing database file or a
// collection that does not answer 0 returns early with the extraction date, flag and folder
// untouched.
QVXExtractResult QVXExtractComments(CQVXDatabase* db, const std::string& ruleFile,
                                    const std::string& commentFolder, int tabWidth) {
    QVXExtractResult result;
    if (!db) {
        result.step = QVXExtractStep::noDatabase;
        return result;
    }
    const std::string database = db->GetDatabase();
    if (!IsFileExist(database)) {
        result.step = QVXExtractStep::databaseMissing;
        return result;
    }
    db->SetRuleFilename(ruleFile);
    std::string list;
    ReplaceExtension(database, ".cri", list);

    const int collected = StartDependencyCollection(database, list, db->GetCreate());
    if (collected != 0) {
        result.step = collected == 2 ? QVXExtractStep::dependStopped : QVXExtractStep::dependFailed;
        result.code = collected;
        return result;
    }

    std::string dbFolder, separated;
    GetPathname(database, dbFolder);
    AddLastSeparator(dbFolder, separated);
    const std::string stem = platform::fs::Stem(database);
    const std::string log = separated + platform::text::Format("CaiList(%s).txt", stem.c_str());
    // Only 2 and 4 are exchanged below; 1 or 8 is stored as the job gave it. The else matters:
    // with two separate ifs a 2 made into 4 would be turned back into 2.
    uint32_t status = 1;
    const int analysed = StartCommentAnalysis(database, list, log, commentFolder, tabWidth, 0, &status);
    // The entry gives "none failed" (2) and "some failed" (4) of the job
    // the other way round.
    if (status == 2)
        status = 4;
    else if (status == 4)
        status = 2;
    result.code = analysed;
    // A 6 keeps the step at done, so a caller learns of failed sources from code and flag.
    if (analysed == 2)
        result.step = QVXExtractStep::analysisStopped;
    else if (analysed != 0 && analysed != 6)
        result.step = QVXExtractStep::analysisFailed;
    db->SetCommentExtractDate(static_cast<int64_t>(std::time(nullptr)));
    db->SetCommentExtractFlag(status);
    db->SetCommentFolder(commentFolder);
    result.flag = status;
    return result;
}
