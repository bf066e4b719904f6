// Tests of the filling of catalogue texts: inserts are taken as texts only.
#include <gtest/gtest.h>

#include "apps/filelink/app/QVXFileLinkStrings.h"
#include "platform/text/sjis.h"

namespace {

using platform::text::sjis;

TEST(CatalogueTextTest, ConversionsTakeTheInsertsAsTexts) {
    struct Case {
        std::string format;
        std::vector<std::string> inserts;
        std::string expected;
    };
    const Case cases[] = {
        {"%s (%s)", {"a", "b"}, "a (b)"},
        {"%s %s %s", {"a"}, "a  "},              // missing inserts are empty
        {"%d%%", {"50"}, "50%"},                 // any conversion takes a text
        {"%n%5.2f%ld", {"x", "y", "z"}, "xyz"},  // nothing is read or written through them
        {"%s", {"%s%n"}, "%s%n"},                // inserts are never formats
        {"100%!", {}, "100%!"},                  // not a conversion
        {"100% sure", {"x"}, "100xure"},         // "% s" is one, as in printf
        {"end %", {}, "end %"},
        {sjis("表%s示"), {sjis("能")}, sjis("表能示")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QVXFormatCatalogueText(c.format, c.inserts), c.expected) << c.format;
}

}  // namespace
