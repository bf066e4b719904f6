// Base of the output wizards' shown pages: the record and the application,
// catalogue messages, the wizard buttons and the help number of the sheet
// that holds the page, and small helpers on numbered controls.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/property_page.h"

class CQVFILELINKApp;
class CQVXOutInfomation;

class CQVXWizardPage : public platform::ui::PropertyPage {
public:
    CQVXWizardPage(int templateId, const std::string& title);

protected:
    CQVFILELINKApp& App() const;
    CQVXOutInfomation& Info() const;
    // The catalogue dialog of the id; the button pressed.
    int Message(const std::string& id) const;
    int Message(const std::string& id, const std::string& text) const;
    void SetButtons(unsigned flags);
    // Writes the page's number into its sheet (0: the page is not shown there).
    void SetHelpNumber(int design, int list, int examine);
    // Sends the help command to the sheet when the family takes part (bit
    // of value 1 << family).
    bool ForwardHelp(unsigned families);

    // Opens the file-name method dialog with the two name settings; true
    // when it ended with OK and the settings took its choice. A setting the
    // dialog has no choice for (neither 1 nor 2) is first made 2, the file
    // name only and the copy library by its file name, as the request and
    // the summary already read it, so that the dialog shows that choice.
    template <typename T>
    static bool AskNameMethod(const std::string& caption, int maskStatus, T& fileName, T& copyName) {
        if (fileName != 1 && fileName != 2) fileName = 2;
        if (copyName != 1 && copyName != 2) copyName = 2;
        uint8_t f = static_cast<uint8_t>(fileName), c = static_cast<uint8_t>(copyName);
        if (!AskNameMethod(caption, maskStatus, f, c)) return false;
        fileName = f;
        copyName = c;
        return true;
    }
    static bool AskNameMethod(const std::string& caption, int maskStatus, uint8_t& fileName,
                              uint8_t& copyName);
    // Stores the comment and Japanese-name boxes; a hidden or disabled box
    // counts as off.
    void StoreConversionBoxes(int commentId, int japaneseId);
    // Lays out a condition page: the heading, a group with the kind over the
    // condition edit and the file-name box beside its method button, and,
    // when optionsId is not 0, an options button below. Controls get their ids.
    void BuildConditionPage(int headingId, int kindId, int conditionId, int fileNameId, int methodId,
                            int optionsId);

    void Check(int id, bool on);
    bool IsChecked(int id) const;
    void Enable(int id, bool on);
    bool IsEnabled(int id) const;
    void Show(int id, bool on);
};
