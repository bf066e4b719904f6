// Test support of the system structure dialogs: a host that records the
// messages and help topics asked for, with the texts of the product's
// message catalogue, and helpers that run a dialog by script.
#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/home/settings/CQVXSettingsHost.h"
#include "apps/listctrl/CListCtrlEx.h"
#include "foundation/message/CQVXMessageInformationMap.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "platform/ui/dialog.h"
#include "platform/ui/folder_dialog.h"
#include "platform/ui/qt_text.h"

namespace structtest {

namespace fs = std::filesystem;
using platform::text::sjis;

// The product's catalogue, read once for the whole test program.
inline const CQVXMessageInformationMap& Catalogue() {
    static const CQVXMessageInformationMap map(qvtest::SourceDir() + "/product/",
                                               qvtest::SourceDir() + "/product/MSGFILE.CSV");
    return map;
}

class RecordingHost : public CQVXSettingsHost {
public:
    int ShowMessage(const std::string& id) override { return Record(id, {}); }
    int ShowMessage(const std::string& id, const std::string& text) override { return Record(id, text); }
    std::string GetMessageText(const std::string& id) override { return Catalogue().GetMessage(id); }
    void ShowHelp(const std::string& id) override { help.push_back(id); }
    int GetSystemPlatform() override { return platform; }

    void Clear() {
        messages.clear();
        texts.clear();
        help.clear();
    }

    std::vector<std::string> messages;  // ids, in order
    std::vector<std::string> texts;     // filled texts ("" for a plain message)
    std::vector<std::string> help;
    int platform = 0;

private:
    int Record(const std::string& id, const std::string& text) {
        messages.push_back(id);
        texts.push_back(text);
        return 1;
    }
};

// Runs the dialog modally with the script as its user; the dialog's result.
inline int RunWith(platform::ui::Dialog& dialog, std::function<void(platform::ui::Dialog&)> script) {
    platform::ui::ClearDialogScripts();
    platform::ui::PushDialogScript(std::move(script));
    const int result = dialog.DoModal();
    platform::ui::ClearDialogScripts();
    return result;
}

inline void Type(platform::ui::Dialog& d, int id, const std::string& text) {
    auto* edit = d.GetDlgItemAs<QLineEdit>(id);
    ASSERT_NE(edit, nullptr) << id;
    edit->setText(platform::ui::ToQString(text));
}

inline std::string TextOf(platform::ui::Dialog& d, int id) {
    auto* edit = d.GetDlgItemAs<QLineEdit>(id);
    return edit ? platform::ui::FromQString(edit->text()) : std::string("<none>");
}

// The list control numbered id (it has no meta-object of its own).
inline CListCtrlEx* ListOf(platform::ui::Dialog& d, int id) {
    return dynamic_cast<CListCtrlEx*>(d.GetDlgItem(id));
}

// Selects the rows alone, as clicks with Ctrl do.
inline void SelectRows(CListCtrlEx* list, std::initializer_list<int> rows) {
    list->clearSelection();
    for (int row : rows) list->SetItemState(row, CListCtrlEx::LVIS_SELECTED, CListCtrlEx::LVIS_SELECTED);
}

inline std::vector<std::string> Column(const CListCtrlEx* list, int column) {
    std::vector<std::string> out;
    for (int i = 0; i < list->GetItemCount(); ++i) out.push_back(list->GetItemText(i, column));
    return out;
}

// A catalogue text with its one conversion filled.
inline std::string Filled(const std::string& id, const std::string& value) {
    std::string text = Catalogue().GetMessage(id);
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

}  // namespace structtest
