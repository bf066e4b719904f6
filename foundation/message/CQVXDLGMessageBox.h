// The message dialog: type, message and supplement of one catalogue entry,
// up to three answer buttons by the entry's style, and a details button that
// opens its help.
#pragma once

#include <string>

#include "foundation/message/CQVXMessageInformation.h"
#include "platform/ui/dialog.h"

class QPushButton;

class CQVXDLGMessageBox : public platform::ui::Dialog {
public:
    enum { IDD = 10001 };
    enum ControlId {
        IDC_BUTTON_LEFT = 10101,
        IDC_BUTTON_DETAIL = 10102,
        IDC_BUTTON_MIDDLE = 10103,
        IDC_BUTTON_RIGHT = 10104,
        IDC_EDIT_TYPE = 10105,
        IDC_EDIT_MESSAGE = 10106,
        IDC_EDIT_SUPPLY = 10107,
    };

    // The dialog keeps copies of the entry's texts; helpFolder loses its
    // trailing separators.
    CQVXDLGMessageBox(QWidget* parent, const CQVXMessageInformation& entry, const std::string& helpFolder);
    ~CQVXDLGMessageBox() override;

    const std::string& GetHelpFolder() const { return m_strHelpFolder; }

protected:
    bool OnInitDialog() override;

private:
    // One answer button: its caption (UTF-8) and result; hidden when caption
    // is null.
    struct ButtonSpec {
        const char* caption;
        int result;
    };
    void SetUpButton(QPushButton* button, const ButtonSpec& spec);
    void OnDetail();

    CQVXMessageInformation m_entry;
    std::string m_strHelpFolder;
};
