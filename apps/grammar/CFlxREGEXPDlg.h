// The regular-expression builder (dialog 139): appends constructs chosen
// from a fixed list to a pattern text.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

class CFlxREGEXPDlg : public platform::ui::Dialog {
public:
    enum { IDD = 139 };
    explicit CFlxREGEXPDlg(QWidget* parent = nullptr);

    // The rows of the list: meaning, notation, supplement (CP932).
    struct Row {
        std::string meaning, notation, supplement;
    };
    static const std::vector<Row>& Rows();

    void OnSelect();

    std::string m_strPattern;

protected:
    bool OnInitDialog() override;
};
