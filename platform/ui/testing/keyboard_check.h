// What a keyboard user finds wrong in a window: an access key of a label
// that does not put the focus on the label's control, and F1 that does not
// open the page the window's Help button opens.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "platform/ui/testing/caption_list.h"

namespace platform::ui::testing {

// One line per fault of the shown window ("<window>: <label> ..."), none
// for a sound one: a shown label with an access key and no control, or
// whose Alt+key leaves the focus elsewhere than on its enabled control.
// A control that is a button is only looked at, not pressed.
std::vector<std::string> AccessKeyFaults(QWidget* window);

// What the shown window's Help button opens (a help page, or a help request
// the program hands to its host, noted in hostHelp) and what F1 opens: one
// line when the button opens nothing or F1 opens something else. None when
// the window shows no enabled Help button.
std::vector<std::string> HelpKeyFaults(QWidget* window, const std::vector<std::string>* hostHelp = nullptr);

// The shown, enabled Help button of the window ("ヘルプ", with or without its
// access key); null when there is none.
QWidget* HelpButtonOf(QWidget* window);

// The walk of the keyboard tests: every window it reaches is shown and
// checked for both kinds of fault, with the program's catalogues loaded.
class KeyboardTour : public WindowTour {
public:
    using WindowTour::ModalDialog;
    void ModalDialog(const std::function<std::string(Dialog&)>& topicOf, Dialog& dialog) override;
    void ActivatedPage(const std::string& topic, PropertySheet& sheet, PropertyPage* page) override;
    void MadeWindow(const std::string& topic, const std::string& title, QWidget* window) override;
    void HostHelp(const std::string& topic) override { m_hostHelp.push_back(topic); }
    bool WithCatalogues() const override { return true; }

    // The faults of every window checked, and a line for each window the
    // walk could not show.
    const std::vector<std::string>& Faults() const { return m_faults; }
    // The windows checked, and those of them with a Help button.
    int Windows() const { return m_windows; }
    int WindowsWithHelp() const { return m_withHelp; }

private:
    void Check(const std::string& topic, QWidget* window);

    std::vector<std::string> m_faults;
    std::vector<std::string> m_hostHelp;
    int m_windows = 0;
    int m_withHelp = 0;
};

}  // namespace platform::ui::testing
