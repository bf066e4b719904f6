// Test host helpers.
#include "cmtdlg_fixture.h"

#include <QLineEdit>
#include <cstring>

#include "commentui/CQVCMTDLGApp.h"
#include "platform/text/sjis.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/folder_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"

namespace cmtdlgtest {

// These three globals are the link between the host callbacks and the test bodies: the callbacks
// append to the records and take answers from the queue. Host::SetUp empties them, so a test that
// runs several dialogs has to clear them itself between runs.
std::vector<Shown> g_messages;
std::deque<int> g_answers;
std::vector<int> g_topics;

void HelpProc(uint32_t, int topic, int, int) {
    g_topics.push_back(topic);
}

int MessageProc(const char* text, int kind, unsigned style) {
    g_messages.push_back({text, kind, style});
    if (g_answers.empty()) return platform::ui::IDOK;
    // Answers are used up in the order they were queued, one for each message, including messages
    // that only inform.
    const int answer = g_answers.front();
    g_answers.pop_front();
    return answer;
}

std::string Text(int stringId, const char* arg) {
    std::string text = CQVCMTDLGApp::LoadString(stringId);
    const size_t at = text.find("%s");
    // Only the first %s is filled in. Without an argument the placeholder stays in the text.
    if (arg && at != std::string::npos) text.replace(at, 2, arg);
    return text;
}

bool WasShown(int stringId, const char* arg) {
    const std::string text = Text(stringId, arg);
    // Matches the full text against every message since the last clear, so it says nothing about
    // order or count.
    for (const Shown& s : g_messages)
        if (s.text == text) return true;
    return false;
}

platform::module::Library& CmtDlg() {
    static platform::module::Library lib;
    // The library is loaded on first use and stays loaded for later tests. After a failed load the
    // next call tries again.
    if (!lib.Handle()) {
        EXPECT_TRUE(lib.Load(QVCMTDLG_LIB_DIR, "QVCMTDLG.DLL"));
    }
    return lib;
}

void* DictModule() {
    static platform::module::Library lib;
    if (!lib.Handle()) {
        EXPECT_TRUE(lib.Load(QVCMTDLG_LIB_DIR, "QVDICTLIB.DLL"));
    }
    return lib.Handle();
}

void Put(char* field, const std::string& text) {
    std::strcpy(field, text.c_str());
}

CQVXListCtrl* ListOf(platform::ui::Dialog& dialog, int id) {
    return dynamic_cast<CQVXListCtrl*>(dialog.GetDlgItem(id));
}

void SelectRow(platform::ui::Dialog& dialog, int listId, int row) {
    CQVXListCtrl* list = ListOf(dialog, listId);
    ASSERT_NE(list, nullptr);
    // Dropping the old selection first leaves the given row as the only one selected.
    list->clearSelection();
    SelectItem(list, row);
}

void Type(platform::ui::Dialog& dialog, int id, const std::string& text) {
    auto* edit = dialog.GetDlgItemAs<QLineEdit>(id);
    ASSERT_NE(edit, nullptr) << id;
    edit->setText(platform::ui::ToQString(text));
}

std::string GrammarText(const char* description) {
    // The line ends are real CR LF, but the end pattern is spelled out in the file as backslash
    // sequences inside quotes.
    auto keyword = [](const char* section, const char* start) {
        return std::string("[") + section +
               "]\r\nElementType=STARTEND\r\nStartPatternType=STRING\r\nStartPattern1=\"" + start +
               "\"\r\nStartPatternIncluded=NO\r\nEndPatternType=STRING\r\nEndPattern1=\"\\r\\n\"\r\n"
               "EndPatternIncluded=YES\r\n";
    };
    std::string g = std::string("[_Environment]\r\nDescription=") + description +
                    "\r\n[プログラム注記]\r\nContent=プログラム名,概要\r\n"
                    "ElementType=STARTEND\r\nStartPatternType=STRING\r\nEndPatternType=STRING\r\n" +
                    keyword("プログラム注記.プログラム名", "名前:") + keyword("プログラム注記.概要", "概要:");
    // The literals are UTF-8 in the source and are converted as a whole, since the library works
    // with CP932 text.
    return platform::text::FromUtf8(g);
}

void Host::SetUp() {
    g_messages.clear();
    g_answers.clear();
    g_topics.clear();
    platform::ui::ClearDialogScripts();
    platform::ui::ClearMessageBoxScripts();
    platform::ui::ClearFileDialogScripts();
    platform::ui::ClearFolderBrowseScripts();
    std::memset(&block, 0, sizeof block);
    // Set here as well as by the entries, so tests that build a dialog or list directly still have
    // their messages recorded.
    theApp().m_pfnHelp = HelpProc;
    theApp().m_pfnMessage = MessageProc;
}

void Host::TearDown() {
    // A script left over means that a dialog the test expected never opened. Clearing it
    // afterwards keeps it from driving a dialog of the next test.
    EXPECT_EQ(platform::ui::PendingDialogScripts(), 0u);
    platform::ui::ClearDialogScripts();
    platform::ui::ClearMessageBoxScripts();
}

}  // namespace cmtdlgtest
