// Nodes of a compiled regular expression and the matcher's candidates. All
// paths through the graph advance together; see CFInfo::MatchAt.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CFInfo;
class CNode;

// One live path: a node, a position in the text buffer and the repetitions of
// that node done so far. Candidates compare by node and position only.
struct CCandidate {
    CNode* node = nullptr;
    const char* pos = nullptr;
    int count = 0;
};

// The candidates of one step, in order, without two of the same node and
// position.
class CCandidateList {
public:
    void Add(CNode* node, const char* pos, int count) {
        if (m_seen.emplace(node, pos).second) m_items.push_back({node, pos, count});
    }
    bool Empty() const { return m_items.empty(); }
    const std::vector<CCandidate>& Items() const { return m_items; }

private:
    std::vector<CCandidate> m_items;
    std::set<std::pair<const CNode*, const char*>> m_seen;
};

// One item of a bracket class: a single character (high -1) or a range.
struct CSelectData {
    int high = -1;
    unsigned low = 0;
};

class CNode {
public:
    enum Sign { None = 0, Star = 1, Plus = 2, Quest = 3 };

    explicit CNode(CFInfo* record) : m_pRecord(record) {}
    virtual ~CNode() = default;
    CNode(const CNode&) = delete;
    CNode& operator=(const CNode&) = delete;

    virtual void AddBranch(std::unique_ptr<CNode>) {}
    virtual int GetBranchCount() const { return 0; }
    virtual bool IsGroup() const { return false; }
    void SetString(const std::string& text) {
        m_strText = text;
        m_nWidth = static_cast<int>(text.size());
    }
    virtual void SetRepeat(int sign);
    // Bytes matched at pos, or -1 when the node does not match there.
    virtual int Test(const char* pos);
    virtual void Step(CCandidateList& next, const CCandidate& c);

    // Adds the way out of this node at pos: its next node, or the owner's
    // continuation at a branch's end.
    void Leave(CCandidateList& next, const char* pos);
    void Continue(CCandidateList& next, const char* pos, int count);
    void ClearVisits() { m_visits.clear(); }

    int m_nMax = 1;  // -1: no limit (compared unsigned)
    int m_nMin = 1;
    CNode* m_pOwner = nullptr;
    std::unique_ptr<CNode> m_pNext;
    int m_nSign = None;
    int m_nWidth = 0;
    std::string m_strText;
    CFInfo* m_pRecord;

protected:
    // Common entry of every step; false when this path ends here.
    bool Enter(CCandidateList& next, const CCandidate& c);
    // Test, then the continuation behind the matched bytes.
    void TestAndContinue(CCandidateList& next, const CCandidate& c);

    std::set<const char*> m_visits;
};

class CInitNode : public CNode {
public:
    using CNode::CNode;
    void SetRepeat(int) override {}
    int Test(const char*) override { return 0; }
    void Step(CCandidateList& next, const CCandidate& c) override;
};

class CAcceptNode : public CNode {
public:
    using CNode::CNode;
    void Step(CCandidateList& next, const CCandidate& c) override;
};

class CGroupNode : public CNode {
public:
    using CNode::CNode;
    void AddBranch(std::unique_ptr<CNode> node) override { m_branches.push_back(std::move(node)); }
    int GetBranchCount() const override { return static_cast<int>(m_branches.size()); }
    bool IsGroup() const override { return true; }
    bool IsBranchHead(const CNode* node) const;
    const std::vector<std::unique_ptr<CNode>>& Branches() const { return m_branches; }
    void Step(CCandidateList& next, const CCandidate& c) override;

private:
    std::vector<std::unique_ptr<CNode>> m_branches;
};

class CStringNode : public CNode {
public:
    using CNode::CNode;
    void Step(CCandidateList& next, const CCandidate& c) override;
};

class CAnyNode : public CNode {
public:
    using CNode::CNode;
    int Test(const char* pos) override;
    void Step(CCandidateList& next, const CCandidate& c) override { TestAndContinue(next, c); }
};

class CSelectNode : public CNode {
public:
    using CNode::CNode;
    int Test(const char* pos) override;
    void Step(CCandidateList& next, const CCandidate& c) override { TestAndContinue(next, c); }

    bool m_bNegated = false;
    std::vector<CSelectData> m_items;
};

class CLineTopNode : public CNode {
public:
    using CNode::CNode;
    int Test(const char* pos) override;
    void Step(CCandidateList& next, const CCandidate& c) override { TestAndContinue(next, c); }

    bool m_bLiteral = false;
};

class CLineBottomNode : public CNode {
public:
    using CNode::CNode;
    int Test(const char* pos) override;
    void Step(CCandidateList& next, const CCandidate& c) override { TestAndContinue(next, c); }

    bool m_bLiteral = false;
};
