// Start-up helpers of the interactive programs.
#include "platform/ui/app_start.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>

#include "platform/registry/registry.h"
#include "platform/text/sjis.h"
#include "platform/ui/message_box.h"

namespace platform::ui {

using platform::text::sjis;

// Handles what a program may need before its main window: spotting a usage request, loading
// Japanese texts for Qt's own dialogs, and wording and showing start-up faults. Fault texts are
// CP932 and become UTF-8 only when written to stderr. The two Missing...Text functions just build
// a text, while ReportStartupFault shows one on the terminal and then in a box.
bool AsksForUsage(const std::vector<std::string>& args) {
    for (const std::string& arg : args)
        if (arg == "--help" || arg == "-h" || arg == "-?" || arg == "/?") return true;
    return false;
}

namespace {

// The kinds the file and folder dialogs show in their type column, which
// the distribution's qtbase_ja leaves in English; every other text is
// left to the translators installed before.
class FileKindTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    // The texts come from the table below and no file is loaded, so the base class would report
    // this translator as empty.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0 || !source) return {};
        static const char* const kTexts[][2] = {
            {"Folder", "フォルダ"},
            {"Drive", "ドライブ"},
            {"Shortcut", "ショートカット"},
            {"Unknown", "不明"},
        };
        for (const auto& [english, japanese] : kTexts)
            if (qstrcmp(source, english) == 0) return QString::fromUtf8(japanese);
        // A null QString tells Qt to go on to the next translator.
        return {};
    }
};

}  // namespace

bool LoadQtTranslations() {
    // The application object must exist first, since it becomes the parent of both translators.
    if (!QCoreApplication::instance()) return false;
    const QLocale locale;
    if (locale.language() != QLocale::Japanese) return false;
    // Owned by the application, which outlives every window.
    auto* translator = new QTranslator(QCoreApplication::instance());
    // The search falls back from the full locale name to the language, for example from
    // qtbase_ja_JP to qtbase_ja.
    if (!translator->load(locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    // Qt asks the most recently installed translator first, so this one must follow qtbase to get
    // its say on the file kinds.
    QCoreApplication::installTranslator(new FileKindTexts(QCoreApplication::instance()));
    return true;
}

void TellOnTerminal(const std::string& program, const std::string& text, const std::string& file) {
    // Bytes can be dropped from the end without splitting a character, as CR and LF lie below the
    // range of CP932 trail bytes.
    std::string line = text;
    // Catalogue texts may end in line breaks.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    // "Cannot open\r\n" with file "a.dat" gives "Cannot open: a.dat"; an empty text leaves the
    // file name alone.
    if (!file.empty()) line += (line.empty() ? "" : ": ") + file;
    std::fprintf(stderr, "%s: %s\n", program.c_str(), platform::text::ToUtf8(line).c_str());
    std::fflush(stderr);
}

void ReportStartupFault(const std::string& program, const std::string& text) {
    // Printed and flushed before the box opens, so the text is on the terminal whatever becomes of
    // the box.
    TellOnTerminal(program, text);
    MessageBox(nullptr, text, program, MB_OK | MB_ICONERROR);
}

std::string MissingProductSettingsText() {
    namespace reg = platform::registry;
    const char* override = std::getenv("QVX_REGISTRY_DIR");
    // A variable set to an empty string counts as unset, which selects both the machine directory
    // and the reinstall advice.
    const bool overridden = override && *override;
    const std::string dir = overridden ? std::string(override) : reg::MachineRegistryDir();
    std::string text = sjis("製品の設定（HKLM）が読めません: ") + dir + "/HKLM.reg\r\n";
    if (overridden)
        text += sjis(
            "QVX_REGISTRY_DIR が指すフォルダに製品の HKLM.reg を取り込むか"
            "（qvreg import <インストール先>/share/qv-mirvel/registry/HKLM.reg）、"
            "QVX_REGISTRY_DIR を外してください。");
    else
        text += sjis(
            "インストール先（cmake --install）の bin フォルダにあるプログラムを起動してください。"
            "インストールをし直すと設定が置かれます。");
    return text;
}

std::string MissingCatalogueText(const std::string& path) {
    return sjis("メッセージファイルを読めません: ") + path + "\r\n" +
           sjis("製品フォルダのファイルがそろっているか確かめ、インストールをし直してください。");
}

}  // namespace platform::ui
