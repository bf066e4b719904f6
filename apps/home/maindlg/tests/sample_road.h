// The main road on the payroll sample: its programs compiled into analysis
// files, its system registered by its own program, and the real document
// work program in the product folder.
#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "apps/home/maindlg/tests/main_window_fixture.h"
#include "apps/home/runs/CQVXResourceManegementFile.h"
#include "apps/home/settings/CQVXSpcOptSheet.h"
#include "apps/home/targets/CQVXSelectResourceDlg.h"
#include "apps/testsupport/real_run.h"
#include "platform/fs/native_name.h"
#include "platform/process/process.h"
#include "platform/testing/qvtest.h"
#include "platform/ui/folder_dialog.h"
#include "platform/ui/property_sheet.h"
#include "reclayout/tests/emf_probe.h"
#include "writers/tests/docx_reader.h"

namespace hometest {

// Prepares the product with the real work program and its templates,
// compiles the sample's programs into work/src and registers the system
// "SAMPLE" in work/system: for the sample's system by its own program,
// named as given (else by its id); for the shipped default system as the
// system picker makes a new Linux system of it, nameless. The analysis
// files in name order (empty when a step failed, with the failure recorded).
inline std::vector<std::string> PrepareSampleSystem(const qvtest::TempDir& product,
                                                    const qvtest::TempDir& work, StartingSystem starting,
                                                    const std::string& systemName = "") {
    namespace fs = std::filesystem;
    qvapptest::PrepareProduct(product.path(), "\"CurrentVersion\"=\"V72L10\"\n");
    qvapptest::InstallTemplates(product.path(), QV_TEMPLATE_DIR);
    fs::remove(product.file("qvfilelink"));
    fs::create_symlink(qvtest::BuildBinDir() + "/qvfilelink", product.file("qvfilelink"));
    fs::create_directories(work.path() / "src");
    const fs::path sample = fs::path(qvtest::SourceDir()) / "samples" / "payroll";
    const std::string cbi = work.file("payroll.cbi");
    qvtest::WriteFile(cbi, "SAI=YES\r\nLIB=\"" + (sample / "copy").string() +
                               "\"\r\nCOB_LIB_SUFFIX=cbl,cob\r\nSRF=FIX,FIX\r\n");
    std::vector<std::string> sais;
    for (const auto& e : fs::directory_iterator(sample / "src")) {
        if (e.path().extension() != ".cob") continue;
        const std::string source = work.file("src/" + e.path().filename().string());
        fs::copy_file(e.path(), source, fs::copy_options::overwrite_existing);
        const auto r = platform::process::Run({qvtest::BuildBinDir() + "/kcobolc", "-i", cbi, source});
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        if (r.exitCode != 0) return {};
        sais.push_back(work.file("src/" + e.path().stem().string() + ".sai"));
    }
    std::sort(sais.begin(), sais.end());
    if (starting == StartingSystem::shippedDefault) {
        // The picker's copy of the default system, made the active system;
        // the picker asks a new system's password and keeps its form.
        const std::string password = "$argon2id$stored";
        fs::create_directories(work.path() / "system");
        CQVXSysManage made = HomeTest::ReadSmf(product.file("Default/Default.SMF"));
        HomeTest::PickerSettings(made, "SAMPLE", password, 2);
        HomeTest::WriteSmf(work.file("system/SAMPLE.SMF"), made);
        EXPECT_EQ(
            qvapptest::WriteSystemList("SAMPLE", work.str() + "/system", 2, "SAMPLE", true, password, 1), 0);
        return sais;
    }
    std::vector<std::string> make = {qvtest::BuildBinDir() + "/qvsamplesys", work.file("system"), "SAMPLE"};
    if (!systemName.empty()) make.push_back(systemName);
    const auto made = platform::process::Run(make);
    EXPECT_EQ(made.exitCode, 0) << made.out << made.err;
    if (made.exitCode != 0) return {};
    return sais;
}

// A file record whose date is redefined by its year and month-day, with
// an item that starts the record layout's second row of 50 bytes.
inline constexpr char kDatedHistory[] =
    "000100 IDENTIFICATION DIVISION.\n"
    "000200 PROGRAM-ID. HISTLOG.\n"
    "000300 ENVIRONMENT DIVISION.\n"
    "000400 INPUT-OUTPUT SECTION.\n"
    "000500 FILE-CONTROL.\n"
    "000600     SELECT HIST-FILE ASSIGN TO HISTF.\n"
    "000700 DATA DIVISION.\n"
    "000800 FILE SECTION.\n"
    "000900 FD  HIST-FILE.\n"
    "001000 01  HIST-REC.\n"
    "001100     03  HIST-DATE           PIC 9(08).\n"
    "001200     03  HIST-DATE-R  REDEFINES  HIST-DATE.\n"
    "001300         05  HIST-YYYY       PIC 9(04).\n"
    "001400         05  HIST-MMDD       PIC 9(04).\n"
    "001500     03  HIST-NOTE           PIC X(42).\n"
    "001600     03  HIST-CODE           PIC X(02).\n"
    "001700 PROCEDURE DIVISION.\n"
    "001800     OPEN INPUT HIST-FILE.\n"
    "001900     CLOSE HIST-FILE.\n"
    "002000     STOP RUN.\n";

// Compiles kDatedHistory into work/src beside the sample's programs; its
// analysis file (empty when the compile failed, with the failure recorded).
inline std::string AddDatedHistory(const qvtest::TempDir& work) {
    qvtest::WriteFile(work.file("src/HISTLOG.cob"), kDatedHistory);
    const auto compiled = platform::process::Run(
        {qvtest::BuildBinDir() + "/kcobolc", "-i", work.file("payroll.cbi"), work.file("src/HISTLOG.cob")});
    EXPECT_EQ(compiled.exitCode, 0) << compiled.out << compiled.err;
    if (compiled.exitCode != 0) return {};
    return work.file("src/HISTLOG.sai");
}

// Answers the next design option sheet: the cover switch on the first page
// and the clause rows' button on the data layout page, then OK.
inline void SetCoverAndClauseRows(DialogRecorder& dialogs, bool cover, int clauseButton) {
    namespace ui = platform::ui;
    dialogs.OnDialog(0, [cover, clauseButton](ui::Dialog& dialog) {
        auto& sheet = dynamic_cast<CQVXSpcOptSheet&>(dialog);
        ui::CheckControl(sheet.GetActivePage(), 1142, cover);
        sheet.SetActivePage(9);
        ui::ClickControl(sheet.GetActivePage(), clauseButton);
        sheet.PressButton(ui::PSBTN_OK);
    });
}

// The texts of the pictures of the documents whose names (UTF-8) hold the
// part, the pages of a document one below the other as they are read.
inline std::vector<probe::Text> DrawnTexts(const std::map<std::string, wordtest::DocxContent>& docs,
                                           const std::string& part) {
    std::vector<probe::Text> texts;
    for (const auto& [name, doc] : docs) {
        if (name.find(part) == std::string::npos) continue;
        int top = 0;
        for (const std::string& path : doc.pictures) {
            const probe::Page page = probe::Read(path);
            EXPECT_TRUE(page.valid) << path;
            for (probe::Text t : page.texts) {
                t.y += top;
                texts.push_back(t);
            }
            top += page.bounds[3] + 1;
        }
    }
    return texts;
}

// Chooses the targets in the target selection dialog as a user does: the
// folder added without its subfolders, every row ticked, OK. The window
// then holds the folder's analysis files, all chosen.
inline void ChooseTargetsInDialog(DialogRecorder& dialogs, CQVHOMEDlg& d, const std::string& folder,
                                  std::vector<std::string> expected) {
    namespace ui = platform::ui;
    using Dlg = CQVXSelectResourceDlg;
    int rows = -1;
    dialogs.OnDialog(Dlg::IDD, [&](ui::Dialog& dialog) {
        ui::PushFolderBrowseScript(
            [folder](const ui::FolderBrowseRequest&) { return std::optional<std::string>(folder); });
        ui::CheckControl(&dialog, Dlg::IDC_SUBFOLDERS, false);
        EXPECT_TRUE(ui::ClickControl(&dialog, Dlg::IDC_ADD_FOLDER));
        EXPECT_TRUE(ui::ClickControl(&dialog, Dlg::IDC_SELECT_ALL));
        rows = static_cast<Dlg&>(dialog).GetRowCount();
        EXPECT_TRUE(ui::ClickControl(&dialog, ui::IDOK));
    });
    EXPECT_TRUE(ui::ClickControl(&d, CQVHOMEDlg::IDC_SELECT_TARGETS));
    dialogs.OnDialog(Dlg::IDD, [](ui::Dialog&) {});
    EXPECT_EQ(rows, static_cast<int>(expected.size()));
    std::vector<std::string> chosen = d.m_KnownPaths;
    std::sort(chosen.begin(), chosen.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(chosen, expected);
    EXPECT_EQ(d.m_KnownMarks, std::vector<std::string>(expected.size(), "1"));
    EXPECT_EQ(d.m_nTargetKind, 1);
}

// The update times of an update-time file, by its lines' name and folder.
inline std::map<std::string, std::string> UpdateTimes(const std::string& file) {
    std::map<std::string, std::string> times;
    const std::string text = qvtest::ReadFile(file);
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find('\t'), second = line.find('\t', first + 1);
        if (second != std::string::npos)
            times[line.substr(first + 1, second - first - 1) + "/" + line.substr(0, first)] =
                line.substr(second + 1);
        at = end + 1;
    }
    return times;
}

// A file's last change as the update-time file shows it, in local time.
inline std::string LastChange(const std::string& path) {
    const auto written = std::filesystem::last_write_time(platform::fs::NativePath(path));
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
    return text;
}

// Every target in the update-time file: before the run never output,
// after it with its file's last change.
inline void ExpectUpdateTimes(const std::map<std::string, std::string>& before, const std::string& file,
                              const std::vector<std::string>& targets) {
    std::map<std::string, std::string> never, changed;
    for (const std::string& target : targets) {
        never[target] = CQVXResourceManegementFile::kNeverOutput;
        changed[target] = LastChange(target);
    }
    EXPECT_EQ(before, never) << "the selection wrote the targets unoutput";
    EXPECT_EQ(UpdateTimes(file), changed);
}
inline void ExpectUpdateTimes(const std::string& file, const std::vector<std::string>& targets) {
    std::map<std::string, std::string> changed;
    for (const std::string& target : targets) changed[target] = LastChange(target);
    EXPECT_EQ(UpdateTimes(file), changed);
}

// The run's log after a good run on the sample: the database child's start,
// the comments' step, the document child's start followed by the work
// program's own lines naming each document written, the temporary
// database deleted and the update times written, in that order.
inline void ExpectSampleRunLog(const std::string& log, const std::function<std::string(const char*)>& msg,
                               const std::vector<std::string>& documents) {
    std::string expected =
        msg("MS_TOP_INF_0460") + "\n" + msg("MS_TOP_INF_0480") + "\n" + msg("MS_TOP_INF_0460") + "\n";
    const size_t start = log.find(expected);
    ASSERT_NE(start, std::string::npos) << platform::text::ToUtf8(log);
    const size_t children = start + expected.size();
    size_t at = children;
    for (const std::string& document : documents) {
        const size_t found = log.find(document + "\n", children);
        EXPECT_NE(found, std::string::npos) << "the work program's log names " << document;
        if (found != std::string::npos) at = std::max(at, found);
    }
    const std::string end = msg("MS_TOP_INF_0580") + "\n" + msg("MS_TOP_INF_0620") + "\n";
    EXPECT_NE(log.find(end, at), std::string::npos) << platform::text::ToUtf8(log);
}

}  // namespace hometest
