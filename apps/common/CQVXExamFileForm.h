// Controls of the investigation file dialog, shared by both programs:
// whether display, print and report files are searched and whether files
// are gathered with their organisation.
#pragma once

#include <cstdint>

class CQVXExamOptionDialog;
class QBoxLayout;

class CQVXExamFileForm {
public:
    struct Ids {
        int displayFiles, formation;
    };
    // displayFiles 1 or 0; formation 2 (with the organisation) or 1.
    struct Values {
        int displayFiles = 0;
        uint8_t formation = 0;
    };

    // framed: the group boxes of the main program's template.
    CQVXExamFileForm(CQVXExamOptionDialog& dialog, const Ids& ids, bool framed);

    void Build(QBoxLayout* layout);
    void Load(const Values& values);
    void Read(Values& values) const;

private:
    CQVXExamOptionDialog& m_Dialog;
    Ids m_Ids;
    bool m_bFramed;
};
