// Steps and tests of the pattern nodes: every path advances one step at a
// time; visit lists cut repetitions that consume nothing.
#include "comment/regex/CNode.h"

#include "comment/regex/CFInfo.h"
#include "platform/text/sjis.h"

namespace {

// The unsigned comparison turns a limit of -1 into the largest value, so Star and Plus repeat
// without bound.
bool Below(int count, int limit) {
    return static_cast<unsigned>(count) < static_cast<unsigned>(limit);
}

// Character value at pos and its width; a lead byte before the terminator
// stands alone.
unsigned CharAt(const char* pos, int* width) {
    auto b = static_cast<unsigned char>(pos[0]);
    if (platform::text::IsLeadByte(b) && pos[1] != '\0') {
        *width = 2;
        return b * 256u + static_cast<unsigned char>(pos[1]);
    }
    *width = 1;
    return b;
}

}  // namespace

void CNode::SetRepeat(int sign) {
    m_nSign = sign;
    switch (sign) {
        case Star: m_nMin = 0, m_nMax = -1; break;
        case Plus: m_nMin = 1, m_nMax = -1; break;
        case Quest: m_nMin = 0, m_nMax = 1; break;
        default: break;
    }
}

int CNode::Test(const char* pos) {
    // Exact bytes; the text ends with a NUL that no literal holds, so the
    // comparison never runs past it.
    for (size_t i = 0; i < m_strText.size(); ++i)
        if (pos[i] != m_strText[i]) return -1;
    return static_cast<int>(m_strText.size());
}

// At the end of a branch the enclosing group takes over with count 1, meaning at least one pass is
// done. The exact number is not needed, as SetRepeat sets no limits besides 0, 1 and unbounded.
void CNode::Leave(CCandidateList& next, const char* pos) {
    if (m_pNext)
        next.Add(m_pNext.get(), pos, 0);
    else if (m_pOwner)
        m_pOwner->Continue(next, pos, 1);
}

void CNode::Continue(CCandidateList& next, const char* pos, int count) {
    if (Below(count, m_nMax))
        next.Add(this, pos, count);
    else
        Leave(next, pos);
}

// Returns whether the node should still try to match. Once the minimum is met, the path also forks
// to what follows: "a*" on "aab" leaves at offsets 0, 1 and 2. A second arrival at the same
// position is dropped, which ends loops such as "(a*)*".
bool CNode::Enter(CCandidateList& next, const CCandidate& c) {
    if (c.count < m_nMin) return true;
    if (m_nSign == Star || m_nSign == Quest) {
        if (!m_visits.insert(c.pos).second) return false;
    }
    Leave(next, c.pos);
    return true;
}

void CNode::TestAndContinue(CCandidateList& next, const CCandidate& c) {
    if (!Enter(next, c)) return;
    int w = Test(c.pos);
    // -1 means no match; a width of 0 is a valid result, used by the anchors.
    if (w < 0) return;
    m_nWidth = w;
    Continue(next, c.pos + w, c.count + 1);
}

void CNode::Step(CCandidateList& next, const CCandidate& c) {
    TestAndContinue(next, c);
}

void CInitNode::Step(CCandidateList& next, const CCandidate& c) {
    if (m_pNext) next.Add(m_pNext.get(), c.pos, 0);
}

void CAcceptNode::Step(CCandidateList&, const CCandidate& c) {
    m_pRecord->Accept(c);
}

bool CGroupNode::IsBranchHead(const CNode* node) const {
    for (const auto& b : m_branches)
        if (b.get() == node) return true;
    return false;
}

void CGroupNode::Step(CCandidateList& next, const CCandidate& c) {
    if (!Enter(next, c)) return;
    // The branches start side by side at the same position and return through Leave to this
    // group's Continue.
    for (const auto& b : m_branches) next.Add(b.get(), c.pos, 0);
}

void CStringNode::Step(CCandidateList& next, const CCandidate& c) {
    if (!Enter(next, c)) return;
    if (m_strText.empty()) return;
    int w = CNode::Test(c.pos);
    if (w >= 0) Continue(next, c.pos + w, c.count + 1);
}

int CAnyNode::Test(const char* pos) {
    // Keeps "." within the line and stops it at the closing NUL.
    if (*pos == '\0' || *pos == '\r' || *pos == '\n') return -1;
    int w;
    CharAt(pos, &w);
    return w;
}

int CSelectNode::Test(const char* pos) {
    // Comes before the member check, so a negated class such as "[^a]" does not match a line break
    // either.
    if (*pos == '\0' || *pos == '\r' || *pos == '\n') return -1;
    int w;
    unsigned ch = CharAt(pos, &w);
    bool hit = false;
    for (const CSelectData& d : m_items) {
        if (d.high < 0 ? ch == d.low : (ch >= d.low && ch <= static_cast<unsigned>(d.high))) {
            hit = true;
            break;
        }
    }
    return hit != m_bNegated ? w : -1;
}

int CLineTopNode::Test(const char* pos) {
    if (m_bLiteral) return CNode::Test(pos);
    // Passes once per position and attempt. As the anchor consumes nothing, "^+" would otherwise
    // repeat on the spot forever.
    if (!m_pRecord->VisitStartAnchor(this, pos)) return -1;
    const char* start = m_pRecord->BufferStart();
    // Must precede the look at pos[-1], which would lie before the buffer here.
    if (pos == start) return 0;
    // A line break that is the buffer's first character does not count.
    if ((pos[-1] == '\r' || pos[-1] == '\n') && pos - 1 != start) return 0;
    return -1;
}

int CLineBottomNode::Test(const char* pos) {
    if (m_bLiteral) return CNode::Test(pos);
    if (!m_pRecord->VisitEndAnchor(this, pos)) return -1;
    if (*pos == '\0') return 0;
    // The line break becomes part of the match: "a$" on "a" with CR LF ends after 3 bytes, at the
    // end of the text after 1.
    if (pos[0] == '\r' && pos[1] == '\n') return 2;
    if (pos[0] == '\r' || pos[0] == '\n') return 1;
    return -1;
}
