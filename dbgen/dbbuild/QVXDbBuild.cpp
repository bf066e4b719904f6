// String table, message text formatting and the places of the compiler.
#include "dbgen/dbbuild/QVXDbBuild.h"

#include <unistd.h>

#include <map>

#include "dbgen/devlink/QVXDevLink.h"
#include "foundation/common/QVXRegFunc.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/fs/files.h"
#include "platform/fs/native_name.h"
#include "platform/fs/path.h"
#include "platform/text/sjis.h"

using platform::text::sjis;

// CQVXDbmApi::CompanionPath puts this in place of the database's extension, so changing it
// separates existing databases from their companions.
const char* const QVX_DB_EXT_COMPANION = ".qfl";
const char* const QVX_DB_EXT_LIST = ".log";
const char* const QVX_DB_EXT_CRI = ".cri";

std::string QVXDbReportName(const std::string& baseName) {
    return "FileList(" + baseName + ").TXT";
}

std::string QVXDbCommentListName(const std::string& baseName) {
    return "CaiList(" + baseName + ").txt";
}

namespace {

// The map is built on the first call and then kept. Entries with `%s` go through
// QVXDbFormatMessage, so the number and order of their placeholders must match the arguments at
// the place of use.
const std::map<int, const char*>& Table() {
    static const std::map<int, const char*> table = {
        {IDS_DBB_PROGRESS, "保守用データベース生成（開始)"},
        {IDS_DBB_TITLE_START, "保守用データベース生成（開始)"},
        {IDS_DBB_TITLE_SOURCE, "保守用データベース生成(資産選択)"},
        {IDS_DBB_TITLE_NAME, "保守用データベース生成(格納指示)"},
        {IDS_DBB_TITLE_FINAL, "保守用データベース生成(最終確認）"},
        {IDS_DBB_TITLE_START_COPY, "保守用データベース生成（開始）"},
        {IDS_DBB_TITLE_ENTRY, "保守用データベース生成（登録集展開指示）"},
        {IDS_DBB_TITLE_FINAL_COPY, "保守用データベース生成（最終確認）"},
        {IDS_DBB_FILTER_PROGRAM,
         "プロジェクトファイル(*.prj;*.hlv)|*.prj;*.hlv|ソース情報解析ファイル(*.sai)|*.sai||"},
        {IDS_DBB_FILTER_COPY,
         "プロジェクトファイル(*.prj)|*.prj|ＣＯＢＯＬ登録集(%s)|%s|画面帳票定義体(%s)|%s|UTF32用帳票定義体(%"
         "s)|%s|"
         "ファイル定義体(%s)|%s||"},
        {IDS_DBB_FILTER_DBM, "データベースファイル(*.dbm)|*.dbm||"},
        {IDS_DBB_COL_FILE, "ファイル名"},
        {IDS_DBB_COL_FOLDER, "フォルダ名"},
        {IDS_DBB_COL_SECTION, "展開先"},
        {IDS_DBB_COL_RECORD, "レコード名"},
        {IDS_DBB_COL_REPLACE, "置換文字列"},
        {IDS_DBB_LABEL_TYPE, "・データベース種別"},
        {IDS_DBB_LABEL_SYSTEM, "・選択システムＩＤ"},
        {IDS_DBB_LABEL_SOURCES, "・データベース生成元選択資産"},
        {IDS_DBB_LABEL_SUBFOLDER, "サブフォルダの指定"},
        {IDS_DBB_LABEL_DATABASE, "・生成データベース名"},
        {IDS_DBB_LABEL_COMMENT, "・コメント情報"},
        {IDS_DBB_LABEL_OPTION, "・オプション情報"},
        {IDS_DBB_SUBFOLDER_ON, "指定あり"},
        {IDS_DBB_SUBFOLDER_OFF, "指定なし"},
        {IDS_DBB_START_PROJECT,
         "指定したプロジェクトファイル内のCOBOL開発資産より、保守用データベースを生成します。生成する環境は以"
         "下のように"
         "なっています。確認してください。"},
        {IDS_DBB_START_TEAM,
         "指定したチーム環境内にリンクされたCOBOL開発資産より、保守用データベースを生成します。生成する環境は"
         "以下のように"
         "なっています。確認してください。"},
        {IDS_DBB_START_OTHER,
         "指定されたCOBOL開発資産より、保守用データベースを生成します。生成する環境は以下のようになっています"
         "。確認して"
         "ください。"},
        {IDS_DBB_START_COPY,
         "指定されたCOBOL開発資産より、保守用データベースを生成します。生成する環境は以下のようになっています"
         "。確認して"
         "ください。"},
        {IDS_DBB_TYPE_PROJECT, "プロジェクト用データベース"},
        {IDS_DBB_TYPE_TEAM, "チーム用データベース"},
        {IDS_DBB_TYPE_ORDINARY, "通常データベース"},
        {IDS_DBB_TYPE_COPY, "登録集用データベース"},
        {IDS_DBB_COMPILE_CAPTION, "登録集情報生成"},
        {IDS_DBB_STATUS_RUNNING, "処理中"},
        {IDS_DBB_STATUS_DONE, "処理が終了しました。"},
        {IDS_DBB_BUTTON_DONE, "終了"},
        {IDS_DBB_START_HLV,
         "指定されたHalvernプロジェクトファイル開発資産より、保守用データベースを生成します。生成する環境は以"
         "下のように"
         "なっています。確認ください。"},
        {IDS_DBB_TYPE_HLV, "Ｈａｌｖｅｒｎ用データベース"},
        {IDS_DBB_MOVE_CAPTION, "保守用データベース(移動)"},
        {IDS_DBB_MOVE_STATUS, "保守用データベース移動中"},
        {IDS_DBB_SUFFIX_SMD, "smd"},
        {IDS_DBB_SUFFIX_PMD, "pmd"},
        {IDS_DBB_FILTER_REDUCED, "画面帳票定義体(%s)|%s||"},
        {IDS_DBB_FILTER_SAI, "ソース情報解析ファイル(*.sai)|*.sai||"},
        {IDS_DBB_STATUS_PARTIAL,
         "処理が終了しました。次のソース情報解析ファイルは読み込めないため除きました。"},
        {IDS_DBB_SUFFIX_SMU, "smu"},
        {IDS_DBB_SUFFIX_PMU, "pmu"},
        {IDS_DBB_MSGFILE, "msgfile.csv"},
        {IDS_DBB_HELPFILE, "helpfile.csv"},
        {IDS_DBB_ANIMATION, "db.avi"},
    };
    return table;
}

// Requires a plain file as well as the execute right of this process, since a folder can carry
// that right too.
bool IsExecutableFile(const std::string& path) {
    return platform::fs::IsFile(path) && ::access(platform::fs::NativePath(path).c_str(), X_OK) == 0;
}

}  // namespace

// An unknown id gives a reference to a static empty text, so the caller gets a valid reference but
// no sign of the miss.
const std::string& QVXDbString(int id) {
    static const std::string empty;
    auto it = Table().find(id);
    return it == Table().end() ? empty : sjis(it->second);
}

// With the arguments 1, 2, 3 the text `a%db%uc%s` is sent on as `a%sb%s` with 1 and 2, then as
// `c%s` with 3, and the results are joined.
std::string QVXDbFormatMessage(const std::string& text, const std::vector<std::string>& args) {
    // The integer forms become "%s" so that the interface's formatter fills
    // them; it takes two texts at a time, so the text goes to it in chunks
    // that hold at most two placeholders each. "%" is never a trail byte.
    std::string out;
    std::string chunk;
    size_t used = 0;
    int inChunk = 0;
    auto flush = [&] {
        const std::string none;
        // The comparison comes before the subtraction because `used` can exceed the argument
        // count, and the unsigned difference would wrap to a huge number.
        const int left = static_cast<int>(args.size() > used ? args.size() - used : 0);
        // Placeholders beyond the last argument are not counted: three placeholders with one
        // argument give a count of 1 in the first chunk and 0 in the second.
        const int count = left < inChunk ? left : inChunk;
        const std::string& p1 = count >= 1 ? args[used] : none;
        const std::string& p2 = count >= 2 ? args[used + 1] : none;
        out += QVXFormatMessageText(chunk, p1, p2, count);
        // Advances by the placeholders of the chunk, not by the arguments found, so each
        // placeholder keeps its own argument position.
        used += static_cast<size_t>(inChunk);
        chunk.clear();
        inChunk = 0;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (c != '%') {
            chunk += c;
            continue;
        }
        if (next == '%') {
            // Stays doubled because the chunk is itself a format text for QVXFormatMessageText.
            // Skipping the second sign keeps `%%d` from being read as a placeholder.
            chunk += "%%";
            ++i;
            continue;
        }
        // Number of characters after the percent sign that belong to the placeholder: 1 for `%d`,
        // 2 for `%ld`.
        size_t skip = 0;
        if (next == 's' || next == 'd' || next == 'i' || next == 'u')
            skip = 1;
        else if (next == 'l' && i + 2 < text.size() && (text[i + 2] == 'd' || text[i + 2] == 'u'))
            skip = 2;
        if (skip == 0) {
            // Any other sequence is no placeholder; keep the "%" alone.
            chunk += "%%";
            // The next character is not skipped; the following round handles it as ordinary text.
            // A percent sign at the very end of the text also comes here.
            continue;
        }
        chunk += "%s";
        i += skip;
        if (++inChunk == 2) flush();
    }
    // Sends the rest, which holds one placeholder or none; text after the last full pair would be
    // lost without it.
    flush();
    return out;
}

std::string QVXGetProductFolder() {
    CQVXRegAccess reg;
    const CQVXLocalMachine* machine = reg.ReadLocalMachine();
    return machine ? machine->GetProductDir() : std::string();
}

std::string QVXGetCobolFolder() {
    return GetRegStrData(REGKEY_COBOL, "Product_Directory", std::string(), 1024);
}

// Looks for the program in the given folder first and then in a `bin` folder beside it:
// `/opt/cobol/` leads to `/opt/cobol/kcobolc` and then `/opt/bin/kcobolc`. An empty result means
// that neither is an executable file.
std::string QVXFindCobolCompiler(const std::string& cobolFolder) {
    if (cobolFolder.empty()) return {};
    // A folder written with its separator does not get a second one.
    const std::string folder = cobolFolder.back() == '/' && cobolFolder.size() > 1
                                   ? cobolFolder.substr(0, cobolFolder.size() - 1)
                                   : cobolFolder;
    const std::string program = "kcobolc";
    const std::string inFolder = platform::fs::ResolveCaseInsensitive(platform::fs::Join(folder, program));
    if (IsExecutableFile(inFolder)) return inFolder;
    // Depends on the separator having been cut off above, so that the parent is taken from the
    // folder's own name; a lone `/` is kept as it is.
    const std::string bin = platform::fs::Join(platform::fs::DirName(folder), "bin");
    const std::string beside = platform::fs::ResolveCaseInsensitive(platform::fs::Join(bin, program));
    if (IsExecutableFile(beside)) return beside;
    return {};
}

// Splits at blanks and tabs outside double quotes and drops the quotes themselves: `-o "a b"`
// gives `-o` and `a b`, and `x"y z"` gives the one word `xy z`. A quote left open runs to the end
// of the line.
std::vector<std::string> QVXSplitCommandLine(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            // A quote alone starts a word, so `""` yields an empty word instead of vanishing.
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no blank after it to close it, so it is added here.
    if (inWord) words.push_back(word);
    return words;
}

// `/a/b` gives `/a`, and `/a` gives `/`, not an empty text. A name without a slash gives an empty
// result.
std::string QVXFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}
