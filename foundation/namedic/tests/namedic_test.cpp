// Japanese-name dictionary: adding and converting, CSV import and export with
// the error file, and the archive file byte for byte.
#include <gtest/gtest.h>

#include "foundation/namedic/CQVXOriginalDic.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

namespace {

using platform::text::sjis;

// Checks the name dictionary through its public methods: adding and converting entries, CSV export
// and import with the error file, and the archive file. Expected file contents are built here by
// hand, so they do not lean on the code under test. S puts one length byte before a string and D
// gives a 32-bit number lowest byte first, which together spell out an archive file. Japanese text
// goes through sjis, so names are compared as Shift-JIS bytes.
std::string S(const std::string& s) {
    return std::string(1, static_cast<char>(s.size())) + s;
}
std::string D(uint32_t n) {
    return std::string{static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF),
                       static_cast<char>((n >> 16) & 0xFF), static_cast<char>(n >> 24)};
}

const std::string& Shain() {
    return sjis("社員");
}
const std::string& Bango() {
    return sjis("番号");
}
// 表 ends in 0x5C, ソ as well: trail bytes that look like a backslash.
const std::string& Hyou() {
    return sjis("表ソ");
}

TEST(OriginalDicTest, AddElementResults) {
    CQVXOriginalDic dic;
    struct Case {
        const char* type;
        const char* kind;
        std::string name, japanese;
        int expected;
    };
    // The rows share one dictionary, so their order matters: the ALREADY row needs SHAIN from the
    // first row. The X row breaks all four checks at once and expects the type error, and the CO
    // row with a Japanese name breaks the last two and expects the name error.
    const Case cases[] = {
        {"P", "IT", "SHAIN", Shain(), CQVXOriginalDic::DIC_ADDED},
        {"S", "RC", "SHAIN", Bango(), CQVXOriginalDic::DIC_ADDED},  // same name, other kind
        {"P", "IT", "SHAIN", Bango(), CQVXOriginalDic::DIC_ALREADY},
        {"P", "IT", "shain", Bango(), CQVXOriginalDic::DIC_ADDED},  // names are case-sensitive
        {"X", "ZZ", Shain(), "A", CQVXOriginalDic::DIC_BAD_TYPE},   // checks in order
        {"p", "IT", "A1", Shain(), CQVXOriginalDic::DIC_BAD_TYPE},
        {"P", "it", "A1", Shain(), CQVXOriginalDic::DIC_BAD_KIND},
        {"P", " IT", "A1", Shain(), CQVXOriginalDic::DIC_BAD_KIND},
        {"P", "CO", Shain(), "A", CQVXOriginalDic::DIC_NOT_ALPHNUM},
        {"P", "CO", "A1", sjis("社a"), CQVXOriginalDic::DIC_NOT_JAPANESE},
        {"P", "CO", "A1", sjis("ｼｬｲﾝ"), CQVXOriginalDic::DIC_NOT_JAPANESE},
        {"P", "CO", "A1", Shain().substr(0, 3), CQVXOriginalDic::DIC_NOT_JAPANESE},  // lone lead byte
        {"P", "CO", "A1", Hyou(), CQVXOriginalDic::DIC_ADDED},
        {"S", "SD", "EMPTY", "", CQVXOriginalDic::DIC_ADDED},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dic.AddElement(c.type, c.kind, c.name, c.japanese), c.expected)
            << c.type << c.kind << c.name;
}

TEST(OriginalDicTest, ConvertMapsCallerKinds) {
    CQVXOriginalDic dic;
    // Each kind gets a name of its own, such as NIT for IT, so a hit shows which kind was
    // searched.
    const char* const kinds[] = {"IT", "RC", "CP", "PI", "FL", "SC", "SD", "CO"};
    for (const char* kind : kinds) ASSERT_EQ(dic.AddElement("P", kind, std::string("N") + kind, Shain()), 0);
    ASSERT_EQ(dic.AddElement("P", "CO", "COMMON", Bango()), 0);
    // Caller kind -> stored kind: 1 PI, 2 CP, 3 FL, 4 RC, 5 IT, 6 SC, 7 SD.
    const std::pair<int, const char*> map[] = {{1, "PI"}, {2, "CP"}, {3, "FL"}, {4, "RC"},
                                               {5, "IT"}, {6, "SC"}, {7, "SD"}};
    for (const auto& [callerKind, stored] : map) {
        for (const char* kind : kinds) {
            // Of the eight names, one is found per caller kind. NCO is not found from any of the
            // seven, since mode 0 leaves the common entries out.
            const std::string expected = std::string(kind) == stored ? Shain() : "";
            EXPECT_EQ(dic.Convert(callerKind, std::string("N") + kind, 0), expected) << callerKind << kind;
        }
    }
    EXPECT_EQ(dic.Convert(5, "COMMON", 2), Bango());
    EXPECT_EQ(dic.Convert(5, "COMMON", 1), "");
    // Caller numbers differ from stored ones: CO is stored kind 8, yet caller kind 8 finds nothing
    // in mode 0.
    EXPECT_EQ(dic.Convert(8, "NCO", 0), "");
    EXPECT_EQ(dic.Convert(0, "NCO", 2), Shain());  // mode 2 reaches the common entries from any kind
}

TEST(OriginalDicTest, ExportImportRoundTrip) {
    qvtest::TempDir dir;
    CQVXOriginalDic dic;
    ASSERT_EQ(dic.AddElement("P", "IT", "SHAIN-NO", Shain() + Bango()), 0);
    ASSERT_EQ(dic.AddElement("S", "CO", "KYOTU", Hyou()), 0);
    ASSERT_EQ(dic.AddElement("P", "SC", "MAIN-SEC", ""), 0);
    ASSERT_EQ(dic.Export(dir.file("a.csv")), 1);
    // Entries are written in the order they were added. The heading starts with an asterisk, which
    // lets the import below pass over it, and an empty Japanese name leaves the line ending in its
    // comma.
    const std::string expected = sjis("*BALDORE QV-MIRVEL 日英変換辞書,,,") + "\r\n" + "P,IT,SHAIN-NO," +
                                 Shain() + Bango() + "\r\nS,CO,KYOTU," + Hyou() + "\r\nP,SC,MAIN-SEC,\r\n";
    EXPECT_EQ(qvtest::ReadFile(dir.file("a.csv")), expected);

    CQVXOriginalDic copy;
    EXPECT_EQ(copy.Import(dir.file("a.csv"), dir.file("a.ord"), ""), 1);
    ASSERT_EQ(copy.Export(dir.file("b.csv")), 1);
    EXPECT_EQ(qvtest::ReadFile(dir.file("b.csv")), expected);
    EXPECT_EQ(copy.Convert(5, "SHAIN-NO", 0), Shain() + Bango());

    // Line feeds alone and a last line without a line end are read too.
    qvtest::WriteFile(dir.file("lf.csv"), "P,IT,A\nP,FL,B," + Shain());
    CQVXOriginalDic lf;
    EXPECT_EQ(lf.Import(dir.file("lf.csv"), dir.file("x.ord"), ""), 1);
    // Convert gives an empty string for a missing entry too, so it is the 1 from Import that shows
    // the three-field line was taken.
    EXPECT_EQ(lf.Convert(5, "A", 0), "");
    EXPECT_EQ(lf.Convert(3, "B", 0), Shain());
}

TEST(OriginalDicTest, ImportWritesTheErrorFile) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir.file("err.txt"), "earlier\r\n");
    const std::string csv = "*comment\r\nP,IT,A," + Shain() + "\r\nP,IT,A," + Bango() + "\r\nP,it,B," +
                            Shain() + "\r\nP,IT," + Shain() + "," + Shain() + "\r\n\r\nS,RC,C\r\n";
    qvtest::WriteFile(dir.file("in.csv"), csv);
    CQVXOriginalDic dic;
    EXPECT_EQ(dic.Import(dir.file("in.csv"), dir.file("sub/d.ord"), dir.file("err.txt")), 0);
    const std::string alph = sjis("英数字名 : "), jpn = sjis("日本語名 : ");
    auto entry = [&](const char* line, const char* message, const std::string& name,
                     const std::string& japanese) {
        return std::string(line) + " : " + sjis(message) + "\r\n" + alph + name + "\r\n" + jpn + japanese +
               "\r\n\r\n";
    };
    // The earlier text must stay in front, as the import appends. A duplicate has its own message;
    // a wrong kind, a wrong name and an empty line share the other.
    const std::string expected = "earlier\r\nin.csv -> d.ord\r\n\r\n" +
                                 entry("00003", "登録できないデータがありました。", "A", Bango()) +
                                 entry("00004", "日本語辞書の内容に誤りがあります。", "B", Shain()) +
                                 entry("00005", "日本語辞書の内容に誤りがあります。", Shain(), Shain()) +
                                 entry("00006", "日本語辞書の内容に誤りがあります。", "", "");
    EXPECT_EQ(qvtest::ReadFile(dir.file("err.txt")), expected);
    // The lines that were good stay, the three-field line among them.
    EXPECT_EQ(dic.Convert(5, "A", 0), Shain());
    EXPECT_EQ(dic.Convert(4, "C", 0), "");
    ASSERT_EQ(dic.Export(dir.file("out.csv")), 1);
    EXPECT_NE(qvtest::ReadFile(dir.file("out.csv")).find("S,RC,C,\r\n"), std::string::npos);

    // A CSV file that cannot be read.
    CQVXOriginalDic none;
    EXPECT_EQ(none.Import(dir.file("missing.csv"), dir.file("d.ord"), dir.file("err2.txt")), 0);
    EXPECT_EQ(qvtest::ReadFile(dir.file("err2.txt")),
              "missing.csv -> d.ord\r\n\r\n" + entry("00000", "CSVファイルの読込みに失敗しました。", "", ""));
    // An error file that cannot be opened stops the import before reading.
    CQVXOriginalDic blocked;
    EXPECT_EQ(blocked.Import(dir.file("in.csv"), dir.file("d.ord"), dir.file("no/such/err.txt")), 0);
    EXPECT_EQ(blocked.Convert(5, "A", 0), "");
}

TEST(OriginalDicTest, ArchiveFileByteForByte) {
    qvtest::TempDir dir;
    CQVXOriginalDic dic;
    dic.SetTitle(sjis("人事"));
    ASSERT_EQ(dic.AddElement("P", "IT", "B", Shain()), 0);
    ASSERT_EQ(dic.AddElement("S", "CO", "A", Bango()), 0);
    ASSERT_EQ(dic.AddElement("P", "IT", "A", Bango()), 0);
    ASSERT_EQ(dic.StoreDic(dir.file("d.ord")), 1);
    const std::string v = S("D50E90 (50.90.0.0)");
    // The head holds product, version, title and entry count, and each entry repeats the version
    // before its type, kind and names. Then comes one map per kind, in the alphabetical order of
    // the kind codes, so CO is first although its number is 8. Names are sorted within a map and
    // point to entries by index: in IT, A leads to entry 2 and B to entry 0.
    const std::string expected = S("BALDORE QV-MIRVEL") + v + S(sjis("人事")) + D(3) +  //
                                 v + D(1) + D(1) + S("B") + S(Shain()) +                //
                                 v + D(2) + D(8) + S("A") + S(Bango()) +                //
                                 v + D(1) + D(1) + S("A") + S(Bango()) +                //
                                 D(1) + S("A") + D(1) +                                 // CO
                                 D(0) + D(0) +                                          // CP, FL
                                 D(2) + S("A") + D(2) + S("B") + D(0) +                 // IT
                                 D(0) + D(0) + D(0) + D(0);                             // PI, RC, SC, SD
    EXPECT_EQ(qvtest::ReadFile(dir.file("d.ord")), expected);

    CQVXOriginalDic loaded;
    ASSERT_EQ(loaded.LoadDic(dir.file("d.ord")), 1);
    EXPECT_EQ(loaded.GetTitle(), sjis("人事"));
    EXPECT_EQ(loaded.Convert(5, "A", 0), Bango());
    EXPECT_EQ(loaded.Convert(1, "A", 2), Bango());
    ASSERT_EQ(loaded.StoreDic(dir.file("e.ord")), 1);
    EXPECT_EQ(qvtest::ReadFile(dir.file("e.ord")), expected);
}

TEST(OriginalDicTest, DamagedFilesAreRefusedAndChangeNothing) {
    qvtest::TempDir dir;
    CQVXOriginalDic source;
    source.SetTitle("T");
    ASSERT_EQ(source.AddElement("P", "FL", "F1", Shain()), 0);
    ASSERT_EQ(source.StoreDic(dir.file("good.ord")), 1);
    const std::string good = qvtest::ReadFile(dir.file("good.ord"));

    CQVXOriginalDic dic;
    dic.SetTitle("keep");
    ASSERT_EQ(dic.AddElement("P", "IT", "KEEP", Bango()), 0);
    auto unchanged = [&] { return dic.GetTitle() == "keep" && dic.Convert(5, "KEEP", 0) == Bango(); };

    EXPECT_EQ(dic.LoadDic(dir.file("missing.ord")), 0);
    EXPECT_TRUE(unchanged());
    // Each shorter length is tried, from the empty file to one byte missing, so cuts between two
    // whole fields are covered as well as cuts inside one.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        qvtest::WriteFile(dir.file("cut.ord"), good.substr(0, cut));
        EXPECT_EQ(dic.LoadDic(dir.file("cut.ord")), 0) << cut;
        EXPECT_TRUE(unchanged()) << cut;
    }
    // A map entry that names no entry.
    std::string badIndex = good;
    // This is the FL map: one name, F1, for entry 0. The search runs from the end, where the maps
    // stand.
    const std::string fl = D(1) + S("F1") + D(0);
    const size_t at = badIndex.rfind(fl);
    ASSERT_NE(at, std::string::npos);
    // With a single entry only index 0 exists, so 1 is the smallest index that must be refused.
    // The length stays the same, and the rest of the file remains in place.
    badIndex.replace(at, fl.size(), D(1) + S("F1") + D(1));
    qvtest::WriteFile(dir.file("index.ord"), badIndex);
    EXPECT_EQ(dic.LoadDic(dir.file("index.ord")), 0);
    EXPECT_TRUE(unchanged());
    // A file of another kind, with a huge entry count.
    qvtest::WriteFile(dir.file("foreign.ord"), S("x") + S("y") + S("z") + D(0xFFFFFFFF) + "junk");
    EXPECT_EQ(dic.LoadDic(dir.file("foreign.ord")), 0);
    EXPECT_TRUE(unchanged());

    EXPECT_EQ(dic.LoadDic(dir.file("good.ord")), 1);
    EXPECT_EQ(dic.GetTitle(), "T");
    EXPECT_EQ(dic.Convert(3, "F1", 0), Shain());
    // A load replaces the dictionary instead of adding to it, so KEEP is gone.
    EXPECT_EQ(dic.Convert(5, "KEEP", 0), "");
}

TEST(OriginalDicTest, TextTests) {
    EXPECT_EQ(CQVXOriginalDic::IsAlphNum(""), 1);
    EXPECT_EQ(CQVXOriginalDic::IsAlphNum(sjis("AB-1ｱ")), 1);
    EXPECT_EQ(CQVXOriginalDic::IsAlphNum(sjis("A社")), 0);
    // The empty string passes both tests, in line with the EMPTY row of the results table.
    EXPECT_EQ(CQVXOriginalDic::IsJapanese(""), 1);
    EXPECT_EQ(CQVXOriginalDic::IsJapanese(Hyou()), 1);
    EXPECT_EQ(CQVXOriginalDic::IsJapanese("ab"), 0);
    EXPECT_EQ(CQVXOriginalDic::Type2IntToString(8), "CO");
    EXPECT_EQ(CQVXOriginalDic::Type2IntToString(9), "");
    EXPECT_EQ(CQVXOriginalDic::Type1IntToString(2), "S");
    EXPECT_EQ(CQVXOriginalDic::Type1IntToString(0), "");
}

}  // namespace
