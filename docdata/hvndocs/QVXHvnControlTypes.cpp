// Control types of GUI-COBOL form elements, from the reader's class identifiers.
#include "docdata/hvndocs/QVXHvnControlTypes.h"

#include "guiproj/QVXHvnClsid.h"
#include "platform/text/sjis.h"

namespace qvhvndoc {

namespace {

// Type n is entry n-1.
const platform::com::CLSID* const kControlClasses[] = {
    &CLSID_HvnCheckBox, &CLSID_HvnComboBox,     &CLSID_HvnCommandButton, &CLSID_HvnGroup,
    &CLSID_HvnListBox,  &CLSID_HvnOptionButton, &CLSID_HvnScrollBar,     &CLSID_HvnStaticText,
    &CLSID_HvnTextBox,  &CLSID_HvnListView,     &CLSID_HvnProgressBar,   &CLSID_HvnSlider,
    &CLSID_HvnTreeView, &CLSID_HvnTab,          &CLSID_HvnToolbar,       &CLSID_HvnDriveList,
    &CLSID_HvnFileList, &CLSID_HvnFolderList,   &CLSID_HvnTimer,         &CLSID_HvnShape,
    &CLSID_HvnGraph,    &CLSID_HvnTable,        &CLSID_HvnAnimation,     &CLSID_HvnImage,
    &CLSID_HvnMCI,      &CLSID_HvnDBAccess,     &CLSID_HvnDDE,           &CLSID_HvnExcelLink,
    &CLSID_HvnPrint,    &CLSID_HvnForm,         &CLSID_HvnFrame,
};

// The text of type n is entry n-1, in the same order as kControlClasses. This table has 32 entries
// against 31 classes, the last being the text for custom controls. A new class must go into both
// tables at the same place, and the type constants in the header must still match.
const char* const kKindTexts[] = {
    "チェックボックス",
    "コンボボックス",
    "コマンドボタン",
    "グループ",
    "リストボックス",
    "オプションボタン",
    "スクロールバー",
    "スタティックテキスト",
    "テキストボックス",
    "リストビュー",
    "進行状況インジケーター",
    "スライダ",
    "ツリービュー",
    "タブ",
    "ツールバー",
    "ドライブリスト",
    "ファイルリスト",
    "フォルダリスト",
    "タイマ",
    "図形",
    "グラフ",
    "表",
    "アニメーション",
    "イメージ",
    "MCI",
    "DBアクセス",
    "DDE",
    "EXCEL連携",
    "印刷",
    "フォーム",
    "フレーム",
    "カスタム",
};

}  // namespace

// Searches the table in order and counts along, so the position gives the type: CLSID_HvnTable is
// the 22nd entry and yields 22, which is kTableControlType. A class that isn't found yields 32.
int ControlType(const platform::com::CLSID& clsid) {
    int type = 1;
    for (const platform::com::CLSID* c : kControlClasses) {
        if (*c == clsid) return type;
        ++type;
    }
    return kCustomControlType;
}

std::string ControlKindText(int type) {
    // Keeps the index below within 0 to 31. Type 30 reads entry 29, the form text; 0 and 33 give
    // an empty string.
    if (type < 1 || type > kCustomControlType) return {};
    return platform::text::sjis(kKindTexts[type - 1]);
}

}  // namespace qvhvndoc
