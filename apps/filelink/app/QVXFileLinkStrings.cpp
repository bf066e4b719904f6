// The document work program's string table and catalogue text filling.
#include "apps/filelink/app/QVXFileLinkStrings.h"

#include <cstring>
#include <map>

#include "foundation/common/QVXRegFunc.h"
#include "platform/text/sjis.h"

using platform::text::sjis;

const char* const QVX_SUITE_MUTEX = "MUTEX_BALDORE QV-MIRVEL";

const std::string& QVXFileLinkString(int id) {
    static const std::map<int, const char*> table = {
        {IDS_FLK_DESIGN_CAPTION, "設計書"},      {IDS_FLK_LIST_CAPTION, "一覧表"},
        {IDS_FLK_EXAMINE_CAPTION, "調査用資料"}, {IDS_FLK_MSGFILE, "MSGFILE.CSV"},
        {IDS_FLK_HELPFILE, "HELPFILE.CSV"},
    };
    static const std::string empty;
    auto it = table.find(id);
    return it == table.end() ? empty : sjis(it->second);
}

std::string QVXHomeSectionKey() {
    return std::string(QVX_PRODUCT_KEY) + "\\QVHOME";
}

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
