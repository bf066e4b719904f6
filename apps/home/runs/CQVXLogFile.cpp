// The run log: the settings description and the merged child log.
#include "apps/home/runs/CQVXLogFile.h"

#include <ctime>

#include "apps/common/QVXRunLog.h"
#include "apps/common/QVXRunSettings.h"
#include "apps/home/app/CQVHOMEApp.h"
#include "apps/home/runs/CQVXOutputDocument.h"
#include "apps/home/runs/QVXSettingWords.h"
#include "apps/home/runs/QVXTextFileLines.h"
#include "platform/fs/file.h"
#include "platform/fs/files.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"
#include "sysstore/CQVXSysManage.h"

using platform::text::sjis;

namespace {

// Builds the log of one output run in memory and appends it to the system's log file in one go.
// Open fixes the system id, the platform and the path that the later steps rely on, so it comes
// first. Banners, messages, settings, the child's log and the result then queue up in m_Pending in
// the order of the calls, and Flush writes them out. Message texts and the run's choices come from
// the application object. Entries hold plain line feeds until Flush converts them.
void ShowMessage(const std::string& id) {
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    if (app && app->m_pMessageMap) app->m_pMessageMap->ShowMessageWindow(id);
}

// Gives an empty text when there is no application object or message map, so the caller logs a
// blank line and the run goes on.
std::string CatalogueText(const std::string& id) {
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    return app && app->m_pMessageMap ? app->m_pMessageMap->GetMessage(id) : std::string();
}

// Text-mode writing: every line feed becomes CR LF.
std::string ToTextMode(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 16);
    for (size_t i = 0; i < text.size(); ++i) {
        // A line feed that already follows a CR is left alone, so "a\r\nb" stays as it is while
        // "a\nb" becomes "a\r\nb". Looking at single bytes works for Shift-JIS too, because its
        // trail bytes start at 0x40 and cannot equal a line feed.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

// The format must hold exactly one %s, as value is the only argument passed. A percent sign inside
// value is printed as it is, since value is never used as the format.
std::string Line(const char* format, const std::string& value) {
    return platform::text::Format(sjis(format).c_str(), value.c_str());
}

}  // namespace

CQVXLogFile::CQVXLogFile() = default;
CQVXLogFile::~CQVXLogFile() = default;

std::string CQVXLogFile::TimeText() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so the values 124 and 0 print as 2024/01.
    return platform::text::Format("%04d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

// The members are set only after both checks have passed. On a new object a refused Open therefore
// leaves the path empty, which Flush reports as a log that cannot be opened. The file itself is
// not touched here.
int CQVXLogFile::Open() {
    CQVXCommonProc common;
    std::string id, platformName;
    if (!common.GetSystemIdAndPlatform(id, platformName)) return 0;
    // The user's own folder: another user of the machine shares the
    // temporary folder and could read or replace a log there.
    const std::string folder = platform::fs::UserTempFolder();
    if (folder.empty()) return 0;
    m_strSystemId = id;
    m_strPlatform = platformName;
    // Only the file name uses the id as changed by SafeFilePart; m_strSystemId keeps the original
    // for the child log's path and the settings text.
    m_strLogPath = folder + "/QV-MIRVEL_LOG(" + SafeFilePart(id) + ").TXT";
    return 1;
}

void CQVXLogFile::WriteStartBanner() {
    m_Pending.push_back(Line("***** BALDORE QV-MIRVEL ドキュメント出力開始 ***** (%s)\n", TimeText()));
}

void CQVXLogFile::WriteEndBanner() {
    // The extra line feeds set this run apart from the next one, which is appended to the same
    // file.
    m_Pending.push_back(Line("***** BALDORE QV-MIRVEL ドキュメント出力終了 ***** (%s)\n\n\n", TimeText()));
}

// Takes a message id, not a text; the words are looked up in the catalogue when the entry is
// queued.
void CQVXLogFile::WriteMessage(const std::string& id) {
    m_Pending.push_back(CatalogueText(id) + "\n");
}

// Queues the closing result between two rules of 72 dashes. A state without a case, such as 5,
// leaves id null, and the built-in sentence about an undefined code is used in place of a
// catalogue text.
void CQVXLogFile::WriteResult(int exitState) {
    const char* id = nullptr;
    switch (exitState) {
        case 0: id = "MS_TOP_INF_0530"; break;
        case 1: id = "MS_TOP_INF_0570"; break;
        case 2: id = "MS_TOP_INF_0560"; break;
        case 3: id = "MS_TOP_WAR_0550"; break;
        case 9: id = "MS_TOP_ERR_0540"; break;
        default: break;
    }
    const std::string rule(72, '-');
    const std::string text =
        id ? CatalogueText(id) : sjis("ドキュメント出力処理が未定義のコードで終了しました。");
    m_Pending.push_back(rule + "\n" + text + "\n" + rule + "\n");
}

int CQVXLogFile::AppendChildLog(int processId) {
    // The child names its log after the same system id.
    const std::string path = RunLogPath(m_strSystemId, processId);
    if (!platform::fs::Exists(path)) return 0;
    std::vector<std::string> lines;
    // When reading fails the method returns before the removal below, so the child's log stays on
    // disk.
    if (QVXReadTextLines(path, lines) != QVXTextRead::ok) {
        ShowMessage("MS_TOP_ERR_0660");
        return 0;
    }
    for (const std::string& line : lines) m_Pending.push_back(line + "\n");
    // Removed only after every line is queued. From here the text exists only in m_Pending, so a
    // Flush has to follow for it to reach the run log.
    platform::fs::RemoveFile(path);
    return 1;
}

// Writes the queued entries in order and returns 1, or shows a message and returns 0. m_Pending
// keeps its entries afterwards, so a second call would append them again.
int CQVXLogFile::Flush() {
    platform::fs::File file;
    // An empty path is tested before the open and reported with the same message. modeNoTruncate
    // is what keeps the text of earlier runs when the file already exists.
    if (m_strLogPath.empty() ||
        !file.Open(m_strLogPath, platform::fs::File::modeCreate | platform::fs::File::modeNoTruncate |
                                     platform::fs::File::modeWrite | platform::fs::File::shareDenyWrite)) {
        ShowMessage("MS_TOP_ERR_0360");
        return 0;
    }
    try {
        // Writing has to start at the end, or the new entries would overwrite the earlier runs.
        file.SeekToEnd();
        for (const std::string& entry : m_Pending) {
            if (entry.empty()) continue;
            const std::string text = ToTextMode(entry);
            file.Write(text.data(), text.size());
        }
        // Closing inside the try block makes an error at that point count as a failed write, with
        // the same message and result.
        file.Close();
    } catch (const platform::FileException&) {
        // The exception may have come from Close itself, so the handler gives the file up with
        // Abort and does not call Close again.
        file.Abort();
        ShowMessage("MS_TOP_ERR_0370");
        return 0;
    }
    return 1;
}

// Describes the run's settings in a local string and queues it as a single entry at the end, so
// the early returns leave m_Pending unchanged. Once the active system is open there is no early
// return, and a new one would have to call CloseActiveSystem first.
int CQVXLogFile::WriteOptions() {
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    if (!app) return 0;
    const CQVXOutInfomation& info = app->m_OutInfo;
    const int family = info.DocumentFamily;
    // This check is what lets the last else branch below stand for family 3.
    if (family < 1 || family > 3) return 0;
    CQVXSysManage* sys = app->m_CommonProc.OpenActiveSystem();
    if (!sys) return 0;

    namespace rs = QVXRunSetting;
    using W = QVXSettingWords;
    const W s;
    std::vector<uint32_t> numbers;
    // Collects the document numbers of all chosen categories in one flat list, which decides below
    // which option sections appear.
    for (const auto& category : info.OutputCategories)
        for (const auto& document : category->m_Documents) numbers.push_back(document->m_nNumber);
    // True when at least one of the wanted numbers was chosen: has({810020, 910020}) holds if the
    // run contains either document.
    auto has = [&numbers](std::initializer_list<uint32_t> wanted) {
        for (uint32_t n : numbers)
            for (uint32_t w : wanted)
                if (n == w) return true;
        return false;
    };

    std::string text;
    // The id recorded for the run comes first; the one found by Open fills in when that is empty.
    text += Line("\n選択システムＩＤ = %s\n", info.SystemId.empty() ? m_strSystemId : info.SystemId);
    text += Line("プラットフォーム = %s\n", m_strPlatform);
    text += Line("入力資産区分 = %s\n", sjis(info.Subject == 1 ? "プログラム・クラス" : "登録集"));
    text += sjis("\n対象資産：\n");
    for (const std::string& target : m_Targets) text += target + "\n";
    // The cast matters because %d reads an int, while size() returns a wider type on 64-bit
    // systems.
    text += platform::text::Format(sjis("計 %d 本\n").c_str(), static_cast<int>(m_Targets.size()));
    text += sjis("\n対象ドキュメント：\n");
    for (const auto& category : info.OutputCategories)
        for (const auto& document : category->m_Documents)
            text += category->m_strName + sjis("：") + document->m_strName + "\n";
    text += sjis("\n出力設定：\n");

    const std::string modules = W::CommonModules(sys);
    // Prepared once because families 1 and 2 both print it, each at its own place. With no common
    // modules the text is empty and the whole line drops out.
    const std::string commonModules =
        modules.empty() ? std::string() : Line("対象共通モジュール = %s\n", modules);

    if (family == 1) {
        // Package output leaves out the two subject lines and adds the row shading and frame
        // lines; any other setting does the reverse.
        const bool delivery = s.Is(rs::OutputPackage, "ON");
        text += Line("出力形式 = %s\n", s.Package());
        if (!delivery) {
            text += Line("主体種別 = %s\n", s.Subject());
            text += Line("主体選択 = %s\n", s.SubjectSub());
        }
        text += Line("出力書式 = %s\n", s.DesignFormat());
        text += Line("出力先 = %s\n", s[rs::OutputFolder]);
        text += Line("表紙出力 = %s\n", s.YesNo(rs::OutputCover));
        text += Line("タイトル網がけ = %s\n", s.YesNo(rs::TitleShadow));
        if (delivery) {
            text += Line("一行置きの網がけ = %s\n", s.YesNo(rs::LineShadow));
            text += Line("罫線出力 = %s\n", s.YesNo(rs::DrawFrame));
        }
        text += Line("ファイル名出力 = %s\n", s.FullPathName());
        text += Line("登録集名出力 = %s\n", s.TypeOfCopy());
        text += commonModules;
        text += Line("コメント出力 = %s\n", s.YesNo(rs::OutputComment));
        text += Line("日本語名標出力 = %s\n", s.YesNo(rs::OutputJapanese));

        // The per-document options of the system's document definitions.
        std::vector<CQVXDocument*> documents;
        // Prints the options of one kind of document. Nothing is added when none of the wanted
        // numbers was chosen; the heading stands alone when the system has no options under the
        // given name; otherwise the callback appends its lines to text.
        auto section = [&](std::initializer_list<uint32_t> wanted, const char* heading, const char* name,
                           auto&& lines) {
            if (!has(wanted)) return;
            text += sjis(heading);
            if (CQVXEachOutOp* op = W::DocumentOptions(sys, name, documents)) lines(*op);
        };
        // Shared by the file area definition and the file layout, which print the same two
        // options.
        auto fileSection = [&](const CQVXEachOutOp& op) {
            text += Line("対象ファイル = %s\n", W::DspPrnRepFlag(op.GetOutputFlag()));
            text += Line("集約指定 = %s\n", W::FileIntensive(op.GetFileListIntensive()));
        };
        section({210040}, "\nモジュール構造図固有オプション：\n", "モジュール構造図",
                [&](const CQVXEachOutOp& op) {
                    text += Line("共通モジュール出力 = %s\n", W::YesNoFlag(op.GetOutputFlag()));
                });
        section({310010}, "\n画面レイアウト固有オプション：\n", "画面レイアウト",
                [&](const CQVXEachOutOp& op) {
                    text += Line("組込みメディアファイル = %s\n", op.GetFile());
                    text += Line("編集形式での出力 = %s\n", W::YesNoFlag(op.GetOutputFlag()));
                });
        section({310020}, "\n画面項目定義固有オプション：\n", "画面項目定義", [&](const CQVXEachOutOp& op) {
            text += Line("固定リテラル出力 = %s\n", W::YesNoFlag(op.GetOutputFlag()));
        });
        section({410010}, "\n帳票レイアウト固有オプション：\n", "帳票レイアウト",
                [&](const CQVXEachOutOp& op) {
                    text += Line("オーバレイ格納フォルダ = %s\n", op.GetFolder());
                    text += Line("オーバレイ拡張子 = %s\n", op.GetExt());
                    text += Line("組込みメディアファイル = %s\n", op.GetFile());
                    text += Line("編集形式での出力 = %s\n", W::YesNoFlag(op.GetOutputFlag()));
                });
        section({410020}, "\n帳票項目定義固有オプション：\n", "帳票項目定義", [&](const CQVXEachOutOp& op) {
            text += Line("固定リテラル出力 = %s\n", W::YesNoFlag(op.GetOutputFlag()));
        });
        section({510010}, "\nファイル領域定義固有オプション：\n", "ファイル領域定義", fileSection);
        section({510020}, "\nファイルレイアウト固有オプション：\n", "ファイルレイアウト", fileSection);
        section({610010}, "\nクラス定義固有オプション：\n", "クラス定義", [&](const CQVXEachOutOp& op) {
            text += Line("出力対象 = %s\n", W::KRBASEFlag(op.GetOutputFlag()));
        });
        section({1010010}, "\nフォーム定義固有オプション：\n", "フォーム定義", [&](const CQVXEachOutOp& op) {
            text += Line("出力対象コントロール = %s\n", W::FormControlsFlag(op.GetOutputFlag()));
            // GetOutput is used as a set of bits here: bit 0 is the list of common procedures, bit
            // 1 the ones defined by Halvern/ZENT. A value of 2 passes 0 to the first line and
            // prints 対象とする on the second.
            text += Line("共通手続き一覧出力 = %s\n", W::YesNoFlag(op.GetOutput() & 1u));
            text += Line("Halvern/ZENTにより定義された共通手続き = %s\n",
                         sjis((op.GetOutput() & 2u) ? "対象とする" : "対象としない"));
        });
        section({810020, 910020}, "\nデータレイアウト固有オプション：\n", "データレイアウト",
                [&](const CQVXEachOutOp& op) {
                    // These two flags work in reverse: a set flag means that the items are
                    // suppressed, not printed.
                    text += Line("基本項目出力 = %s\n", sjis(op.GetOutputFlag() ? "抑制する" : "抑制しない"));
                    text += Line("OCCURS句出力 = %s\n", sjis(op.GetOccursFlag() ? "抑制する" : "抑制しない"));
                    text += Line("句情報の出力方法 = %s\n", W::ClauseOutput(op.GetOutput()));
                    // Line passes a character pointer for %s, so numbers have to be turned into
                    // strings first.
                    text += Line("レイアウト図のバイト数 = %s\n", std::to_string(op.GetNumbyte()));
                    text += Line("レイアウト図の段数 = %s\n", std::to_string(op.GetNumstep()));
                });
    } else if (family == 2) {
        // The output form, and the Excel format further down, are fixed words for this family and
        // are not looked up in the settings.
        text += Line("出力形式 = %s\n", sjis("単一出力"));
        text += Line("主体種別 = %s\n", s.Subject());
        text += Line("主体選択 = %s\n", s.SubjectSub());
        text += Line("出力書式 = %s\n", sjis("EXCELで出力"));
        text += Line("出力先 = %s\n", s[rs::OutputFolder]);
        text += Line("タイトル網がけ = %s\n", s.YesNo(rs::TitleShadow));
        text += Line("一行置きの網がけ = %s\n", s.YesNo(rs::LineShadow));
        text += Line("罫線出力 = %s\n", s.YesNo(rs::DrawFrame));
        text += Line("ファイル名出力 = %s\n", s.FullPathName());
        text += Line("登録集名出力 = %s\n", s.TypeOfCopy());
        text += commonModules;
        text += Line("コメント出力 = %s\n", s.YesNo(rs::OutputComment));
        text += Line("日本語名標出力 = %s\n", s.YesNo(rs::OutputJapanese));
        // The sections of this family take their values from the run settings through s, while
        // those of family 1 read the options stored in the system's document definitions.
        if (has({220010})) {
            text += sjis("\nプログラム一覧固有オプション：\n");
            text += Line("出力対象 = %s\n", s.ProgramScope());
        }
        if (has({220020})) {
            text += sjis("\nモジュール一覧固有オプション：\n");
            text += Line("共通モジュール出力 = %s\n", s.YesNo(rs::OutputCommonModule));
        }
        if (has({520010})) {
            text += sjis("\nファイル一覧固有オプション：\n");
            text += Line("対象ファイル = %s\n", s.DspPrnRepFile(rs::OutputDspPrnRepFile));
            text += Line("集約指定 = %s\n", s.CollectionUnit());
        }
        if (has({620010})) {
            text += sjis("\nクラス一覧固有オプション：\n");
            text += Line("出力対象 = %s\n", s.KRBASEClass());
        }
        if (has({920010})) {
            text += sjis("\n登録集一覧固有オプション：\n");
            text += Line("共通領域出力 = %s\n", s.YesNo(rs::OutputCommonArea));
        }
        if (has({1020010})) {
            text += sjis("\nフォーム一覧固有オプション：\n");
            text += Line("Halvern/ZENTにより定義された共通手続き = %s\n", s.HVNZENTForLog());
        }
    } else {
        // A single condition is printed bare. Several are each put in quotes with nothing between
        // them, so A and B become "A""B", and an empty list gives an empty text.
        auto conditions = [](const std::vector<std::string>& strings) {
            if (strings.size() == 1) return strings.front();
            std::string out;
            for (const std::string& c : strings) out += "\"" + c + "\"";
            return out;
        };
        // Returns either the complete line or an empty string, so the caller can append the result
        // without a test. ShowsNameType decides from the name type and path form settings
        // together.
        auto nameLine = [&](const char* format, const char* nameType, const char* pathType) {
            if (!s.ShowsNameType(nameType, pathType)) return std::string();
            return Line(format, s.NameType(nameType));
        };
        text += sjis("対象絞り込み条件 = ") + conditions(info.SourceConditions) + "\n";
        text += Line("対象ファイル名出力 = %s\n", s.PathForm(rs::SourceFullPath));
        text += nameLine("対象登録集名出力 = %s\n", rs::SourceNameType, rs::SourceFullPath);
        text += sjis("被対象絞り込み条件 = ") + conditions(info.DestinationConditions) + "\n";
        text += Line("被対象ファイル名出力 = %s\n", s.PathForm(rs::DestinationFullPath));
        text += nameLine("被対象登録集名出力 = %s\n", rs::DestinationNameType, rs::DestinationFullPath);
        text += Line("出力書式 = %s\n", sjis("CSVで出力"));
        text += Line("出力先 = %s\n", s[rs::OutputFolder]);
        if (has({10230010, 10630010})) {
            text += sjis("\nデータ項目固有オプション：\n");
            text += Line("参照項目出力 = %s\n", s.YesNo(rs::OutputReferenceItem));
            text += Line("設定項目出力 = %s\n", s.YesNo(rs::OutputSetItem));
            text += Line("集約方法 = %s\n", s.RecordNameCollection());
        }
        if (has({10230020, 10630020})) {
            text += sjis("\n登録集固有オプション：\n");
            std::string words;
            // Every name gets its own brackets, so two names A and B print as [A][B].
            for (const std::string& name : s.CopyTypeNames()) words += "[" + name + "]";
            text += sjis("対象登録集 = ") + words + "\n";
        }
        if (has({10230030, 10630030})) {
            text += sjis("\nファイル固有オプション：\n");
            text += Line("対象ファイル = %s\n", s.DspPrnRepFile(rs::SearchItem));
            text += Line("集約方法 = %s\n", s.FormationCollection());
        }
        text += sjis("\n出力指定オプション：\n");
        text += Line("出力方法 = %s\n", s.OutputLayout());
        text += Line("行番号出力 = %s\n", s.YesNo(rs::OutputLineNumber));
        // The copy expansion setting is logged only when line numbers are on.
        if (s.LineNumbers()) text += Line("登録集展開 = %s\n", s.CopyExtraction());
        text += sjis("\nCSV出力オプション：\n");
        text += Line("項目数制限 = %s\n", s.Limit(rs::ItemNumberLimit));
        text += Line("区切り数制限 = %s\n", s.Limit(rs::DelimiterNumberLimit));
        text += Line("ヘッダ出力 = %s\n", s.YesNo(rs::OutputHeader));
    }
    // This heading has to come last: the messages and child log lines queued after this entry land
    // beneath it.
    text += sjis("\n処理状況：\n");
    m_Pending.push_back(text);
    app->m_CommonProc.CloseActiveSystem(sys);
    return 1;
}
