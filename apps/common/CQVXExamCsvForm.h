// Controls and checks of the investigation CSV format dialog, shared by both
// programs over their own records and control numbers: limits on the item
// and delimiter counts (100 to 32767) and the header part.
#pragma once

#include <string>

class CQVXExamOptionDialog;
class QBoxLayout;

class CQVXExamCsvForm {
public:
    struct Ids {
        int itemLimit, items, itemsSpin;
        int delimiterLimit, delimiters, delimitersSpin;
        int header;
    };
    // Flags are 1 for on.
    struct Values {
        int itemLimitOn = 0;
        int itemLimit = 0;
        int delimiterLimitOn = 0;
        int delimiterLimit = 0;
        int header = 0;
    };
    enum { kMinLimit = 100, kMaxLimit = 32767 };

    // framed: the group boxes and labels of the main program's template.
    CQVXExamCsvForm(CQVXExamOptionDialog& dialog, const Ids& ids, bool framed);

    void Build(QBoxLayout* layout);
    void Load(const Values& values);
    void OnItemLimitCheck();
    void OnDelimiterLimitCheck();
    // Both limits are checked before anything is taken: a limit out of range
    // shows its message, takes the focus to its edit and answers false with
    // values untouched. Else values takes the dialog's choices; a limit
    // whose box is off keeps its number.
    bool Accept(Values& values) const;

    // The number of the leading digits of the text; 0 without digits.
    static long LeadingNumber(const std::string& text);

private:
    long Number(int id) const;

    CQVXExamOptionDialog& m_Dialog;
    Ids m_Ids;
    bool m_bFramed;
};
