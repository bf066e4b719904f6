// The CSV writer's cells as a spreadsheet reads them: names from the user's
// sources that start like a formula stay text, numbers stay numbers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "csv_support.h"
#include "platform/testing/qvtest.h"
#include "writers/CQVXCsvToCopyStringData.h"
#include "writers/CQVXOutputCsvProc.h"

namespace {

// Copy-use rows (program, its definition file, the copy libraries it uses)
// whose file and copy names start as formulas do.
CQVXCsvToCopyStringDataArray HostileRows() {
    struct Row {
        const char* program;
        const char* file;
        const char* copy;
    } const rows[] = {
        {"PAYCALC", "=1+1.cbl", "@SUM(1,2)"},
        {"PAYLIST", "+1+1.cbl", "-1+2"},
        {"PAYMAIN", "=HYPERLINK(\"http://x\").cbl", "\tTAB"},
        {"PAYSUB", "-12", "+3"},
    };
    CQVXCsvToCopyStringDataArray out;
    for (const Row& r : rows) {
        CQVXCsvToCopyStringData row;
        row.SetProgName(r.program);
        row.SetFilename(r.file);
        row.AddCopyname(r.copy);
        out.Add(row);
    }
    return out;
}

std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

TEST(CsvFormulas, CellsThatWouldBeFormulasGetALeadingQuote) {
    qvtest::TempDir dir;
    CQVXOutputCsvProc writer;
    const std::string path = dir.file("report.csv");
    ASSERT_TRUE(writer.Create(path, ""));
    ASSERT_TRUE(writer.WriteCrossTable(12, HostileRows()));
    ASSERT_TRUE(writer.Save() && writer.Close());
    writer.RemoveBackup();
    const std::string text = qvtest::ReadFile(path);
    for (const char* cell : {"\"'=1+1.cbl\"", "\"'@SUM(1,2)\"", "\"'+1+1.cbl\"", "\"'-1+2\"",
                             "\"'=HYPERLINK(\"\"http://x\"\").cbl\"", "\"'\tTAB\"", "\"-12\"", "\"+3\""})
        EXPECT_NE(text.find(cell), std::string::npos) << cell << "\n" << csvtest::Show(text);
}

// LibreOffice takes a quoted "=1+1" as a formula unless it starts with the
// quote: the converted sheet holds text where a name started as a formula,
// and numbers where a cell was a number.
TEST(CsvFormulas, LibreOfficeReadsTheNamesAsText) {
    qvtest::TempDir dir;
    CQVXOutputCsvProc writer;
    const std::string path = dir.file("report.csv");
    ASSERT_TRUE(writer.Create(path, ""));
    ASSERT_TRUE(writer.WriteCrossTable(12, HostileRows()));
    ASSERT_TRUE(writer.Save() && writer.Close());
    writer.RemoveBackup();

    const std::string out = dir.file("out");
    const std::string convert = "soffice '-env:UserInstallation=file://" + dir.file("lo-profile") +
                                "' --headless --norestore --convert-to xlsx --outdir '" + out + "' '" + path +
                                "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(convert.c_str()), 0);
    ASSERT_TRUE(std::filesystem::exists(out + "/report.xlsx"));
    const std::string script = dir.file("cells.py");
    qvtest::WriteFile(script,
                      "import sys, openpyxl\n"
                      "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                      "for row in ws.iter_rows():\n"
                      "    for c in row:\n"
                      "        if c.value is not None:\n"
                      "            print('%s\\t%s\\t%r' % (c.coordinate, c.data_type, c.value))\n");
    const std::string listing = Shell("/usr/bin/python3 '" + script + "' '" + out + "/report.xlsx'");
    std::map<std::string, std::string> cells;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos) cells[line.substr(0, tab)] = line.substr(tab + 1);
    }
    ASSERT_FALSE(cells.empty()) << listing;
    for (const auto& [cell, value] : cells) EXPECT_NE(value.substr(0, 2), "f\t") << cell << " " << value;
    // Row 1 is the title; columns: No, program, file, copy.
    EXPECT_EQ(cells["C2"], "s\t\"'=1+1.cbl\"");
    EXPECT_EQ(cells["D2"], "s\t\"'@SUM(1,2)\"");
    EXPECT_EQ(cells["C3"], "s\t\"'+1+1.cbl\"");
    EXPECT_EQ(cells["D3"], "s\t\"'-1+2\"");
    EXPECT_EQ(cells["C4"], "s\t'\\'=HYPERLINK(\"http://x\").cbl'");
    EXPECT_EQ(cells["C5"], "n\t-12");
    EXPECT_EQ(cells["D5"], "n\t3");
    EXPECT_EQ(cells["A2"], "n\t1");
}

}  // namespace
