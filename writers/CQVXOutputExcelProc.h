// The Excel writer: list tables written into a workbook made from the Excel
// template through an invisible Excel driven by automation, and printing.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/common/CQVXStringArray.h"
#include "writers/CQVXOutputProc.h"
#include "writers/QVXDefSettings.h"
#include "writers/officewrap/QVXOfficeWrap.h"

class CQVXOutputExcelProc : public CQVXOutputProc {
    QVX_DECLARE_DYNCREATE(CQVXOutputExcelProc, CQVXOutputProc)

public:
    // Results of PrintOut besides 0; the index of the workbook is added to
    // the last two.
    enum : uint32_t {
        printNotPrepared = 0x10000000,
        printFailed = 0x20000000,
        printNotOpened = 0x40000000,
    };

    CQVXOutputExcelProc();
    ~CQVXOutputExcelProc() override;

    // Starts a new invisible Excel; fails on a writer that already has one.
    int ExecExcel();
    void QuitExcel();

    int Create(const std::string& path, const std::string& templatePath) override;
    int Open(const std::string& path, int readOnly) override;
    int Close() override;
    int Save() override;
    int WriteString(const std::string& text, int newLine) override;
    int WriteFmtTable(uint32_t documentNo, const CQVXOOpKeywordArray& columns,
                      const CQVXFmtStringDataArray& rows) override;
    int EditHeaderFooter(const CQVXOOpKeywordArray& keywords) override;
    void SetOption(int titleShading, int lineShading, int border) override;
    // An empty printer name keeps the printer of the last call.
    uint32_t PrintOut(const CQVXStringArray& documents, const std::string& printer) override;

    // Reads the default table look from the settings cells of the template.
    int GetDefaultSettings(const std::string& templatePath, QVXDefSettings& settings);
    void SetDefaultSettings(const QVXDefSettings& settings);

protected:
    struct Texture {
        int32_t pattern = 0;
        int32_t color = 0;
        int32_t colorIndex = 0;
        int32_t patternColor = 0;
        int32_t patternColorIndex = 0;
    };
    struct Lines {
        int32_t outsideStyle = 0;
        int32_t outsideWeight = 0;
        int32_t insideStyle = 0;
        int32_t insideWeight = 0;
    };
    struct FontLook {
        int32_t bold = 0;
        int32_t italic = 0;
        float size = 0;
        std::string name;
    };

    void WriteLineTitle(const CQVXOOpKeywordArray& columns, CQVXStringArray& columnIds);
    void WriteLineText(const CQVXStringArray& columnIds, const CQVXFmtStringDataArray& rows);
    void SetBorder(CQVXExcel_Range range, int innerHorizontal);
    void ReplaceKeyword(const std::string& input, std::string& output, const CQVXOOpKeywordArray& keywords);
    std::string ReplaceIt(const std::string& text, size_t position, size_t length,
                          const std::string& replacement);
    // Column letters as the sheet names them: 1 A, 26 Z, 27 AA; empty below 1.
    std::string GetColumnString(int column);
    int GetSettings(CQVXExcel_Worksheet sheet, QVXDefSettings& settings);

    // The range from (row1, column1) to (row2, column2), columns from 1.
    CQVXExcel_Range GetRange(int row1, int column1, int row2, int column2);
    void SetCellText(int row, int column, const std::string& text);
    void SetInterior(CQVXExcel_Range& range, const Texture& texture);
    void SetFont(CQVXExcel_Range& range, const FontLook& font);

    int32_t m_nExcelVersion = 0;
    CQVXExcel_Application m_Application;
    CQVXExcel_Workbook m_Workbook;
    CQVXExcel_Worksheet m_Worksheet;
    std::string m_strPrinterName;
    int32_t m_nNextDataRow = 0;
    int32_t m_nTitleShading = 0;
    int32_t m_nLineShading = 0;
    int32_t m_nBorder = 0;
    Texture m_TitleTexture;
    Texture m_LineTexture;
    Lines m_Lines;
    FontLook m_TitleFont;
    FontLook m_TextFont;
};
