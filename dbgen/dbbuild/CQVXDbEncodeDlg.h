// The encoding dialog of the copy-library expansion page: the encodings of
// alphanumeric and Japanese items and the byte order of Unicode data.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

class CQVXDbPropSheet;

class CQVXDbEncodeDlg : public platform::ui::Dialog {
public:
    enum {
        IDD = 146,
        IDC_ALNUM_SJIS = 1008,
        IDC_ALNUM_UTF8 = 1009,
        IDC_JPN_SJIS = 1010,
        IDC_JPN_UTF16 = 1011,
        IDC_JPN_UTF32 = 2064,
        IDC_LE = 1012,
        IDC_BE = 1013,
        IDC_HELP = 1014,
    };

    CQVXDbEncodeDlg(CQVXDbPropSheet* sheet, QWidget* parent = nullptr);
    ~CQVXDbEncodeDlg() override;

    // The preset choices (as the page holds them) and, after OK, the results.
    std::string m_strAlnum;
    std::string m_strJapanese;
    std::string m_strEndian;

protected:
    bool OnInitDialog() override;
    // F1 shows the help, as the Help button does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnOK();
    void OnHelp();
    void UpdateEndian();

    CQVXDbPropSheet* m_pSheet;
};
