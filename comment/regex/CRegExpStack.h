// The compiler's stack of open groups while a pattern is turned into nodes.
#pragma once

#include <vector>

class CNode;

struct CStackElm {
    CNode* group = nullptr;  // the group whose branch is built; none for the root
    CNode* tail = nullptr;   // last node appended to that branch
    bool atBranchStart = false;
};

struct CRegExpStack {
    bool closed = false;  // set when the stack shrinks to its root element
    std::vector<CStackElm> elements;
};
