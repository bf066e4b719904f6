/*
 * Composes the batch option text, lines of key=value, from the application's settings and the
 * active system, and saves it to the configured path. WriteBatchOptionFile builds the sections in
 * file order and collects them in m_Blocks; GetText joins them and SaveToFile writes the result,
 * so composing has to come first. Of the design, list and investigation sections, only the one of
 * the current document family takes the user's settings, while the other two get fixed defaults.
 * The int methods return 1 for success and 0 for failure, and a failed composition leaves no
 * blocks behind.
 */
#include "apps/home/batchopt/CQVXBatchOptionWriter.h"

#include <utility>

#include "apps/home/app/CQVHOMEApp.h"
#include "foundation/message/QVXCatalogueText.h"
#include "platform/except/exceptions.h"
#include "platform/fs/file.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"
#include "platform/ui/dialog.h"
#include "sysstore/CQVXOutOpCommon.h"
#include "sysstore/CQVXOutOpLanguage.h"
#include "sysstore/CQVXOutputOption.h"
#include "sysstore/CQVXSysManage.h"
#include "sysstore/CQVXSysOpEnvironment.h"
#include "sysstore/CQVXSysOption.h"

namespace {

using platform::text::sjis;

const char* const kProductName = "Baldore QV-Mirvel";
const char* const kVersionText = "D50E90 (50.90.0.0)";

// One section being composed: its lines joined by CR LF.
class Block {
public:
    // A block that follows another starts with a line end.
    explicit Block(bool leadingBreak) : m_text(leadingBreak ? "\r\n" : "") {}
    // Only the key is converted to Shift_JIS here; the value is appended byte for byte, so a
    // caller has to pass it in the encoding the file needs. The line count, not an empty text,
    // decides about the separator, because a block with a leading break has text before its first
    // line.
    void Line(const char* key, const std::string& value) {
        if (m_lines++) m_text += "\r\n";
        m_text += sjis(key) + "=" + value;
    }
    // The header ends without a line end and the next block supplies it, so no blank line appears
    // between sections. Only the last section asks for a trailing break.
    std::string Take(bool trailingBreak) { return trailingBreak ? m_text + "\r\n" : m_text; }

private:
    std::string m_text;
    int m_lines = 0;
};

const char* OnOff(bool on) {
    return on ? "ON" : "OFF";
}

// A final separator goes, except from the root.
std::string Strip(std::string folder) {
    // One separator at most is removed: "/a/b/" becomes "/a/b" and "/" stays. The size test also
    // keeps back() from being called on an empty string.
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

bool EndsWithNoCase(const std::string& text, const char* tail) {
    const std::string t = tail;
    // The length is compared first because the unsigned subtraction would wrap for a text shorter
    // than the tail.
    return text.size() >= t.size() && platform::text::EqualsNoCase(text.substr(text.size() - t.size()), t);
}

// No condition: empty; one: as it is; more: each in double quotes.
std::string Conditions(const std::vector<std::string>& conditions) {
    if (conditions.size() == 1) return conditions.front();
    std::string out;
    // The quoted conditions follow each other without a separator: A and B give "A""B", while A
    // alone is written without quotes.
    for (const std::string& c : conditions) out += "\"" + c + "\"";
    return out;
}

// The folder of a destination that names a document file; false when its
// parts are too long to take apart.
bool FolderOfDestination(const std::string& destination, std::string& folder) {
    // The longer tails need entries of their own, since a name ending in ".DOCX" does not end in
    // ".DOC".
    static const char* const kFileTails[] = {".DOC", ".HTM", ".XLS", ".CSV", ".DOCX", ".XLSX"};
    bool isFile = false;
    for (const char* tail : kFileTails) isFile = isFile || EndsWithNoCase(destination, tail);
    // A destination without one of these tails counts as a folder and is handed back unchanged,
    // with no length check.
    if (!isFile) {
        folder = destination;
        return true;
    }
    const size_t slash = destination.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : destination.substr(0, slash + 1);
    const std::string name = destination.substr(slash == std::string::npos ? 0 : slash + 1);
    // The limits count bytes, and the folder part includes its final separator. On failure the
    // caller's folder is left untouched.
    if (dir.size() > 255 || name.size() > 255) return false;
    // "/out/spec.doc" gives "/out" and "/spec.doc" gives "/". A bare "spec.doc" has no folder part
    // and gives an empty folder, which still counts as success.
    folder = dir.size() > 1 ? dir.substr(0, dir.size() - 1) : dir;
    return true;
}

}  // namespace

// The application object must exist before this constructor runs, since its common procedures are
// taken from it; the other constructor lets the caller supply them.
CQVXBatchOptionWriter::CQVXBatchOptionWriter() : m_proc(CQVHOMEApp::GetApp()->m_CommonProc) {}
CQVXBatchOptionWriter::CQVXBatchOptionWriter(CQVXCommonProc& proc) : m_proc(proc) {}
CQVXBatchOptionWriter::~CQVXBatchOptionWriter() = default;

// Maps the full name of a document, category:group:document, to its code. The first letter stands
// for the category (A design, B list, C investigation), the second for the group and the digit for
// the place in the group. Every code has three characters, so the header can string them together
// without a separator. The table is built on the first call and lives until the program ends, so
// the returned reference stays valid.
const std::vector<std::pair<const char*, const char*>>& CQVXBatchOptionWriter::DocumentCodes() {
    static const std::vector<std::pair<const char*, const char*>> codes = {
        {"設計書:プログラム関連:モジュール構造図", "AA1"},
        {"設計書:プログラム関連:モジュール定義", "AA2"},
        {"設計書:プログラム関連:セクション構造図", "AA3"},
        {"設計書:プログラム関連:インタフェース定義", "AA4"},
        {"設計書:プログラム関連:プログラム一覧", "AA5"},
        {"設計書:プログラム関連:モジュール一覧", "AA6"},
        {"設計書:画面関連:画面レイアウト", "AB1"},
        {"設計書:画面関連:画面項目定義", "AB2"},
        {"設計書:画面関連:画面項目群定義", "AB3"},
        {"設計書:画面関連:画面一覧", "AB4"},
        {"設計書:帳票関連:帳票レイアウト", "AC1"},
        {"設計書:帳票関連:帳票項目定義", "AC2"},
        {"設計書:帳票関連:帳票項目群定義", "AC3"},
        {"設計書:帳票関連:帳票一覧", "AC4"},
        {"設計書:ファイル関連:ファイル領域定義", "AD1"},
        {"設計書:ファイル関連:ファイルレイアウト", "AD2"},
        {"設計書:ファイル関連:ファイル一覧", "AD3"},
        {"設計書:クラス関連:クラス定義", "AE1"},
        {"設計書:クラス関連:メソッドインタフェース定義", "AE2"},
        {"設計書:クラス関連:クラス一覧", "AE3"},
        {"設計書:フォーム関連:フォーム定義", "AF1"},
        {"設計書:フォーム関連:フォーム一覧", "AF2"},
        {"設計書:共通モジュール関連:モジュール定義", "AG1"},
        {"設計書:共通モジュール関連:セクション構造図", "AG2"},
        {"設計書:共通モジュール関連:インタフェース定義", "AG3"},
        {"設計書:共通モジュール関連:共通モジュール一覧", "AG4"},
        {"設計書:共通領域関連:データ領域定義", "AH1"},
        {"設計書:共通領域関連:データレイアウト", "AH2"},
        {"設計書:共通領域関連:共通領域一覧", "AH3"},
        {"設計書:登録集関連:データ領域定義", "AI1"},
        {"設計書:登録集関連:データレイアウト", "AI2"},
        {"設計書:登録集関連:登録集一覧", "AI3"},
        {"設計書:登録集関連:サブスキーマ一覧", "AI4"},
        {"一覧表:プログラム関連:プログラム一覧", "BA1"},
        {"一覧表:プログラム関連:モジュール一覧", "BA2"},
        {"一覧表:画面関連:画面一覧", "BB1"},
        {"一覧表:帳票関連:帳票一覧", "BC1"},
        {"一覧表:ファイル関連:ファイル一覧", "BD1"},
        {"一覧表:クラス関連:クラス一覧", "BE1"},
        {"一覧表:フォーム関連:フォーム一覧", "BF1"},
        {"一覧表:共通モジュール関連:共通モジュール一覧", "BG1"},
        {"一覧表:共通領域関連:共通領域一覧", "BH1"},
        {"一覧表:登録集関連:登録集一覧", "BI1"},
        {"一覧表:登録集関連:サブスキーマ一覧", "BI2"},
        {"調査用資料:調査用資料[プログラム]関連:データ項目対プログラム", "CA1"},
        {"調査用資料:調査用資料[プログラム]関連:登録集対プログラム", "CA2"},
        {"調査用資料:調査用資料[プログラム]関連:ファイル対プログラム", "CA3"},
        {"調査用資料:調査用資料[プログラム]関連:副プログラム対プログラム", "CA4"},
        {"調査用資料:調査用資料[プログラム]関連:サブスキーマ対プログラム", "CA5"},
        {"調査用資料:調査用資料[プログラム]関連:クラス対プログラム", "CA6"},
        {"調査用資料:調査用資料[クラス]関連:データ項目対クラス・メソッド", "CB1"},
        {"調査用資料:調査用資料[クラス]関連:登録集対クラス・メソッド", "CB2"},
        {"調査用資料:調査用資料[クラス]関連:ファイル対クラス・メソッド", "CB3"},
        {"調査用資料:調査用資料[クラス]関連:副プログラム対クラス・メソッド", "CB4"},
        {"調査用資料:調査用資料[クラス]関連:クラス対クラス", "CB5"},
        {"調査用資料:調査用資料[登録集]関連:プログラム対登録集", "CC1"},
        {"調査用資料:調査用資料[登録集]関連:クラス・メソッド対登録集", "CC2"},
    };
    return codes;
}

// The table's names are converted to Shift_JIS here, so the document keys looked up later must be
// in that encoding to match.
void CQVXBatchOptionWriter::BuildDocumentCodeMap() {
    for (const auto& [key, code] : DocumentCodes()) m_DocumentCodes.SetValue(sjis(key), code);
}

// Blocks carry their own line ends and are joined as they are. The text is empty before the first
// composition and after a failed one.
std::string CQVXBatchOptionWriter::GetText() const {
    std::string text;
    for (const std::string& b : m_Blocks) text += b;
    return text;
}

int CQVXBatchOptionWriter::WriteBatchOptionFile() {
    m_Blocks.clear();
    // A section of the current category that cannot be composed fails the
    // whole file rather than leaving a shorter one; what was composed goes,
    // so that nothing partial can be saved.
    bool composed = WriteHeaderSection();
    if (composed) {
        // Each case adds the three sections in the same order, so the layout does not depend on
        // the family. Family 2, for example, gives header, default design, list from the settings,
        // default investigation and common sources. A default section may still be added after a
        // failed one; the clearing below removes it.
        switch (CQVHOMEApp::GetApp()->m_OutInfo.DocumentFamily) {
            case 1:
                composed = WriteDesignSection();
                WriteDefaultListSection();
                WriteDefaultInvestigationSection();
                break;
            case 2:
                WriteDefaultDesignSection();
                composed = WriteListSection();
                WriteDefaultInvestigationSection();
                break;
            case 3:
                WriteDefaultDesignSection();
                WriteDefaultListSection();
                composed = WriteInvestigationSection();
                break;
            default: break;
        }
    }
    if (!composed || !WriteCommonSourceSection()) {
        m_Blocks.clear();
        return 0;
    }
    return 1;
}

// Composes the identification, folder and document lines. The block is added to m_Blocks only at
// the very end, so each early return leaves the list as it was. It fails when the active system
// cannot be opened or lacks its environment options, when the destination cannot be taken apart,
// and when no document or an unknown one is chosen.
int CQVXBatchOptionWriter::WriteHeaderSection() {
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    const QVXBatchOptionSettings& s = app->m_BatchOption;
    Block b(false);
    b.Line("製品名", kProductName);
    b.Line("バージョンレベル", kVersionText);
    b.Line("ＳＡＩ格納基点フォルダ", Strip(s.SaiFolder));
    b.Line("サブフォルダ検索", s.SubfolderSearch);
    b.Line("出力資産対象区分", s.TargetRange);
    b.Line("分割単位", s.SplitUnit);
    b.Line("入力資産更新日時管理ファイル出力フォルダ", Strip(s.UpdateTimeFolder));
    b.Line("実行結果ファイル出力フォルダ", Strip(s.ResultFolder));
    b.Line("システム選択", "SEL");
    b.Line("システムＩＤ", s.SystemId);
    b.Line("パスワード", "");
    b.Line("システム格納フォルダ", "");
    b.Line("プラットフォーム", "");

    CQVXSysManage* sys = m_proc.OpenActiveSystem();
    if (!sys) return 0;
    CQVXSysOption* options = sys->GetSysOption();
    CQVXSysOpEnvironment* env = options ? options->GetSysOpEnvironment() : nullptr;
    const bool hasOptions = env != nullptr;
    // The folder is copied out before the system is closed, and the missing-options case is only
    // acted on afterwards, so that the system is closed on both paths.
    std::string work = hasOptions ? env->GetWorkFolder() : std::string();
    m_proc.CloseActiveSystem(sys);
    if (!hasOptions) return 0;
    // Only the fallback to the temporary folder loses its final separator; a configured work
    // folder is written exactly as stored.
    if (work.empty()) work = Strip(platform::fs::TempFolder());
    b.Line("保守用データベース出力フォルダ", work);
    b.Line("データベース種別", "1");

    std::string folder;
    if (!FolderOfDestination(app->m_OutInfo.OutputFolder, folder)) return 0;
    b.Line("ドキュメント出力フォルダ", Strip(folder));

    if (s.DocumentKeys.empty()) return 0;
    // The code map is filled just for this lookup and cleared again on success and on an unknown
    // key, so nothing carries over to the next composition.
    m_DocumentCodes.Clear();
    BuildDocumentCodeMap();
    if (m_DocumentCodes.GetCount() == 0) return 0;
    std::string codes;
    for (const std::string& key : s.DocumentKeys) {
        const std::string code = m_DocumentCodes.GetValue(key);
        // GetValue gives an empty string for an unknown key. One such key fails the whole header,
        // because dropping it would silently leave a chosen document out.
        if (code.empty()) {
            m_DocumentCodes.Clear();
            return 0;
        }
        // The codes are run together in the order of the keys: "AA1" and "AA3" become "AA1AA3".
        codes += code;
    }
    m_DocumentCodes.Clear();
    b.Line("ドキュメント種別", codes);
    m_Blocks.push_back(b.Take(false));
    return 1;
}

// Opens the active system, reads both flags and closes it again. When it cannot be opened the
// result is 0 and the arguments keep their values. Missing output, common or language options are
// no failure: both flags are then 0 and the sections write OFF.
int CQVXBatchOptionWriter::ReadLanguageFlags(int& cobol, int& ocobol) {
    CQVXSysManage* sys = m_proc.OpenActiveSystem();
    if (!sys) return 0;
    cobol = ocobol = 0;
    if (CQVXOutputOption* out = sys->GetOutOption())
        if (CQVXOutOpCommon* common = out->GetOutOpCommon())
            if (CQVXOutOpLanguage* language = common->GetOutOpLanguage()) {
                // Only a stored 1 counts as set; any other value becomes 0.
                cobol = language->GetCobolFlag() == 1;
                ocobol = language->GetOcobolFlag() == 1;
            }
    m_proc.CloseActiveSystem(sys);
    return 1;
}

// Writes the design section from the settings. The language flags are read before the block is
// begun, so a failure adds nothing. Keys and their order match WriteDefaultDesignSection; a key
// added to one belongs in the other too, or the file's layout would change with the document
// family.
int CQVXBatchOptionWriter::WriteDesignSection() {
    const CQVHOMEApp* app = CQVHOMEApp::GetApp();
    const CQVXOutInfomation& o = app->m_OutInfo;
    int cobol = 0, ocobol = 0;
    if (!ReadLanguageFlags(cobol, ocobol)) return 0;
    Block b(true);
    b.Line("設計書＿出力方法", app->m_BatchOption.DesignOutputMethod);
    b.Line("設計書＿対象資産", "1");
    b.Line("設計書＿主体選択", "1");
    b.Line("設計書＿プログラム定義ファイル", OnOff(cobol));
    b.Line("設計書＿クラス定義ファイル", OnOff(ocobol));
    b.Line("設計書＿登録集主体選択", "1");
    b.Line("設計書＿表紙出力", OnOff(o.OutputCover != 0));
    b.Line("設計書＿タイトル網掛け", OnOff(o.TitleShadow != 0));
    b.Line("設計書＿一行置き網掛け", OnOff(o.LineShadow != 0));
    b.Line("設計書＿罫線出力", OnOff(o.DrawFrame != 0));
    // The settings do not share one meaning of "on": the cover, shading, frame and comment values
    // count when non-zero, the full path only when 1 and the Japanese names only when 2.
    b.Line("設計書＿フルパス出力", OnOff(o.FullPathName == 1));
    b.Line("設計書＿登録集指定", o.CopyNameType == 1 ? "1" : "2");
    b.Line("設計書＿外部指定", "ON");
    b.Line("設計書＿コメント情報出力", OnOff(o.OutputComment != 0));
    b.Line("設計書＿日本語名標出力", OnOff(o.OutputJapanese == 2));
    b.Line("設計書＿出力形式", app->m_BatchOption.DesignOutputFormat);
    m_Blocks.push_back(b.Take(false));
    return 1;
}

// Stands in for the design section when another family is current. It reads no settings and opens
// no system, so it cannot fail.
void CQVXBatchOptionWriter::WriteDefaultDesignSection() {
    Block b(true);
    b.Line("設計書＿出力方法", "2");
    b.Line("設計書＿対象資産", "1");
    b.Line("設計書＿主体選択", "1");
    b.Line("設計書＿プログラム定義ファイル", "ON");
    b.Line("設計書＿クラス定義ファイル", "ON");
    b.Line("設計書＿登録集主体選択", "1");
    b.Line("設計書＿表紙出力", "ON");
    b.Line("設計書＿タイトル網掛け", "ON");
    b.Line("設計書＿一行置き網掛け", "ON");
    b.Line("設計書＿罫線出力", "OFF");
    b.Line("設計書＿フルパス出力", "ON");
    b.Line("設計書＿登録集指定", "1");
    b.Line("設計書＿外部指定", "ON");
    b.Line("設計書＿コメント情報出力", "OFF");
    b.Line("設計書＿日本語名標出力", "OFF");
    b.Line("設計書＿出力形式", "1");
    m_Blocks.push_back(b.Take(false));
}

// Writes the list section from the settings, with the same keys in the same order as
// WriteDefaultListSection. It fails only when the active system cannot be opened for the language
// flags.
int CQVXBatchOptionWriter::WriteListSection() {
    const CQVXOutInfomation& o = CQVHOMEApp::GetApp()->m_OutInfo;
    int cobol = 0, ocobol = 0;
    if (!ReadLanguageFlags(cobol, ocobol)) return 0;
    Block b(true);
    b.Line("一覧表＿出力方法", "0");
    b.Line("一覧表＿対象資産", "1");
    b.Line("一覧表＿主体選択", "1");
    b.Line("一覧表＿プログラム定義ファイル", OnOff(cobol));
    b.Line("一覧表＿クラス定義ファイル", OnOff(ocobol));
    b.Line("一覧表＿登録集主体選択", "1");
    b.Line("一覧表＿タイトル網掛け", OnOff(o.TitleShadow != 0));
    // This key and the frame key below are spelled differently from their design counterparts, so
    // the keys of one section cannot be made from the other by swapping the prefix.
    b.Line("一覧表＿一行置きに網掛け", OnOff(o.LineShadow != 0));
    b.Line("一覧表＿罫線を出力", OnOff(o.DrawFrame != 0));
    b.Line("一覧表＿フルパス出力", OnOff(o.FullPathName == 1));
    b.Line("一覧表＿登録集指定", o.CopyNameType == 1 ? "1" : "2");
    b.Line("一覧表＿オプション１＿出力対象指定", o.ProgramScope != 0 ? "1" : "2");
    b.Line("一覧表＿オプション１＿外部指定", "ON");
    b.Line("一覧表＿オプション２＿出力対象指定", OnOff(o.OutputCommonModule != 0));
    b.Line("一覧表＿オプション３＿出力対象指定", OnOff(o.OutputDspPrnRepFile != 0));
    // The file's number is one above the stored unit: 0 gives 1, 1 gives 2, and every other value
    // gives 3.
    b.Line("一覧表＿オプション３＿出力集約指定", o.CollectionUnit == 0   ? "1"
                                                 : o.CollectionUnit == 1 ? "2"
                                                                         : "3");
    b.Line("一覧表＿オプション４＿出力対象指定", OnOff(o.OutputCommonArea != 0));
    b.Line("一覧表＿オプション５＿出力対象指定", OnOff(o.KRBASEClassInheritance != 0));
    b.Line("一覧表＿コメント情報出力", OnOff(o.OutputComment != 0));
    b.Line("一覧表＿日本語名標出力", OnOff(o.OutputJapanese == 2));
    b.Line("一覧表＿出力形式", "0");
    m_Blocks.push_back(b.Take(false));
    return 1;
}

void CQVXBatchOptionWriter::WriteDefaultListSection() {
    Block b(true);
    b.Line("一覧表＿出力方法", "0");
    b.Line("一覧表＿対象資産", "1");
    b.Line("一覧表＿主体選択", "1");
    b.Line("一覧表＿プログラム定義ファイル", "ON");
    b.Line("一覧表＿クラス定義ファイル", "ON");
    b.Line("一覧表＿登録集主体選択", "1");
    b.Line("一覧表＿タイトル網掛け", "ON");
    b.Line("一覧表＿一行置きに網掛け", "ON");
    b.Line("一覧表＿罫線を出力", "OFF");
    b.Line("一覧表＿フルパス出力", "ON");
    b.Line("一覧表＿登録集指定", "1");
    b.Line("一覧表＿オプション１＿出力対象指定", "1");
    b.Line("一覧表＿オプション１＿外部指定", "ON");
    b.Line("一覧表＿オプション２＿出力対象指定", "OFF");
    b.Line("一覧表＿オプション３＿出力対象指定", "OFF");
    b.Line("一覧表＿オプション３＿出力集約指定", "1");
    b.Line("一覧表＿オプション４＿出力対象指定", "OFF");
    b.Line("一覧表＿オプション５＿出力対象指定", "OFF");
    b.Line("一覧表＿コメント情報出力", "OFF");
    b.Line("一覧表＿日本語名標出力", "OFF");
    b.Line("一覧表＿出力形式", "0");
    m_Blocks.push_back(b.Take(false));
}

// Writes the investigation section from the settings, in the key order of
// WriteDefaultInvestigationSection. Many values have a fallback for numbers outside the expected
// ones, and the fallback differs from key to key, so each test has to be kept as it stands.
int CQVXBatchOptionWriter::WriteInvestigationSection() {
    const CQVXOutInfomation& o = CQVHOMEApp::GetApp()->m_OutInfo;
    int cobol = 0, ocobol = 0;
    if (!ReadLanguageFlags(cobol, ocobol)) return 0;
    Block b(true);
    b.Line("調査用資料＿プログラム定義ファイル", OnOff(cobol));
    b.Line("調査用資料＿クラス定義ファイル", OnOff(ocobol));
    b.Line("調査用資料＿対象項目＿検索条件", Conditions(o.SourceConditions));
    // One setting feeds two keys: form 1 turns on both file output and full path, form 2 only file
    // output, and any other value neither.
    b.Line("調査用資料＿対象項目＿ファイル出力指定", OnOff(o.SourcePathForm == 1 || o.SourcePathForm == 2));
    b.Line("調査用資料＿対象項目＿フルパス出力", OnOff(o.SourcePathForm == 1));
    b.Line("調査用資料＿対象項目＿登録集指定", o.SourceNameType == 2 ? "2" : "1");
    b.Line("調査用資料＿対象項目＿オプション１＿参照項目出力", OnOff(o.ReferenceItems == 2));
    b.Line("調査用資料＿対象項目＿オプション１＿設定項目出力", OnOff(o.SetItems == 1));
    b.Line("調査用資料＿対象項目＿オプション１＿集約指定", OnOff(o.RecordNameCollection == 2));
    // Each of these four settings is tested for a bit of its own, and other bits are ignored: a
    // CopyFileDefinition of 36 contains 32 and gives ON.
    b.Line("調査用資料＿対象項目＿オプション２＿COBOL登録集", OnOff((o.CopyCobol & 4) != 0));
    b.Line("調査用資料＿対象項目＿オプション２＿ファイル定義体", OnOff((o.CopyFileDefinition & 32) != 0));
    b.Line("調査用資料＿対象項目＿オプション２＿画面定義体", OnOff((o.CopyScreenDefinition & 8) != 0));
    b.Line("調査用資料＿対象項目＿オプション２＿帳票定義体", OnOff((o.CopyFormDefinition & 16) != 0));
    b.Line("調査用資料＿対象項目＿オプション３＿検索項目指定", OnOff(o.SearchDspPrnRepFile != 0));
    b.Line("調査用資料＿対象項目＿オプション３＿集約指定", OnOff(o.FormationCollection == 2));
    b.Line("調査用資料＿被対象項目＿検索条件", Conditions(o.DestinationConditions));
    b.Line("調査用資料＿被対象項目＿ファイル出力指定",
           OnOff(o.DestinationPathForm == 1 || o.DestinationPathForm == 2));
    b.Line("調査用資料＿被対象項目＿フルパス出力", OnOff(o.DestinationPathForm == 1));
    b.Line("調査用資料＿被対象項目＿登録集指定", o.DestinationNameType == 2 ? "2" : "1");
    b.Line("調査用資料＿レイアウト指定", o.OutputLayout == 2 ? "2" : o.OutputLayout == 3 ? "3" : "1");
    // Only 3 switches the line numbers off; every other value, 0 included, leaves them on.
    b.Line("調査用資料＿行番号出力", o.LineNumber == 3 ? "OFF" : "ON");
    // Here anything but 1 becomes 2, whereas the name type keys above turn anything but 2 into 1.
    b.Line("調査用資料＿登録集出力指定", o.CopyExtraction == 1 ? "1" : "2");
    b.Line("調査用資料＿出力形式", "0");
    b.Line("調査用資料＿項目数制限", OnOff(o.ItemLimitOn != 0));
    // With the limit off the stored number is not used and the default 1000 is written: a stored
    // 500 appears only when the limit is on. The delimiter limit below works alike with 150.
    b.Line("調査用資料＿項目最大件数", o.ItemLimitOn ? std::to_string(o.ItemLimit) : "1000");
    b.Line("調査用資料＿区切り数制限", OnOff(o.DelimiterLimitOn != 0));
    b.Line("調査用資料＿区切り数最大件数", o.DelimiterLimitOn ? std::to_string(o.DelimiterLimit) : "150");
    b.Line("調査用資料＿ヘッダー部出力", OnOff(o.OutputHeader != 0));
    m_Blocks.push_back(b.Take(false));
    return 1;
}

void CQVXBatchOptionWriter::WriteDefaultInvestigationSection() {
    Block b(true);
    b.Line("調査用資料＿プログラム定義ファイル", "ON");
    b.Line("調査用資料＿クラス定義ファイル", "ON");
    // The default searches for "*", while the section made from the settings writes an empty value
    // when no condition is given.
    b.Line("調査用資料＿対象項目＿検索条件", "*");
    b.Line("調査用資料＿対象項目＿ファイル出力指定", "ON");
    b.Line("調査用資料＿対象項目＿フルパス出力", "ON");
    b.Line("調査用資料＿対象項目＿登録集指定", "1");
    b.Line("調査用資料＿対象項目＿オプション１＿参照項目出力", "ON");
    b.Line("調査用資料＿対象項目＿オプション１＿設定項目出力", "ON");
    b.Line("調査用資料＿対象項目＿オプション１＿集約指定", "ON");
    b.Line("調査用資料＿対象項目＿オプション２＿COBOL登録集", "ON");
    b.Line("調査用資料＿対象項目＿オプション２＿ファイル定義体", "ON");
    b.Line("調査用資料＿対象項目＿オプション２＿画面定義体", "ON");
    b.Line("調査用資料＿対象項目＿オプション２＿帳票定義体", "ON");
    b.Line("調査用資料＿対象項目＿オプション３＿検索項目指定", "OFF");
    b.Line("調査用資料＿対象項目＿オプション３＿集約指定", "ON");
    b.Line("調査用資料＿被対象項目＿検索条件", "*");
    b.Line("調査用資料＿被対象項目＿ファイル出力指定", "ON");
    b.Line("調査用資料＿被対象項目＿フルパス出力", "ON");
    b.Line("調査用資料＿被対象項目＿登録集指定", "1");
    b.Line("調査用資料＿レイアウト指定", "1");
    b.Line("調査用資料＿行番号出力", "ON");
    b.Line("調査用資料＿登録集出力指定", "1");
    b.Line("調査用資料＿出力形式", "0");
    b.Line("調査用資料＿項目数制限", "OFF");
    b.Line("調査用資料＿項目最大件数", "1000");
    b.Line("調査用資料＿区切り数制限", "OFF");
    b.Line("調査用資料＿区切り数最大件数", "150");
    b.Line("調査用資料＿ヘッダー部出力", "OFF");
    m_Blocks.push_back(b.Take(false));
}

// Closes the file with the common module and common area lines. Switched off, a group keeps its
// keys but with empty values, so the number of lines is constant and stored folders do not reach
// the file. The switch itself is written as stored, although it is compared with ON regardless of
// case.
int CQVXBatchOptionWriter::WriteCommonSourceSection() {
    const QVXBatchOptionSettings& s = CQVHOMEApp::GetApp()->m_BatchOption;
    const bool module = platform::text::EqualsNoCase(s.ComModuleSet, "ON");
    const bool area = platform::text::EqualsNoCase(s.ComAreaSet, "ON");
    Block b(true);
    b.Line("共通モジュール指定", s.ComModuleSet);
    b.Line("共通モジュールフォルダ", module ? s.ComModuleFolder : "");
    b.Line("共通モジュールワイルドカード", module ? s.ComModuleWildCard : "");
    b.Line("共通モジュール出力対象", module ? s.ComModuleExtract : "");
    b.Line("共通領域指定", s.ComAreaSet);
    b.Line("共通領域フォルダ", area ? s.ComAreaFolder : "");
    b.Line("共通領域ワイルドカード", area ? s.ComAreaWildCard : "");
    m_Blocks.push_back(b.Take(true));
    return 1;
}

// Call this only after WriteBatchOptionFile has returned 1, since the text is empty after a
// failure. The result is 0 both when the user declines to overwrite and when writing fails; only
// the second case shows the error message.
int CQVXBatchOptionWriter::SaveToFile() {
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    const std::string& path = app->m_BatchOption.OptionFilePath;
    if (CQVXCommonProc::IsFileExist(path)) {
        const std::string text =
            QVXFormatCatalogueText(app->m_pMessageMap->GetMessage("MS_OPT_WAR_0110"), {path});
        // Only the answer No stops the save; any other result of the dialog goes on to replace the
        // file.
        if (app->m_pMessageMap->ShowMessageWindow("MS_OPT_WAR_0110", text) == platform::ui::IDNO) return 0;
    }
    // The earlier file stays until the new one is complete.
    try {
        platform::fs::AtomicWriteFile(path, GetText());
    } catch (const platform::FileException&) {
        app->m_pMessageMap->ShowMessageWindow("MS_OPT_WAR_0100");
        return 0;
    }
    return 1;
}
