// The string table of the document library, filled by the parts of its areas.
#include "docdata/base/QVXDocStrings.h"

#include <iterator>
#include <map>

#include "platform/text/sjis.h"

namespace {

// The one table of the library: written only while the library's static
// objects are constructed, read-only afterwards.
std::map<int, std::string>& Table() {
    static std::map<int, std::string> table;
    return table;
}

const QVXDocStringEntry kListStrings[] = {
    {QVX_IDS_LIST_SEPARATOR, ", \n"},
    {QVX_IDS_KCOM, "KCOM"},
    {QVX_IDS_KRBASE, "KRBASE"},
};

const QVXDocStringPart s_listStrings(kListStrings, std::size(kListStrings));

}  // namespace

QVXDocStringPart::QVXDocStringPart(const QVXDocStringEntry* entries, size_t count) {
    for (size_t i = 0; i < count; ++i)
        Table().emplace(entries[i].id, platform::text::FromUtf8(entries[i].text));
}

const std::string& QVXDocString(int id) {
    static const std::string empty;
    auto it = Table().find(id);
    return it == Table().end() ? empty : it->second;
}
