// String table of the main program's investigation-document wizard.
#include "apps/home/wizards/QVXExamWizardStrings.h"

#include "platform/text/sjis.h"

using platform::text::sjis;

// Picks a fixed text by number through a switch and converts it with sjis. An unlisted number
// gives an empty string, not an error.
std::string QVXExamWizardString(int id) {
    switch (id) {
        case 175: return sjis("調査用資料出力設定");
        case 189: return sjis("出力設定（調査用資料・対象項目条件設定）");
        case 190: return sjis("出力設定（調査用資料・被対象項目条件設定）");
        case 191: return sjis("出力設定（調査用資料・オプション）");
        case 192: return sjis("対");
        case 193: return sjis("クラス・メソッド");
        case 194: return sjis("クラス");
        // Numbers 195 to 198 each carry one %s for the caller to fill, so an edited text must keep
        // it. The first two speak of classes, the last two do not.
        case 195: return sjis("条件設定（被対象項目）%sのクラスの検索条件を指定してください。");
        case 196: return sjis("条件設定（対象項目）%sのクラスの検索条件を指定してください。");
        case 197: return sjis("条件設定（被対象項目）%sの検索条件を指定してください。");
        case 198: return sjis("条件設定（対象項目）%sの検索条件を指定してください。");
        case 199: return sjis("被対象項目の検索条件");
        case 200: return sjis("対象項目の検索条件");
        case 201: return sjis("データ項目");
        case 202: return sjis("登録集");
        case 203: return sjis("ファイル");
        case 204: return sjis("サブスキーマ");
        case 205: return sjis("調査用資料出力方法");
        default: return {};
    }
}
