// What the Japanese-name commands of both programs share: the default
// conversion rules of a system, a stored rule handed to the outside
// conversion-rule entry and taken back, and the text of the box that says
// the outside product cannot be used.
#pragma once

#include <string>

class CQVXOOpConvertJPRule;
class CQVXOpConvertRule;
class CQVXSysOpItemDicOpt;

// Seven rules (kinds 1, 2, 4, 8, 16, 32, 192) and the mask 255, when the
// options hold no rule.
void QVXCreateDefaultConvertRules(CQVXSysOpItemDicOpt* options);

// The object types of the rules, in their order.
inline constexpr unsigned kQVXConvertRuleKinds[7] = {1, 2, 4, 8, 16, 32, 192};

// A system rule handed to the conversion-rule entry and taken back. The
// rule keeps one byte of separator: a double-byte separator is not cut to
// its lead byte but goes as none, and comes back unchanged when the entry
// left it so.
void QVXRuleToEntry(const CQVXOpConvertRule& rule, CQVXOOpConvertJPRule& out);
void QVXRuleFromEntry(const CQVXOOpConvertJPRule& in, CQVXOpConvertRule& rule);

// The outside item-dictionary product is not installed (CP932).
const std::string& QVXOutsideDictionaryMissingText();
