// String table of the workers (the document work program's entries).
#include "apps/workers/QVXWorkerStrings.h"

#include <map>

#include "platform/text/sjis.h"

// Looks a worker text up by id in a table that is built on the first call and kept for the rest of
// the process. The result is a reference into that table, so callers may hold it without copying.
// Event names are plain ASCII and go in unconverted; the other texts pass through sjis.
const std::string& QVXWorkerString(int id) {
    using platform::text::sjis;
    static const std::map<int, std::string> table = {
        {IDS_WRK_COMMENT_TERMINATE, "QVX_TOP_COMMENT_ANALYZE_TERMINATE"},
        {IDS_WRK_COMMENT_CAPTION, sjis("コメント情報の抽出状況")},
        {IDS_WRK_COMMENT_LOG_TITLE, sjis("コメント抽出リスト")},
        {IDS_WRK_COMMENT_LOG_COLUMNS, sjis("ファイル名,抽出結果")},
        {IDS_WRK_CMT_NO_MEMORY, sjis("メモリ不足が発生しました。")},
        {IDS_WRK_CMT_SRC_OPEN,
         sjis("対象ファイルが見つかりません。または使用中のためオープンに失敗しました。")},
        {IDS_WRK_CMT_SRC_CLOSE, sjis("対象ファイルのクローズに失敗しました。")},
        {IDS_WRK_CMT_OUT_OPEN,
         sjis(
             "コメント解析情報ファイルのオープンに失敗しました。または使用中のためオープンに失敗しました。")},
        {IDS_WRK_CMT_OUT_WRITE, sjis("コメント解析情報ファイルの書き込み中にエラーが発生しました。")},
        {IDS_WRK_CMT_OUT_CLOSE, sjis("コメント解析情報ファイルのクローズに失敗しました。")},
        {IDS_WRK_CMT_TMP_OPEN, sjis("作業ファイルのオープンに失敗しました。")},
        {IDS_WRK_CMT_TMP_WRITE, sjis("作業ファイルの書き込み中にエラーが発生しました。")},
        {IDS_WRK_CMT_TMP_CLOSE, sjis("作業ファイルのクローズに失敗しました。")},
        {IDS_WRK_CMT_ERROR, sjis("コメント抽出中にエラーが発生しました。")},
        {IDS_WRK_CMT_NORMAL, sjis("正常終了")},
        {IDS_WRK_CMT_UP_TO_DATE, sjis("最新状態")},
        {IDS_WRK_LOG_HEADER, sjis("%s BALDORE QV-MIRVEL %s 作成日時：%4d年%2d月%2d日 %02d:%02d\n")},
        {IDS_WRK_DEPEND_TERMINATE, "QVX_WRK_GETDEPEND_TERMINATE"},
        {IDS_WRK_DEPEND_CAPTION, sjis("コメント対象資産の取得状況")},
    };
    // Static because a reference to it is returned; a local string would be gone when the caller
    // reads it.
    static const std::string empty;
    auto it = table.find(id);
    return it == table.end() ? empty : it->second;
}
