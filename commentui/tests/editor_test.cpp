// The real grammar editor started by the edit entry. A wrapper in the
// product folder records the editor's process id and becomes the editor, so
// that the test can see its command line and end it. The waits are long
// enough for a loaded machine.
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "cmtdlg_fixture.h"
#include "commentui/CQVXCrfFileDlg.h"

using namespace cmtdlgtest;
namespace ui = platform::ui;
namespace fs = std::filesystem;

namespace {

TEST_F(Host, EditStartsTheRealGrammarEditor) {
    const std::string grammars = dir.file("g");
    const std::string product = dir.file("product");
    fs::create_directories(grammars);
    fs::create_directories(product);
    qvtest::WriteFile(grammars + "/base.crf", GrammarText());
    const std::string real = std::string(QVGRAMMAR_DIR) + "/qvgrammar";
    const std::string pidFile = product + "/editor.pid";
    qvtest::WriteFile(product + "/qvgrammar", "#!/bin/sh\necho $$ > \"" + pidFile + ".tmp\"\nmv \"" +
                                                  pidFile + ".tmp\" \"" + pidFile + "\"\nexec \"" + real +
                                                  "\" \"$@\"\n");
    fs::permissions(product + "/qvgrammar", fs::perms::owner_all);
    Put(block.szPathB, grammars);
    Put(block.szProductFolder, product);
    ui::PushDialogScript([](ui::Dialog& d) {
        SelectRow(d, CQVXCrfFileDlg::IDC_LIST, 0);
        ui::ClickControl(&d, CQVXCrfFileDlg::IDC_EDIT);
    });
    ASSERT_EQ(Entry<BlockEntry>("QVXCommentRuleFileEdit")(&block, HelpProc, MessageProc), 0);
    for (int i = 0; i < 3000 && !fs::exists(pidFile); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(pidFile));
    const pid_t pid = std::stoi(qvtest::ReadFile(pidFile));
    const std::string exe = "/proc/" + std::to_string(pid) + "/exe";
    // The new program's arguments appear a moment after its file does.
    const std::string args = "/proc/" + std::to_string(pid) + "/cmdline";
    std::string cmdline;
    for (int i = 0; i < 3000; ++i) {
        std::error_code ec;
        if (fs::read_symlink(exe, ec) == fs::path(real)) {
            cmdline = qvtest::ReadFile(args);
            if (!cmdline.empty()) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::error_code ec;
    const fs::path running = fs::read_symlink(exe, ec);
    ::kill(pid, SIGTERM);
    EXPECT_EQ(fs::canonical(running, ec), fs::canonical(real, ec));
    const std::string path = grammars + "/base.crf";
    EXPECT_NE(cmdline.find(std::string(1, '\0') + path + '\0' + path), std::string::npos);
}

}  // namespace
