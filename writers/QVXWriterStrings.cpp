// The string table of the writer library, merged from its parts once.
#include "writers/QVXWriterStrings.h"

#include <iterator>
#include <map>

#include "platform/text/sjis.h"

namespace {

// Three part tables of ids and UTF-8 texts are merged into one map, converted on the way, and
// looked up by id. The merge runs once, on the first lookup.
const QVXWriterStringEntry kCommon[] = {
    {27001, "&&%s"},           {27002, "##%s"},
    {27003, "%s%d"},           {27564, "【パラメータ情報】"},
    {27578, "【継承関係】"},   {27583, "【入出力関連図】"},
    {27585, "【レイアウト】"}, {27586, "【分割スクロール情報】"},
    {27597, "【%s】"},
};

const std::map<int, std::string>& Table() {
    static const std::map<int, std::string> table = [] {
        std::map<int, std::string> t;
        for (QVXWriterStringPart part :
             {QVXWriterStringsCommon(), QVXWriterStringsCsv(), QVXWriterStringsLayout()})
            for (size_t i = 0; i < part.count; ++i)
                t.emplace(part.entries[i].id, platform::text::FromUtf8(part.entries[i].text));
        return t;
    }();
    return table;
}

}  // namespace

QVXWriterStringPart QVXWriterStringsCommon() {
    return {kCommon, std::size(kCommon)};
}

// The reference stays valid until program exit, as both the map and the empty string are static
// and unchanged.
const std::string& QVXWriterString(int id) {
    static const std::string empty;
    auto it = Table().find(id);
    return it == Table().end() ? empty : it->second;
}
