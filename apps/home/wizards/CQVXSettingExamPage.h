// Base of the investigation wizard's pages: the output settings, the sheet's
// buttons and help state, the chosen document, the condition controls of
// the two condition pages and the file-name method dialog.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "apps/home/wizards/CQVXSettingWizardPage.h"

class CQVXOutInfomation;
class CQVXSettingWizardSheet;

class CQVXSettingExamPage : public CQVXSettingWizardPage {
public:
    // The investigation documents that the pages single out.
    enum : uint32_t {
        kClassToProgram = 10230060,
        kClassToClass = 10630050,
    };

    // titleId: the page title's string number.
    CQVXSettingExamPage(int templateId, int titleId);

    // The file-name method dialog preset with the path form and name type;
    // after OK both take the user's choice and the answer is true.
    static bool AskFileName(uint8_t& pathForm, uint8_t& nameType);

protected:
    // The chosen document's name; number takes its number when there is one.
    static std::string ChosenDocument(uint32_t& number);
    // The wizard buttons and the help state of the sheet.
    void Activate(unsigned buttons, uint8_t helpPage);
    bool OnCommandHelp() override;

    // A condition page: the heading, the condition with its kind label, the
    // file-name box with the method button, and the options button when
    // optionsId is not 0.
    void BuildConditionControls(int headingId, const char* headingUtf8, int kindId, const char* kindUtf8,
                                int editId, int fileNameId, int methodId, int optionsId);
    // The condition list as the edit shows it: one element bare, more each
    // in quotes back to back, none empty.
    void ShowConditions(int editId, const std::vector<std::string>& conditions);
    std::string EditText(int id) const;
    void SetText(int id, const std::string& text);

};
