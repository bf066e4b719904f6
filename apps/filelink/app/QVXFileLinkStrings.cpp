// The document work program's string table and catalogue text filling.
#include "apps/filelink/app/QVXFileLinkStrings.h"

#include <cstring>
#include <map>

#include "foundation/common/QVXHomeKey.h"
#include "foundation/common/QVXRegFunc.h"
#include "platform/text/sjis.h"

using platform::text::sjis;

// Supplies the program's fixed texts: the mutex name, strings looked up by resource number, and
// the registry section's key. The looked-up texts are literals in the source and pass through sjis
// on the way out, so callers get CP932 bytes.
const char* const QVX_SUITE_MUTEX = "MUTEX_BALDORE QV-MIRVEL";

const std::string& QVXFileLinkString(int id) {
    // Built once, on the first call. The map keeps the first entry of an id, so a second one for
    // the same id would be dropped silently. Kind texts differ in width: most have eight digits
    // with leading zeros, the RECLAY ones six, as in "910020". Convert them with base 10, because
    // base 0 would read "00210020" as octal.
    static const std::map<int, const char*> table = {
        {IDS_FLK_DESIGN_CAPTION, "設計書"},       {IDS_FLK_LIST_CAPTION, "一覧表"},
        {IDS_FLK_EXAMINE_CAPTION, "調査用資料"},  {IDS_FLK_MSGFILE, "MSGFILE.CSV"},
        {IDS_FLK_HELPFILE, "HELPFILE.CSV"},       {IDS_FLK_PROGRAM_LIST, "プログラム一覧"},
        {IDS_FLK_MODULE_LIST, "モジュール一覧"},  {IDS_FLK_FILE_LIST, "ファイル一覧"},
        {IDS_FLK_COPY_LIST, "登録集一覧"},        {IDS_FLK_CLASS_LIST, "クラス一覧"},
        {IDS_FLK_FORM_LIST, "フォーム一覧"},      {IDS_FLK_CROSS_SEPARATOR, "対"},
        {IDS_FLK_CROSS_DATAITEM, "データ項目"},   {IDS_FLK_CROSS_COPY, "登録集"},
        {IDS_FLK_CROSS_FILE, "ファイル"},         {IDS_FLK_COVER_CATEGORY, "表紙関連"},
        {IDS_FLK_MEDIA_FILE, "MEDIA.BMP"},        {IDS_FLK_KIND_SECTION, "00210020"},
        {IDS_FLK_KIND_MODULE_STRUCT, "00210040"}, {IDS_FLK_KIND_MODULE_LIST, "00220020"},
        {IDS_FLK_KIND_SCREEN_LAYOUT, "00310010"}, {IDS_FLK_KIND_FORM_LAYOUT, "00410010"},
        {IDS_FLK_KIND_FORM_ITEM, "00410020"},     {IDS_FLK_KIND_SCREEN_ITEM, "00310020"},
        {IDS_FLK_KIND_CLASS_DEF, "00610010"},     {IDS_FLK_KIND_CLASS_LIST, "00620010"},
        {IDS_FLK_KIND_FILE_AREA, "00510010"},     {IDS_FLK_KIND_FILE_LIST, "00520010"},
        {IDS_FLK_KIND_PROGRAM_LIST, "00220010"},  {IDS_FLK_KIND_COPY_LIST, "00920010"},
        {IDS_FLK_KIND_DATAITEM_PRG, "10230010"},  {IDS_FLK_KIND_DATAITEM_CLASS, "10630010"},
        {IDS_FLK_KIND_COPY_PRG, "10230020"},      {IDS_FLK_KIND_COPY_CLASS, "10630020"},
        {IDS_FLK_KIND_FILE_PRG, "10230030"},      {IDS_FLK_KIND_FILE_CLASS, "10630030"},
        {IDS_FLK_KIND_SECTION2, "00710020"},      {IDS_FLK_KIND_RECLAY_COPY, "910020"},
        {IDS_FLK_KIND_GUI_FORM, "01010010"},      {IDS_FLK_KIND_GUI_FORM_LIST, "01020010"},
        {IDS_FLK_KIND_RECLAY_FILE, "510020"},     {IDS_FLK_KIND_RECLAY_SCREEN, "810020"},
    };
    static const std::string empty;
    // An id without an entry, such as 1, gives the empty string and no error.
    auto it = table.find(id);
    return it == table.end() ? empty : sjis(it->second);
}

// Each call makes a new string, so a pointer from c_str() lasts only as long as the caller keeps
// that string.
std::string QVXHomeSectionKey() {
    return QVX_HOME_PROFILE_KEY;
}
