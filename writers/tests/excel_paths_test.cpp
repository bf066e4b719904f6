// Lists in the delivery folders, whose names are Japanese (CP932 bytes on
// disk), saved in the newer and the older format.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/com/com.h"
#include "platform/fs/native_name.h"
#include "platform/text/sjis.h"
#include "writers/tests/excel_support.h"

namespace {

using platform::text::sjis;
namespace fs = std::filesystem;

TEST(ExcelPaths, ListsAreSavedUnderTheirJapaneseNames) {
    platform::com::OleInitialize();
    qvtest::TempDir dir;
    std::string folder = dir.file(sjis("プログラム関連"));
    fs::create_directory(platform::fs::NativePath(folder));
    exceltest::Writer writer;
    exceltest::StartWriter(writer);
    struct Case {
        const char* name;
        bool needsSoffice;
    } cases[] = {{"プログラム一覧(給与).xlsx", false}, {"プログラム一覧(賞与).xls", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsSoffice && !exceltest::HasSoffice()) continue;
        std::string path = folder + "/" + sjis(c.name);
        ASSERT_EQ(writer.Create(path, exceltest::TemplatePath()), 1);
        ASSERT_EQ(writer.WriteFmtTable(20100, exceltest::ProgramColumns(), exceltest::ProgramRows(3)), 1);
        ASSERT_EQ(writer.Save(), 1) << writer.GetErrorCode();
        ASSERT_EQ(writer.Close(), 1);
        writer.RemoveBackup();
        // On disk under the name in the file system's encoding.
        ASSERT_TRUE(fs::exists(dir.path() / "プログラム関連" / c.name));
        EXPECT_GT(fs::file_size(platform::fs::NativePath(path)), 0u);
    }
    writer.QuitExcel();
    platform::com::OleUninitialize();
}

}  // namespace
