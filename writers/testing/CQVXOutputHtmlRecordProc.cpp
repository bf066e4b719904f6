// The recording writer's HTML table operations.
#include "writers/testing/CQVXOutputHtmlRecordProc.h"

#include "platform/text/sjis.h"

using platform::text::Format;

// Turns each HTML table call into one transcript line by passing its name and formatted arguments
// to the base class's Record, whose 1 or 0 is returned. No HTML is produced and no nesting is
// checked, so a row end without a start is recorded too. The name given to Record is also the key
// FailOn uses.
int CQVXOutputHtmlRecordProc::WriteTableStart(int layout, int width, int widthUnit, int border) {
    return Record("WriteTableStart", Format("%d, %d, %d, %d", layout, width, widthUnit, border));
}

int CQVXOutputHtmlRecordProc::WriteRowStart() {
    return Record("WriteRowStart", "");
}

int CQVXOutputHtmlRecordProc::WriteRowEnd() {
    return Record("WriteRowEnd", "");
}

int CQVXOutputHtmlRecordProc::WriteTableHeadData(const std::string& text, int width) {
    return Record("WriteTableHeadData", Quote(text) + Format(", %d", width));
}

int CQVXOutputHtmlRecordProc::WriteTableData(const std::string& text, int align, int width) {
    return Record("WriteTableData", Quote(text) + Format(", %d, %d", align, width));
}

// Each text is quoted separately, so a comma inside one cannot pass for a separator.
int CQVXOutputHtmlRecordProc::WriteLinkTableData(const std::string& reference, const std::string& text,
                                                 const std::string& frame) {
    return Record("WriteLinkTableData", Quote(reference) + ", " + Quote(text) + ", " + Quote(frame));
}

int CQVXOutputHtmlRecordProc::WriteTableEnd() {
    return Record("WriteTableEnd", "");
}

int CQVXOutputHtmlRecordProc::WriteFormCaption(const std::string& caption) {
    return Record("WriteFormCaption", Quote(caption));
}
