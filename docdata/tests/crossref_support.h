// Support of the cross-reference tests: the request settings the documents
// read and their writing through the recording writer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "docdata/base/CQVXDocData.h"
#include "request/CQVXOOpOutCommonInf.h"
#include "request/CQVXOOpOutCrossInf.h"
#include "request/CQVXOOpOutDocInfDataItemCross.h"
#include "request/CQVXOOpOutDocInfFileCross.h"
#include "support_docdata.h"
#include "writers/testing/CQVXOutputRecordProc.h"

namespace crosstest {

// The investigation options: variant 2 for the places, variant 1 for the subjects.
struct CrossOptions {
    // With these values a place prints as its full path and line, such as "/s/PAYCALC.cbl(10)",
    // and a place inside a copy as the copy's name and line, such as "EMPREC(8)".
    uint8_t lineNum = 2;
    uint8_t copyName = 1;
    uint8_t fileName = 1;
    uint8_t subjectCopyName = 1;
    uint8_t subjectFileName = 1;
};

// Works on a copy of the settings and puts it back at the end, so options not named here keep
// their values. A later change to the CrossOptions has no effect until this is called again.
inline void SetCross(doctest::TestRequest& request, const CrossOptions& o) {
    CQVXOOpOutCrossInf cross = request.Request().GetOutputInf().GetCrossInf();
    // The line number option of variant 1 is fixed at 1 and has no field in CrossOptions.
    cross.SetOutLineNumOp(1, 1);
    cross.SetOutLineNumOp(2, o.lineNum);
    cross.SetOutCopyNameOp(1, o.subjectCopyName);
    cross.SetOutCopyNameOp(2, o.copyName);
    cross.SetOutFileNameOp(1, o.subjectFileName);
    cross.SetOutFileNameOp(2, o.fileName);
    request.Request().GetOutputInfObject()->SetCrossInf(cross);
}

// Starts from a fresh setting rather than the one in the request, so anything besides these two
// values has its default.
inline void SetDataSetting(doctest::TestRequest& request, uint32_t number, uint8_t collect, uint8_t extract) {
    CQVXOOpOutDocInfDataItemCross setting;
    setting.SetMergeType(collect);
    setting.SetExtractItemType(extract);
    request.SetDocument(number, setting, {});
}

inline void SetFileSetting(doctest::TestRequest& request, uint32_t number, uint8_t collect,
                           int32_t allFiles) {
    CQVXOOpOutDocInfFileCross setting;
    setting.SetMergeType(collect);
    setting.SetOutputAllFiles(allFiles);
    request.SetDocument(number, setting, {});
}

// Changes one value in a copy of the common settings and writes the copy back, which leaves the
// others as they were.
inline void SetTargetResource(doctest::TestRequest& request, uint8_t resource) {
    CQVXOOpOutCommonInf common = request.Request().GetOutputInf().GetCommonInf();
    common.SetTargetResource(resource);
    request.Request().GetOutputInfObject()->SetCommonInf(common);
}

}  // namespace crosstest
