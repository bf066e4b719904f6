// The one page of the list output wizard: shading, ruled lines, the
// file-name method, the options dialog of the chosen list, and whether
// comments and Japanese names are output, all read from and written to the
// output settings.
#pragma once

#include "apps/home/wizards/CQVXSettingWizardPage.h"

class CQVXSettingListOption : public CQVXSettingWizardPage {
public:
    enum { IDD = 177 };
    enum ControlId {
        IDC_TITLE_SHADOW = 1143,
        IDC_NAME_SPECIFICATION = 1144,
        IDC_LINE_SHADOW = 1181,
        IDC_DRAW_FRAME = 1182,
        IDC_OUTPUT_COMMENT = 1191,
        IDC_OUTPUT_JAPANESE = 1192,
        IDC_LIST_OPTIONS = 1196,
    };

    CQVXSettingListOption();

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnWizardFinish() override;
    bool OnCommandHelp() override;

private:
    void OnListOptions();
    void OnNameSpecification();
    void ShowDecoration();

};
