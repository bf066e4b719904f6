// The real grammar editor started by the edit entry.
#include <QTreeWidget>
#include <chrono>
#include <filesystem>
#include <thread>

#include "cmtdlg_fixture.h"
#include "commentui/CQVXCrfFileDlg.h"
#include "platform/process/process.h"

using namespace cmtdlgtest;
namespace ui = platform::ui;

namespace {

TEST_F(Host, EditStartsTheRealGrammarEditor) {
    const std::string grammars = dir.file("g");
    std::filesystem::create_directories(grammars);
    qvtest::WriteFile(grammars + "/base.crf", GrammarText());
    Put(block.szPathB, grammars);
    Put(block.szProductFolder, QVGRAMMAR_DIR);
    ui::PushDialogScript([](ui::Dialog& d) {
        SelectRow(d, CQVXCrfFileDlg::IDC_LIST, 0);
        ui::ClickControl(&d, CQVXCrfFileDlg::IDC_EDIT);
    });
    EXPECT_EQ(Entry<BlockEntry>("QVXCommentRuleFileEdit")(&block, HelpProc, MessageProc), 0);
}

}  // namespace
