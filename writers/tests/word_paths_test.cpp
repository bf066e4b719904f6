// Documents in the delivery folders, whose names are Japanese (CP932 bytes
// on disk), saved in the newer and the older format.
#include "word_support.h"

namespace {

using namespace wordtest;
namespace stdfs = std::filesystem;

TEST(WordPaths, DocumentsAreSavedUnderCp932Names) {
    Started s(false);
    std::string folder = s.dir.file(sjis("プログラム関連"));
    stdfs::create_directory(folder);
    struct Case {
        const char* name;
        bool needsSoffice;
    } cases[] = {{"モジュール定義書(PAY001).docx", false}, {"モジュール定義書(PAY002).doc", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsSoffice && !HasSoffice()) continue;
        std::string path = folder + "/" + sjis(c.name);
        ASSERT_EQ(s.w.Create(path, TemplatePath()), 1);
        ASSERT_EQ(s.w.WriteString(sjis("給与計算"), 1), 1);
        ASSERT_EQ(s.w.Save(), 1) << s.w.GetErrorCode();
        ASSERT_EQ(s.w.Close(), 1);
        s.w.RemoveBackup();
        ASSERT_TRUE(stdfs::exists(path));
        EXPECT_GT(stdfs::file_size(path), 0u);
    }
    // A picture whose name is Japanese too.
    std::string path = folder + "/" + sjis("レコードレイアウト.docx");
    ASSERT_EQ(s.w.Create(path, TemplatePath()), 1);
    ASSERT_EQ(s.w.WriteImage(2, MakePicture(folder + "/" + sjis("図1.emf"), "EMP-REC"), 96, 1), 1);
    ASSERT_EQ(s.w.Save(), 1) << s.w.GetErrorCode();
    ASSERT_EQ(s.w.Close(), 1);
    EXPECT_TRUE(stdfs::exists(path));
}

}  // namespace
