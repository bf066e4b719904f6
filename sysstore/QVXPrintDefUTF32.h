// The print-definition extensions of a system's source extensions
// (CQVXSysOpSourceExt::GetPrintDefExt) hold the UTF-32 forms' extensions
// after the marker " UTF32 ".
#pragma once

#include <string>

// The plain list before the marker and the UTF-32 list after it. ignoreCase
// finds the marker in any letter case; atStart lets a marker at the very
// start count (the plain list is empty then). false, with the whole list
// plain and the UTF-32 list empty, when there is none.
bool QVXSplitUTF32(const std::string& list, std::string& plain, std::string& utf32, bool ignoreCase,
                   bool atStart);
// The list QVXSplitUTF32 reads back: the plain list, the marker and the
// UTF-32 list; the plain list alone when there is no UTF-32 list, unless
// keepMarker (the marker then ends the text).
std::string QVXJoinUTF32(const std::string& plain, const std::string& utf32, bool keepMarker = false);
