// The file-name output method dialog: how the documents write file names
// (full path or file name only) and copy-library names (as written in the
// source or by file name).
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/dialog.h"

class QRadioButton;

class CQVXDods541Dlg : public platform::ui::Dialog {
public:
    enum { IDD = 541 };
    enum ControlId {
        IDC_GROUP_FILENAME = 1001,
        IDC_RADIO_FULLPATH = 1002,
        IDC_RADIO_FILEONLY = 1003,
        IDC_GROUP_COPYNAME = 1004,
        IDC_RADIO_SOURCENAME = 1005,
        IDC_RADIO_COPYFILE = 1006,
    };
    // Values of the two choices.
    enum : uint8_t {
        FPOUT_FULLPATH = 1,
        FPOUT_FILEONLY = 2,
        ENTRY_SOURCE = 1,
        ENTRY_FILE = 2,
    };

    explicit CQVXDods541Dlg(QWidget* parent = nullptr);
    ~CQVXDods541Dlg() override;

    // Caption in CP932.
    void Set_Caption(const std::string& caption) { m_strCaption = caption; }
    // The choices shown at first. A value other than the two of a choice
    // checks neither button; it comes back unchanged unless the user picks one.
    void Set_Button(uint8_t fpout, uint8_t entry) {
        m_nFpout = fpout;
        m_nEntry = entry;
    }
    // Kept for the callers; the dialog offers the same choices either way.
    void Set_MuskStatus(int status) { m_nMuskStatus = status; }
    int Get_MuskStatus() const { return m_nMuskStatus; }

    // The choices as the dialog ended with OK; the preset values otherwise.
    uint8_t Get_fpout() const { return m_nFpout; }
    uint8_t Get_entry() const { return m_nEntry; }

protected:
    bool OnInitDialog() override;

private:
    void OnOK();

    std::string m_strCaption;
    uint8_t m_nFpout = FPOUT_FULLPATH;
    uint8_t m_nEntry = ENTRY_SOURCE;
    int m_nMuskStatus = 0;
    QRadioButton* m_pFullPath = nullptr;
    QRadioButton* m_pFileOnly = nullptr;
    QRadioButton* m_pSourceName = nullptr;
    QRadioButton* m_pCopyFile = nullptr;
};
