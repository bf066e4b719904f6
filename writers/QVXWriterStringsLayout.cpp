// Strings of the fixed table layouts: headings and captions.
#include <iterator>

#include "writers/QVXWriterStrings.h"

namespace {

const QVXWriterStringEntry kLayout[] = {
    {27243, "No."},
    {27249, "詳細"},
};

}  // namespace

QVXWriterStringPart QVXWriterStringsLayout() {
    return {kLayout, std::size(kLayout)};
}
