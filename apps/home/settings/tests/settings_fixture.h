// Test support of the option sheets: a host that records the messages and
// help topics asked for and answers confirmations as queued.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "apps/home/settings/CQVXSettingsHost.h"
#include "apps/listctrl/CListCtrlEx.h"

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

}  // namespace settingstest
