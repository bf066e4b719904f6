// The last question of an output run: every setting of the run, the
// documents and the targets as one read-only text, with a picture and a
// caption for the document category; the run goes on only after "実行".
#pragma once

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

class QKeyEvent;
class QLabel;
class QPlainTextEdit;

class CQVXLastConfirmDlg : public platform::ui::Dialog {
public:
    enum {
        IDD = 227,
        IDC_HEADER = 1241,
        IDC_TEXT = 1242,
        IDC_DESIGN_PICTURE = 1243,
        IDC_LIST_PICTURE = 1244,
        IDC_INVESTIGATION_PICTURE = 1245,
        IDC_HELP = 9,
    };
    // The pictures of the three categories.
    enum { IDB_INVESTIGATION = 228, IDB_LIST = 229, IDB_DESIGN = 230 };

    explicit CQVXLastConfirmDlg(QWidget* parent = nullptr);
    ~CQVXLastConfirmDlg() override;

    // Each empties text and builds it for its category; 0 when the active
    // system cannot be opened (after its message).
    int BuildDesignText(std::string& text);
    int BuildListText(std::string& text);
    int BuildInvestigationText(std::string& text);

    void OnHelp();

    // The selected targets' full paths, filled before the run.
    std::vector<std::string> m_Targets;
    std::string m_strText;
    std::string m_strHeader;

protected:
    bool OnInitDialog() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    // Moves the two strings into their controls.
    void DoDataExchange();

    QLabel* m_pDesignPicture = nullptr;
    QLabel* m_pListPicture = nullptr;
    QLabel* m_pInvestigationPicture = nullptr;
    QPlainTextEdit* m_pTextEdit = nullptr;
    QLabel* m_pHeader = nullptr;
};
