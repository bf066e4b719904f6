// Regular expressions of a search handle: the compiler from the search string
// to a node graph, and the matcher that runs all paths at once.
#include <cstring>

#include "comment/regex/CFInfo.h"
#include "comment/regex/CFindDrvException.h"
#include "comment/regex/CRegExpStack.h"
#include "platform/text/sjis.h"

namespace txt = platform::text;

namespace {

// Ends the current operation by throwing; the caller of Compile or MatchAt sees the code in
// m_nErrorCode.
[[noreturn]] void Fail(int code) {
    throw CFindDrvException(code);
}

enum Meta { kNone, kEsc, kOpen, kClose, kBar, kBracket, kDot, kStar, kPlus, kQuest, kCaret, kDollar };

// Character value: one byte, or lead * 256 + trail.
unsigned CodeAt(const std::string& s, size_t i, size_t* len) {
    *len = txt::CharLen(s, i);
    // The unsigned cast keeps bytes from 0x80 up positive: 0x81 0x69 becomes 0x8169, while an
    // ASCII character keeps its own byte value.
    auto b = static_cast<unsigned char>(s[i]);
    return *len == 2 ? b * 256u + static_cast<unsigned char>(s[i + 1]) : b;
}

// Compares whole character values, so a trail byte of 0x5C inside a two-byte character is not
// taken for a backslash. The ASCII forms count in every edition; the full-width twins count in
// edition 0 and are plain text otherwise.
Meta MetaOf(unsigned c, int edition) {
    switch (c) {
        case '\\': return kEsc;
        case '(': return kOpen;
        case ')': return kClose;
        case '|': return kBar;
        case '[': return kBracket;
        case '.': return kDot;
        case '*': return kStar;
        case '+': return kPlus;
        case '?': return kQuest;
        case '^': return kCaret;
        case '$': return kDollar;
        default: break;
    }
    if (edition != 0) return kNone;
    // Full-width twins of the meta characters.
    switch (c) {
        case 0x818F: return kEsc;
        case 0x8169: return kOpen;
        case 0x816A: return kClose;
        case 0x8162: return kBar;
        case 0x816D: return kBracket;
        case 0x8144: return kDot;
        case 0x8196: return kStar;
        case 0x817B: return kPlus;
        case 0x8148: return kQuest;
        case 0x814F: return kCaret;
        case 0x8190: return kDollar;
        default: return kNone;
    }
}

// Sorts the characters that may end a class range into groups; 0 means the character cannot.
// ScanClass wants both ends in one group, so "a-f" passes (3 and 3) and "a-Z" does not (3 and 4).
int KindOf(unsigned c) {
    if (c >= 0x30 && c <= 0x39) return 1;
    if (c >= 0x824F && c <= 0x8258) return 2;
    if (c >= 0x61 && c <= 0x7A) return 3;
    if (c >= 0x41 && c <= 0x5A) return 4;
    if (c >= 0x8281 && c <= 0x829A) return 5;
    if (c >= 0x8260 && c <= 0x8279) return 6;
    if (c >= 0x829F && c <= 0x82F1) return 7;
    if (c >= 0x8340 && c <= 0x8396) return 8;
    if (c >= 0xA6 && c <= 0xDF) return 9;
    return 0;
}

// Builds the graph in one pass. m_stack holds a bottom element for the chain behind the init node
// and one element per open bracket; m_pending gathers literal characters until a meta character
// forces them out as a string node. Use an object for one run, as Run does not reset the stack or
// m_wrapper.
class Compiler {
public:
    Compiler(CFInfo* record, int edition, std::vector<CNode*>& repeats, std::vector<CNode*>& dollars)
        : m_record(record), m_edition(edition), m_repeats(repeats), m_dollars(dollars) {}

    std::unique_ptr<CNode> Run(const std::string& search);

private:
    CStackElm& Top() { return m_stack.elements.back(); }
    void Append(std::unique_ptr<CNode> node);
    void FlushText(const std::string& text);
    void Flush() {
        FlushText(m_pending);
        m_pending.clear();
    }
    size_t ScanClass(const std::string& s, size_t i);
    bool IsStartAnchor(const CNode* node) const;

    CFInfo* m_record;
    int m_edition;
    std::vector<CNode*>& m_repeats;
    std::vector<CNode*>& m_dollars;
    CRegExpStack m_stack;
    std::string m_pending;
    CGroupNode* m_wrapper = nullptr;
};

// The first node of a branch goes to the group, a later one hangs on its predecessor's m_pNext.
// The raw pointer stays valid because the move passes on ownership, not the node.
void Compiler::Append(std::unique_ptr<CNode> node) {
    CStackElm& e = Top();
    CNode* raw = node.get();
    if (e.atBranchStart) {
        if (!e.group || !e.group->IsGroup()) Fail(13);
        raw->m_pOwner = e.group;
        e.group->AddBranch(std::move(node));
        e.atBranchStart = false;
    } else {
        if (!e.tail) Fail(19);
        raw->m_pOwner = e.group;
        e.tail->m_pNext = std::move(node);
    }
    e.tail = raw;
}

void Compiler::FlushText(const std::string& text) {
    if (text.empty()) return;
    auto node = std::make_unique<CStringNode>(m_record);
    node->SetString(text);
    Append(std::move(node));
}

bool Compiler::IsStartAnchor(const CNode* node) const {
    // First node of a branch, of a group that is first of a branch, and so on
    // up to the wrapper group.
    const CNode* x = node;
    // In "(^a)" the "^" heads the inner group and that group heads the wrapper, so it is an
    // anchor; in "x(^a)" the inner group follows "x" and the walk fails.
    while (x != m_wrapper) {
        const CNode* owner = x->m_pOwner;
        if (!owner || !static_cast<const CGroupNode*>(owner)->IsBranchHead(x)) return false;
        x = owner;
    }
    return true;
}

// Takes the position behind "[" and returns the one behind the closing "]". There are no escapes
// in here: a backslash is a member like any other character.
size_t Compiler::ScanClass(const std::string& s, size_t i) {
    auto node = std::make_unique<CSelectNode>(m_record);
    size_t len;
    if (i < s.size()) {
        unsigned c = CodeAt(s, i, &len);
        if (c == '^' || (m_edition == 0 && c == 0x814F)) {
            node->m_bNegated = true;
            i += len;
        }
    }
    std::vector<unsigned> chars;
    bool first = true;
    bool closed = false;
    while (i < s.size()) {
        unsigned c = CodeAt(s, i, &len);
        i += len;
        bool bracket = c == ']' || (m_edition == 0 && c == 0x816E);
        // A "]" directly after "[" or "[^" is a member, so "[]a]" accepts "]" or "a". A closed
        // class therefore holds at least one character, and n - 1 below cannot wrap.
        if (bracket && !first) {
            closed = true;
            break;
        }
        chars.push_back(c);
        first = false;
    }
    if (!closed) Fail(21);

    auto isMinus = [&](unsigned c) { return c == '-' || (m_edition == 0 && c == 0x817C); };
    const size_t n = chars.size();
    for (size_t k = 0; k < n;) {
        unsigned c = chars[k];
        if (isMinus(c)) {
            // The minus of a range is consumed together with its ends further down, so one met
            // here must be the first or last member. In "[a-z-9]" the second minus is neither and
            // fails.
            if (k != 0 && k != n - 1) Fail(28);
            node->m_items.push_back({-1, c});
            ++k;
            continue;
        }
        if (k + 2 < n && isMinus(chars[k + 1])) {
            unsigned hi = chars[k + 2];
            int a = KindOf(c), b = KindOf(hi);
            if (a == 0 || b == 0) Fail(26);
            if (a != b) Fail(22);
            if (c > hi) Fail(27);
            // The upper end comes first: "a-f" gives {0x66, 0x61}. A high of -1 marks a single
            // character.
            node->m_items.push_back({static_cast<int>(hi), c});
            k += 3;
            continue;
        }
        node->m_items.push_back({-1, c});
        ++k;
    }
    Append(std::move(node));
    return i;
}

std::unique_ptr<CNode> Compiler::Run(const std::string& search) {
    // The added brackets make the whole pattern one group, so a top-level "|" needs no special
    // case. They also expose unbalanced input: "a)" closes the wrapper early and fails on the next
    // character, "(a" leaves two stack elements after the loop.
    const std::string s = "(" + search + ")";
    auto init = std::make_unique<CInitNode>(m_record);
    m_stack.elements.push_back({nullptr, init.get(), false});

    size_t i = 0;
    while (i < s.size()) {
        if (m_stack.closed) Fail(11);
        size_t len;
        unsigned c = CodeAt(s, i, &len);
        Meta meta = MetaOf(c, m_edition);
        if (i == 0) meta = kOpen;
        if (i + len == s.size()) meta = kClose;  // the wrapper's own bracket
        switch (meta) {
            // Apart from the three control characters, whatever follows the backslash is added as
            // it stands, so "\*" is a plain star and "\d" the letter d. It joins m_pending and
            // thus merges with neighbouring literals.
            case kEsc: {
                i += len;
                if (i + 1 >= s.size()) Fail(17);  // nothing but the wrapper's ")" behind it
                unsigned e = CodeAt(s, i, &len);
                if (e == 't' || (m_edition == 0 && e == 0x8294))
                    m_pending += '\t';
                else if (e == 'r' || (m_edition == 0 && e == 0x8292))
                    m_pending += '\r';
                else if (e == 'n' || (m_edition == 0 && e == 0x828E))
                    m_pending += '\n';
                else
                    m_pending += s.substr(i, len);
                i += len;
                continue;
            }
            case kOpen: {
                Flush();
                auto group = std::make_unique<CGroupNode>(m_record);
                CNode* raw = group.get();
                if (!m_wrapper) m_wrapper = group.get();
                // Append must come before the push: the group belongs to the chain of the
                // enclosing element, and only what follows goes into the new one.
                Append(std::move(group));
                m_stack.elements.push_back({raw, nullptr, true});
                break;
            }
            case kClose: {
                Flush();
                CStackElm& e = Top();
                // "(a|)" gives 24 and "()" gives 25, as does an empty search string, which arrives
                // here as "()".
                if (e.atBranchStart) Fail(e.group && e.group->GetBranchCount() > 0 ? 24 : 25);
                if (m_stack.elements.size() <= 1) Fail(11);
                m_stack.elements.pop_back();
                if (m_stack.elements.empty()) Fail(11);
                if (m_stack.elements.size() == 1) m_stack.closed = true;
                break;
            }
            case kBar: {
                Flush();
                CStackElm& e = Top();
                if (!e.group || e.group->GetBranchCount() == 0 || e.atBranchStart) Fail(24);
                // e.tail still points into the previous branch, so this flag alone tells that the
                // new branch is empty; Append clears it.
                e.atBranchStart = true;
                break;
            }
            case kBracket:
                Flush();
                i = ScanClass(s, i + len);
                continue;
            case kDot:
                Flush();
                Append(std::make_unique<CAnyNode>(m_record));
                break;
            case kStar:
            case kPlus:
            case kQuest: {
                // A sign binds to the last character only: pending "abc" before "*" becomes the
                // nodes "ab" and "c", and the star lands on "c". PrevChar keeps a two-byte
                // character in one piece.
                if (!m_pending.empty()) {
                    size_t last = txt::PrevChar(m_pending, m_pending.size());
                    std::string head = m_pending.substr(0, last), tail = m_pending.substr(last);
                    m_pending.clear();
                    FlushText(head);
                    FlushText(tail);
                }
                CStackElm& e = Top();
                if (!e.tail || e.atBranchStart) Fail(20);
                if (e.tail->m_nSign != CNode::None) Fail(23);
                int sign = meta == kStar ? CNode::Star : meta == kPlus ? CNode::Plus : CNode::Quest;
                e.tail->SetRepeat(sign);
                // Enter records visits for Star and Quest but not for Plus, so only these nodes
                // need clearing in MatchAt.
                if (sign != CNode::Plus) m_repeats.push_back(e.tail);
                break;
            }
            case kCaret: {
                Flush();
                auto node = std::make_unique<CLineTopNode>(m_record);
                CLineTopNode* raw = node.get();
                Append(std::move(node));
                // Needs the node already in the graph, since the check climbs through m_pOwner and
                // the branch heads. Elsewhere, as in "a^b", the sign matches itself in the width
                // it was typed.
                if (!IsStartAnchor(raw)) {
                    raw->m_bLiteral = true;
                    raw->SetString(s.substr(i, len));
                }
                break;
            }
            case kDollar: {
                Flush();
                auto node = std::make_unique<CLineBottomNode>(m_record);
                node->SetString(s.substr(i, len));
                m_dollars.push_back(node.get());
                Append(std::move(node));
                break;
            }
            case kNone: m_pending += s.substr(i, len); break;
        }
        i += len;
    }
    Flush();
    if (m_stack.elements.size() > 1) Fail(11);
    Append(std::make_unique<CAcceptNode>(m_record));

    // Only now is it known what follows each "$". It is an anchor if nothing follows it or any
    // group around it: so in "a$|b", but not in "(a$)b". The wrapper is left out because the
    // accept node follows it.
    for (CNode* d : m_dollars) {
        bool anchor = !d->m_pNext;
        for (CNode* g = d->m_pOwner; anchor && g && g != m_wrapper; g = g->m_pOwner)
            if (g->m_pNext) anchor = false;
        auto* node = static_cast<CLineBottomNode*>(d);
        node->m_bLiteral = !anchor;
        if (anchor) node->m_nWidth = 0;
    }
    return init;
}

}  // namespace

void CFInfo::Compile() {
    m_pGraph.reset();
    m_repeatNodes.clear();
    m_endAnchors.clear();
    Compiler compiler(this, m_nEdition, m_repeatNodes, m_endAnchors);
    try {
        m_pGraph = compiler.Run(m_strSearch);
    } catch (...) {
        // The failed run has destroyed its nodes, so the noted pointers would dangle. m_pGraph
        // stays empty, and MatchAt then fails with code 6.
        m_repeatNodes.clear();
        m_endAnchors.clear();
        throw;
    }
    m_endAnchors.clear();  // only needed while compiling
}

// Advances all paths in rounds, each candidate making one step into the next list, until no path
// is left. Accept keeps the furthest end, so "a|ab" on "ab" matches two bytes whatever the order
// of the branches.
bool CFInfo::MatchAt(const char* pos) {
    if (!m_pGraph) Fail(6);
    // Visits hold for one start position only; leftovers from an earlier attempt would cut paths
    // that are still open in this one.
    for (CNode* n : m_repeatNodes) n->ClearVisits();
    m_startVisits.clear();
    m_endVisits.clear();
    m_best.reset();

    auto current = std::make_unique<CCandidateList>();
    current->Add(m_pGraph.get(), pos, 0);
    while (!current->Empty()) {
        auto next = std::make_unique<CCandidateList>();
        for (const CCandidate& c : current->Items()) c.node->Step(*next, c);
        current = std::move(next);
    }
    for (CNode* n : m_repeatNodes) n->ClearVisits();
    m_startVisits.clear();
    m_endVisits.clear();
    // A match that consumes nothing counts as none: "a*" on "b" reaches the accept node at pos
    // itself and yields false.
    if (m_best && m_best->pos != pos) return true;
    m_best.reset();
    return false;
}
