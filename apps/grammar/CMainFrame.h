// Frame of the grammar editor: the form view in a window without menu,
// toolbar or status bar; its close box goes to the view.
#pragma once

#include <QMainWindow>
#include <string>

class CFlxEditDoc;
class CFlxEditView;

class CMainFrame : public QMainWindow {
public:
    explicit CMainFrame(CFlxEditDoc* doc);
    ~CMainFrame() override;

    CFlxEditView* GetView() const { return m_pView; }
    // "<document title> - <window title>".
    void UpdateTitle(const std::string& documentTitle);
    // Closes the window for good (the document was closed).
    void CloseForGood();
    bool IsClosedForGood() const { return m_bClosing; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CFlxEditView* m_pView = nullptr;
    bool m_bClosing = false;
};
