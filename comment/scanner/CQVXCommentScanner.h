// One run of the comment scanner over one COBOL source: reads its lines in the
// source's reference format, finds comment lines, inline comments and the
// structural marks, and writes them as the records of a comment file.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

class CQVXCommentScanner {
public:
    CQVXCommentScanner() = default;
    // Removes the temporary files, and the comment file of a run that did
    // not finish with 0.
    ~CQVXCommentScanner();
    CQVXCommentScanner(const CQVXCommentScanner&) = delete;
    CQVXCommentScanner& operator=(const CQVXCommentScanner&) = delete;

    // The result codes of CommentAnalyzer; the arguments are not null.
    int Run(const char* source, const char* output, const char* format);

    // Scanner states (bits).
    enum { kExec = 1, kCommentEntry = 2, kPseudoText = 4 };

    // One working line: the indicator and the text from column 8, after
    // the reference format's columns were cut.
    struct Line {
        int number = 0;
        std::string text;           // from column 8; empty for an emptied line
        bool continuation = false;  // "-" in the indicator
    };

    struct Token {
        int code = 0;  // 0 at the end of the source
        std::string text;
        int firstLine = 0;
        int lastLine = 0;
    };

private:
    // A file with the first failure of an operation on it.
    struct File {
        std::string path;
        FILE* fp = nullptr;
        int status = 0;  // 0, or the result code of its first failure
        void Fail(int code) {
            if (!status) status = code;
        }
    };

    // Reading lines.
    bool ReadPhysicalLine(std::string& out);
    std::optional<Line> ReadLine();
    std::string ExpandTabs(const std::string& raw) const;
    bool PrepareFixed(std::string& line, std::string& work);
    void PrepareFree(std::string& line, std::string& work);
    bool IsDirectingText(const std::string& text) const;
    std::optional<Line> Classify(int number, const std::string& work);

    // Tokens.
    bool LoadLine();
    const Line* PeekLine();
    bool AtLineEnd() const;
    bool GoOnToContinuation();
    Token NextToken();
    Token NextSignificant();
    void ReadWordTail(Token& t, bool doubleByte);
    void ReadLiteral(Token& t, char quote);
    bool EndsWord(size_t pos) const;
    bool FollowedByBlankOrEnd(size_t pos) const;

    void Structure();

    // Records.
    void WriteRecord(File& f, int line, int kind, const std::string& text);
    void WriteComment(int line, int kind, const std::string& text);
    void WriteMark(int line, int kind) { WriteRecord(m_tmpMarks, line, kind, std::string()); }
    void Merge();
    int Decide() const;
    static void CloseFile(File& f, int failure);

    File m_source;
    File m_output;
    File m_tmpMarks;     // header and structural marks
    File m_tmpComments;  // comment records
    bool m_outputNamed = false;
    bool m_succeeded = false;

    // Normalised format record.
    char m_form = 0x10;
    int m_tabWidth = 8;
    bool m_shiftColumns = true;

    int m_state = 0;
    int m_lineNumber = 0;
    bool m_eof = false;
    bool m_freeContinues = false;  // the free-format line before ends in literal "-"

    std::optional<Line> m_cur;
    size_t m_pos = 0;
    std::optional<Line> m_next;
    bool m_nextLoaded = false;
    std::optional<Token> m_pushback;
};
