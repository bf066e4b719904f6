// Documents in the delivery folders, whose names are Japanese (CP932 bytes
// on disk), saved in the newer and the older format.
#include "platform/fs/native_name.h"
#include "word_support.h"

namespace {

using namespace wordtest;
namespace stdfs = std::filesystem;

TEST(WordPaths, DocumentsAreSavedUnderTheirJapaneseNames) {
    Started s(false);
    std::string folder = s.dir.file(sjis("プログラム関連"));
    stdfs::create_directory(platform::fs::NativePath(folder));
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
        // On disk under the name in the file system's encoding.
        ASSERT_TRUE(stdfs::exists(s.dir.path() / "プログラム関連" / c.name));
        EXPECT_GT(stdfs::file_size(platform::fs::NativePath(path)), 0u);
    }
    // A picture whose name is Japanese too.
    std::string path = folder + "/" + sjis("レコードレイアウト.docx");
    ASSERT_EQ(s.w.Create(path, TemplatePath()), 1);
    ASSERT_EQ(s.w.WriteImage(2, MakePicture(folder + "/" + sjis("図1.emf"), "EMP-REC"), 96, 1), 1);
    ASSERT_EQ(s.w.Save(), 1) << s.w.GetErrorCode();
    ASSERT_EQ(s.w.Close(), 1);
    EXPECT_TRUE(stdfs::exists(s.dir.path() / "プログラム関連" / "レコードレイアウト.docx"));
}

}  // namespace
