// Test support of the option sheets: a host that records the messages and
// help topics asked for and answers confirmations as queued, and a product
// folder named by a private registry.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/home/settings/CQVXSettingsHost.h"
#include "apps/listctrl/CListCtrlEx.h"
#include "foundation/common/QVXRegFunc.h"
#include "foundation/dllcontrol/CQVXDllControl.h"
#include "platform/registry/registry.h"
#include "platform/testing/qvtest.h"

namespace settingstest {

class RecordingHost : public CQVXSettingsHost {
public:
    int ShowMessage(const std::string& id) override { return Record(id, {}); }
    int ShowMessage(const std::string& id, const std::string& text) override { return Record(id, text); }
    std::string GetMessageText(const std::string& id) override { return "<" + id + ":%d>"; }
    void ShowHelp(const std::string& id) override { help.push_back(id); }
    int GetSystemPlatform() override { return platform; }

    // Answers of the following messages (1 when none is queued).
    void Answer(int result) { answers.push_back(result); }

    std::vector<std::string> messages;  // ids, in order
    std::vector<std::string> texts;     // filled texts ("" for a plain message)
    std::vector<std::string> help;
    std::deque<int> answers;
    int platform = 0;

private:
    int Record(const std::string& id, const std::string& text) {
        messages.push_back(id);
        texts.push_back(text);
        if (answers.empty()) return 1;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// The first row whose column shows the text, -1 when none.
inline int FindRow(const CListCtrlEx* list, int column, const std::string& text) {
    for (int i = 0; i < list->GetItemCount(); ++i)
        if (list->GetItemText(i, column) == text) return i;
    return -1;
}

// Selects the row alone, as a click on it does.
inline void ClickRow(CListCtrlEx* list, int row) {
    list->clearSelection();
    list->SetItemState(row, CListCtrlEx::LVIS_SELECTED, CListCtrlEx::LVIS_SELECTED);
}

// A product folder with its "Template" folder, named in a private registry.
// The comment libraries load from it; those it lacks come from the build's
// library folder. Nothing stays loaded between two tests.
class ProductFolder {
public:
    ProductFolder() {
        CQVXDllControl::Unload();
        std::filesystem::create_directories(dir.path() / "Template");
        std::string text = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\";
        text += QVX_PRODUCT_KEY;
        text += "]\n\"Product_Directory\"=\"" + dir.str() + "/\"\n";
        std::string error;
        EXPECT_EQ(platform::registry::ImportRegText(text, &error), 0) << error;
    }
    ~ProductFolder() { CQVXDllControl::Unload(); }

    // The comment dialog library of the folder: the scripted stand-in, or a
    // file that is no library.
    void UseStubLibrary() {
        std::filesystem::create_symlink(std::string(SETTINGS_TEST_MODS) + "/import/libqvcmtdlg.so",
                                        dir.path() / "libqvcmtdlg.so");
    }
    void UseBrokenLibrary() { qvtest::WriteFile(dir.file("libqvcmtdlg.so"), "not a library"); }

    std::string Folder() const { return dir.str() + "/"; }
    std::string Template() const { return dir.str() + "/Template/"; }

    qvtest::TempRegistry registry;
    qvtest::TempDir dir;
};

}  // namespace settingstest
