// Every failure of the Excel writer ends the operation with its error code:
// the checks before Excel is called, and automation failures injected into
// the Excel server by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "platform/com/com.h"
#include "writers/tests/excel_support.h"

namespace fs = std::filesystem;

namespace {

class ExcelErrors : public ::testing::Test {
protected:
    void SetUp() override { platform::com::OleInitialize(); }
    void TearDown() override { platform::com::OleUninitialize(); }


    qvtest::TempDir m_dir;
};

TEST_F(ExcelErrors, StartAndEnd) {
    exceltest::Writer writer;
    ASSERT_EQ(writer.ExecExcel(), 1);
    EXPECT_EQ(writer.m_nExcelVersion, 16);
    // A second start fails, also after Excel has been ended.
    EXPECT_EQ(writer.ExecExcel(), 0);
    EXPECT_EQ(writer.GetErrorCode(), 9);
    writer.QuitExcel();
    EXPECT_EQ(writer.GetErrorCode(), 9);
    EXPECT_EQ(writer.ExecExcel(), 0);
    EXPECT_EQ(writer.GetErrorCode(), 9);

    for (const char* member : {"Application", "Application.Version", "Application.Visible"}) {
        SCOPED_TRACE(member);
        exceltest::ScopedFault fault(member);
        exceltest::Writer other;
        EXPECT_EQ(other.ExecExcel(), 0);
        EXPECT_EQ(other.GetErrorCode(), 9);
    }

    exceltest::Writer ending;
    ending.QuitExcel();  // never started: nothing to end
    EXPECT_EQ(ending.GetErrorCode(), 0);
    ASSERT_EQ(ending.ExecExcel(), 1);
    exceltest::ScopedFault fault("Application.Quit");
    ending.QuitExcel();
    EXPECT_EQ(ending.GetErrorCode(), 11);
}

// The checks that fail an operation before Excel is asked.
TEST_F(ExcelErrors, ChecksBeforeExcel) {
    std::string templ = exceltest::TemplatePath();
    std::string target = m_dir.file("list.xlsx");
    exceltest::Writer idle;
    EXPECT_EQ(idle.Create(target, templ), 0);  // Excel not started
    EXPECT_EQ(idle.GetErrorCode(), 1);
    EXPECT_EQ(idle.PrintOut({target}, "file:" + m_dir.file("x.pdf")), 0x10000000u);

    exceltest::Writer writer;
    ASSERT_EQ(writer.ExecExcel(), 1);
    EXPECT_EQ(writer.Close(), 0);
    EXPECT_EQ(writer.GetErrorCode(), 3);
    EXPECT_EQ(writer.Save(), 0);
    EXPECT_EQ(writer.GetErrorCode(), 4);
    // Writing before any workbook exists.
    EXPECT_EQ(writer.EditHeaderFooter(exceltest::ProgramColumns()), 0);
    EXPECT_EQ(writer.GetErrorCode(), 5);
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"", templ}, {target, ""}, {target, m_dir.file("NONE.XLT")}, {target, m_dir.str()}};
    for (const auto& [path, tmpl] : refused) {
        writer.ExecExcel();  // sets 9: the code must become 1
        EXPECT_EQ(writer.Create(path, tmpl), 0) << path << " " << tmpl;
        EXPECT_EQ(writer.GetErrorCode(), 1);
    }
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(writer.Open(m_dir.file("none.xlsx"), 1), 0);
    EXPECT_EQ(writer.GetErrorCode(), 2);
    QVXDefSettings s;
    s.OutputFontName = "kept";
    EXPECT_EQ(writer.GetDefaultSettings(m_dir.file("NONE.XLT"), s), 0);
    EXPECT_EQ(writer.GetErrorCode(), 13);
    EXPECT_EQ(s.OutputFontName, "kept");
}

// An automation failure in each operation gives the operation's code.
TEST_F(ExcelErrors, InjectedAutomationFailures) {
    std::string templ = exceltest::TemplatePath();
    struct Case {
        const char* member;
        int code;
        std::function<int(exceltest::Writer&)> step;
    };
    auto list = [](exceltest::Writer& w) {
        return w.WriteFmtTable(20100, exceltest::ProgramColumns(), exceltest::ProgramRows(3));
    };
    auto header = [](exceltest::Writer& w) { return w.EditHeaderFooter(exceltest::ProgramColumns()); };
    std::string other = m_dir.file("other.xlsx");
    const Case cases[] = {
        {"Workbooks.Add", 1, nullptr},
        {"Sheets.Item", 1, nullptr},
        {"Workbooks.Open", 2, [&](exceltest::Writer& w) { return w.Open(other, 0); }},
        {"Workbook.Close", 3, [](exceltest::Writer& w) { return w.Close(); }},
        {"Workbook.SaveAs", 4, [](exceltest::Writer& w) { return w.Save(); }},
        {"PageSetup.FitToPagesWide", 5, list},
        {"PageSetup.PrintTitleRows:get", 5, list},
        {"Range.WrapText", 5, list},
        {"Range.Value", 5, list},
        {"Interior.PatternColorIndex", 5, list},
        {"Font.Name", 5, list},
        {"Range.AutoFit", 5, list},
        {"Border.Weight", 5, list},
        {"Borders.Item", 5, list},
        {"PageSetup.LeftHeader:get", 5, header},
        {"PageSetup.RightFooter:put", 5, header},
    };
    {
        exceltest::Writer w;
        exceltest::StartWriter(w);
        ASSERT_EQ(w.Create(other, templ), 1);
        ASSERT_EQ(w.Save(), 1);
        ASSERT_EQ(w.Close(), 1);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        exceltest::Writer writer;
        exceltest::StartWriter(writer);
        std::optional<exceltest::ScopedFault> fault;
        if (!c.step) fault.emplace(c.member);
        int created = writer.Create(m_dir.file("list.xlsx"), templ);
        if (!c.step) {
            EXPECT_EQ(created, 0);
            EXPECT_EQ(writer.GetErrorCode(), c.code);
            continue;
        }
        ASSERT_EQ(created, 1);
        fault.emplace(c.member);
        EXPECT_EQ(c.step(writer), 0);
        EXPECT_EQ(writer.GetErrorCode(), c.code);
        fault.reset();
        EXPECT_EQ(c.step(writer), 1) << "succeeds once the fault is gone";
    }
}

// Reading the template's look fails with code 13 and leaves the record as
// it was; the template workbook is closed again.
TEST_F(ExcelErrors, DefaultSettingsFailure) {
    for (const char* member : {"Workbooks.Open", "Sheets.Item", "Interior.Pattern", "Border.Weight:get",
                               "Font.Size", "Workbook.Sheets"}) {
        SCOPED_TRACE(member);
        exceltest::Writer writer;
        ASSERT_EQ(writer.ExecExcel(), 1);
        QVXDefSettings s;
        s.TitleTextureColor = 12345;
        s.OutputFontName = "kept";
        {
            exceltest::ScopedFault fault(member);
            EXPECT_EQ(writer.GetDefaultSettings(exceltest::TemplatePath(), s), 0);
        }
        EXPECT_EQ(writer.GetErrorCode(), 13);
        EXPECT_EQ(s.TitleTextureColor, 12345);
        EXPECT_EQ(s.OutputFontName, "kept");
    }
    // A failing close after a good read keeps the result.
    exceltest::Writer writer;
    ASSERT_EQ(writer.ExecExcel(), 1);
    QVXDefSettings s;
    exceltest::ScopedFault fault("Workbook.Close");
    EXPECT_EQ(writer.GetDefaultSettings(exceltest::TemplatePath(), s), 1);
    EXPECT_EQ(s.TitleTexturePattern, 17);
    EXPECT_EQ(writer.GetErrorCode(), 3);
}

// A list that fails leaves the old document in place once the caller
// restores it; one that succeeds replaces it.
TEST_F(ExcelErrors, FailedListKeepsTheOldDocument) {
    std::string target = m_dir.file("PGMLIST.xlsx");
    qvtest::WriteFile(target, "old list");
    exceltest::Writer writer;
    exceltest::StartWriter(writer);
    ASSERT_EQ(writer.Create(target, exceltest::TemplatePath()), 1);
    {
        exceltest::ScopedFault fault("Range.Value");
        EXPECT_EQ(writer.WriteFmtTable(20100, exceltest::ProgramColumns(), exceltest::ProgramRows(3)), 0);
    }
    EXPECT_EQ(writer.GetErrorCode(), 5);
    EXPECT_EQ(writer.Close(), 1);
    EXPECT_EQ(writer.RestoreFile(), 1);
    EXPECT_EQ(qvtest::ReadFile(target), "old list");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir.path()), fs::directory_iterator()), 1);

    // A failed save: the old document stays whole where it is.
    ASSERT_EQ(writer.Create(target, exceltest::TemplatePath()), 1);
    ASSERT_EQ(writer.WriteFmtTable(20100, exceltest::ProgramColumns(), exceltest::ProgramRows(3)), 1);
    {
        exceltest::ScopedFault fault("Workbook.SaveAs");
        EXPECT_EQ(writer.Save(), 0);
    }
    EXPECT_EQ(writer.GetErrorCode(), 4);
    EXPECT_EQ(qvtest::ReadFile(target), "old list");
    EXPECT_EQ(writer.Close(), 1);
    EXPECT_EQ(writer.RestoreFile(), 1);
    EXPECT_EQ(qvtest::ReadFile(target), "old list");
}

// The file format follows the version and the name: the workbook format for
// names ending in xlsx from version 12 on, else the older one, which needs
// LibreOffice (absent here, so that save fails).
TEST_F(ExcelErrors, SaveFormatByVersionAndName) {
    qvtest::ScopedEnv noSoffice("QVX_SOFFICE", m_dir.file("no-soffice"));
    struct Case {
        const char* name;
        int version;
        bool newFormat;
    } cases[] = {{"list.xlsx", 16, true}, {"list.XLSX", 12, true},  {"listxlsx", 16, true},
                 {"list.xls", 16, false}, {"list.xlsx", 11, false}, {"list.xlsm", 16, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.version));
        exceltest::Writer writer;
        exceltest::StartWriter(writer);
        writer.m_nExcelVersion = c.version;
        std::string target = m_dir.file(c.name);
        ASSERT_EQ(writer.Create(target, exceltest::TemplatePath()), 1);
        EXPECT_EQ(writer.Save(), c.newFormat ? 1 : 0);
        EXPECT_EQ(writer.GetErrorCode(), c.newFormat ? 0 : 4);
        EXPECT_EQ(fs::exists(target), c.newFormat);
        if (c.newFormat) {
            EXPECT_EQ(qvtest::ReadFile(target).substr(0, 2), "PK");
        }
        writer.Close();
        fs::remove(target);
    }
}

TEST_F(ExcelErrors, OldFormatThroughLibreOffice) {
    if (!exceltest::HasSoffice()) GTEST_SKIP() << "LibreOffice is not installed";
    exceltest::Writer writer;
    exceltest::StartWriter(writer);
    std::string target = m_dir.file("list.xls");
    ASSERT_EQ(writer.Create(target, exceltest::TemplatePath()), 1);
    ASSERT_EQ(writer.WriteFmtTable(20100, exceltest::ProgramColumns(), exceltest::ProgramRows(2)), 1);
    ASSERT_EQ(writer.Save(), 1);
    ASSERT_EQ(writer.Close(), 1);
    // A compound document, not a zip package.
    EXPECT_EQ(qvtest::ReadFile(target).substr(0, 4), "\xD0\xCF\x11\xE0");
}

}  // namespace
