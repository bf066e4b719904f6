// qvdump printers of the flexible comments that document objects hold.
#include "comment/flexcomment/CQVXFlexComment.h"
#include "tools/qvdump/DumpPrinter.h"

namespace {

using platform::archive::Object;
using qvdump::Printer;

// Dumps a flexible comment as a tree: the comment lists its lines, a line prints its kind and then
// lists its columns, and a column prints its text, with Printer::List reaching each level through
// the printer registered for the element's class.
const qvdump::Registration s_regComment("CQVXFlexComment", [](const Object& ob, Printer& p) {
    p.List("lines", static_cast<const CQVXFlexComment&>(ob).GetLineList());
});

const qvdump::Registration s_regLine("CQVXFlexCommentLine", [](const Object& ob, Printer& p) {
    const auto& line = static_cast<const CQVXFlexCommentLine&>(ob);
    p.Number("kind", line.GetKind());
    p.List("columns", line.GetColumnList());
});

const qvdump::Registration s_regColumn("CQVXFlexCommentColumn", [](const Object& ob, Printer& p) {
    p.Text("text", static_cast<const CQVXFlexCommentColumn&>(ob).GetString());
});

}  // namespace
