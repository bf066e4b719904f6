// Output destination page of the three wizards (dialog 1507): the output
// format and the destination folder (design documents) or file (lists and
// investigation documents), checked thoroughly on Next.
#pragma once

#include <string>

#include "apps/filelink/wizards/CQVXWizardPage.h"

class CQVXDocumentOutputPage : public CQVXWizardPage {
public:
    enum { IDD = 1507 };
    enum ControlId {
        IDC_FORMAT = 1540,
        IDC_DETAILS = 1541,
        IDC_LABEL = 1608,
        IDC_PATH = 1550,
        IDC_BROWSE = 1533
    };

    explicit CQVXDocumentOutputPage(const std::string& title = {});

    // The record's output type for a selected format item (-1: none).
    static uint8_t OutputTypeOf(int family, int item, int officeType);
    // The message of a failed trial creation by the file exception's cause.
    static const char* TrialMessage(int cause);
    // The cause of an errno value, as the file exceptions number them.
    static int CauseOfErrno(int error);

    std::string m_strPath;

    void OnBrowse();
    void OnOutputTypeChange();
    // The CSV format dialog of the investigation wizard.
    void OnDetails();

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardBack() override;
    int OnWizardNext() override;
    bool OnCommandHelp() override { return ForwardHelp(0xE); }

private:
    int Family() const;
    int SelectedItem() const;
    std::string EditText() const;
    void SetEditText(const std::string& text);
    int Fail(const std::string& id);
    int Fail(const std::string& id, const std::string& insert);
    // 0 when the folder can be used (created on the user's word), else -1.
    int CheckFolder(const std::string& folder);
    // 0 when the file can be read or created, else -1 after the message.
    int TrialCreate(const std::string& path);
};
