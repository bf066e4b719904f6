// Controls of the investigation details dialog, shared by both programs:
// whether the line numbers of the search results are output, and whether
// they count before or after copy-library expansion.
#pragma once

#include <cstdint>

class CQVXExamOptionDialog;
class QBoxLayout;

class CQVXExamDetailForm {
public:
    struct Ids {
        int lineNumber, before, after;
    };
    // lineNumber: 3 without line numbers; copyExtraction: 1 before, 2 after
    // expansion.
    struct Values {
        uint8_t lineNumber = 0;
        uint8_t copyExtraction = 0;
    };

    // framed: the group box title of the main program's template.
    CQVXExamDetailForm(CQVXExamOptionDialog& dialog, const Ids& ids, bool framed);

    // Whether counting after expansion may be chosen: for the documents of
    // copy libraries towards programs and classes, or when the referencing
    // items' file names are output (path form other than 3).
    static bool ExpandChoiceFor(uint32_t documentNumber, int referencingPathForm);

    void Build(QBoxLayout* layout);
    void Load(const Values& values, bool expandChoice);
    void OnLineNumberCheck();
    // 0 or 3 by the box; the radio checked, copyExtraction kept when none is.
    void Read(Values& values) const;

private:
    CQVXExamOptionDialog& m_Dialog;
    Ids m_Ids;
    bool m_bFramed;
    bool m_bExpandChoice = false;
};
