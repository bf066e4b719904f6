// Search-engine helpers of the grammar editor: escape decoding, character
// sets made fit for brackets, and search records prepared and checked.
#pragma once

#include <string>

#include "comment/regex/qvregex.h"

namespace qvgrammar {

// A message that a check asks for: its id and the text it is formatted with
// (empty for a message without an argument).
struct CheckFailure {
    std::string id;
    std::string arg;
};

// "\\" -> "\", "\t" -> TAB, "\r" -> CR, "\n" -> LF. Characters are walked
// from the start, so the trail byte 0x5C of a double-byte character is
// never taken for a backslash.
std::string DecodeEscapes(const std::string& text);

// The set as the inside of a bracket expression: "]" first and "-" last.
// False with the message id when it holds "^" (0041 for "FieldDelimiter",
// 0042 for "DeletePattern").
bool NormaliseCharset(const std::string& set, const std::string& key, std::string& out,
                      std::string& messageId);

// Clears the record (option word 1) and takes a search slot; on failure
// shows MS_GRM_ERR_0044 with the engine's text. The engine's result.
int InitSearchRecord(tagZELFINDINFO* record);
// Sets the string unless it is empty or the record is in error; on refusal
// shows MS_GRM_ERR_0045 with the engine's text. 0 only when refused.
int SetSearchString(tagZELFINDINFO* record, const std::string& text, int mode);
// Releases the handle of a record that is not in error.
void CloseSearchRecord(tagZELFINDINFO* record);
// Tries the string on a record of its own; false with the message to show.
bool CheckSearchString(const std::string& text, int mode, CheckFailure& failure);

}  // namespace qvgrammar

namespace qvgrammar {

// The search string of a removal rule: "^%s", "%s$" or the pattern for
// REGEXP, "^[%s]+", "[%s]+$" or "[%s]+" around the normalised set for
// CHARSET. False for an unknown place (no message) or a refused set
// (messageId set).
bool BuildDeleteSearchString(const std::string& place, const std::string& type, const std::string& pattern,
                             std::string& out, std::string& messageId);

}  // namespace qvgrammar
