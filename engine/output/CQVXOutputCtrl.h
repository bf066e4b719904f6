// The output controller of a job: takes the design documents, lists and
// investigation documents in turn, writes every stored object of a category
// through the writer of its output type, and keeps the print control file
// and the document-info report.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/control/CQVXOutCtrl.h"
#include "foundation/common/CQVXStringArray.h"

class CQVXDocData;
class CQVXDocuments;
class CQVXHeaderInfo;
class CQVXOOpKeywordArray;
class CQVXOutputProc;
class CQVXOutputWordProc;
struct QVXDefSettings;

class CQVXOutputCtrl : public CQVXOutCtrl {
public:
    CQVXOutputCtrl();
    // Writes the document-info report of what was written.
    ~CQVXOutputCtrl() override;

    int DoIt(CQVXRefOption* refOption, CQVXObjectFileCtrl* store, int* count1, int* count2) override;

    int QVXOleInit(int outputType);
    // Kind 1 the lists, 2 the design documents, 3 the investigation documents.
    int OutputDocProc(int kind);
    int OutputProc(int category, CQVXOutputProc* writer, int outputType);
    // An empty object of the class of the number; the caller owns it.
    std::unique_ptr<CQVXDocData> CreateDataObject(uint32_t documentNum);
    // The record of a failed writer; the file and the system error of the
    // failure when the writer knew them.
    void SetOutputProcError(int writerError, int outputType, const std::string& file = {}, int osError = 0);
    void SetConvImageError(int code);

    // Writing one document.
    int Output(uint32_t documentNum, CQVXDocData* document, CQVXOutputProc* writer, int outputType);
    std::string GetDocumentExt(int outputType) const;
    int GetCategoryNum(uint32_t documentNum) const { return static_cast<int>(documentNum / 100000); }
    int IsCrossDocument(uint32_t documentNum) const;

    // Word, Excel and HTML default settings.
    int SetTemplateFileName(std::string& path);
    std::string GetTemplateFileName() const { return m_strTemplateFileName; }
    // 0 no Word template, 1 the template is newer than the stored look, 2 the
    // stored look holds.
    int GetWordDefaltSettingMode();
    int GetWordDefaultSettingTemplate(CQVXOutputWordProc* writer);
    int GetWordDefaultSettingRegistry(CQVXOutputWordProc* writer);
    int SetWordDefaultSetting(CQVXOutputProc* writer);
    int SetExcelDefaultSetting(CQVXOutputProc* writer);
    int SetHtmlDefaultSetting(CQVXOutputProc* writer);
    // storedAt receives the seconds since 1970 of the stored look; either
    // pointer may be null. Always 1: missing values read as the defaults.
    int GetRegWordDefaultSettings(int64_t* storedAt, QVXDefSettings* look);
    int GetRegExcelDefaultSettings(int64_t* storedAt, QVXDefSettings* look);
    int SetRegWordDefaultSettings(QVXDefSettings* look);
    int SetRegExcelDefaultSettings(QVXDefSettings* look);

    // Print control file, header data and the document-info report.
    std::string GetPrintControlFileName() const;
    void GetHeaderInfo(CQVXHeaderInfo* header) const;
    int GetAllKeyword(uint32_t documentNum, std::string sourceFile, CQVXOOpKeywordArray* keywords) const;
    int GetDefaultSystemKeyword(int mask, CQVXOOpKeywordArray& keywords) const;
    void DocInfoReportInit();
    void DocInfoReportGetInfoExt(uint32_t documentNum);
    void DocInfoReportGetInfoOut(std::string fileName);
    void DocInfoReportFinish();

    // HTML contents and frame pages.
    int IsUseIndexFile(const CQVXDocData* document) const;
    int IsAlreadyOut(uint32_t documentNum, const std::string& target) const;
    int IsAlreadyOut(const std::vector<uint32_t>& group, const std::string& mainProgram,
                     const std::string& target) const;
    int CreateIndexFile(uint32_t documentNum, CQVXDocData* document, const std::string& contentsPage,
                        CQVXOutputProc* writer);
    int CreateFrameFile(uint32_t documentNum, CQVXDocData* document, const std::string& contentsPage,
                        const std::string& framePage, CQVXOutputProc* writer);
    int WriteLinkData(uint32_t documentNum, const CQVXDocData* document, CQVXOutputProc* writer);
    int WriteLinkDataCover(CQVXOutputProc* writer);
    int WriteLinkDataProg(uint32_t documentNum, CQVXDocData* document, CQVXOutputProc* writer);
    int WriteFrameData(uint32_t documentNum, const CQVXDocData* document, const std::string& contentsPage,
                       CQVXOutputProc* writer);
    int GetFrameTarget(uint32_t documentNum, std::string* contents, std::string* main) const;
    std::string GetLinkFilename(uint32_t documentNum, const CQVXDocData* document,
                                const std::string& extension);

    // The pause between reading the Word template and starting Word again,
    // 1500 ms unless set otherwise (tests shorten it); process-wide, returns
    // the previous length.
    static int SetWordRestartPause(int milliseconds);

    // The report's state, for the tests of the report.
    int IsDocInfoReport() const { return m_bDocInfoReport; }
    const CQVXStringArray& GetReportFiles() const { return m_ReportFiles; }
    const std::vector<uint32_t>& GetReportDocuments() const { return m_ReportDocuments; }
    CQVXDocuments* GetPrintControl() const { return m_pPrtCtrl.get(); }

protected:
    // The first of "Template" and "Default" below the product folder that
    // holds the file; empty when neither does.
    std::string FindTemplate(const char* fileName) const;
    // Lets the controller own a writer whose office application it quits.
    int PrepareExcel(std::unique_ptr<CQVXOutputProc>& writer, int outputType, int title, int line,
                     int border);
    int PrepareWord(std::unique_ptr<CQVXOutputProc>& writer, int outputType, int title);
    int PrepareHtml(std::unique_ptr<CQVXOutputProc>& writer, int kind, int title, int line, int border,
                    int crossStyle, int lineNumber, int maxLines, int maxColumns);
    void QuitOffice(CQVXOutputProc* writer);

    int m_bDocInfoReport = 0;
    CQVXStringArray m_ReportFiles;
    std::vector<uint32_t> m_ReportDocuments;
    std::string m_strTemplateFileName;
    int m_bOleInit = 0;
    CQVXRefOption* m_pRefOption = nullptr;
    CQVXObjectFileCtrl* m_pObjectFileCtrl = nullptr;
    std::unique_ptr<CQVXDocuments> m_pPrtCtrl;
    std::unique_ptr<CQVXDocuments> m_pHtmlIndex;

private:
    bool m_bExcelStarted = false;
    bool m_bWordStarted = false;
};
