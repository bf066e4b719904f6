// String table of the main program's output wizards.
#include "apps/home/wizards/QVXHomeWizardStrings.h"

#include "platform/text/sjis.h"

using platform::text::sjis;

// Picks a fixed text by number through a switch and converts it with sjis. Numbers without a case,
// such as 172 or 179, fall to the default and give an empty string, so a mistyped number yields a
// blank caption.
std::string QVXHomeWizardString(int id) {
    switch (id) {
        case 170: return sjis("設計書出力方法");
        case 171: return sjis("一覧表出力方法");
        case 173: return sjis("設計書出力設定");
        case 174: return sjis("一覧表出力設定");
        case 178: return sjis("出力設定（設計書・オプション）");
        case 181: return sjis("出力設定（一覧表・オプション）");
        case 182: return sjis("プログラム一覧");
        case 183: return sjis("モジュール一覧");
        case 184: return sjis("登録集一覧");
        case 185: return sjis("ファイル一覧");
        case 186: return sjis("クラス一覧");
        case 187: return sjis("フォーム一覧");
        case 188: return sjis("サブスキーマ一覧");
        default: return {};
    }
}
