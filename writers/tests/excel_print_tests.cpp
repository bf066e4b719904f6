// PrintOut of the Excel writer: workbooks printed in order to a print-to-file
// folder, where each job becomes a numbered PDF named after its workbook.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/com/com.h"
#include "writers/tests/excel_support.h"

namespace fs = std::filesystem;

namespace {

class ExcelPrint : public ::testing::Test {
protected:
    void SetUp() override { platform::com::OleInitialize(); }
    void TearDown() override { platform::com::OleUninitialize(); }

    // A list of the given number of rows saved under name.
    std::string MakeList(const std::string& name, int rows) {
        exceltest::Writer writer;
        exceltest::StartWriter(writer);
        std::string path = m_dir.file(name);
        EXPECT_EQ(writer.Create(path, exceltest::TemplatePath()), 1);
        EXPECT_EQ(writer.WriteFmtTable(20100, exceltest::ProgramColumns(), exceltest::ProgramRows(rows)), 1);
        EXPECT_EQ(writer.Save(), 1);
        EXPECT_EQ(writer.Close(), 1);
        return path;
    }

    std::vector<std::string> Jobs() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_dir.file("spool")))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    qvtest::TempDir m_dir;
};

TEST_F(ExcelPrint, WorkbooksArePrintedInOrder) {
    if (!exceltest::HasSoffice()) GTEST_SKIP() << "LibreOffice is not installed";
    // The second list is long enough for two pages.
    CQVXStringArray lists{MakeList("first.xlsx", 3), MakeList("second.xlsx", 120)};
    exceltest::Writer printer;
    ASSERT_EQ(printer.ExecExcel(), 1);
    EXPECT_EQ(printer.PrintOut(lists, "file:" + m_dir.file("spool") + "/"), 0u);
    ASSERT_EQ(Jobs(), (std::vector<std::string>{"0001-first.pdf", "0002-second.pdf"}));
    EXPECT_EQ(qvtest::ReadFile(m_dir.file("spool/0001-first.pdf")).substr(0, 5), "%PDF-");
    EXPECT_EQ(exceltest::PdfPages(m_dir.file("spool/0001-first.pdf")), 1);
    EXPECT_GE(exceltest::PdfPages(m_dir.file("spool/0002-second.pdf")), 2);
    std::string first = exceltest::PdfText(m_dir.file("spool/0001-first.pdf"), m_dir);
    std::string second = exceltest::PdfText(m_dir.file("spool/0002-second.pdf"), m_dir);
    EXPECT_NE(first.find("PGM003"), std::string::npos) << first;
    EXPECT_EQ(first.find("PGM004"), std::string::npos) << first;
    EXPECT_NE(second.find("PGM120"), std::string::npos) << second;
    EXPECT_EQ(printer.GetErrorCode(), 0);
}

TEST_F(ExcelPrint, MissingWorkbookStopsThePrinting) {
    std::string first = MakeList("first.xlsx", 2);
    qvtest::WriteFile(m_dir.file("broken.xlsx"), "not a workbook");
    fs::create_directories(m_dir.file("spool"));
    qvtest::WriteFile(m_dir.file("spool/0007-earlier.pdf"), "%PDF-");
    exceltest::Writer printer;
    ASSERT_EQ(printer.ExecExcel(), 1);
    // A file Excel cannot open counts as not opened, as a missing one does.
    EXPECT_EQ(printer.PrintOut({m_dir.file("broken.xlsx"), first}, "file:" + m_dir.file("spool")),
              0x40000000u);
    EXPECT_EQ(printer.GetErrorCode(), 2);
    if (!exceltest::HasSoffice()) GTEST_SKIP() << "LibreOffice is not installed";
    // Without a printer name the last one is used again; the numbers go on
    // from those in the folder.
    EXPECT_EQ(printer.PrintOut({first, m_dir.file("none.xlsx"), first}, ""), 0x40000001u);
    EXPECT_EQ(Jobs(), (std::vector<std::string>{"0007-earlier.pdf", "0008-first.pdf"}));
}

TEST_F(ExcelPrint, PrintingFailureInExcel) {
    std::string first = MakeList("first.xlsx", 2);
    exceltest::Writer printer;
    ASSERT_EQ(printer.ExecExcel(), 1);
    exceltest::ScopedFault fault("Workbook.PrintOut");
    EXPECT_EQ(printer.PrintOut({first, first}, "file:" + m_dir.file("spool") + "/"), 0x20000000u);
    EXPECT_FALSE(fs::exists(m_dir.file("spool")));
    // What Excel said is kept for the message.
    EXPECT_EQ(printer.GetPrintErrorText(), "injected fault");
}

}  // namespace
