// Strings of the CSV cross-reference writer: header block, condition list
// titles and the column titles of every cross-reference kind.
#include <iterator>

#include "writers/QVXWriterStrings.h"

namespace {

const QVXWriterStringEntry kCsv[] = {
    {27008, "%s     ツール名：%s     V/L：%s     作成日時：%s"},
};

}  // namespace

QVXWriterStringPart QVXWriterStringsCsv() {
    return {kCsv, std::size(kCsv)};
}
