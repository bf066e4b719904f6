// The database tree's part of the string table.
#include "apps/sysadmin/trees/QVXDbTreeStrings.h"

#include "platform/text/sjis.h"

// Turns a string id into its text for the database tree by a switch that returns a new string on
// each call, with the Japanese literals passed through sjis to give CP932.
std::string QVXDbTreeString(int id) {
    using platform::text::sjis;
    switch (id) {
        case IDS_DBT_PROGRAM: return sjis("プログラム");
        case IDS_DBT_COPYLIB: return sjis("登録集");
        case IDS_DBT_TYPE: return sjis("種別：");
        case IDS_DBT_SOURCES: return sjis("資産格納場所：");
        case IDS_DBT_CREATED: return sjis("生成日時：");
        case IDS_DBT_COMMENT: return sjis("コメント：");
        case IDS_DBT_EXTRACTED: return sjis("コメント抽出日時：");
        case IDS_DBT_GRAMMAR: return sjis("適用コメント文法定義ファイル：");
        case IDS_DBT_EXTRACT_STATE: return sjis("コメント抽出状況：");
        case IDS_DBT_EXTRACTED_ALL: return sjis("抽出済み");
        case IDS_DBT_PARTLY_EXTRACTED: return sjis("未抽出資産あり");
        case IDS_DBT_NOT_EXTRACTED: return sjis("未抽出");
        case IDS_DBT_EXTRACT_STOPPED: return sjis("抽出中断あり");
        case IDS_DBT_DICTIONARY: return sjis("適用項目ディクショナリ：");
        case IDS_DBT_COMMENT_FOLDER: return sjis("コメント抽出情報格納場所：");
        // A plain ASCII character, with the same byte in CP932, so it skips the conversion.
        case IDS_DBT_QUOTE: return "\"";
        // An id without a case gives an empty string and no error.
        default: return {};
    }
}
