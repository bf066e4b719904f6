// The investigation wizard's string table, written in UTF-8 and kept as CP932.
#include "apps/filelink/wizards/QVXExamineStrings.h"

#include <map>

#include "apps/filelink/app/QVXFileLinkStrings.h"
#include "apps/filelink/wizards/CQVXOutInfomation.h"
#include "apps/filelink/wizards/QVXWizardStrings.h"
#include "platform/text/sjis.h"

// Supplies the investigation pages' texts by id and the starting options of a new investigation.
// The table is built and converted to CP932 once, on the first call, so references into it stay
// valid for the rest of the run; an id it lacks goes on to QVXWizardString.
// QVXSetCrossKindDefaults picks its branch by comparing the kind with the program's own texts.
const std::string& QVXExamineString(int id) {
    static const std::map<int, std::string> table = [] {
        const std::pair<int, const char*> utf8[] = {
            {20769, "条件設定（対象項目）%sの検索条件を指定してください。"},
            {20771, "条件設定（被対象項目）%sの検索条件を指定してください。"},
            {20802, "サブスキーマ"},
            {20825, "ドキュメント出力（調査用資料・開始）"},
            {20826, "ドキュメント出力（調査用資料・ドキュメント選択）"},
            {20827, "ドキュメント出力（調査用資料・オプション）"},
            {20828, "ドキュメント出力（調査用資料・格納指示）"},
            {20829, "ドキュメント出力（調査用資料・最終確認）"},
            {20830, "ドキュメント出力（調査用資料・対象項目条件設定）"},
            {20831, "ドキュメント出力（調査用資料・被対象項目条件設定）"},
            {20836, "クラス"},
            {20842, "対象項目の検索条件"},
            {20843, "被対象項目の検索条件"},
            {20844, "条件設定（対象項目）%sのクラスの検索条件を指定してください。"},
            {20859, "条件設定（被対象項目）%sのクラスの検索条件を指定してください。"},
            {20860, "クラス・メソッド"},
            {20949, "調査用資料出力方法"},
        };
        std::map<int, std::string> out;
        for (const auto& [key, text] : utf8) out[key] = platform::text::sjis(text);
        return out;
    }();
    auto it = table.find(id);
    return it != table.end() ? it->second : QVXWizardString(id);
}

// Options of the kinds not asked for keep what the record held, and a kind that matches no branch
// still gets the four name settings.
void QVXSetCrossKindDefaults(CQVXOutInfomation& info, const std::string& targetKind) {
    const bool copy = targetKind == QVXFileLinkString(IDS_FLK_CROSS_COPY);
    if (copy) {
        info.m_nCopyKindCobol = 4;
        info.m_nCopyKindFile = 0x20;
        info.m_nCopyKindScreen = 8;
        info.m_nCopyKindForm = 0x10;
    } else if (targetKind == QVXFileLinkString(IDS_FLK_CROSS_DATAITEM)) {
        // On is 2 for m_nDataItemRefer but 1 for m_nDataItemSet; the final summary tests for
        // exactly these values.
        info.m_nDataItemRefer = 2;
        info.m_nDataItemSet = 1;
        info.m_nDataItemAggregate = 2;
    } else if (targetKind == QVXFileLinkString(IDS_FLK_CROSS_FILE)) {
        info.m_bFileDisplayFiles = 0;
        info.m_nFileAggregate = 2;
    }
    info.m_nTargetFileNameOut = 1;
    // Copy gives 1, 2, 1, 2 over these four settings, any other kind 1, 1, 1, 2.
    info.m_nTargetCopyNameOut = copy ? 2 : 1;
    info.m_nCounterFileNameOut = 1;
    info.m_nCounterCopyNameOut = 2;
}
