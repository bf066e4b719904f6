// The document keyword table of the common library.
#include "foundation/common/QVXKeyword.h"

#include <ctime>

#include "platform/except/exceptions.h"
#include "platform/text/sjis.h"

namespace {

// Finds the identifier and Japanese label that belong to a numeric document keyword code, and
// separately renders the local clock as text. The lookup walks a constant table, so it needs no
// setup and the two functions share no state. A label becomes CP932 only when its row has matched,
// so a caller gets text in the encoding of the library's other strings.
struct Keyword {
    int code;
    const char* keyword;
    const char* label;  // UTF-8; converted to CP932 on use
};

// The codes are not row positions: they have gaps, for example 4 to 9 and 125 to 129, so a row is
// found by comparing its code. Each code occurs once, but labels repeat (56 and 57 share one, as
// do 120 and 121), so a label cannot be turned back into a code.
constexpr Keyword kKeywords[] = {
    {1, "SYSTEM-ID", "システムID"},
    {2, "SYSTEM-NAME", "システム名"},
    {3, "SYSTEM-OUTLINE", "システム概要"},
    {10, "SUBSYSTEM-ID", "サブシステムID"},
    {11, "SUBSYSTEM-NAME", "サブシステム名"},
    {12, "SUBSYSTEM-OUTLINE", "サブシステム概要"},
    {20, "PROCESS-ID", "プロセスID"},
    {21, "PROCESS-NAME", "プロセス名"},
    {22, "PROCESS-OUTLINE", "プロセス概要"},
    {30, "DOCUMENT-TITLE", "タイトル"},
    {31, "DOCUMENT-CREATE-DATE", "作成日時"},
    {40, "NUMBER", "No."},
    {41, "COPYRIGHT", "著作権"},
    {42, "SYSTEM-MANAGER", "システム管理者"},
    {50, "PROGRAM-ID", "プログラムID"},
    {51, "PROGRAM-NAME", "プログラム名"},
    {52, "PROGRAM-OUTLINE", "プログラム概要"},
    {53, "PROGRAM-FILE-NAME", "プログラム定義ファイル名"},
    {54, "PROGRAM-CLASS", "種別"},
    {55, "PROGRAM-ATTRIBUTE", "属性"},
    {56, "PARENT-PROGRAM", "呼出し元"},
    {57, "PROGRAM-CALLED", "呼出し元"},
    {60, "CLASS-ID", "クラスID"},
    {61, "SUPER-CLASS-ID", "親クラスID"},
    {62, "CLASS-NAME", "クラス名"},
    {63, "CLASS-OUTLINE", "クラス概要"},
    {64, "CLASS-FILE-NAME", "クラス定義ファイル名"},
    {65, "SUPER-CLASS-FILE-NAME", "親クラス定義ファイル名"},
    {70, "METHOD-ID", "メソッドID"},
    {71, "METHOD-TYPE", "メソッド種別"},
    {72, "METHOD-NAME", "メソッド名"},
    {73, "METHOD-OUTLINE", "メソッド概要"},
    {74, "METHOD-FILE-NAME", "メソッド定義ファイル名"},
    {80, "SOURCE-STEP", "ステップ数"},
    {81, "SOURCE-CREATE-DATE", "作成日"},
    {82, "SOURCE-UPDATE-DATE", "更新日"},
    {83, "SOURCE-UPDATER", "更新者"},
    {84, "SOURCE-CREATER", "作成者"},
    {90, "DESCRIPTOR-NAME", "定義体名"},
    {91, "SCREEN-NAME", "画面名"},
    {92, "SCREEN-TYPE", "画面形式"},
    {93, "LAYA-SIA", "定義体版数"},
    {94, "SCREEN-SIZE", "画面サイズ"},
    {95, "FORMS-NAME", "帳票名"},
    {96, "FORMS-ORVERLAY-ID", "オーバレイID"},
    {97, "FORMS-TYPE", "帳票形式"},
    {98, "FORMS-SIZE", "帳票サイズ"},
    {99, "FORMS-FORM-SIZE", "用紙サイズ"},
    {110, "FILE-ID", "ファイル名"},
    {111, "FILE-NAME", "ファイル名"},
    {112, "FILE-RECORD-NAME", "レコード名"},
    {113, "FILE-COPY-NAME", "原文名"},
    {114, "FILE-RECORD-TYPE", "形式"},
    {115, "FILE-ORGANIZATION", "編成"},
    {116, "FILE-RECORD-SIZE", "レコード長"},
    {117, "FILE-BLOCK-SIZE", "ブロック長"},
    {118, "FILE-KEY", "キー情報"},
    {119, "FILE-ASSIGN", "外部名"},
    {120, "COPY-FILE-NAME", "登録集名"},
    {121, "LIBRARY-NAME", "登録集名"},
    {122, "SUBSCHEMA-ID", "サブスキーマID"},
    {123, "NOTE", "備考"},
    {124, "FILE-TYPE", "種別"},
    {130, "HLV-FORM-ID", "フォーム名"},
    {131, "HLV-FORM-CAPTION", "キャプション"},
    {132, "HLV-START-FORM", "起動フォーム指定"},
    {133, "HLV-COM-PROCEDURE-NO", "共通手続き数"},
    {134, "HLV-EVENT-PROCEDURE-NO", "イベント手続き数"},
    {135, "HLV-CONTROL-NO", "コントロール数"},
    {136, "HLV-FILE-NAME", "モジュール名"},
    {137, "HLV-FILE-TYPE", "種類"},
    {138, "HLV-FILE-VERSION", "バージュン"},
    {139, "HLV-FILE-DESCRIPTION", "説明"},
    {140, "HLV-NAME", "定義プロジェクト名"},
    {141, "HLV-TITLE", "タイトル"},
    {142, "HLV-SUBJECT", "表題"},
    {143, "HLV-AUTHOR", "作成者"},
    {144, "HLV-COMPANY-NAME", "会社名"},
};

}  // namespace

// Writes both outputs only after a row has matched, which lets a caller preset them with fallback
// text. Code 40 gives "NUMBER" and "No."; code 4 falls in a gap, runs through the whole table and
// returns false.
bool GetKeywordName(int code, std::string& keyword, std::string& label) {
    for (const Keyword& k : kKeywords) {
        if (k.code == code) {
            keyword = k.keyword;
            label = platform::text::sjis(k.label);
            return true;
        }
    }
    return false;
}

// Assigns out as the last step, so it keeps its old text when the exception is thrown.
void GetCurrentTimeString(std::string& out) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // The format yields 19 characters for a four-digit year, as in "2024/01/02 03:04:05", so 32
    // bytes leave room for the terminator.
    char buf[32];
    // localtime_r fills the caller's own struct instead of a shared static one. strftime returns 0
    // when the text does not fit, and the buffer contents are then unspecified, so they must not
    // be copied.
    if (!localtime_r(&now, &local) || std::strftime(buf, sizeof buf, "%Y/%m/%d %H:%M:%S", &local) == 0)
        throw platform::OleException(static_cast<int32_t>(0x80070057));  // E_INVALIDARG
    out = buf;
}
