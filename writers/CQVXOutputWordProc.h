// The Word writer: documents made from a Word template through automation,
// with keyword replacement, texts, pictures, fixed-layout and comment tables,
// saved in the old or new format; also prints finished Word documents.
#pragma once

#include <cstdint>
#include <string>

#include "writers/CQVXOutputProc.h"
#include "writers/QVXDefSettings.h"
#include "writers/officewrap/QVXOfficeWrap.h"

struct QVXTableLayout;
struct QVXTableSpan;

class CQVXOutputWordProc : public CQVXOutputProc {
    QVX_DECLARE_DYNCREATE(CQVXOutputWordProc, CQVXOutputProc)

public:
    // Failure codes of PrintOut, with the document's index in the low bits.
    enum : uint32_t {
        printPrepareFailed = 0x10000000,
        printFailed = 0x20000000,
        printNoFile = 0x40000000,
    };

    CQVXOutputWordProc();
    ~CQVXOutputWordProc() override;

    int ExecWord();
    void QuitWord();

    int Create(const std::string& path, const std::string& templatePath) override;
    int Open(const std::string& path, int readOnly) override;
    int Close() override;
    int Save() override;
    int WriteString(const std::string& text, int newLine) override;
    int WriteStringTitle(int kind) override;
    int WriteImage(int captionKind, const std::string& picturePath, uint16_t pictureKind,
                   int newLine) override;
    int WriteTable(int layout, const CQVXStringDataArray& rows) override;
    int WritePageSeparate() override;
    int EditHeaderFooter(const CQVXOOpKeywordArray& keywords) override;
    int ReplaceTextA(const CQVXOOpKeywordArray& keywords) override;
    void SetOption(int titleShading, int lineShading, int border) override;
    // An empty printer name keeps the printer of the last call.
    uint32_t PrintOut(const CQVXStringArray& documents, const std::string& printer) override;
    int WriteFlexCommentTable(const CQVXFlexComment* comment) override;
    int DeleteLastCharacter() override;

    int GetDefaultSettings(const std::string& templatePath, QVXDefSettings& settings);
    void SetDefaultSettings(const QVXDefSettings& settings);

    void ReplaceIt(CQVXWord_Range& range, const CQVXOOpKeywordArray& keywords);

    int GetWordVersion() const { return m_nWordVersion; }

protected:
    void EditHF(CQVXWord_HeadersFooters& collection, const CQVXOOpKeywordArray& keywords);
    int GetSettings(CQVXWord_Table table, QVXDefSettings& settings);
    void SetReplaceParam(COleVariant& matchCase, COleVariant& matchWholeWord, COleVariant& matchWildcards,
                         COleVariant& matchSoundsLike, COleVariant& matchAllWordForms, COleVariant& forward,
                         COleVariant& wrap, COleVariant& format, COleVariant& replace);
    // Lays out a table from a layout record and its merged-cell record (null
    // when it has none); WriteTable looks both up by number.
    int WriteLayoutTable(const QVXTableLayout& layout, const QVXTableSpan* span,
                         const CQVXStringDataArray& rows);

    int32_t m_nWordVersion = 0;
    CQVXWord_Application m_WordApp;
    std::string m_strPrinterName;
    int32_t m_nTitleTexture = 0;
    int32_t m_nTitleFgColorIndex = 0;
    int32_t m_nTitleBgColorIndex = 0;
    int32_t m_nFontBold = 0;
    int32_t m_nFontItalic = 0;
    float m_fFontSize = 0;
    std::string m_strFontName;
    int32_t m_nOutsideLineStyle = 0;
    int32_t m_nOutsideLineWidth = 0;
    int32_t m_nInsideLineStyle = 0;
    int32_t m_nInsideLineWidth = 0;
    int32_t m_nTitleShading = 0;

private:
    // The end of the active document's text.
    CQVXWord_Range DocumentEnd(CQVXWord_Document& doc);
    void AppendText(CQVXWord_Document& doc, const std::string& text);
    void TitleShading(CQVXWord_Shading shading);
    static void Centre(CQVXWord_Range range, int32_t alignment = 1);
    // Closes the document this writer made without saving it and puts the
    // file it kept back under its name, after a document could not be begun.
    void AbandonDocument();

    // A document made by Create or Open is open in Word and not closed yet.
    bool m_bDocumentOpen = false;
};
