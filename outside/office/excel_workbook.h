// The Excel server's workbook model: sheets of cells with values and looks,
// page set-up; saved and loaded as .xlsx.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace office::excel {

struct Edge {
    int style = -4142;  // xlLineStyleNone
    int weight = 2;     // xlThin
    bool operator==(const Edge&) const = default;
};

struct Interior {
    int color = 0xFFFFFF, colorIndex = -4142, pattern = -4142, patternColor = 0, patternColorIndex = -4105;
    bool operator==(const Interior&) const = default;
};

struct Font {
    bool bold = false, italic = false;
    double size = 11;
    std::u16string name = u"ＭＳ Ｐゴシック";
    bool operator==(const Font&) const = default;
};

struct Look {
    Font font;
    Interior interior;
    Edge left, right, top, bottom;
    bool wrap = false;
    bool operator==(const Look&) const = default;
};

struct CellValue {
    enum Kind { Empty, Text, Number, Boolean } kind = Empty;
    std::u16string text;
    double number = 0;
};

struct Cell {
    CellValue value;
    Look look;
};

struct PageSetup {
    std::u16string leftHeader, centerHeader, rightHeader, leftFooter, centerFooter, rightFooter;
    std::u16string printTitleRows;
    int fitToPagesWide = 1, fitToPagesTall = 1;
    bool fitToPage = false;  // the zoom is off: the fit-to counts apply
    bool landscape = false;
    int paperSize = 9;  // A4
};

struct Sheet {
    std::u16string name;
    std::map<std::pair<int, int>, Cell> cells;  // (row, column) from 1
    std::map<int, double> rowHeights;           // points
    std::map<int, double> columnWidths;         // characters
    PageSetup page;
    Cell& At(int row, int col) { return cells[{row, col}]; }
    const Cell* Find(int row, int col) const;
};

class Workbook {
public:
    Workbook();
    // Throws std::runtime_error for a file that is not a readable .xlsx.
    static std::shared_ptr<Workbook> Load(const std::string& path);
    void Save(const std::string& path, bool asTemplate) const;

    std::vector<std::shared_ptr<Sheet>> sheets;
    std::string fullName;
    // Set for a workbook opened from a file the model does not read (an HTML
    // page, the older binary format): that file, which prints as it is. Its
    // content is not modelled, so it has no sheets and is never saved.
    std::string asFile;
};

// "B3" to (row 3, column 2); false for anything else.
bool ParseAddress(const std::u16string& address, int& row, int& col);
std::string ColumnName(int col);

}  // namespace office::excel
