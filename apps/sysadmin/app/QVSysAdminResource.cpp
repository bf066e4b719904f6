// The system management program's string table.
#include "apps/sysadmin/app/QVSysAdminResource.h"

#include "platform/text/sjis.h"

// Looks a string id up in a switch and returns its text by value. The Japanese texts pass through
// sjis so that they come back in CP932; the others are plain ASCII, the same in either encoding.
std::string QVSysAdminLoadString(int id) {
    using platform::text::sjis;
    switch (id) {
        case IDS_APP_TITLE: return sjis("システム管理");
        case IDS_PRODUCT_MIRVEL: return "BALDORE QV-MIRVEL D50E90 (50.90.0.0)";
        case IDS_PRODUCT_TRELLIS: return "BALDORE QV-Trellis\nD50E90 (50.90.0.0)";
        case IDS_HELP_FILE: return "HELPFILE.CSV";
        case IDS_MESSAGE_FILE: return "MSGFILE.CSV";
        case IDS_ABOUT_MIRVEL: return sjis("BALDORE QV-MIRVELのバージョン情報");
        case IDS_ABOUT_TRELLIS: return sjis("BALDORE QV-Trellisのバージョン情報");
        default: return {};
    }
}
