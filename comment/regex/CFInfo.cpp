// Search handle state: text buffer and line table, the search loop of
// zelFindExec, the replacement and the message texts of the error codes.
#include "comment/regex/CFInfo.h"

#include <algorithm>
#include <cstring>

#include "comment/regex/CFindDrvException.h"
#include "comment/regex/qvregex.h"
#include "platform/text/sjis.h"

namespace txt = platform::text;

namespace {

// Errors of this file leave by this exception. The code is also the index into kMessages, so the
// two must be kept in step.
[[noreturn]] void Fail(int code) {
    throw CFindDrvException(code);
}

// Indexed by error code, 1 to 28; slot 0 is a filler that GetMsg does not use. A new entry also
// needs the upper bound in GetMsg raised.
const char* const kMessages[] = {
    nullptr,
    "メモリ不足です。",
    "検索エンジンでエラー発生が発生しました。",
    "検索文字列が未設定です。",
    "行管理表の作成に失敗しました。",
    "検索開始位置が検索対象外です。",
    "遷移表が作成されてません。",
    "エントリ番号が不正です。",
    "置換後の文字列がセル最大文字数を超えるので置換できません。",
    "文字列ポインタの指定が間違ってます",
    "繰り返し属性の指定エラー",
    "\"(\"と\")\"の対応が取れていません。",
    "置換範囲が正しくありません。",
    "\"(\"と\")\"の文字解析に失敗しました。",
    "カレントディレクトの取得に失敗しました。",
    "エディタ初期設定ファイルがみつかりません。",
    "初期設定ファイルの値が異常です。",
    "構文エラー('\\'の次の文字がありません)",
    "検索文字列が長すぎます。",
    "正規表現解析に失敗しました。",
    "繰り返し記号('*','+','?')の指定に誤りがあります。",
    "[]の閉じ括弧がありません。",
    "'-'の前後の文字が異なる種別のため、比較できません。",
    "繰り返し記号('*','+','?')は連続して指定できません。",
    "'|'の記述位置に誤りがあります。",
    "\"()\"の中に文字がありません。",
    "'-'の前後に指定できない文字が指定されてます。",
    "'-'の前後の文字が昇順になっていません。",
    "'-'の位置が正しくありません。",
};

// ASCII letters fold; everything else compares exactly.
char Fold(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

CFInfo::CFInfo() {
    Init();
}

CFInfo::~CFInfo() = default;

// Puts the handle into its starting state, also after Close: open, no pattern, an empty zeroed
// buffer, case-sensitive, searching forward.
void CFInfo::Init() {
    m_nClosed = 0;
    m_strSearch.clear();
    m_nMode = 0;
    m_pGraph.reset();
    m_lines.clear();
    m_endAnchors.clear();
    m_buffer.assign(kBufferSize, '\0');
    m_nTextLen = 0;
    m_nMatchCase = 1;
    m_nDirection = 0;
    m_nPosition = 0;
    m_nFoundLen = 0;
    m_best.reset();
    m_strMessage.clear();
    m_startVisits.clear();
    m_endVisits.clear();
    m_repeatNodes.clear();
}

void CFInfo::Close() {
    m_lines.clear();
    m_lines.shrink_to_fit();
    m_best.reset();
    m_repeatNodes.clear();
    m_endAnchors.clear();
    m_pGraph.reset();
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<char>().swap(m_buffer);
    m_nTextLen = 0;
    m_startVisits.clear();
    m_endVisits.clear();
    m_strSearch.clear();
    m_strMessage.clear();
    m_nClosed = 1;
}

// Both length checks come before the first assignment, so a refused pattern leaves the earlier one
// in place.
void CFInfo::SetStr(const char* search, int mode) {
    size_t len = search ? std::strlen(search) : 0;
    if (len > kMaxSearchBytes) Fail(18);
    if (len == 0) Fail(3);
    m_strSearch.assign(search, len);
    m_nMode = mode;
    if (mode == 1) {
        Compile();
    } else {
        // Any other mode is kept uncompiled; a graph of an earlier pattern
        // must not answer for this one.
        m_pGraph.reset();
        m_repeatNodes.clear();
    }
}

// Codes outside 1 to 28 get the general engine message, number 2. The pointer refers to
// m_strMessage, so the next GetMsg, Init or Close makes it invalid.
const char* CFInfo::GetMsg(int code) {
    if (code < 1 || code > 28) code = 2;
    m_strMessage = txt::sjis(kMessages[code]);
    return m_strMessage.c_str();
}

// The text must be shorter than the buffer, which Exec checks before calling.
void CFInfo::LoadText(const char* text, size_t len) {
    // The same text as last time keeps the buffer and its line table, so repeated searches in one
    // text do not rebuild them.
    if (len == m_nTextLen && std::memcmp(m_buffer.data(), text, len) == 0) return;
    // Close leaves the buffer empty, so it is allocated again here before the copy.
    if (m_buffer.size() < kBufferSize) m_buffer.assign(kBufferSize, '\0');
    size_t old = m_nTextLen;
    std::memcpy(m_buffer.data(), text, len);
    // Wipes what a longer earlier text left behind: going from 10 bytes to 4 clears bytes 4 to 9.
    if (old > len) std::memset(m_buffer.data() + len, 0, old - len);
    m_buffer[len] = '\0';
    m_nTextLen = len;
    BuildLines();
}

// Splits the buffer at "\r\n" pairs and records each line in bytes and in characters. "ab\r\ncd"
// gives bytes 0 to 3 and 4 to 6. The end 3 is the place of the '\n', so every character position
// falls into a line. A lone '\r' or '\n' does not end a line, and a text that ends in "\r\n" gets
// an empty last line.
void CFInfo::BuildLines() {
    m_lines.clear();
    std::string_view s(m_buffer.data(), m_nTextLen);
    size_t start = 0;
    int chars = 0, lineChars = 0;
    size_t pos = 0;
    while (pos < s.size()) {
        if (s[pos] == '\r' && pos + 1 < s.size() && s[pos + 1] == '\n') {
            m_lines.push_back({start, pos + 1, lineChars, chars + 1, false});
            chars += 2;
            pos += 2;
            start = pos;
            lineChars = chars;
            continue;
        }
        // Steps over a double-byte character as a whole, which counts as one character but two
        // bytes.
        pos = txt::NextChar(s, pos);
        ++chars;
    }
    m_lines.push_back({start, s.size(), lineChars, chars, true});
}

// Turns a character position into the index of its line and a byte offset from the start of the
// buffer. The position just behind the last character is valid; anything beyond it fails with 5.
std::pair<size_t, size_t> CFInfo::Locate(int charPos) const {
    if (m_lines.empty()) Fail(4);
    if (charPos < 0 || charPos > m_lines.back().charEnd) Fail(5);
    // Lines in order of their character ranges, each end included.
    auto it = std::lower_bound(m_lines.begin(), m_lines.end(), charPos,
                               [](const line_tag& l, int p) { return l.charEnd < p; });
    if (it == m_lines.end() || it->charStart > charPos) Fail(4);
    std::string_view s(m_buffer.data(), m_nTextLen);
    size_t at = it->byteStart;
    // Counts from the start of the line rather than of the text, so the cost depends on the line's
    // length.
    for (int n = it->charStart; n < charPos; ++n) {
        if (at >= s.size()) Fail(5);
        at = txt::NextChar(s, at);
    }
    return {static_cast<size_t>(it - m_lines.begin()), at};
}

// From must be the start of a character, as stepping from a trail byte would miscount.
int CFInfo::CharsBetween(size_t from, size_t to) const {
    std::string_view s(m_buffer.data(), m_nTextLen);
    int n = 0;
    while (from < to && from < s.size()) {
        from = txt::NextChar(s, from);
        ++n;
    }
    return n;
}

bool CFInfo::PlainEquals(size_t at) const {
    size_t plen = m_strSearch.size();
    // Keeps the comparison inside the text; the reads of p[i + 1] below also rely on it.
    if (at + plen > m_nTextLen) return false;
    const char* p = m_buffer.data() + at;
    if (m_nMatchCase) return std::memcmp(p, m_strSearch.data(), plen) == 0;
    // Fold single-byte characters only: a trail byte is never a letter.
    for (size_t i = 0; i < plen;) {
        // A double-byte pair must match exactly. Folding its second byte would let 83 41 match 83
        // 61, because 41 is also the code of 'A'.
        if (txt::IsLeadByte(m_strSearch[i]) && i + 1 < plen) {
            if (p[i] != m_strSearch[i] || p[i + 1] != m_strSearch[i + 1]) return false;
            i += 2;
        } else {
            if (Fold(p[i]) != Fold(m_strSearch[i])) return false;
            ++i;
        }
    }
    return true;
}

// Searches one line from a byte offset within it; *found is the match's
// offset within the line.
bool CFInfo::SearchLine(size_t index, size_t offset, bool forward, size_t* found) {
    const line_tag& line = m_lines[index];
    std::string_view s(m_buffer.data(), m_nTextLen);
    const long len = static_cast<long>(line.Length());
    // Works with offsets inside the line but steps over the whole text, so it can move past the
    // line's end and stands still only at the end of the text.
    auto next = [&](size_t rel) { return txt::NextChar(s, line.byteStart + rel) - line.byteStart; };
    const bool regex = m_nMode != 0;
    // Every mode except 0 counts as a regular expression here, but SetStr compiles only mode 1.
    // Another mode therefore ends in this error.
    if (regex && !m_pGraph) Fail(6);

    if (forward) {
        const long plen = static_cast<long>(m_strSearch.size());
        // Signed on purpose of the arithmetic: with a line of 2 bytes and a pattern of 5 the limit
        // is -2 and the loop does not run. A regular expression is also tried at the line's end,
        // where an empty match is possible.
        long limit = regex ? len : len - plen + 1;
        for (size_t rel = offset; static_cast<long>(rel) <= limit;) {
            bool hit =
                regex ? MatchAt(m_buffer.data() + line.byteStart + rel) : PlainEquals(line.byteStart + rel);
            if (hit) {
                *found = rel;
                return true;
            }
            size_t n = next(rel);
            if (n == rel) break;  // at the end of the text
            rel = n;
        }
        return false;
    }

    // Backward: the character starts of the line up to the offset.
    std::vector<size_t> starts;
    // Double-byte text cannot be stepped backward reliably, since a byte alone does not show
    // whether it is a first or a second half. So the starts are collected going forward and then
    // tried in reverse, nearest first.
    for (size_t rel = 0; rel <= offset;) {
        starts.push_back(rel);
        size_t n = next(rel);
        if (n == rel) break;
        rel = n;
    }
    if (regex) {
        for (auto it = starts.rbegin(); it != starts.rend(); ++it)
            if (MatchAt(m_buffer.data() + line.byteStart + *it)) {
                *found = *it;
                return true;
            }
        return false;
    }
    const long plen = static_cast<long>(m_strSearch.size());
    long off = static_cast<long>(offset);
    // Drops the starts where the pattern no longer fits into the line. With a length of 5, a
    // pattern of 2 and an offset of 4, start 4 leaves one byte and goes, while 3 leaves two and
    // stays.
    if (off + plen - 1 >= len && len >= plen) {
        while (!starts.empty() && len - static_cast<long>(starts.back()) < plen) starts.pop_back();
    }
    for (auto it = starts.rbegin(); it != starts.rend(); ++it)
        if (PlainEquals(line.byteStart + *it)) {
            *found = *it;
            return true;
        }
    return false;
}

// Takes the options and the start from info and writes the hit back as a character position and
// length. A miss gives -1 and 0. Direction 0 searches forward, any other value backward.
bool CFInfo::Exec(tagZELFINDINFO& info, const char* text) {
    m_nMatchCase = info.nMatchCase;
    m_nDirection = info.nDirection;
    size_t len = text ? std::strlen(text) : 0;
    // An empty text is a miss before anything else is checked, so even a start position outside it
    // raises no error.
    if (len == 0) {
        info.nFoundPos = -1;
        info.nFoundLen = 0;
        return false;
    }
    // The buffer holds the text and its terminator; a longer text is refused
    // rather than written past it.
    if (len >= kBufferSize) Fail(2);
    LoadText(text, len);
    // Forgets the match of the earlier search, since the length below is read from m_best.
    m_best.reset();
    // Gives the line and byte offset of the start; a start beyond the text fails here with 5.
    auto [first, offset] = Locate(info.nStartPos);
    m_nPosition = info.nStartPos;
    const bool forward = m_nDirection == 0;
    for (size_t i = first;;) {
        const line_tag& line = m_lines[i];
        // Only the first line starts at the given offset. Later ones are searched from their near
        // end: the beginning when going forward, the end when going backward.
        size_t rel = i == first ? offset - line.byteStart : (forward ? 0 : line.Length());
        size_t found;
        if (SearchLine(i, rel, forward, &found)) {
            size_t at = line.byteStart + found;
            // The line already knows its first character position, so only the characters inside
            // the line are counted.
            info.nFoundPos = line.charStart + CharsBetween(line.byteStart, at);
            // A regular expression can match any length, so its end is taken from m_best->pos. A
            // plain hit is as long as the pattern.
            if (m_nMode != 0)
                info.nFoundLen = CharsBetween(at, static_cast<size_t>(m_best->pos - m_buffer.data()));
            else
                info.nFoundLen = static_cast<int>(txt::CharCount(m_strSearch));
            m_nPosition = info.nFoundPos;
            m_nFoundLen = info.nFoundLen;
            return true;
        }
        if (forward) {
            if (++i >= m_lines.size()) break;
        } else {
            // Tests the index before lowering it, because an unsigned index below 0 would wrap to
            // a huge line number.
            if (i-- == 0) break;
        }
    }
    info.nFoundPos = -1;
    info.nFoundLen = 0;
    m_nPosition = -1;
    m_nFoundLen = 0;
    return false;
}

// Replaces the hit described by info in the caller's text. Every check is made, and the result
// built, before the first write, so a failure leaves the text, the buffer and the line table as
// they were.
void CFInfo::Rep(const tagZELFINDINFO& info, char* text, int textSize, const char* replacement) {
    if (!text) Fail(9);
    // A copy of its own, so the replacement may even point into the text that is overwritten at
    // the end.
    const std::string rep = replacement ? replacement : "";
    const size_t textLen = std::strlen(text);
    std::string_view s(text, textLen);
    const int pos = info.nFoundPos, count = info.nFoundLen;
    const int chars = static_cast<int>(txt::CharCount(s));
    // Both ends are checked in characters. A position just behind the last character with a count
    // of 0 passes, which appends the replacement.
    if (pos < 0 || count < 0 || chars < pos || chars < pos + count) Fail(12);

    // If the caller's text is the one in the buffer, the line table can find the range, and both
    // are updated afterwards. For any other text the characters are counted from the start and the
    // buffer is left alone.
    const bool inBuffer =
        !m_buffer.empty() && textLen == m_nTextLen && std::memcmp(text, m_buffer.data(), textLen) == 0;
    size_t from, to;
    size_t firstLine = 0, lastLine = 0;
    if (inBuffer) {
        auto a = Locate(pos);
        auto b = Locate(pos + count);
        from = a.second;
        to = b.second;
        firstLine = a.first;
        lastLine = count > 0 ? Locate(pos + count - 1).first : a.first;
    } else {
        from = 0;
        for (int n = 0; n < pos; ++n) {
            if (from >= textLen) Fail(9);
            from = txt::NextChar(s, from);
        }
        to = from;
        for (int n = 0; n < count; ++n) {
            if (to >= textLen) Fail(9);
            to = txt::NextChar(s, to);
        }
    }
    if (to < from) Fail(9);

    // Built apart from text, which is the source here and the destination later.
    std::string result;
    result.reserve(textLen + rep.size());
    result.append(text, from).append(rep).append(text + to, textLen - to);
    bool cut = false;
    // One byte of the buffer is kept for the terminator.
    if (result.size() > kBufferSize - 1) {
        result = txt::TruncateBytes(result, kBufferSize - 1);
        cut = true;
    }
    // The caller's buffer must hold the result and its terminator.
    if (textSize < 0 || result.size() + 1 > static_cast<size_t>(textSize)) Fail(8);

    if (inBuffer) {
        // Bytes and characters change by different amounts: putting "xyz" in place of one
        // double-byte character gives 3 - 2 = 1 byte but 3 - 1 = 2 characters.
        const long dBytes = static_cast<long>(rep.size()) - static_cast<long>(to - from);
        const int dChars = static_cast<int>(txt::CharCount(rep)) - count;
        line_tag& head = m_lines[firstLine];
        head.byteEnd = static_cast<size_t>(static_cast<long>(m_lines[lastLine].byteEnd) + dBytes);
        head.charEnd = m_lines[lastLine].charEnd + dChars;
        head.lastLine = m_lines[lastLine].lastLine;
        for (size_t i = lastLine + 1; i < m_lines.size(); ++i) {
            m_lines[i].byteStart = static_cast<size_t>(static_cast<long>(m_lines[i].byteStart) + dBytes);
            m_lines[i].byteEnd = static_cast<size_t>(static_cast<long>(m_lines[i].byteEnd) + dBytes);
            m_lines[i].charStart += dChars;
            m_lines[i].charEnd += dChars;
        }
        // If the hit lies within one line, the two iterators are equal and nothing is erased.
        m_lines.erase(m_lines.begin() + static_cast<long>(firstLine) + 1,
                      m_lines.begin() + static_cast<long>(lastLine) + 1);
        size_t old = m_nTextLen;
        std::memcpy(m_buffer.data(), result.data(), result.size());
        // As in LoadText, the rest of a longer earlier text is cleared.
        if (old > result.size()) std::memset(m_buffer.data() + result.size(), 0, old - result.size());
        m_buffer[result.size()] = '\0';
        m_nTextLen = result.size();
        // A cut result no longer fits the shifted table.
        if (cut) BuildLines();
    }
    // The size check above has made sure that the result and its terminator fit.
    std::memcpy(text, result.data(), result.size());
    text[result.size()] = '\0';
}
