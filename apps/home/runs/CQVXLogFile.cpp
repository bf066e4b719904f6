// The run log: the settings description and the merged child log.
#include "apps/home/runs/CQVXLogFile.h"

#include <ctime>
#include <map>

#include "apps/common/QVXRunLog.h"
#include "apps/common/QVXRunSettings.h"
#include "apps/home/app/CQVHOMEApp.h"
#include "apps/home/runs/CQVXOutputDocument.h"
#include "apps/home/runs/QVXTextFileLines.h"
#include "platform/fs/file.h"
#include "platform/fs/files.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"
#include "sysstore/CQVXSysManage.h"

using platform::text::sjis;

namespace {

void ShowMessage(const std::string& id) {
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    if (app && app->m_pMessageMap) app->m_pMessageMap->ShowMessageWindow(id);
}

std::string CatalogueText(const std::string& id) {
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    return app && app->m_pMessageMap ? app->m_pMessageMap->GetMessage(id) : std::string();
}

// Text-mode writing: every line feed becomes CR LF.
std::string ToTextMode(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 16);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

// The settings as the run writes them, with the words of each value.
class Settings {
public:
    Settings() {
        for (auto& [name, value] : CQVXOutputDocument::BuildRunSettings()) m_values[name] = value;
    }
    const std::string& operator[](const char* name) const {
        static const std::string empty;
        auto it = m_values.find(name);
        return it == m_values.end() ? empty : it->second;
    }
    bool Is(const char* name, const char* value) const { return (*this)[name] == value; }
    std::string YesNo(const char* name) const { return sjis(Is(name, "ON") ? "指定あり" : "指定なし"); }
    // The word of the setting's value among the pairs; empty when none fits.
    std::string Word(const char* name,
                     std::initializer_list<std::pair<const char*, const char*>> words) const {
        for (const auto& [value, word] : words)
            if (Is(name, value)) return sjis(word);
        return {};
    }

private:
    std::map<std::string, std::string> m_values;
};

std::string Line(const char* format, const std::string& value) {
    return platform::text::Format(sjis(format).c_str(), value.c_str());
}

std::string YesNoFlag(uint32_t on) {
    return sjis(on ? "指定あり" : "指定なし");
}

}  // namespace

CQVXLogFile::CQVXLogFile() = default;
CQVXLogFile::~CQVXLogFile() = default;

std::string CQVXLogFile::TimeText() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return platform::text::Format("%04d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

int CQVXLogFile::Open() {
    CQVXCommonProc common;
    std::string id, platformName;
    if (!common.GetSystemIdAndPlatform(id, platformName)) return 0;
    m_strSystemId = id;
    m_strPlatform = platformName;
    m_strLogPath = platform::fs::TempFolder() + "/QV-MIRVEL_LOG(" + SafeFilePart(id) + ").TXT";
    return 1;
}

void CQVXLogFile::WriteStartBanner() {
    m_Pending.push_back(Line("***** BALDORE QV-MIRVEL ドキュメント出力開始 ***** (%s)\n", TimeText()));
}

void CQVXLogFile::WriteEndBanner() {
    m_Pending.push_back(Line("***** BALDORE QV-MIRVEL ドキュメント出力終了 ***** (%s)\n\n\n", TimeText()));
}

void CQVXLogFile::WriteMessage(const std::string& id) {
    m_Pending.push_back(CatalogueText(id) + "\n");
}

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
    if (QVXReadTextLines(path, lines) != QVXTextRead::ok) {
        ShowMessage("MS_TOP_ERR_0660");
        return 0;
    }
    for (const std::string& line : lines) m_Pending.push_back(line + "\n");
    platform::fs::RemoveFile(path);
    return 1;
}

int CQVXLogFile::Flush() {
    platform::fs::File file;
    if (m_strLogPath.empty() ||
        !file.Open(m_strLogPath, platform::fs::File::modeCreate | platform::fs::File::modeNoTruncate |
                                     platform::fs::File::modeWrite | platform::fs::File::shareDenyWrite)) {
        ShowMessage("MS_TOP_ERR_0360");
        return 0;
    }
    try {
        file.SeekToEnd();
        for (const std::string& entry : m_Pending) {
            if (entry.empty()) continue;
            const std::string text = ToTextMode(entry);
            file.Write(text.data(), text.size());
        }
        file.Close();
    } catch (const platform::FileException&) {
        file.Abort();
        ShowMessage("MS_TOP_ERR_0370");
        return 0;
    }
    return 1;
}

int CQVXLogFile::WriteOptions() {
    CQVHOMEApp* app = CQVHOMEApp::GetApp();
    if (!app) return 0;
    const CQVXOutInfomation& info = app->m_OutInfo;
    const int family = info.DocumentFamily;
    if (family < 1 || family > 3) return 0;
    CQVXSysManage* sys = app->m_CommonProc.OpenActiveSystem();
    if (!sys) return 0;

    namespace rs = QVXRunSetting;
    const Settings s;
    std::vector<uint32_t> numbers;
    for (const auto& category : info.OutputCategories)
        for (const auto& document : category->m_Documents) numbers.push_back(document->m_nNumber);
    auto has = [&numbers](std::initializer_list<uint32_t> wanted) {
        for (uint32_t n : numbers)
            for (uint32_t w : wanted)
                if (n == w) return true;
        return false;
    };

    std::string text;
    text += Line("\n選択システムＩＤ = %s\n", info.SystemId.empty() ? m_strSystemId : info.SystemId);
    text += Line("プラットフォーム = %s\n", m_strPlatform);
    text += Line("入力資産区分 = %s\n", sjis(info.Subject == 1 ? "プログラム・クラス" : "登録集"));
    text += sjis("\n対象資産：\n");
    for (const std::string& target : m_Targets) text += target + "\n";
    text += platform::text::Format(sjis("計 %d 本\n").c_str(), static_cast<int>(m_Targets.size()));
    text += sjis("\n対象ドキュメント：\n");
    for (const auto& category : info.OutputCategories)
        for (const auto& document : category->m_Documents)
            text += category->m_strName + sjis("：") + document->m_strName + "\n";
    text += sjis("\n出力設定：\n");

    // The common modules line, when the system has its module set.
    std::string commonModules;
    if (CQVXSysOption* options = sys->GetSysOption())
        if (CQVXSysOpCommonSource* common = options->GetSysOpCommonSource())
            if (CQVXSysOpComSourceSet* set = common->GetComModuleSource())
                if (set->GetSetFlag() == 1)
                    commonModules =
                        Line("対象共通モジュール = %s\n",
                             sjis(set->GetExtractFlag() == 1
                                      ? "プログラムから呼び出されているモジュールを対象とする"
                                      : "指定されたフォルダ、または、ワイルドカード内の全資産を対象とする"));

    const std::string subject =
        s.Word(rs::SelectSubject, {{"PROGRAM", "プログラム主体"}, {"COPY", "登録集主体"}});
    const std::string subjectSub = s.Word(rs::SelectSubjectSub, {{"PROGRAM/CLASS", "プログラム／クラス"},
                                                                 {"PROGRAM", "プログラム"},
                                                                 {"CLASS", "クラス"},
                                                                 {"COBOL", "COBOL登録集"},
                                                                 {"FORM", "画面帳票定義体"},
                                                                 {"FILE", "ファイル定義体"}});
    const std::string fullPath = s.Word(rs::OutputFullPathName, {{"ON", "フルパスファイル名を出力する"},
                                                                 {"OFF", "ファイル名のみを出力する"}});
    const std::string copyName = s.Word(
        rs::OutputTypeOfCopy, {{"SOURCE", "原文名／原文名定数で出力する"}, {"FILE", "ファイル名で出力する"}});
    const std::string dspFiles = sjis("表示・印刷・報告書ファイルを含めて出力する");
    const std::string noDspFiles = sjis("表示・印刷・報告書ファイルを含めて出力しない");

    if (family == 1) {
        const bool delivery = s.Is(rs::OutputPackage, "ON");
        text += Line("出力形式 = %s\n", sjis(delivery ? "納品形式" : "単一出力"));
        if (!delivery) {
            text += Line("主体種別 = %s\n", subject);
            text += Line("主体選択 = %s\n", subjectSub);
        }
        text += Line("出力書式 = %s\n", sjis(!delivery                        ? "WORDで出力"
                                             : s.Is(rs::OutputFormat, "Word") ? "WORD & EXCELで出力"
                                                                              : "HTMLで出力"));
        text += Line("出力先 = %s\n", s[rs::OutputFolder]);
        text += Line("表紙出力 = %s\n", s.YesNo(rs::OutputCover));
        text += Line("タイトル網がけ = %s\n", s.YesNo(rs::TitleShadow));
        if (delivery) {
            text += Line("一行置きの網がけ = %s\n", s.YesNo(rs::LineShadow));
            text += Line("罫線出力 = %s\n", s.YesNo(rs::DrawFrame));
        }
        text += Line("ファイル名出力 = %s\n", fullPath);
        text += Line("登録集名出力 = %s\n", copyName);
        text += commonModules;
        text += Line("コメント出力 = %s\n", s.YesNo(rs::OutputComment));
        text += Line("日本語名標出力 = %s\n", s.YesNo(rs::OutputJapanese));

        // The per-document options of the system's document definitions.
        std::vector<CQVXDocument*> documents;
        auto options = [&](const char* name) -> CQVXEachOutOp* {
            CQVXDataMap* map = sys->GetDataMap();
            if (!map || map->GetOriginalNameDocument(sjis(name), &documents) != 0) return nullptr;
            for (CQVXDocument* d : documents)
                if (d && d->GetEachOutOp()) return d->GetEachOutOp();
            return nullptr;
        };
        auto section = [&](std::initializer_list<uint32_t> wanted, const char* heading, const char* name,
                           auto&& lines) {
            if (!has(wanted)) return;
            text += sjis(heading);
            if (CQVXEachOutOp* op = options(name)) lines(*op);
        };
        auto fileSection = [&](const CQVXEachOutOp& op) {
            text += Line("対象ファイル = %s\n", op.GetOutputFlag() ? dspFiles : noDspFiles);
            const uint32_t unit = op.GetFileListIntensive();
            text += Line("集約指定 = %s\n", sjis(unit == 0   ? "ファイル名で集約して出力する"
                                                 : unit == 1 ? "外部名で集約して出力する"
                                                             : "集約せずに出力する"));
        };
        section({210040}, "\nモジュール構造図固有オプション：\n", "モジュール構造図",
                [&](const CQVXEachOutOp& op) {
                    text += Line("共通モジュール出力 = %s\n", YesNoFlag(op.GetOutputFlag()));
                });
        section({310010}, "\n画面レイアウト固有オプション：\n", "画面レイアウト",
                [&](const CQVXEachOutOp& op) {
                    text += Line("組込みメディアファイル = %s\n", op.GetFile());
                    text += Line("編集形式での出力 = %s\n", YesNoFlag(op.GetOutputFlag()));
                });
        section({310020}, "\n画面項目定義固有オプション：\n", "画面項目定義", [&](const CQVXEachOutOp& op) {
            text += Line("固定リテラル出力 = %s\n", YesNoFlag(op.GetOutputFlag()));
        });
        section({410010}, "\n帳票レイアウト固有オプション：\n", "帳票レイアウト",
                [&](const CQVXEachOutOp& op) {
                    text += Line("オーバレイ格納フォルダ = %s\n", op.GetFolder());
                    text += Line("オーバレイ拡張子 = %s\n", op.GetExt());
                    text += Line("組込みメディアファイル = %s\n", op.GetFile());
                    text += Line("編集形式での出力 = %s\n", YesNoFlag(op.GetOutputFlag()));
                });
        section({410020}, "\n帳票項目定義固有オプション：\n", "帳票項目定義", [&](const CQVXEachOutOp& op) {
            text += Line("固定リテラル出力 = %s\n", YesNoFlag(op.GetOutputFlag()));
        });
        section({510010}, "\nファイル領域定義固有オプション：\n", "ファイル領域定義", fileSection);
        section({510020}, "\nファイルレイアウト固有オプション：\n", "ファイルレイアウト", fileSection);
        section({610010}, "\nクラス定義固有オプション：\n", "クラス定義", [&](const CQVXEachOutOp& op) {
            text += Line("出力対象 = %s\n",
                         sjis(op.GetOutputFlag() ? "KRBASEクラスを出力する" : "KRBASEクラスを出力しない"));
        });
        section({1010010}, "\nフォーム定義固有オプション：\n", "フォーム定義", [&](const CQVXEachOutOp& op) {
            text += Line("出力対象コントロール = %s\n",
                         sjis(op.GetOutputFlag() ? "全てのコントロールを出力対象とする"
                                                 : "イベント定義を行っているコントロールを出力対象とする"));
            text += Line("共通手続き一覧出力 = %s\n", YesNoFlag(op.GetOutput() & 1u));
            text += Line("Halvern/ZENTにより定義された共通手続き = %s\n",
                         sjis((op.GetOutput() & 2u) ? "対象とする" : "対象としない"));
        });
        section({810020, 910020}, "\nデータレイアウト固有オプション：\n", "データレイアウト",
                [&](const CQVXEachOutOp& op) {
                    text += Line("基本項目出力 = %s\n", sjis(op.GetOutputFlag() ? "抑制する" : "抑制しない"));
                    text += Line("OCCURS句出力 = %s\n", sjis(op.GetOccursFlag() ? "抑制する" : "抑制しない"));
                    const uint32_t output = op.GetOutput();
                    text += Line("句情報の出力方法 = %s\n", sjis(output == 0x10101 ? "次段に出力する"
                                                                 : output == 0x20202 ? "最終段に出力する"
                                                                 : output == 0x40404 ? "出力しない"
                                                                                     : ""));
                    text += Line("レイアウト図のバイト数 = %s\n", std::to_string(op.GetNumbyte()));
                    text += Line("レイアウト図の段数 = %s\n", std::to_string(op.GetNumstep()));
                });
    } else if (family == 2) {
        text += Line("出力形式 = %s\n", sjis("単一出力"));
        text += Line("主体種別 = %s\n", subject);
        text += Line("主体選択 = %s\n", subjectSub);
        text += Line("出力書式 = %s\n", sjis("EXCELで出力"));
        text += Line("出力先 = %s\n", s[rs::OutputFolder]);
        text += Line("タイトル網がけ = %s\n", s.YesNo(rs::TitleShadow));
        text += Line("一行置きの網がけ = %s\n", s.YesNo(rs::LineShadow));
        text += Line("罫線出力 = %s\n", s.YesNo(rs::DrawFrame));
        text += Line("ファイル名出力 = %s\n", fullPath);
        text += Line("登録集名出力 = %s\n", copyName);
        text += commonModules;
        text += Line("コメント出力 = %s\n", s.YesNo(rs::OutputComment));
        text += Line("日本語名標出力 = %s\n", s.YesNo(rs::OutputJapanese));
        if (has({220010})) {
            text += sjis("\nプログラム一覧固有オプション：\n");
            text += Line("出力対象 = %s\n", s.Word(rs::ProgramScope, {{"MAIN", "主プログラムのみを出力"},
                                                                      {"ALL", "全てのプログラムを出力"}}));
        }
        if (has({220020})) {
            text += sjis("\nモジュール一覧固有オプション：\n");
            text += Line("共通モジュール出力 = %s\n", s.YesNo(rs::OutputCommonModule));
        }
        if (has({520010})) {
            text += sjis("\nファイル一覧固有オプション：\n");
            text += Line("対象ファイル = %s\n", s.Is(rs::OutputDspPrnRepFile, "ON") ? dspFiles : noDspFiles);
            text +=
                Line("集約指定 = %s\n", s.Word(rs::CollectionUnit, {{"FILE", "ファイル名で集約して出力する"},
                                                                    {"EXTERNAL", "外部名で集約して出力する"},
                                                                    {"OFF", "集約せずに出力する"}}));
        }
        if (has({620010})) {
            text += sjis("\nクラス一覧固有オプション：\n");
            text += Line("出力対象 = %s\n",
                         s.Word(rs::KRBASEClassInheritance,
                                {{"ON", "KRBASEクラスを出力する"}, {"OFF", "KRBASEクラスを出力しない"}}));
        }
        if (has({920010})) {
            text += sjis("\n登録集一覧固有オプション：\n");
            text += Line("共通領域出力 = %s\n", s.YesNo(rs::OutputCommonArea));
        }
        if (has({1020010})) {
            text += sjis("\nフォーム一覧固有オプション：\n");
            text += Line("Halvern/ZENTにより定義された共通手続き = %s\n",
                         s.Word(rs::HVNZENTCommonProc, {{"ON", "対象とする"}, {"OFF", "対象としない"}}));
        }
    } else {
        auto conditions = [](const std::vector<std::string>& strings) {
            if (strings.size() == 1) return strings.front();
            std::string out;
            for (const std::string& c : strings) out += "\"" + c + "\"";
            return out;
        };
        auto pathWord = [&](const char* name) {
            return s.Word(name, {{"FULL", "フルパスファイル名を出力する"},
                                 {"FILE", "ファイル名のみを出力する"},
                                 {"NONE", "ファイル名を出力しない"}});
        };
        auto nameLine = [&](const char* format, const char* nameType, const char* pathType) {
            if (s.Is(pathType, "NONE") && s.Is(nameType, "FILE")) return std::string();
            return Line(format, s.Word(nameType, {{"SOURCE", "原文名／原文名定数で出力する"},
                                                  {"FILE", "ファイル名で出力する"}}));
        };
        text += sjis("対象絞り込み条件 = ") + conditions(info.SourceConditions) + "\n";
        text += Line("対象ファイル名出力 = %s\n", pathWord(rs::SourceFullPath));
        text += nameLine("対象登録集名出力 = %s\n", rs::SourceNameType, rs::SourceFullPath);
        text += sjis("被対象絞り込み条件 = ") + conditions(info.DestinationConditions) + "\n";
        text += Line("被対象ファイル名出力 = %s\n", pathWord(rs::DestinationFullPath));
        text += nameLine("被対象登録集名出力 = %s\n", rs::DestinationNameType, rs::DestinationFullPath);
        text += Line("出力書式 = %s\n", sjis("CSVで出力"));
        text += Line("出力先 = %s\n", s[rs::OutputFolder]);
        if (has({10230010, 10630010})) {
            text += sjis("\nデータ項目固有オプション：\n");
            text += Line("参照項目出力 = %s\n", s.YesNo(rs::OutputReferenceItem));
            text += Line("設定項目出力 = %s\n", s.YesNo(rs::OutputSetItem));
            text += Line("集約方法 = %s\n",
                         s.Word(rs::RecordNameCollection, {{"ON", "データ項目名＋レコード名で集約"},
                                                           {"OFF", "データ項目名のみで集約"}}));
        }
        if (has({10230020, 10630020})) {
            text += sjis("\n登録集固有オプション：\n");
            std::string words;
            if (info.CopyCobol == 4) words += sjis("[COBOL登録集]");
            if (info.CopyFileDefinition == 32) words += sjis("[ファイル定義体]");
            if (info.CopyScreenDefinition == 8) words += sjis("[画面定義体]");
            if (info.CopyFormDefinition == 16) words += sjis("[帳票定義体]");
            text += sjis("対象登録集 = ") + words + "\n";
        }
        if (has({10230030, 10630030})) {
            text += sjis("\nファイル固有オプション：\n");
            text += Line("対象ファイル = %s\n", s.Is(rs::SearchItem, "ON") ? dspFiles : noDspFiles);
            text += Line("集約方法 = %s\n",
                         s.Word(rs::FormationCollection,
                                {{"ON", "ファイル名＋編成で集約"}, {"OFF", "ファイル名のみで集約"}}));
        }
        text += sjis("\n出力指定オプション：\n");
        text += Line("出力方法 = %s\n",
                     s.Word(rs::OutputLayout, {{"NORMAL", "調査結果毎に出力"},
                                               {"ONETOONE", "対象項目と被対象項目の関係が１対１で出力"},
                                               {"ONETOMANY", "対象項目と被対象項目の関係が１対複数で出力"}}));
        text += Line("行番号出力 = %s\n", s.YesNo(rs::OutputLineNumber));
        if (s.Is(rs::OutputLineNumber, "ON"))
            text += Line("登録集展開 = %s\n",
                         s.Word(rs::CopyExtraction, {{"BEFORE", "登録集展開前"}, {"AFTER", "登録集展開後"}}));
        text += sjis("\nCSV出力オプション：\n");
        auto limit = [&](const char* name) { return s.Is(name, "OFF") ? sjis("制限なし") : s[name]; };
        text += Line("項目数制限 = %s\n", limit(rs::ItemNumberLimit));
        text += Line("区切り数制限 = %s\n", limit(rs::DelimiterNumberLimit));
        text += Line("ヘッダ出力 = %s\n", s.YesNo(rs::OutputHeader));
    }
    text += sjis("\n処理状況：\n");
    m_Pending.push_back(text);
    app->m_CommonProc.CloseActiveSystem(sys);
    return 1;
}
