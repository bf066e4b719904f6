// Runs poppler's tools on a printed PDF, without a shell.
#include "platform/testing/pdf_pages.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/process/process.h"

namespace qvtest {
namespace {

platform::process::RunResult RunAsNamed(const std::vector<std::string>& argv) {
    platform::process::SpawnOptions asNamed;
    asNamed.systemTexts = false;
    return platform::process::Run(argv, asNamed);
}

}  // namespace

std::vector<std::string> PdfPictures(const std::string& pdf) {
    const auto r = RunAsNamed({"pdfimages", "-list", pdf});
    EXPECT_EQ(r.exitCode, 0) << pdf << ": " << r.err;
    std::vector<std::string> pictures;
    std::istringstream lines(r.out);
    std::string line;
    // Two lines of headings, then a picture a line.
    for (int n = 0; std::getline(lines, line); ++n) {
        std::istringstream fields(line);
        std::string page, number, type, width, height;
        if (n >= 2 && fields >> page >> number >> type >> width >> height)
            pictures.push_back(width + "x" + height);
    }
    return pictures;
}

std::vector<std::string> PdfPageTexts(const std::string& pdf) {
    const auto r = RunAsNamed({"pdftotext", "-enc", "UTF-8", pdf, "-"});
    EXPECT_EQ(r.exitCode, 0) << pdf << ": " << r.err;
    std::vector<std::string> pages;
    std::istringstream all(r.out);
    // Every page ends with a form feed.
    for (std::string page; std::getline(all, page, '\f');) pages.push_back(page);
    return pages;
}

}  // namespace qvtest
