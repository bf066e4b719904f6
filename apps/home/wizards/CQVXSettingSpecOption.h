// The one page of the design-document output wizard: cover, shading, ruled
// lines of lists, the file-name method, and whether comments and Japanese
// names are output, all read from and written to the output settings.
#pragma once

#include "apps/home/wizards/CQVXSettingWizardPage.h"

class CQVXOutInfomation;

class CQVXSettingSpecOption : public CQVXSettingWizardPage {
public:
    enum { IDD = 176 };
    enum ControlId {
        IDC_OUTPUT_COVER = 1142,
        IDC_TITLE_SHADOW = 1143,
        IDC_NAME_SPECIFICATION = 1144,
        IDC_LINE_SHADOW = 1181,
        IDC_DRAW_FRAME = 1182,
        IDC_EXTERNAL_MAIN = 1190,
        IDC_OUTPUT_COMMENT = 1191,
        IDC_OUTPUT_JAPANESE = 1192,
    };

    CQVXSettingSpecOption();

    // Whether a list is among the documents chosen for a package output.
    static bool HasListDocument(const CQVXOutInfomation& info);

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnWizardFinish() override;
    bool OnCommandHelp() override;

private:
    void OnNameSpecification();

};
