// The generated base-information file reads and merges into a system.
#include <gtest/gtest.h>

#include "platform/process/process.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "sysstore/CQVXSmfAccess.h"

TEST(BaseInfo, GeneratedFileMergesIntoANewSystem) {
    CQVXSmfAccess base;
    ASSERT_EQ(base.OpenSmf(QV_BASEINFO_FILE, CQVXSmfAccess::modeRead, 0), 0) << base.GetErrorCode();
    CQVXSysManage* info = base.ReadSmf(nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetSystemId(), "Default");
    EXPECT_EQ(info->GetApplyDicType(), 1);
    ASSERT_NE(info->GetDataMap()->GetDocTypeLink(3), nullptr);
    EXPECT_NE(info->GetDataMap()->GetDocTitleKeyword(), nullptr);
    base.CloseSmf();

    qvtest::TempDir dir;
    std::string path = dir.file("NEW.smf");
    CQVXSysManage system;
    system.SetSystemId("NEW");
    CQVXSmfAccess access;
    ASSERT_EQ(access.OpenSmf(path.c_str(), CQVXSmfAccess::modeCreate, 1), 0);
    ASSERT_EQ(access.WriteSmf(&system), 0);
    CQVXSmfAccess reader;
    access.CloseSmf();
    ASSERT_EQ(reader.OpenSmf(path.c_str(), CQVXSmfAccess::modeRead, 1), 0);
    CQVXSysManage* merged = reader.ReadSmf(QV_BASEINFO_FILE);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->GetDataMap()->GetAllDocKeyword()->size(), 11u);
    EXPECT_EQ(merged->GetDataMap()->GetDocCategory(uint32_t{2})->GetCategory(),
              platform::text::sjis("一覧表"));
}

// The tool says what failed in words: here the output names a folder.
TEST(BaseInfo, ToolFailureIsReportedInWords) {
    qvtest::TempDir dir;
    const auto r = platform::process::Run({QVMKBASEINFO_BIN, dir.str()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "qvmkbaseinfo: " + dir.str() + ": access is denied (error 7)\n");
}
