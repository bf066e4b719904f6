// Test host of the comment dialog library: the library loaded by name, its
// entries, recording callbacks and helpers for scripted dialogs.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "commentui/QVXCmtDlgCommon.h"
#include "commentui/qvcmtdlg.h"
#include "platform/module/library.h"
#include "platform/testing/qvtest.h"
#include "platform/ui/dialog.h"

namespace cmtdlgtest {

struct Shown {
    std::string text;
    int kind;
    unsigned style;
};

// Messages the library handed to the host, and the answers the host gives
// (IDOK when none is queued).
extern std::vector<Shown> g_messages;
extern std::deque<int> g_answers;
extern std::vector<int> g_topics;
void HelpProc(uint32_t value, int topic, int command, int reserved);
int MessageProc(const char* text, int kind, unsigned style);

// The library's text of a message string number (CP932).
std::string Text(int stringId, const char* arg = nullptr);
bool WasShown(int stringId, const char* arg = nullptr);

// The library and the dictionary library, loaded by name.
platform::module::Library& CmtDlg();
void* DictModule();

template <class F>
F Entry(const char* name) {
    F f = CmtDlg().GetProc<F>(name);
    EXPECT_NE(f, nullptr) << name;
    return f;
}

using BlockEntry = int (*)(tagQVXDLGPARAM*, QVXHelpProc, QVXMessageProc);
using ModuleEntry = int (*)(tagQVXDLGPARAM*, void**, QVXHelpProc, QVXMessageProc);

void Put(char* field, const std::string& text);
CQVXListCtrl* ListOf(platform::ui::Dialog& dialog, int id);
// Clicks a control of the dialog after selecting a list row.
void SelectRow(platform::ui::Dialog& dialog, int listId, int row);
void Type(platform::ui::Dialog& dialog, int id, const std::string& text);

// A grammar file with a description and leaf keywords of the program notes.
std::string GrammarText(const char* description = "説明");

class Host : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    qvtest::TempDir dir;
    tagQVXDLGPARAM block{};
};

}  // namespace cmtdlgtest
