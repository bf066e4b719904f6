// Composes a batch option file for the document work program's batch mode
// from the batch option settings and the current output settings, and
// writes it: a header, the design, list and investigation sections (the
// current category's from the settings, the others fixed defaults) and the
// common module and common area section; Shift-JIS, CR LF after every line.
#pragma once

#include <string>
#include <vector>

#include "apps/home/app/CQVXMapStrToStr.h"

class CQVXCommonProc;

class CQVXBatchOptionWriter {
public:
    // Opens the system through the application's services, or through proc.
    CQVXBatchOptionWriter();
    explicit CQVXBatchOptionWriter(CQVXCommonProc& proc);
    ~CQVXBatchOptionWriter();
    CQVXBatchOptionWriter(const CQVXBatchOptionWriter&) = delete;
    CQVXBatchOptionWriter& operator=(const CQVXBatchOptionWriter&) = delete;

    // Composes every block; FALSE when the header or the section of the
    // current category cannot be composed, and nothing is then kept.
    int WriteBatchOptionFile();
    // Writes the blocks to the settings' option file path; an existing file
    // is replaced only after the user agreed and only by complete content.
    // FALSE when declined or when the file cannot be written.
    int SaveToFile();

    // The composed file, the blocks one after the other.
    std::string GetText() const;

    // The 57 document keys and their codes.
    static const std::vector<std::pair<const char*, const char*>>& DocumentCodes();

private:
    int WriteHeaderSection();
    int WriteDesignSection();
    int WriteListSection();
    int WriteInvestigationSection();
    void WriteDefaultDesignSection();
    void WriteDefaultListSection();
    void WriteDefaultInvestigationSection();
    int WriteCommonSourceSection();
    void BuildDocumentCodeMap();
    // Reads the COBOL and object-oriented COBOL flags of the active system;
    // FALSE when it cannot be opened.
    int ReadLanguageFlags(int& cobol, int& ocobol);

    CQVXCommonProc& m_proc;
    std::vector<std::string> m_Blocks;
    CQVXMapStrToStr m_DocumentCodes;
};
