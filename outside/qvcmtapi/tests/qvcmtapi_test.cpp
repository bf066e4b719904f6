// Tests of the comment-file reader over the scanner's golden comment files:
// the calls in the order the engine and the grammar editor make them.
#include "qvcmtapi.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/module/library.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

namespace {

using platform::text::FromUtf8;

// Compares the bytes that come back for a kind and a line of a comment file. Read takes a request
// through open, get, close and release and hands back copies of the three texts, so that most
// tests need one call. Failures calls the entries one by one, to see the code each leaves in the
// error record. The last test gets its entries by name from the built library and passes one text
// pointer instead of three cells.
std::string Fixture(const char* name) {
    return std::string(QVCMTAPI_FIXTURES) + "/" + name;
}

struct Texts {
    int ok = 0;
    std::string pre, line, post;
};

// One read as the extraction engine makes it.
Texts Read(const std::string& path, int kind, int line, int flags, KTAERRORINFO* info = nullptr) {
    KTAERRORINFO own{};
    // A caller that does not look at the error record may leave it out.
    if (!info) info = &own;
    char* cells[3] = {};
    KTACAIREQUEST req{path.c_str(), 0, kind, line, 0, flags, cells};
    Texts t;
    if (!KTAOpenCAIFile(info, &req)) return t;
    if (!KTAGetCommentText(info, &req)) return t;
    // Copied here because the cells are expected to be null again after the release below. A cell
    // that was left null reads as an empty text.
    t.pre = cells[0] ? cells[0] : "";
    t.line = cells[1] ? cells[1] : "";
    t.post = cells[2] ? cells[2] : "";
    const int closed = KTACloseCAIFile(info, &req);
    t.ok = closed;
    // Close answers 1 when texts are still held and have to be released, and 2 when there are
    // none, so the release runs for 1 only.
    if (closed == 1) {
        EXPECT_EQ(KTADeleteCAIInterface(KTACAI_DELETE, &req), 1);
    }
    // Holds on both ways: the release resets the cell, or it was never filled.
    EXPECT_EQ(cells[0], nullptr);
    return t;
}

TEST(CaiRead, ProgramCommentsAroundItsHead) {
    const Texts t = Read(Fixture("fixed.cbl.cai"), 1, 3, KTACAI_PRECOMMENT | KTACAI_POSTCOMMENT);
    EXPECT_EQ(t.ok, 1);
    // Six double-byte characters and 53 hyphens make 12 + 53 = 65 bytes, the width of columns 8 to
    // 72 of a fixed-format line.
    EXPECT_EQ(t.pre, FromUtf8("給与計算処理") + std::string(53, '-') + "\r\n");
    EXPECT_EQ(t.line, "");
    EXPECT_EQ(t.post, FromUtf8(" 作成者コメント\r\n"));
    // Only what the flags ask for.
    const Texts pre = Read(Fixture("fixed.cbl.cai"), 1, 3, KTACAI_PRECOMMENT);
    EXPECT_EQ(pre.post, "");
    EXPECT_EQ(pre.pre, t.pre);
}

TEST(CaiRead, FreeFormatProgramSkipsBlankLines) {
    const Texts t = Read(Fixture("free.cbl.cai"), 1, 2, KTACAI_PRECOMMENT | KTACAI_POSTCOMMENT);
    EXPECT_EQ(t.pre, "");
    // One line only, although the whole text of this fixture, read in the last test, goes on after
    // an empty line.
    EXPECT_EQ(t.post, FromUtf8(" 概要：自由形式\r\n"));
}

TEST(CaiRead, LineCommentsOfDataItemsAndMethods) {
    EXPECT_EQ(Read(Fixture("fixed.cbl.cai"), 20, 9, KTACAI_LINECOMMENT).line, FromUtf8(" 項目Ａ\r\n"));
    EXPECT_EQ(Read(Fixture("class.cbl.cai"), 20, 6, KTACAI_LINECOMMENT).line, FromUtf8(" メソッド\r\n"));
    const Texts none = Read(Fixture("fixed.cbl.cai"), 20, 10, KTACAI_LINECOMMENT);
    EXPECT_EQ(none.ok, 2);  // nothing to release
    EXPECT_EQ(none.line, "");
    const Texts cls = Read(Fixture("class.cbl.cai"), 3, 2, KTACAI_POSTCOMMENT);
    EXPECT_EQ(cls.post, FromUtf8(" クラス説明\r\n"));
}

TEST(CaiRead, BlocksEndAtBlankLinesAndCode) {
    qvtest::TempDir dir;
    const std::string path = dir.file("x.cai");
    qvtest::WriteFile(path,
                      "000000,00000000,00000008,10100000\r\n"
                      "000001,00000002,00000004,copy\r\n"
                      "000002,00000002,00000004,head\r\n"
                      "000003,00000002,       0,\r\n"
                      "000005,00000002,00000001,a\r\n"
                      "000006,00000002,00000001,b\r\n"
                      "000008,00000002,00000001,c\n"
                      "000009,00000002,       0,\r\n");
    const Texts label = Read(path, 21, 7, KTACAI_PRECOMMENT | KTACAI_POSTCOMMENT);
    EXPECT_EQ(label.pre, "a\r\nb\r\n");
    EXPECT_EQ(label.post, "c\r\n");
    EXPECT_EQ(Read(path, 21, 4, KTACAI_PRECOMMENT).pre, "");
    EXPECT_EQ(Read(path, KTACAI_KIND_COPY, 40, KTACAI_PRECOMMENT).pre, "copy\r\nhead\r\n");
}

TEST(CaiRead, Failures) {
    qvtest::TempDir dir;
    struct Case {
        std::string content;
        int code;
    } cases[] = {{"", KTACAI_ERR_FORMAT},
                 {"000000,00000000,00000008,10100001\r\n", KTACAI_ERR_FORMAT},
                 {"000000,00000000,00000008,10100000\r\nbroken\r\n", KTACAI_ERR_FORMAT}};
    for (const Case& c : cases) {
        const std::string path = dir.file("bad.cai");
        qvtest::WriteFile(path, c.content);
        KTAERRORINFO info{};
        char* cells[3] = {};
        KTACAIREQUEST req{path.c_str(), 0, 1, 1, 0, 1, cells};
        // A broken record behind a good header already fails the open, not only the later read.
        EXPECT_EQ(KTAOpenCAIFile(&info, &req), 0);
        EXPECT_EQ(info.nCode, c.code);
    }
    KTAERRORINFO info{};
    const std::string missing = dir.file("missing.cai");
    char* cells[3] = {};
    KTACAIREQUEST req{missing.c_str(), 0, 1, 1, 0, 1, cells};
    EXPECT_EQ(KTAOpenCAIFile(&info, &req), 0);
    EXPECT_EQ(info.nCode, KTACAI_ERR_OPEN);
    EXPECT_NE(info.nDetail, 0);
    // A new record, so that the state code can only come from the read and not from the failed
    // open.
    KTAERRORINFO fresh{};
    EXPECT_EQ(KTAGetCommentText(&fresh, &req), 0);
    EXPECT_EQ(fresh.nCode, KTACAI_ERR_STATE);
    EXPECT_EQ(KTACloseCAIFile(&fresh, &req), 0);
    EXPECT_EQ(KTADeleteCAIInterface(34, &req), 0);
}

TEST(CaiRead, WholeTextThroughTheLibraryLoadedByName) {
    platform::module::Library lib;
    ASSERT_TRUE(lib.Load(qvtest::BuildLibDir(), "QVCMTAPI.DLL")) << lib.LastErrorText();
    auto getAll = lib.GetProc<KTAGetAllCommentTextProc>("KTAGetAllCommentText");
    auto release = lib.GetProc<KTADeleteCAIInterfaceProc>("KTADeleteCAIInterface");
    ASSERT_TRUE(getAll && release);
    KTAERRORINFO info{};
    char* text = nullptr;
    const std::string path = Fixture("free.cbl.cai");
    KTACAIREQUEST req{path.c_str(), 0, 0, 0, 0, 0, &text};
    // No open comes before this call and no close after it; only the release is needed. The
    // assertion stops the test before a null text is turned into a string.
    ASSERT_EQ(getAll(&info, &req), 1);
    EXPECT_EQ(std::string(text), FromUtf8(" 見出し\r\n 概要：自由形式\r\n\r\n 続行後\r\n 表示\r\n 末尾\r\n"));
    EXPECT_EQ(release(KTACAI_DELETE, &req), 1);
    EXPECT_EQ(text, nullptr);
}

}  // namespace
