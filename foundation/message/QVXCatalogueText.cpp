// Catalogue texts with their inserts.
#include "foundation/message/QVXCatalogueText.h"

#include <cstring>

#include "platform/text/sjis.h"

std::string QVXFormatCatalogueText(const std::string& format, const std::vector<std::string>& inserts) {
    static const char* const kConversions = "diouxXeEfFgGaAcspn";
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size();) {
        // "%" is never a trail byte, but a lead byte's partner must be
        // copied with it.
        const size_t len = platform::text::CharLen(format, i);
        if (len != 1 || format[i] != '%') {
            out.append(format, i, len);
            i += len;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        // Flags, width, precision and length letters, then the conversion.
        size_t j = i + 1;
        while (j < format.size() && format[j] != '\0' && std::strchr("-+ #0123456789.*hlLqjzt", format[j]))
            ++j;
        if (j < format.size() && format[j] != '\0' && std::strchr(kConversions, format[j])) {
            if (next < inserts.size()) out += inserts[next];
            ++next;
            i = j + 1;
            continue;
        }
        // Not a conversion: the text stays as written.
        out += '%';
        ++i;
    }
    return out;
}
