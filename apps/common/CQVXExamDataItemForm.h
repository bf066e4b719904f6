// Controls and check of the investigation data-item dialog, shared by both
// programs: whether referencing and setting items are output (one at least)
// and whether items are gathered with their record name.
#pragma once

#include <cstdint>

class CQVXExamOptionDialog;
class QBoxLayout;

class CQVXExamDataItemForm {
public:
    struct Ids {
        int reference, set, record;
    };
    // reference 2 or 0, set 1 or 0, record 2 or 1.
    struct Values {
        uint8_t reference = 0;
        uint8_t set = 0;
        uint8_t record = 0;
    };

    // framed: the group boxes of the main program's template.
    CQVXExamDataItemForm(CQVXExamOptionDialog& dialog, const Ids& ids, bool framed);

    void Build(QBoxLayout* layout);
    void Load(const Values& values);
    // Neither kind of item chosen: "MS_WRK_0106" and false, values untouched.
    bool Accept(Values& values) const;

private:
    CQVXExamOptionDialog& m_Dialog;
    Ids m_Ids;
    bool m_bFramed;
};
