// Reading comment files and attributing their comments to elements.
#include "cai_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/fs/input.h"

namespace outside::qvcmtapi {

namespace {

// Turns the text of a comment file into records and picks from them the comments that belong to
// one source element. ReadCaiFile loads the file up to this limit (1 GiB), splits it into lines
// and has ParseRecord check each one; a single bad line rejects the file. AttributeComments then
// indexes the records by line number and walks up or down from the element's line, with the kind
// bits telling comment lines from structural marks. AllCommentText needs no element and simply
// joins the texts.
constexpr uint64_t kMaxCaiBytes = uint64_t{1} << 30;

bool AllOf(const std::string& s, size_t from, size_t n, bool hex) {
    if (from + n > s.size()) return false;
    for (size_t i = from; i < from + n; ++i) {
        const char c = s[i];
        const bool ok = (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
        if (!ok) return false;
    }
    return true;
}

// "line,kind,length,text": a line number of six digits or more, eight hex
// digits, eight digits or seven blanks and "0".
bool ParseRecord(const std::string& rec, CaiRecord& out) {
    // The line number may be longer than six digits, so the other columns are counted from the
    // first comma. In "000012,00000002,00000005,* abc" c1 is 6, the kind starts at 7, the length
    // at 16 and the text at 25.
    const size_t c1 = rec.find(',');
    if (c1 == std::string::npos || c1 < 6 || !AllOf(rec, 0, c1, false)) return false;
    // The size test stands before the two comma tests so that c1 + 18 is a valid index.
    if (!AllOf(rec, c1 + 1, 8, true) || rec.size() < c1 + 19 || rec[c1 + 9] != ',' || rec[c1 + 18] != ',')
        return false;
    const std::string len = rec.substr(c1 + 10, 8);
    if (len != "       0" && !AllOf(len, 0, 8, false)) return false;
    out.line = std::strtoll(rec.c_str(), nullptr, 10);
    out.kind = static_cast<unsigned>(std::strtoul(rec.substr(c1 + 1, 8).c_str(), nullptr, 16));
    // The text is all that remains, so commas within it are kept.
    out.text = rec.substr(c1 + 19);
    return true;
}

void AddLine(std::string& to, const std::string& text) {
    to += text;
    to += "\r\n";
}

bool IsHead(const CaiRecord* r) {
    return r && (r->kind & 0x20000u);
}
// The low four bits are masked out, so 0x10100 and 0x10102 both count as a division header.
bool IsIdDivision(const CaiRecord* r) {
    return r && (r->kind & ~0xFu) == 0x10100u;
}

}  // namespace

CaiStatus ReadCaiFile(const std::string& path, std::vector<CaiRecord>& records, int* errnoOut,
                      std::string* why) {
    records.clear();
    std::string all;
    // Cleared so that a value left by an earlier call is not reported; if the read fails without
    // setting errno, EINVAL is given instead.
    errno = 0;
    // A comment file holds one record per source line: bounded as sources are.
    if (!platform::fs::ReadInputFile(path, all, kMaxCaiBytes, why)) {
        if (errnoOut) *errnoOut = errno ? errno : EINVAL;
        return CaiStatus::open;
    }
    bool header = true;
    // A last record without a line end is accepted, but an empty line between records fails
    // ParseRecord.
    for (size_t pos = 0; pos < all.size();) {
        size_t end = all.find('\n', pos);
        if (end == std::string::npos) end = all.size();
        std::string rec = all.substr(pos, end - pos);
        pos = end + 1;
        if (!rec.empty() && rec.back() == '\r') rec.pop_back();
        CaiRecord r;
        if (!ParseRecord(rec, r)) return CaiStatus::format;
        if (header) {
            if (r.line != 0 || r.kind != 0 || r.text != "10100000") return CaiStatus::format;
            header = false;
            continue;
        }
        records.push_back(std::move(r));
    }
    // Still true only when no record was read at all, so an empty file is a format error.
    return header ? CaiStatus::format : CaiStatus::ok;
}

CaiTexts AttributeComments(const std::vector<CaiRecord>& records, int commentKind, long long line,
                           int flags) {
    CaiTexts out;
    // The map points into records, which must stay unchanged while it is in use.
    std::map<long long, const CaiRecord*> byLine;
    for (const CaiRecord& r : records) {
        // Two marks of one line: the one with the comment counts.
        auto [it, added] = byLine.emplace(r.line, &r);
        if (!added && (r.kind & 0xFu)) it->second = &r;
    }
    auto at = [&](long long n) -> const CaiRecord* {
        auto it = byLine.find(n);
        return it == byLine.end() ? nullptr : it->second;
    };
    auto blockFrom = [&](long long first) {
        std::string text;
        // Line numbers must follow on without a gap: a line that has no record ends the block just
        // as a blank comment does.
        for (long long n = first;; ++n) {
            const CaiRecord* r = at(n);
            if (!r || !r->IsCommentLine() || r->IsBlank()) break;
            AddLine(text, r->text);
        }
        return text;
    };
    if (commentKind == 33) {
        if (flags & 3) out.pre = blockFrom(1);
        return out;
    }
    const CaiRecord* self = at(line);
    if (flags & 1) {
        long long n = line - 1;
        bool passedDivision = false;
        std::vector<const CaiRecord*> block;
        for (;; --n) {
            const CaiRecord* r = at(n);
            if (r && IsIdDivision(r) && IsHead(self) && !passedDivision) {
                passedDivision = true;
                continue;
            }
            if (!r || !r->IsCommentLine() || r->IsBlank()) break;
            block.push_back(r);
        }
        for (auto it = block.rbegin(); it != block.rend(); ++it) AddLine(out.pre, (*it)->text);
    }
    if ((flags & 4) && self && self->HasInlineComment()) AddLine(out.line, self->text);
    if (flags & 2) {
        if (IsHead(self) || IsIdDivision(self)) {
            // Goes from record to record rather than line by line, so gaps and blank comments do
            // not end this text; only a mark does.
            for (auto it = byLine.upper_bound(line); it != byLine.end(); ++it) {
                const CaiRecord* r = it->second;
                if (r->IsMark()) {
                    // The head that follows its division header belongs to it.
                    if (IsIdDivision(self) && IsHead(r)) continue;
                    break;
                }
                if (r->IsCommentLine() && !r->IsBlank()) AddLine(out.post, r->text);
            }
        } else {
            out.post = blockFrom(line + 1);
        }
    }
    return out;
}

// Takes whole comment lines (2) and inline comments (4), in the order of the records.
std::string AllCommentText(const std::vector<CaiRecord>& records) {
    std::string text;
    for (const CaiRecord& r : records)
        if (r.kind & 0x6u) AddLine(text, r.text);
    return text;
}

}  // namespace outside::qvcmtapi
