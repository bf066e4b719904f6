// Controls and check of the investigation copy-library dialog, shared by both
// programs: the kinds of copy library searched (one at least).
#pragma once

#include <cstdint>

class CQVXExamOptionDialog;
class QBoxLayout;

class CQVXExamCopyForm {
public:
    struct Ids {
        int cobol, file, screen, form;
    };
    // Each kind its bit when searched, 0 when not: COBOL 4, file definitions
    // 0x20, screen definitions 8, form definitions 0x10.
    struct Values {
        uint8_t cobol = 0;
        uint8_t file = 0;
        uint8_t screen = 0;
        uint8_t form = 0;
    };

    // framed: the group box of the main program's template.
    CQVXExamCopyForm(CQVXExamOptionDialog& dialog, const Ids& ids, bool framed);

    void Build(QBoxLayout* layout);
    void Load(const Values& values);
    // No kind chosen: "MS_WRK_0106" and false, values untouched.
    bool Accept(Values& values) const;

private:
    CQVXExamOptionDialog& m_Dialog;
    Ids m_Ids;
    bool m_bFramed;
};
