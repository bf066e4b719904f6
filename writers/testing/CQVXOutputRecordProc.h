// A writer for tests: records every call it receives, with its arguments,
// as one readable line (and indented lines for tables and lists), touches
// no file and succeeds unless told to fail a call.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "writers/CQVXOutputProc.h"

class CQVXOutputRecordProc : public CQVXOutputProc {
public:
    CQVXOutputRecordProc();
    ~CQVXOutputRecordProc() override;

    // The lines recorded so far, and all of them each ended by a line feed.
    // Texts are shown as UTF-8 between quotes, control characters escaped
    // (\n, \r, \t, \xNN); a call that was made to fail ends in " -> 0".
    const std::vector<std::string>& GetLines() const { return m_lines; }
    std::string GetTranscript() const;
    void ClearTranscript() { m_lines.clear(); }

    // The occurrence-th call (from 1) of the operation of that name answers
    // 0 and leaves the write error (5) in the error code.
    void FailOn(const std::string& operation, int occurrence = 1);

    // The quoted form of a CP932 text in the transcript.
    static std::string Quote(const std::string& cp932);
    static std::string QuoteList(const std::vector<std::string>& texts);

    int Create(const std::string& path, const std::string& templatePath) override;
    int Open(const std::string& path, int readOnly) override;
    int Close() override;
    int Save() override;
    int WriteString(const std::string& text, int newLine) override;
    int WriteStringTitle(int kind) override;
    int WriteImage(int captionKind, const std::string& picturePath, uint16_t pictureKind,
                   int newLine) override;
    int WriteTable(int layout, const CQVXStringDataArray& rows) override;
    int WriteFmtTable(uint32_t documentNo, const CQVXOOpKeywordArray& columns,
                      const CQVXFmtStringDataArray& rows) override;
    int WriteCrossTable(int kind, const CQVXCsvItemStringDataArray& rows) override;
    int WriteCrossTable(int kind, const CQVXCsvToCopyStringDataArray& rows) override;
    int WritePageSeparate() override;
    int EditHeaderFooter(const CQVXOOpKeywordArray& keywords) override;
    int EditHeader(const CQVXHeaderInfo& header) override;
    int BackupFile(const std::string& path) override;
    int RestoreFile() override;
    void RemoveBackup() override;
    void SetOption(int titleShading, int lineShading, int border) override;
    int ReplaceTextA(const CQVXOOpKeywordArray& keywords) override;
    uint32_t PrintOut(const CQVXStringArray& documents, const std::string& printer) override;
    int WriteFlexCommentTable(const CQVXFlexComment* comment) override;
    int DeleteLastCharacter() override;
    void SetExtInfo(CQVXStringArray info) override;

protected:
    // Records a call and its detail lines; its answer (0 when it was made to fail).
    int Record(const std::string& operation, const std::string& arguments,
               const std::vector<std::string>& details = {});
    static std::vector<std::string> KeywordLines(const CQVXOOpKeywordArray& keywords);

private:
    std::vector<std::string> m_lines;
    std::map<std::string, int> m_calls;
    std::map<std::string, std::vector<int>> m_failures;
};
