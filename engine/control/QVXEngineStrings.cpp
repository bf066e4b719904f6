// The string table of the extraction engine.
#include "engine/control/QVXEngineStrings.h"

#include <map>

#include "platform/text/sjis.h"

namespace {

const std::map<int, const char*>& Table() {
    static const std::map<int, const char*> table = {
        {IDS_QVX_EVENT_CANCEL, "UM_EVENT_DOCUMENT_CANCEL"},
        {IDS_QVX_EVENT_OUTPUT, "UM_EVENT_DOCUMENT_OUTPUT"},
        {IDS_QVX_EVENT_EXTRACT, "UM_EVENT_DOCUMENT_EXTRACT"},
        {IDS_QVX_OBJECT_FILE, "%s~QV%05d.qvo"},
        {IDS_QVX_OBJECT_FOLDER, "%s~QVX%04d"},
        // The folder separator is the native one.
        {IDS_QVX_PRTCTRL_FILE, "%s/PRTCTRL(%s).PMF"},
        {IDS_QVX_OUTPUT_FONT, "ＭＳ ゴシック"},
        {IDS_QVX_IMAGE_FONT, "ＭＳ ゴシック"},
        {IDS_QVX_PARA_OPEN, "【"},
        {IDS_QVX_PARA_CLOSE, "】"},
        // "???(", escaped: older C++ reads "??(" as a trigraph.
        {IDS_QVX_CALL_UNKNOWN, "\?\?\?("},
        {IDS_QVX_CALL_IDENTIFIER, "***("},
        {IDS_QVX_ASSIGN_DISK, "DISK"},
        {IDS_QVX_ASSIGN_PRINTER, "PRINTER"},
        {IDS_QVX_METHOD_PROTOTYPE, "PROTOTYPE"},
        {IDS_QVX_METHOD_OVERRIDE, "OVERRIDE"},
        {IDS_QVX_ROOT_CLASS, "KRBASE"},
        {IDS_QVX_CALL_NAME, "呼出名"},
        {IDS_QVX_SECTION_NAME, "セクション名"},
    };
    return table;
}

}  // namespace

const std::string& QVXEngineString(int id) {
    static const std::string empty;
    auto it = Table().find(id);
    return it == Table().end() ? empty : platform::text::sjis(it->second);
}
