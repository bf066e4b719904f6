// The system picker's string table.
#include "apps/syspick/QVSysPickResource.h"

#include "platform/text/sjis.h"

// Turns a string number into its text with one switch. Japanese texts pass through sjis, which
// gives the CP932 bytes the callers expect; the two catalogue file names are plain ASCII and are
// returned as they stand.
std::string QVSysPickLoadString(int id) {
    using platform::text::sjis;
    switch (id) {
        // The %s stays in the text for the caller to fill in.
        case IDS_ACTIVE_SYSTEM: return sjis("現在、選択されているシステムＩＤは%sです。");
        case IDS_SHEET_CAPTION: return sjis("システム選択ウィザード");
        case IDS_GUIDE_SELECT:
            return sjis("システムＩＤ一覧より、これから利用するシステムＩＤを選択してください。");
        case IDS_GUIDE_CHANGE:
            return sjis(
                "システムの変更を行います。変更するシステムＩＤをシステムＩＤ一覧より選択してください。");
        case IDS_GUIDE_DELETE:
            return sjis(
                "システムの削除を行います。削除するシステムＩＤをシステムＩＤ一覧より選択してください。");
        case IDS_MESSAGE_FILE: return "msgfile.csv";
        case IDS_TITLE_MENU: return sjis("システム選択（メニュー）");
        case IDS_TITLE_CREATE: return sjis("システム選択（作成）");
        case IDS_TITLE_SELECT: return sjis("システム選択（選択指示）");
        case IDS_TITLE_CHANGE: return sjis("システム選択（変更）");
        case IDS_HELP_FILE: return "helpfile.csv";
        default: return {};
    }
}
