// Call-resolution dialog: in a program, a CALL through an identifier reaches
// a sub-program; the three names of one such entry.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

class CQVXSettingsHost;
class QLineEdit;

// Resource numbers of the dialog (another program builds it with its own).
struct CQVXCallSolutionDlgIds {
    int dialog = 172;
    int program = 1178;
    int ident = 1179;
    int subProgram = 1180;
    int help = 1115;
};

class CQVXCallSolutionDlg : public platform::ui::Dialog {
public:
    using Ids = CQVXCallSolutionDlgIds;
    static constexpr int kMaxName = 60;

    explicit CQVXCallSolutionDlg(CQVXSettingsHost* host, QWidget* parent = nullptr, const Ids& ids = {});

    const std::string& GetProgramName() const { return m_strProgramName; }
    const std::string& GetIdentName() const { return m_strIdentName; }
    const std::string& GetSubPrgName() const { return m_strSubPrgName; }

    void OnOK();
    void OnHelp();

protected:
    bool OnInitDialog() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CQVXSettingsHost* m_pHost;
    Ids m_ids;
    std::string m_strProgramName;
    std::string m_strIdentName;
    std::string m_strSubPrgName;
    QLineEdit* m_pEdits[3] = {};
};
