// What the Word and Excel writers share in driving their applications.
#include "writers/QVXOfficeApp.h"

#include "platform/text/sjis.h"

int32_t QVXLeadingNumber(const std::string& text, int32_t limit) {
    int32_t n = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9' || n > limit) break;
        n = n * 10 + (ch - '0');
    }
    return n;
}

bool QVXIsNewFormat(int32_t version, const std::string& target, const char* extension) {
    return version >= 12 && target.size() >= 4 &&
           platform::text::EqualsNoCase(target.substr(target.size() - 4), extension);
}
