// The removal-rule dialog (dialog 130): up to four rules of one keyword
// node, each removing a text found by a pattern at a place of the comment.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

class FlxPatternNode;

class CFlxDelPtnDlg : public platform::ui::Dialog {
public:
    enum { IDD = 130 };
    CFlxDelPtnDlg(QWidget* parent, FlxPatternNode* node);

    // Control numbers of row 0..3: place list, type list, pattern, select.
    static const int kPlaceIds[4];
    static const int kTypeIds[4];
    static const int kPatternIds[4];
    static const int kSelectIds[4];

    // Builds the rule's search string and checks it; shows the message on
    // failure.
    static bool CheckRule(const std::string& place, const std::string& type, const std::string& pattern);

    void OnOK();

protected:
    bool OnInitDialog() override;

private:
    void OnSelect(int row);

    FlxPatternNode* m_pNode;
};
