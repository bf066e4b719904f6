// Where a comment-rule (comment grammar) file may lie: exported C function of
// the check library.
#pragma once

#include <string>

// 1 when the rule file may be used: none is named, it lies in the given
// folder, or it lies in the product's Template folder; and it exists.
extern "C" int CheckCommentRule(const std::string& strFolder, const std::string& strRuleFile);
