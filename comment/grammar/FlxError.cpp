// Messages of the grammar library's error codes.
#include "comment/grammar/FlxError.h"

#include <map>

#include "platform/text/sjis.h"

// Looks up the Japanese message for a grammar error code in a table built on the first call and
// converts it to CP932 on the way out. The "%1" is left in place, so putting in the error's text
// is up to the caller.
std::string FlxErrorMessage(int code) {
    static const std::map<int, const char*> kTexts = {
        {1000, "指定したファイル(%1)は文字列加工情報ファイルではありません。"},
        {1001, "指定したファイル(%1)が見つかりません。"},
        {1002, "文字列加工情報ファイル(%1)へのアクセスが禁止されています。"},
        {1003, "文字列加工情報ファイル(%1)の読み込み時のオープンでエラーが発生しました。"},
        {1004, "文字列加工情報ファイル(%1)の書き込み時のオープンでエラーが発生しました。"},
        {1005, "文字列加工情報ファイル(%1)の書き込みでディスクの容量が足りません。"},
        {1006, "文字列加工情報ファイル(%1)の書き込みでエラーが発生しました。"},
        {2000, "ElementType属性が指定されていません。"},
        {2001, "RepeatBreakCondition属性が指定されていません。"},
        {2002, "EndPatternType属性が指定されていません。"},
        {2003, "FieldDelimiter属性が指定されていません。"},
        {2004, "FieldDelimiterType属性が指定されていません。"},
        {2005, "DeleteType属性が指定されていません。"},
        {2006, "DeletePattern属性が指定されていません。"},
        {2007, "DeletePatternType属性が指定されていません。"},
        {2008, "FieldDelimiter属性に'^'が含まれています。"},
        {2009, "DeletePattern属性に'^'が含まれています。"},
        {2010, "DocTypeの指定に誤りがあります。"},
        {2011, "StartPatternType属性が指定されていません。"},
        {3000, "文字列の解析中にエラーが発生しました。"},
        {3001, "フィールド要素中に一致した文字列が見つかりませんでした。"},
        {3002, "抽出しようとする要素の数とフィールド要素の数が違います。"},
        {4000, "メモリが不足しています。"},
        {5000, "検索エンジンの初期化処理でエラーが発生しました。\n%1"},
        {5001, "検索文字列の設定処理でエラーが発生しました。\n%1"},
        {5002, "検索の実行中にエラーが発生しました。\n%1"},
    };
    // Using find keeps the table unchanged for unknown codes. Code 0, which SetError stores for
    // "no error", has no entry and so gives an empty string.
    auto it = kTexts.find(code);
    return it == kTexts.end() ? std::string() : platform::text::sjis(it->second);
}
