// The document generation library in a program that knows nothing of the
// engine: it finds the engine beside itself and runs a job.
#include <gtest/gtest.h>

#include "platform/testing/qvtest.h"
#include "qvdocgen.h"
#include "request/CQVXOOpOption.h"

namespace {

TEST(DocGenLoad, TheEngineIsLoadedByNameAndReportsThroughTheRequest) {
    qvtest::TempRegistry registry;
    CQVXOOpOption request;  // names no work folder
    CQVXDocAccess access;
    EXPECT_EQ(access.StartOutput(&request), 0);
    EXPECT_EQ(access.GetErrorCode(), static_cast<uint32_t>(CQVXDocAccess::errOutput));
    const CQVXErrorInf& e = request.GetErrorInf();
    EXPECT_EQ(e.GetErrorPhase(), 3);
    EXPECT_EQ(e.GetErrorProcess(), 'h');
    EXPECT_EQ(e.GetErrorCode(), 0x80000);
    EXPECT_EQ(e.GetErrorDetailCode(), 0x80003);
}

}  // namespace
