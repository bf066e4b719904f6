// Support of the screen and form document tests: request options of the
// design documents and transcripts through the recording writer.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "docdata/tests/support_docdata.h"
#include "request/CQVXOOpOutSpcInf.h"
#include "writers/testing/CQVXOutputRecordProc.h"

namespace formdocstest {

using doctest::J;

// The file-name and copy-name options of the design documents.
inline void SetSpcNameOptions(doctest::TestRequest& request, uint8_t fileNameOp, uint8_t copyNameOp) {
    CQVXOOpOutSpcInf spc = request.Request().GetOutputInf().GetSpcInf();
    spc.SetOutFileNameOp(fileNameOp);
    spc.SetOutCopyNameOp(copyNameOp);
    request.Request().GetOutputInfObject()->SetSpcInf(spc);
}

// The transcript of OutputIt through the recording writer and its result.
struct Written {
    int result = 0;
    std::string transcript;
};
inline Written Write(CQVXDocData& doc, doctest::TestRequest& request, const std::string& failOn = {},
                     int occurrence = 1) {
    CQVXOutputRecordProc writer;
    if (!failOn.empty()) writer.FailOn(failOn, occurrence);
    Written w;
    w.result = doc.OutputIt(&writer, &request.View());
    w.transcript = writer.GetTranscript();
    return w;
}

}  // namespace formdocstest
