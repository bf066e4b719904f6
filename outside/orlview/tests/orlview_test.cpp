// The viewer stand-in run as a program over dictionaries in a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/process/process.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

namespace {

using platform::text::sjis;

// Each test runs the viewer as a separate process on a fresh temporary folder and judges it by
// exit code and by the files it leaves. SetUp puts a small dictionary and its import file side by
// side, since the viewer derives the import file's path from the dictionary's. Run passes the
// arguments and hands back the exit code, which the tests compare with the ImportResult values.
struct Orlview : ::testing::Test {
    qvtest::TempDir dir;
    std::string dic = dir.file("pay.orl");
    void SetUp() override {
        qvtest::WriteFile(dic, "QVXITEMDIC\t1\r\nTITLE\tT\r\n");
        qvtest::WriteFile(dir.file("pay.import.csv"), "1,PAYMAIN," + sjis("給与計算") +
                                                          "\r\nx,BAD,y\r\n16,\"A,B\",\"" + sjis("項目") +
                                                          "\"\r\n1,ONLY\r\n");
    }
    int Run(std::vector<std::string> args) {
        // The program path goes in front as the first element, ahead of the options.
        args.insert(args.begin(), ORLVIEW_PROGRAM);
        return platform::process::Run(args).exitCode;
    }
};

TEST_F(Orlview, ImportsGoodLinesAndWritesRefusedOnesToTheErrorFile) {
    const std::string err = dir.file("imp.err");
    ASSERT_EQ(Run({"/N", dic, "/E", err, "/S"}), 0);
    const std::string content = qvtest::ReadFile(dic);
    EXPECT_NE(content.find("1\tPAYMAIN\t" + sjis("給与計算")), std::string::npos);
    EXPECT_NE(content.find("16\tA,B\t" + sjis("項目")), std::string::npos);
    // The numbers are positions in the import file, so the accepted first and third lines leave 2
    // and 4.
    EXPECT_EQ(qvtest::ReadFile(err), "2: x,BAD,y\r\n4: 1,ONLY\r\n");
    EXPECT_TRUE(std::filesystem::exists(dir.file("pay.qfl")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("pay.qfp")));
}

// The dictionary in a folder with a Japanese name (UTF-8 on disk).
TEST_F(Orlview, ImportsIntoADictionaryInAJapaneseFolder) {
    const std::filesystem::path folder = dir.path() / "項目辞書";
    std::filesystem::create_directory(folder);
    std::filesystem::copy_file(dic, folder / "pay.orl");
    std::filesystem::copy_file(dir.file("pay.import.csv"), folder / "pay.import.csv");
    // The folder was created under its UTF-8 name, but the argument carries the name in CP932, so
    // the run succeeds only if the program converts the path.
    ASSERT_EQ(Run({"/N", dir.str() + "/" + sjis("項目辞書") + "/pay.orl", "/S"}), 0);
    std::ifstream in(folder / "pay.orl", std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(content.find("1\tPAYMAIN\t" + sjis("給与計算")), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(folder / "pay.qfl"));
}

TEST_F(Orlview, WithoutErrorFileAndOnFailures) {
    EXPECT_EQ(Run({"/N", dic, "/S"}), 0);
    EXPECT_NE(qvtest::ReadFile(dic).find("PAYMAIN"), std::string::npos);
    EXPECT_EQ(Run({"/N", dic}), 1);                         // no /S
    EXPECT_EQ(Run({"/X", dic, "/S"}), 1);                   // unknown option
    EXPECT_EQ(Run({"/N", dir.file("none.orl"), "/S"}), 2);  // no dictionary
    // A header alone is enough for the dictionary to load, so the run gets as far as looking for
    // solo.import.csv and ends with 3.
    qvtest::WriteFile(dir.file("solo.orl"), "QVXITEMDIC\t1\r\n");
    EXPECT_EQ(Run({"/N", dir.file("solo.orl"), "/S"}), 3);  // no import file
    // This file exists but does not load, which gives the same code as a missing dictionary.
    qvtest::WriteFile(dir.file("text.orl"), "not a dictionary");
    EXPECT_EQ(Run({"/N", dir.file("text.orl"), "/S"}), 2);
}

}  // namespace
