// The state of one search handle: search string, compiled pattern, the text
// buffer with its line table, and the search and replacement over it.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "comment/regex/CNode.h"

struct tagZELFINDINFO;

class CFInfo {
public:
    // Texts must be shorter than this, as the buffer holds them with their NUL.
    static constexpr size_t kBufferSize = 65536;
    static constexpr size_t kMaxSearchBytes = 255;

    struct line_tag {
        size_t byteStart;  // offset of the line's first byte
        size_t byteEnd;    // offset of the LF of its CR LF, or of the closing NUL
        int charStart;     // character position of the line start
        int charEnd;       // character position of that LF, or the text's count
        bool lastLine;
        size_t Length() const { return lastLine ? byteEnd - byteStart : byteEnd - byteStart + 1; }
    };

    CFInfo();
    virtual ~CFInfo();
    CFInfo(const CFInfo&) = delete;
    CFInfo& operator=(const CFInfo&) = delete;

    // Opens the record afresh (new or reused slot).
    void Init();
    // Frees what the record holds and marks it closed.
    void Close();
    bool IsClosed() const { return m_nClosed != 0; }

    void SetStr(const char* search, int mode);
    // Fills nFoundPos and nFoundLen; true when found.
    bool Exec(tagZELFINDINFO& info, const char* text);
    void Rep(const tagZELFINDINFO& info, char* text, int textSize, const char* replacement);
    const char* GetMsg(int code);

    int m_nEdition = 1;

    // Used by the nodes while matching.
    const char* BufferStart() const { return m_buffer.data(); }
    bool VisitStartAnchor(const CNode* node, const char* pos) {
        return m_startVisits.emplace(node, pos).second;
    }
    bool VisitEndAnchor(const CNode* node, const char* pos) { return m_endVisits.emplace(node, pos).second; }
    void Accept(const CCandidate& c) {
        if (!m_best || m_best->pos < c.pos) m_best = c;
    }

    // Compiles m_strSearch into the node graph (mode 1).
    void Compile();
    // Whether a match begins at pos of the buffer; the end is m_best->pos.
    bool MatchAt(const char* pos);

private:
    void LoadText(const char* text, size_t len);
    void BuildLines();
    // Line index and byte offset (from the buffer start) of a character position.
    std::pair<size_t, size_t> Locate(int charPos) const;
    bool PlainEquals(size_t at) const;
    bool SearchLine(size_t line, size_t offset, bool forward, size_t* found);
    int CharsBetween(size_t from, size_t to) const;

    int m_nClosed = 0;
    std::string m_strSearch;
    int m_nMode = 0;
    std::unique_ptr<CNode> m_pGraph;
    std::vector<line_tag> m_lines;
    std::vector<CNode*> m_endAnchors;  // "$" nodes noted while compiling
    std::vector<char> m_buffer;
    size_t m_nTextLen = 0;
    int m_nMatchCase = 1;
    int m_nDirection = 0;
    int m_nPosition = 0;
    int m_nFoundLen = 0;
    std::optional<CCandidate> m_best;
    std::string m_strMessage;
    std::set<std::pair<const CNode*, const char*>> m_startVisits, m_endVisits;
    std::vector<CNode*> m_repeatNodes;
};
