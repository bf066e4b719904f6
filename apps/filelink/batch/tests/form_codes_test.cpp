// The form codes of batch option files on the sample's system: the reader
// finds their group and documents among the system's definitions, and names
// them as documents the system's languages do not offer when no GUI-COBOL
// project is among the run's sources; a list code of a design run in single
// format is named the same way.
#include "apps/filelink/batch/tests/batch_run_fixture.h"

namespace filelinktest {
namespace {

class BatchFormCodesTest : public BatchRunTest {};

TEST_F(BatchFormCodesTest, CodesOfDocumentsTheRunDoesNotOfferNameTheSystemsDocuments) {
    RegisterSampleSystem("PAYROLL");
    Compile("PAYA");
    const std::string docs = platform::text::ToUtf8(root.str() + "/docs/");
    const struct {
        const char* fixture;
        const char* code;
        std::string document;
    } cases[] = {
        {"design.opt", "AF1", "設計書(クライアント)フォーム定義"},
        {"design.opt", "AF2", "設計書(クライアント)フォーム一覧"},
        // In single format a design run offers no list of its groups.
        {"design.opt", "AA5", "設計書(プログラム)プログラム一覧"},
        {"list.opt", "BF1", docs + "一覧表(クライアント)フォーム一覧00001.XLSX"},
    };
    const std::string reason = platform::text::ToUtf8(Text("MS_CDX_DTL_0024"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        std::vector<std::pair<std::string, std::string>> keys = {{"ドキュメント種別", c.code}};
        if (std::string(c.code) == "AF2") keys.emplace_back("設計書＿出力方法", "1");
        const int code = Run({"-Bp", Options(c.fixture, keys)});
        const std::string log = TakeLogs();
        EXPECT_EQ(code, 3) << log;
        EXPECT_NE(log.find("ドキュメント「" + c.document + "」は出力されませんでした。（" + reason + "）\n"),
                  std::string::npos)
            << log;
    }
}

}  // namespace
}  // namespace filelinktest
