// Splitting and joining the print-definition extensions at " UTF32 ".
#include "sysstore/QVXPrintDefUTF32.h"

#include "platform/text/sjis.h"

namespace {

// Both functions share this marker, so a joined text splits again at the same place.
constexpr const char* kMarker = " UTF32 ";
// Must equal the marker's length, five characters and two spaces: "a UTF32 b" has it at 1, so the
// second list starts at 8.
constexpr size_t kMarkerSize = 7;

}  // namespace

bool QVXSplitUTF32(const std::string& list, std::string& plain, std::string& utf32, bool ignoreCase,
                   bool atStart) {
    const size_t at = ignoreCase ? platform::text::FindNoCase(list, kMarker) : list.find(kMarker);
    if (at == std::string::npos || (at == 0 && !atStart)) {
        plain = list;
        utf32.clear();
        return false;
    }
    // list is read again below, so plain must be a different string.
    plain = list.substr(0, at);
    utf32 = list.substr(at + kMarkerSize);
    return true;
}

std::string QVXJoinUTF32(const std::string& plain, const std::string& utf32, bool keepMarker) {
    return utf32.empty() && !keepMarker ? plain : plain + kMarker + utf32;
}
