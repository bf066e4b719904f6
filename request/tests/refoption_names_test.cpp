// Names a run writes under: document paths in both layouts, numbered names,
// HTML pages, the image and work folders and the drawing font.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "foundation/common/QVXRegFunc.h"
#include "platform/fs/native_name.h"
#include "platform/fs/path.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "request/CQVXRefOption.h"
#include "request_fixture.h"

using platform::text::sjis;

namespace {

// A request whose names are built from the storage, system SYS and link SUB1.
class Names : public ::testing::Test {
protected:
    void SetUp() override {
        r = reqtest::FullRequest();
        Set(1, 2, "/out/");
        // The view points at r and makes no copy of it, so later calls of Set show through v
        // without binding it again.
        v.SetOption(&r);
    }
    // Output style 1 gives group folders and 2 the flat layout. Storage style 1 takes the storage
    // as a file name and 2 as a folder. Link kind 1 joins names to the system alone, 2 to system
    // and subsystem. The image folder is emptied too, so a test that wants one must set it after
    // this call.
    void Set(uint8_t outputStyle, uint8_t storageStyle, const std::string& storage, uint8_t linkKind = 2) {
        r.GetExtractInfObject()->SetOuputStyle(outputStyle);
        CQVXOOpOutCommonInf c = r.GetOutputInf().GetCommonInf();
        c.SetStorageStyle(storageStyle);
        c.SetStorage(storage);
        c.SetImageFolder("");
        r.GetOutputInfObject()->SetCommonInf(c);
        CQVXOOpOutSystemStructInf s = r.GetOutputInf().GetSystemStructInf();
        s.SetDBLinkKind(linkKind);
        r.GetOutputInfObject()->SetSystemStructInf(s);
    }

    CQVXOOpOption r;
    CQVXRefOption v;
};

// One row of the name tables. ext comes without its dot, and extra is put straight after target,
// so target N and extra X give NX.
struct NameCase {
    uint32_t kind;
    const char *title, *main, *target, *ext, *extra;
    const char* want;  // UTF-8
};

}  // namespace

TEST_F(Names, LinkIdentifier) {
    EXPECT_EQ(v.CreateLinkID(), "SYS-SUB1");
    Set(1, 2, "/out/", 1);
    EXPECT_EQ(v.CreateLinkID(), "SYS");
}

// The kind number picks both the group folder and the parts in brackets. Kinds 210010 to 210040
// get a further folder named after main. 210010 writes main and target once when they differ in
// case only, as MAIN and main do, and 210040 leaves the target out. Kinds 920010 and 10230010 have
// no name in this layout, which shows as an empty string.
TEST_F(Names, GroupFolderLayout) {
    // In the last rows a slash or backslash inside a part becomes an underscore. A main of . or ..
    // gives no name, because it would become a folder of the path, while ... is an ordinary name.
    // The second byte of 表 in CP932 is 5C, the code of the backslash, so the replacement has to go
    // character by character or it would break that name.
    const NameCase cases[] = {
        {110010, "T", "", "", "htm", "", "/out/T(SYS).htm"},
        {110020, "T", "", "", "htm", "", "/out/T(SUB1).htm"},
        {210010, "T", "MAIN", "main", "xls", "", "/out/プログラム関連/MAIN/T(SYS-SUB1-MAIN).xls"},
        {210020, "T", "MAIN", "SUB", "xls", "", "/out/プログラム関連/MAIN/T(SYS-SUB1-MAIN-SUB).xls"},
        {210040, "T", "MAIN", "SUB", "xls", "", "/out/プログラム関連/MAIN/T(SYS-SUB1-MAIN).xls"},
        {220010, "T", "M", "N", "xls", "", "/out/プログラム関連/T(SYS-SUB1).xls"},
        {310010, "T", "M", "N", "xls", "", "/out/画面関連/T(SYS-SUB1-N).xls"},
        {320010, "T", "M", "N", "xls", "", "/out/画面関連/T(SYS-SUB1).xls"},
        {410011, "T", "M", "N", "xls", "", "/out/帳票関連/T(SYS-SUB1-N).xls"},
        {420010, "T", "M", "N", "xls", "", "/out/帳票関連/T(SYS-SUB1).xls"},
        {510010, "T", "M", "N", "xls", "X", "/out/ファイル関連/T(SYS-SUB1-NX).xls"},
        {520010, "T", "M", "N", "xls", "", "/out/ファイル関連/T(SYS-SUB1).xls"},
        {610020, "T", "M", "N", "xls", "", "/out/クラス関連/T(SYS-SUB1-N).xls"},
        {620010, "T", "M", "N", "xls", "", "/out/クラス関連/T(SYS-SUB1).xls"},
        {710030, "T", "M", "N", "xls", "", "/out/共通モジュール関連/T(SYS-SUB1-N).xls"},
        {720010, "T", "M", "N", "xls", "", "/out/共通モジュール関連/T(SYS-SUB1).xls"},
        {810020, "T", "M", "N", "xls", "", "/out/共通領域関連/T(SYS-SUB1-N).xls"},
        {820010, "T", "M", "N", "xls", "", "/out/共通領域関連/T(SYS-SUB1).xls"},
        {1010010, "T", "M", "N", "xls", "", "/out/クライアント関連/T(SYS-SUB1-M-N).xls"},
        {1020010, "T", "M", "N", "xls", "", "/out/クライアント関連/T(SYS-SUB1).xls"},
        {910010, "T", "M", "N", "htm", "X", "/out/T(SYS-SUB1-NX).htm"},
        {910020, "T", "M", "N", "htm", "", "/out/T(SYS-SUB1-N).htm"},
        {920010, "T", "M", "N", "xls", "", ""},
        {10230010, "T", "M", "N", "xls", "", ""},
        // Names never leave their folder.
        {310010, "a/b", "M", "../../etc", "x/y", "", "/out/画面関連/a_b(SYS-SUB1-.._.._etc).x_y"},
        {210020, "T", "..", "N", "xls", "", ""},
        {210020, "T", ".", "N", "xls", "", ""},
        {210020, "T", "A\\B", "N", "xls", "", "/out/プログラム関連/A_B/T(SYS-SUB1-A_B-N).xls"},
        {210020, "T", "...", "表", "xls", "", "/out/プログラム関連/.../T(SYS-SUB1-...-表).xls"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(platform::text::ToUtf8(
                      v.CreateDocumentName(c.kind, sjis(c.title), c.main, sjis(c.target), c.ext, c.extra)),
                  c.want)
            << c.kind << " " << c.target;
    // Kind 110020 is named by the subsystem alone, and link kind 1 offers none, so the name comes
    // back empty.
    Set(1, 2, "/out/", 1);
    EXPECT_EQ(v.CreateDocumentName(110020, "T", "", "", "htm", ""), "");
}

TEST_F(Names, FlatLayout) {
    // Without group folders the kind still decides the parts: 1010010 keeps main, while 310010 and
    // 910020 drop it. Kinds 920020 and 10230010 return the bare storage here but the unknown
    // 999999 an empty string, so a caller meets two forms of having no document name.
    Set(2, 2, "/out/");
    const NameCase cases[] = {
        {110010, "T", "", "", "xls", "", "/out/T(SYS-SUB1).xls"},
        {310010, "T", "M", "N", "xls", "X", "/out/T(SYS-SUB1-NX).xls"},
        {910020, "T", "M", "N", "xls", "", "/out/T(SYS-SUB1-N).xls"},
        {1010010, "T", "M", "N", "xls", "", "/out/T(SYS-SUB1-M-N).xls"},
        {10230010, "T", "M", "N", "xls", "", "/out/"},
        {920020, "T", "M", "N", "xls", "", "/out/"},
        {999999, "T", "M", "N", "xls", "", ""},
        {310010, "..", "M", "a/b", "xls", "", "/out/..(SYS-SUB1-a_b).xls"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(v.CreateDocumentName(c.kind, c.title, c.main, c.target, c.ext, c.extra), c.want) << c.kind;
    // Storage style 1 names a file: used as set.
    Set(2, 1, "/out/");
    EXPECT_EQ(v.CreateDocumentName(310010, "T", "", "N", "xls", ""), "/out//T(SYS-SUB1-N).xls");
}

TEST_F(Names, NumberedNamesRenameOnlyThisRunsFile) {
    qvtest::TempDir dir;
    std::string P = dir.file("mod.xls");
    Set(2, 1, P);
    std::string first = v.CreateDocumentName(220020, "T", "", "X", "xls", "");
    EXPECT_EQ(first, dir.file("mod(X).xls"));
    qvtest::WriteFile(first, "first");
    EXPECT_EQ(v.CreateDocumentName(220020, "T", "", "y", "xls", ""), dir.file("mod(y).xls"));
    // x counts as X, since case is ignored. The file already written as mod(X).xls is renamed to
    // mod(X001).xls, and the new document gets 002 with the spelling that came first.
    EXPECT_EQ(v.CreateDocumentName(220020, "T", "", "x", "xls", ""), dir.file("mod(X002).xls"));
    EXPECT_EQ(qvtest::ReadFile(dir.file("mod(X001).xls")), "first");
    EXPECT_FALSE(std::filesystem::exists(first));
    // Nothing was written as mod(X002).xls, yet the next number is 003: the count follows the
    // names the view has given out, not the files on disk.
    EXPECT_EQ(v.CreateDocumentName(220020, "T", "", "X", "xls", ""), dir.file("mod(X003).xls"));
    EXPECT_EQ(v.CreateDocumentName(220020, "T", "", "a/b", "xls", ""), dir.file("mod(a_b).xls"));

    // A numbered file this run did not write is never replaced.
    qvtest::WriteFile(dir.file("mod(y).xls"), "second");
    qvtest::WriteFile(dir.file("mod(y001).xls"), "not ours");
    EXPECT_THROW(v.CreateDocumentName(220020, "T", "", "Y", "xls", ""), platform::FileException);
    EXPECT_EQ(qvtest::ReadFile(dir.file("mod(y001).xls")), "not ours");
    EXPECT_EQ(qvtest::ReadFile(dir.file("mod(y).xls")), "second");
    std::filesystem::remove(dir.file("mod(y001).xls"));
    // The failed call used up no number: with the obstacle gone, Y still gets 002.
    EXPECT_EQ(v.CreateDocumentName(220020, "T", "", "Y", "xls", ""), dir.file("mod(y002).xls"));

    // The numbering starts afresh.
    v.InitModules();
    EXPECT_EQ(v.CreateDocumentName(220020, "T", "", "X", "xls", ""), dir.file("mod(X).xls"));
}

TEST_F(Names, HtmlPages) {
    // The fifth argument picks the page: 1 is the table of contents, 0 and 2 both give the frame.
    // Kind 220010 has neither, which shows as an empty name.
    std::string contents = v.CreateHtmlFilename(210010, "M", "N", "htm", 1, "");
    EXPECT_EQ(platform::text::ToUtf8(contents), "/out/プログラム関連/M/モジュール-目次(SYS-SUB1-M-N).htm");
    std::string frame = v.CreateHtmlFilename(210010, "M", "N", "htm", 0, "");
    EXPECT_EQ(frame, v.CreateHtmlFilename(210010, "M", "N", "htm", 2, ""));
    EXPECT_EQ(platform::text::ToUtf8(frame), "/out/プログラム関連/M/モジュール-フレーム(SYS-SUB1-M-N).htm");
    EXPECT_EQ(v.CreateHtmlFilename(110010, "", "", "htm", 0, ""), "/out/INDEX(SYS).htm");
    EXPECT_EQ(v.CreateHtmlFilename(220010, "M", "N", "htm", 0, ""), "");
    EXPECT_EQ(v.CreateHtmlFilename(220010, "M", "N", "htm", 1, ""), "");
    Set(2, 2, "/out/");
    EXPECT_EQ(v.CreateHtmlFilename(210010, "M", "N", "htm", 1, ""), "");
}

TEST_F(Names, WorkAndImageFolders) {
    qvtest::TempDir dir;
    // A folder takes number 0000 and a plain file 0001. Either one blocks its number, so the first
    // free name is ~WMF0002.
    std::filesystem::create_directory(dir.file("~WMF0000"));
    qvtest::WriteFile(dir.file("~WMF0001"), "");
    EXPECT_EQ(v.GetMetaFileFolder(), "");
    EXPECT_FALSE(v.CreateMetaFileFolder(""));
    ASSERT_TRUE(v.CreateMetaFileFolder(dir.str()));
    EXPECT_EQ(v.GetMetaFileFolder(), dir.file("~WMF0002"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("~WMF0002")));
    // Once a work folder exists, a call with another parent succeeds without making a second one.
    // An empty parent is refused even then.
    EXPECT_TRUE(v.CreateMetaFileFolder("/elsewhere"));
    EXPECT_EQ(v.GetMetaFileFolder(), dir.file("~WMF0002"));
    EXPECT_FALSE(v.CreateMetaFileFolder(""));

    Set(1, 2, dir.str() + "/");
    // The call creates the group folder as well as naming it, and returns it without a slash at
    // the end. Kind 320010 and the flat layout get the storage itself, slash included.
    std::string screens = v.GetImageFolder(310010);
    EXPECT_EQ(platform::text::ToUtf8(screens), dir.str() + "/画面関連");
    EXPECT_TRUE(std::filesystem::is_directory(platform::fs::NativePath(screens)));
    EXPECT_EQ(v.GetImageFolder(320010), dir.str() + "/");
    Set(2, 2, dir.str() + "/");
    EXPECT_EQ(v.GetImageFolder(310010), dir.str() + "/");
    Set(1, 1, "/out/docs/file.xls");
    EXPECT_EQ(v.GetImageFolder(310010), "/out/docs/");
    CQVXOOpOutCommonInf c = r.GetOutputInf().GetCommonInf();
    c.SetImageFolder("/images");
    r.GetOutputInfObject()->SetCommonInf(c);
    EXPECT_EQ(v.GetImageFolder(310010), "/images");
}

TEST_F(Names, DrawingFont) {
    qvtest::TempRegistry registry;
    EXPECT_EQ(v.GetImageFontname(), sjis("ＭＳ ゴシック"));
    EXPECT_EQ(v.GetImageFontsize(), 9);
    platform::gdi::Font font, expected;
    EXPECT_FALSE(v.GetImageFont(nullptr));
    ASSERT_TRUE(v.GetImageFont(&font));
    // CreatePointFont takes tenths of a point, so size 9 is passed as 90.
    expected.CreatePointFont(90, sjis("ＭＳ ゴシック"));
    EXPECT_EQ(font.GetLogFontRef().lfHeight, expected.GetLogFontRef().lfHeight);

    ASSERT_TRUE(SetRegStrData(REGKEY_WORD_INIT, "ImageFontName", "Mono"));
    ASSERT_TRUE(SetRegIntData(REGKEY_WORD_INIT, "ImageFontSize", 12));
    EXPECT_EQ(v.GetImageFontname(), "Mono");
    ASSERT_TRUE(v.GetImageFont(&font));
    expected.CreatePointFont(120, "Mono");
    EXPECT_EQ(font.GetLogFontRef().lfHeight, expected.GetLogFontRef().lfHeight);
}

// A program ID of 300 bytes makes a folder and a file name longer than the
// file system takes: both are shortened to 255 bytes, keep their extension,
// end in "~" and a hash of the name, and the request records the name.
TEST_F(Names, NamesTooLongForTheFileSystemAreShortened) {
    const std::string id(300, 'P');
    const std::string path = v.CreateDocumentName(210010, "T", id, id, "doc", "");
    std::vector<std::string> parts;
    // Cutting at the byte / works on CP932 text, since no second byte has that value. The leading
    // slash makes the first part empty, which gives five parts: empty, out, the group folder, the
    // program folder and the file.
    for (size_t at = 0, end; at < path.size(); at = end + 1) {
        end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        parts.push_back(path.substr(at, end - at));
    }
    ASSERT_EQ(parts.size(), 5u) << path;
    const std::string& folder = parts[3];
    const std::string& file = parts[4];
    EXPECT_EQ(folder.size(), 255u);
    EXPECT_EQ(folder.substr(0, 246), std::string(246, 'P'));
    EXPECT_EQ(folder[246], '~');
    EXPECT_LE(file.size(), 255u);
    EXPECT_EQ(file.substr(0, 15), "T(SYS-SUB1-PPPP");
    EXPECT_EQ(file.substr(file.size() - 4), ".doc");
    // Counted from the end, ~, 8 hash digits and .doc are 13 bytes. The folder has no extension,
    // so there 246 + 1 + 8 make the 255.
    EXPECT_EQ(file[file.size() - 13], '~');
    // The same name is shortened the same way; another one differently.
    EXPECT_EQ(v.CreateDocumentName(210010, "T", id, id, "doc", ""), path);
    const std::string other(300, 'Q');
    // These names differ in their last byte alone, which is cut away, so the hash of the full name
    // has to tell them apart.
    EXPECT_NE(CQVXRefOption::ShortenName(id + "A"), CQVXRefOption::ShortenName(id + "B"));
    EXPECT_NE(v.CreateDocumentName(210010, "T", other, other, "doc", ""), path);
    // Asking twice for the P name left one entry, so the two entries are the P and the Q name,
    // each pairing the full name with the shortened path.
    ASSERT_EQ(r.GetShortenedNames().size(), 2u);
    EXPECT_EQ(r.GetShortenedNames()[0].second, path);
    EXPECT_EQ(r.GetShortenedNames()[0].first,
              "/out/" + platform::text::sjis("プログラム関連") + "/" + id + "/T(SYS-SUB1-" + id + ").doc");
    // A double-byte name is cut between characters.
    std::string wide;
    // 150 characters are 300 bytes in CP932 but 450 in UTF-8, so a cut that fits one encoding may
    // still be too long in the other.
    for (int i = 0; i < 150; ++i) wide += sjis("表");
    const std::string cut = CQVXRefOption::ShortenName(wide + ".htm");
    EXPECT_LE(cut.size(), 255u);
    EXPECT_LE(platform::fs::NativePath(cut).size(), 255u);  // on disk as well
    EXPECT_EQ(cut.substr(0, cut.size() - 13).size() % 2, 0u);
    // EF is the first UTF-8 byte of the replacement character U+FFFD, whereas 表 starts with E8.
    EXPECT_EQ(platform::text::ToUtf8(cut).find('\xEF'), std::string::npos);  // no broken character
    // Names that fit are kept as they are.
    EXPECT_EQ(CQVXRefOption::ShortenName(std::string(255, 'a')), std::string(255, 'a'));
}

// A name with bytes that have no form on disk (a lone lead byte, a code no
// character has) gets each such byte replaced and the hash ending, the same
// in every format; the request records it.
TEST_F(Names, NamesWithoutAFormOnDiskGetASafeReplacement) {
    // 81 and 85 are lead bytes in CP932. 81 is followed by a bracket or a dot here, neither of
    // which can be a second byte; 85 40 is well formed but has no character assigned.
    for (const std::string& id :
         {std::string("PAY\x81"), std::string("PAY\x85\x40Z"), std::string("A\x81.B")}) {
        SCOPED_TRACE(id);
        const std::string doc = v.CreateDocumentName(310010, "T", "", id, "doc", "");
        const std::string htm = v.CreateDocumentName(310010, "T", "", id, "htm", "");
        EXPECT_FALSE(platform::fs::NativePath(doc).empty()) << doc;
        const std::string file = platform::fs::FileName(doc);
        EXPECT_TRUE(std::regex_match(file, std::regex("T\\(SYS-SUB1-PAY_.*~[0-9A-F]{8}\\.doc")) ||
                    std::regex_match(file, std::regex("T\\(SYS-SUB1-A_\\.B\\)~[0-9A-F]{8}\\.doc")))
            << file;
        EXPECT_EQ(doc.substr(0, doc.size() - 3), htm.substr(0, htm.size() - 3));
    }
    // Both bad bytes become an underscore, so the hash alone keeps the two documents apart.
    EXPECT_NE(v.CreateDocumentName(310010, "T", "", "PAY\x81", "doc", ""),
              v.CreateDocumentName(310010, "T", "", "PAY\x82", "doc", ""));
    EXPECT_FALSE(r.GetShortenedNames().empty());
}

TEST_F(Names, ControlCharactersInNamesBecomeUnderscores) {
    // The literal is split after \x1b because the C would be read as another hex digit of the
    // escape. Control characters are replaced without adding a hash ending.
    EXPECT_EQ(v.CreateDocumentName(310010, "T", "",
                                   "A\tB\x1b"
                                   "C\x7f",
                                   "xls", ""),
              platform::text::sjis("/out/画面関連/T(SYS-SUB1-A_B_C_).xls"));
    // The second byte of ソ is 5C, like a backslash; it has to stay while the line break after it
    // is replaced.
    EXPECT_EQ(v.CreateDocumentName(310010, "T", "", sjis("ソ\n"), "xls", ""),
              platform::text::sjis("/out/画面関連/T(SYS-SUB1-ソ_).xls"));
}
