// Copy-library compile: the compiler's command, its run behind the progress
// dialog with its output in the compile log, and the SAI file it leaves.
#include "dbgen/dbbuild/CQVXDbcompileDlg.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>
#include <mutex>
#include <thread>

#include "dbgen/dbbuild/CProgressDlg.h"
#include "dbgen/dbbuild/CQVXDbPropSheet.h"
#include "dbgen/dbbuild/QVXDbBuild.h"
#include "dbgen/devlink/CQVXEntInterface.h"
#include "platform/except/exceptions.h"
#include "platform/fs/file.h"
#include "platform/fs/files.h"
#include "platform/fs/path.h"
#include "platform/process/process.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/shell_open.h"

using platform::ui::FromQString;
using platform::ui::ToQString;

namespace {

// One compiler run, shared by the waiting caller and the thread that runs
// it: a caller that gives up waiting leaves the run to finish on its own.
struct CompileRun {
    std::mutex lock;
    bool done = false;
    platform::process::RunResult result;
};

// The compiler's diagnostic lines of the log, at most a screenful.
std::string Diagnostics(const std::string& log) {
    std::string out;
    int count = 0;
    size_t pos = 0;
    while (pos < log.size() && count < 40) {
        size_t eol = log.find('\n', pos);
        std::string line = log.substr(pos, eol == std::string::npos ? std::string::npos : eol - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // "file(line): E text" and "file(line): W text".
        if (line.find("): E ") != std::string::npos || line.find("): W ") != std::string::npos ||
            line.find("): S ") != std::string::npos) {
            out += line + "\r\n";
            ++count;
        }
        if (eol == std::string::npos) break;
        pos = eol + 1;
    }
    return out;
}

std::string ReadText(const std::string& path) {
    try {
        platform::fs::File file(path, platform::fs::File::modeRead);
        std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
        bytes.resize(file.Read(bytes.data(), bytes.size()));
        return bytes;
    } catch (const platform::FileException&) {
        return {};
    }
}

}  // namespace

CQVXDbcompileDlg::CQVXDbcompileDlg(QWidget* parent) : Dialog(parent, IDD) {}

CQVXDbcompileDlg::~CQVXDbcompileDlg() = default;

int CQVXDbcompileDlg::ShowMessage(const std::string& id) {
    return m_pSheet && m_pSheet->m_pMsgMap ? m_pSheet->m_pMsgMap->ShowMessageWindow(id) : 0;
}

int CQVXDbcompileDlg::ShowMessage(const std::string& id, const std::string& text) {
    return m_pSheet && m_pSheet->m_pMsgMap ? m_pSheet->m_pMsgMap->ShowMessageWindow(id, text) : 0;
}

void CQVXDbcompileDlg::BuildPaths() {
    if (!m_pSheet) return;
    m_strProgram = m_pSheet->m_strWorkFolder + m_pSheet->m_strCopyProgram;
    m_strOptionFile = m_pSheet->m_strWorkFolder + m_pSheet->m_strOptionFile;
    m_strLogFile = m_pSheet->m_strWorkFolder + m_pSheet->m_strCompileLog;
}

int CQVXDbcompileDlg::BuildCompileCommand() {
    m_strCobolFolder = QVXGetCobolFolder();
    if (m_strCobolFolder.empty() || !m_pSheet) return 0;
    BuildPaths();
    const std::string compiler = QVXFindCobolCompiler(m_strCobolFolder);
    if (compiler.empty()) return 0;
    // "-i" with no file first, as the product's command line has it.
    m_Arguments = {compiler, "-i", "-i", m_strOptionFile, "-M", m_strProgram};
    m_strCommand =
        compiler + " -i " + " -i " + "\"" + m_strOptionFile + "\"" + " -M " + "\"" + m_strProgram + "\"";
    return 1;
}

int CQVXDbcompileDlg::RunCompile() {
    if (!m_pSheet || m_Arguments.empty()) {
        ShowMessage("MS_DBM_ERR_0304");
        return COMPILE_FAILED;
    }
    // A SAI file of an earlier run must not pass for this run's.
    const std::string sai = platform::fs::ReplaceExtension(m_strProgram, ".sai");
    platform::fs::RemoveFile(sai);
    try {
        platform::fs::File log(m_strLogFile,
                               platform::fs::File::modeCreate | platform::fs::File::modeReadWrite);
        log.Close();
    } catch (const platform::FileException&) {
        // The log is written when the compiler ends; its folder failing
        // shows then as a compile without SAI file.
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto dialog = std::make_unique<CProgressDlg>(
        IDS_DBB_COMPILE_CAPTION, QVXGetProductFolder() + "/" + QVXDbString(IDS_DBB_ANIMATION));
    dialog->m_bNoWorker = 1;
    // The wizard waits, disabled, while its message loop runs for the dialog.
    dialog->Create(m_pSheet->isVisible() ? m_pSheet : nullptr);
    if (!m_pSheet->m_bHideProgress) dialog->show();

    // The log is read for its diagnostics and shown in the system's texts:
    // our compiler is asked for them in Shift-JIS, whatever the locale.
    std::vector<std::string> arguments = m_Arguments;
    if (platform::text::EqualsNoCase(platform::fs::FileName(arguments[0]), "kcobolc"))
        arguments.insert(arguments.begin() + 1, "--raw");
    auto run = std::make_shared<CompileRun>();
    std::thread([run, argv = std::move(arguments), logPath = m_strLogFile] {
        platform::process::RunResult result = platform::process::Run(argv);
        if (result.started) {
            try {
                platform::fs::AtomicWriteFile(logPath, result.out + result.err,
                                              platform::fs::Durability::withRun);
            } catch (const platform::FileException&) {
            }
        }
        std::lock_guard<std::mutex> guard(run->lock);
        run->result = std::move(result);
        run->done = true;
    }).detach();

    auto finished = [&run] {
        std::lock_guard<std::mutex> guard(run->lock);
        return run->done;
    };
    while (!finished() && !dialog->WaitForWorker()) {
    }
    dialog.reset();
    QApplication::restoreOverrideCursor();

    bool started = true;
    int exitCode = platform::process::kStillActive;
    if (finished()) {
        std::lock_guard<std::mutex> guard(run->lock);
        started = run->result.started;
        exitCode = run->result.exitCode;
    }
    if (!started) {
        // The compiler exists but cannot be run.
        ShowMessage("MS_DBM_ERR_0304");
        return COMPILE_FAILED;
    }

    auto entry = std::make_unique<CQVXEntEntryFiles>();
    entry->m_bySourceType = QVX_SRC_SAI;
    entry->m_strPath = m_strProgram;
    const bool saiWritten = entry->ConvertSuffix(nullptr, 0) != 0;
    m_pSheet->m_strCompiledSai = entry->m_strSaiPath;

    // A source analysed with errors still gives its SAI file: the database
    // is built from it and the run's log names it with the diagnostics.
    const bool withErrors = exitCode == kAnalysedWithErrors && saiWritten;
    if ((exitCode != 0 && !withErrors) || !saiWritten) {
        const std::string text = QVXDbFormatMessage(
            m_pSheet->m_pMsgMap ? m_pSheet->m_pMsgMap->GetMessage("MS_DBM_ERR_0239") : std::string(),
            {std::to_string(exitCode)});
        if (ShowMessage("MS_DBM_ERR_0239", text) == platform::ui::IDYES)
            platform::ui::ShellOpen(m_strLogFile, std::string());
        return COMPILE_FAILED;
    }
    if (withErrors) {
        const std::string log = ReadText(m_strLogFile);
        m_pSheet->ReportWarning("MS_DBM_0010", m_strProgram + "\r\n" + Diagnostics(log));
    } else {
        ShowMessage("MS_DBM_0004");
    }
    if (m_pSheet->m_pExpInterface) m_pSheet->m_pExpInterface->m_EntryFiles.push_back(std::move(entry));
    return COMPILE_OK;
}

bool CQVXDbcompileDlg::OnInitDialog() {
    setWindowTitle(ToQString(QVXDbString(IDS_DBB_COMPILE_CAPTION)));
    m_strCobolFolder = QVXGetCobolFolder();
    BuildPaths();
    std::string compiler = QVXFindCobolCompiler(m_strCobolFolder);
    if (compiler.empty()) {
        std::string folder = m_strCobolFolder;
        if (!folder.empty() && folder.back() == '/') folder.pop_back();
        compiler = folder + "/kcobolc";
    }
    m_strCommand = compiler + " -i " + m_strOptionFile + " -M " + m_strProgram;
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto* program = platform::ui::MakeControl<QLineEdit>(this, IDC_PROGRAM, ToQString(m_strProgram));
    auto* cobol = platform::ui::MakeControl<QLineEdit>(this, IDC_FOLDER, ToQString(m_strCobolFolder));
    auto* command = platform::ui::MakeControl<QLineEdit>(this, IDC_COMMAND, ToQString(m_strCommand));
    form->addRow(QString::fromUtf8("プログラム："), program);
    form->addRow(QString::fromUtf8("COBOLフォルダ："), cobol);
    form->addRow(QString::fromUtf8("コマンド："), command);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    auto* ok = platform::ui::MakeControl<QPushButton>(this, platform::ui::IDOK, QString::fromUtf8("OK"));
    auto* cancel =
        platform::ui::MakeControl<QPushButton>(this, platform::ui::IDCANCEL, QString::fromUtf8("キャンセル"));
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    return true;
}

void CQVXDbcompileDlg::OnOK() {
    m_strProgram = FromQString(GetDlgItemAs<QLineEdit>(IDC_PROGRAM)->text());
    m_strCobolFolder = FromQString(GetDlgItemAs<QLineEdit>(IDC_FOLDER)->text());
    m_strCommand = FromQString(GetDlgItemAs<QLineEdit>(IDC_COMMAND)->text());
    // The edited command is split into its words; no shell sees it.
    m_Arguments = QVXSplitCommandLine(m_strCommand);
    EndDialog(RunCompile());
}
