// The print manager's string table.
#include "apps/printmgr/QVPrintMgrResource.h"

#include "platform/text/sjis.h"

// Looks up a string number in a fixed table and returns a new string on each call. Japanese texts
// pass through sjis, while plain ASCII ones are returned directly, as their bytes are the same in
// CP932.
std::string QVPrintMgrLoadString(int id) {
    using platform::text::sjis;
    switch (id) {
        case IDS_OLE_INIT_FAILED:
            return sjis("OLE の初期化に失敗しました。OLE ﾗｲﾌﾞﾗﾘが正しいﾊﾞｰｼﾞｮﾝのものか確認してください。");
        // The leading slash lets callers append the pattern straight to a folder that has none at
        // its end.
        case IDS_PRTCTRL_PATTERN: return "/PRTCTRL*.PMF";
        case IDS_PATH_SEPARATOR: return "/";
        case IDS_SUMMARY_FOLDER: return sjis("[ドキュメント格納場所]");
        case IDS_SUMMARY_SYSTEM: return sjis("[印刷対象ドキュメント]");
        case IDS_SUMMARY_PRINTER: return sjis("[プリンタ名]");
        case IDS_MESSAGE_FILE: return "MSGFILE.CSV";
        case IDS_HELP_FILE: return "HELPFILE.CSV";
        case IDS_CLIP_FILE: return "prt.avi";
        case IDS_PRINT_FINISHED: return sjis("印刷処理完了");
        case IDS_PRINTING: return sjis("印刷処理中");
        case IDS_TITLE_INTRO: return sjis("ドキュメント印刷（開始）");
        case IDS_TITLE_FOLDER: return sjis("ドキュメント印刷（資産フォルダ指定）");
        case IDS_TITLE_SELECT: return sjis("ドキュメント印刷（対象資産選択）");
        case IDS_TITLE_OPTION: return sjis("ドキュメント印刷（出力プリンタ選択）");
        case IDS_TITLE_FINISH: return sjis("ドキュメント印刷（最終確認）");
        case IDS_SUMMARY_INDENT: return "    ";
        // An unknown number is no error: the caller simply gets an empty text, for instance an
        // empty page title.
        default: return {};
    }
}
