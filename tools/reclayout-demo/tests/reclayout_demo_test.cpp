// Runs the demo on its sample record: EMF pages and JPEGs come out, and
// LibreOffice (when installed) opens the pages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/testing/qvtest.h"

namespace {

std::vector<std::string> RunDemo(const qvtest::TempDir& dir, const std::string& extra) {
    std::string out = dir.file("out.txt");
    std::string cmd = "'" + qvtest::BuildBinDir() + "/reclayout-demo' -o '" + dir.str() + "' " + extra +
                      " '" + qvtest::SourceDir() + "/tools/reclayout-demo/sample.txt' > '" + out + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::vector<std::string> files;
    std::istringstream in(qvtest::ReadFile(out));
    for (std::string line; std::getline(in, line);) files.push_back(line);
    return files;
}

}  // namespace

TEST(ReclayoutDemo, WritesPagesAndJpegs) {
    qvtest::TempDir dir;
    auto files = RunDemo(dir, "--jpeg --jpn --double 1");
    ASSERT_GE(files.size(), 2u);
    int jpegs = 0;
    for (const std::string& f : files) {
        ASSERT_TRUE(std::filesystem::exists(f)) << f;
        if (f.ends_with(".jpg")) {
            ++jpegs;
            std::string j = qvtest::ReadFile(f);
            EXPECT_GT(j.size(), 5000u);  // a blank page compresses far smaller
            EXPECT_EQ(static_cast<unsigned char>(j[0]), 0xFF);
        }
    }
    EXPECT_EQ(jpegs * 2, static_cast<int>(files.size()));
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_NE(e.path().extension(), ".bmp");
    }
}

TEST(ReclayoutDemo, LibreOfficeOpensThePages) {
    // Pictures open in LibreOffice Draw; Writer alone cannot load them.
    if (std::system("command -v soffice > /dev/null 2>&1 && "
                    "dpkg-query -W -f='${Status}' libreoffice-draw libreoffice-draw-nogui 2>/dev/null | "
                    "grep -q 'ok installed'") != 0) {
        GTEST_SKIP() << "LibreOffice Draw not installed";
    }
    qvtest::TempDir dir;
    auto files = RunDemo(dir, "--double 2");
    ASSERT_FALSE(files.empty());
    std::string cmd = "soffice -env:UserInstallation=file://" + dir.str() +
                      "/lo-profile --headless --convert-to pdf --outdir '" + dir.str() + "' '" + files[0] +
                      "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::filesystem::path pdf = std::filesystem::path(files[0]).replace_extension(".pdf");
    pdf = std::filesystem::path(dir.str()) / pdf.filename();
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
    // The labels in the fixed-pitch face of the machine's font rule
    // (scripts/setup) read as written, not spread by a proportional face.
    if (std::system("command -v pdftotext > /dev/null 2>&1") != 0) return;
    const std::string text = dir.file("page.txt");
    ASSERT_EQ(std::system(("pdftotext '" + pdf.string() + "' '" + text + "'").c_str()), 0);
    const std::string page = qvtest::ReadFile(text);
    for (const char* label : {"EMP-NAME", "DISPLAY", "N(10)", "S9(7)", "COMP-3"})
        EXPECT_NE(page.find(label), std::string::npos) << label << " in\n" << page;
}

// The machine's font rule that scripts/setup installs: the face the
// pictures and documents name is the monospaced Noto face, for a user
// without a rule of their own (the tests' home folder has none).
TEST(ReclayoutDemo, TheLabelsFaceIsTheMonospacedNotoFace) {
    if (std::system("command -v fc-match > /dev/null 2>&1") != 0) GTEST_SKIP() << "fontconfig not installed";
    qvtest::TempDir dir;
    const std::string out = dir.file("match.txt");
    ASSERT_EQ(std::system(("fc-match -f '%{family}' 'ＭＳ ゴシック' > '" + out + "'").c_str()), 0);
    EXPECT_EQ(qvtest::ReadFile(out).substr(0, 21), "Noto Sans Mono CJK JP") << qvtest::ReadFile(out);
}

// A description and an output folder with Japanese names (UTF-8 on disk):
// the pages are written there, named in UTF-8, and the bitmaps removed.
TEST(ReclayoutDemo, JapaneseFolderAndDescriptionNames) {
    qvtest::TempDir dir;
    const std::filesystem::path folder = dir.path() / "レイアウト";
    std::filesystem::create_directory(folder);
    std::filesystem::copy_file(qvtest::SourceDir() + "/tools/reclayout-demo/sample.txt", folder / "記述.txt");
    const std::string out = dir.file("out.txt");
    const std::string cmd = "'" + qvtest::BuildBinDir() + "/reclayout-demo' --jpeg -o '" + folder.string() +
                            "' '" + (folder / "記述.txt").string() + "' > '" + out + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::istringstream in(qvtest::ReadFile(out));
    int lines = 0;
    for (std::string line; std::getline(in, line); ++lines) {
        EXPECT_TRUE(line.starts_with(folder.string() + "/")) << line;
        EXPECT_TRUE(std::filesystem::exists(line)) << line;
    }
    EXPECT_GE(lines, 2);
    for (const auto& e : std::filesystem::directory_iterator(folder)) EXPECT_NE(e.path().extension(), ".bmp");
}
