// Dialog base of the suite: numbered controls, an initialisation hook, modal
// runs that return the standard dialog results, and scripted answers so that
// tests (and runs without a display) never wait for a user.
#pragma once

#include <QDialog>
#include <cstddef>
#include <functional>

#include "platform/ui/control_id.h"

namespace platform::ui {

// Standard dialog results.
enum DialogResult : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
};

class Dialog;

// A script answers one modal run: it is called once the dialog is up and
// initialised, and ends it as a user would (ClickControl, PressEscape, ...).
// A script that leaves the dialog open ends it with IDCANCEL.
using DialogScript = std::function<void(Dialog&)>;

// Scripts are taken in order, one per modal run of any Dialog. They belong
// to the test process (one queue, used from the GUI thread only).
void PushDialogScript(DialogScript script);
void ClearDialogScripts();
size_t PendingDialogScripts();

// True when modal runs cannot reach a user: the offscreen platform (tests,
// batch and quiet runs). An unscripted modal run there ends at once with
// IDCANCEL instead of waiting for ever.
bool IsUnattended();

class Dialog : public QDialog {
public:
    // templateId: the number of the dialog's resource, kept for callers that
    // tell dialogs apart by it.
    explicit Dialog(QWidget* parent = nullptr, int templateId = 0);
    ~Dialog() override;

    int GetTemplateId() const { return m_templateId; }

    // Initialises (once) and runs the dialog modally; the result given to
    // EndDialog, IDCANCEL for Escape or the close box.
    int DoModal();
    // Modeless: initialises (once) and shows the dialog.
    bool Create(int templateId = 0, QWidget* parent = nullptr);

    // Ends the dialog with the result.
    void EndDialog(int result);

    QWidget* GetDlgItem(int id) const { return FindControl(this, id); }
    template <class T>
    T* GetDlgItemAs(int id) const {
        return FindControlAs<T>(this, id);
    }

protected:
    // Called once, before the dialog is first shown: build contents, fill
    // controls. The return value is kept for symmetry with the framework.
    virtual bool OnInitDialog() { return true; }
    // Escape and the close box come here; the default ends with IDCANCEL.
    virtual void OnCancel() { EndDialog(IDCANCEL); }

    void reject() override { OnCancel(); }
    // The first show keeps the window inside the screen's available area.
    void showEvent(QShowEvent* event) override;

    // Runs OnInitDialog once (DoModal and Create do it first); for a
    // modeless dialog that is made without being shown.
    void EnsureInitialised();

private:
    int m_templateId = 0;
    bool m_initialised = false;
    bool m_placed = false;
};

// Runs a Qt dialog modally (exec); the window that had the keyboard before
// gets it back when the run ends, as a dialog's owner does, also after a
// dialog without a parent.
int ExecModal(QDialog& dialog);

// Grows the window to its preferred size where the screen's available area
// allows, shrinks it to that area otherwise, and moves it wholly inside the
// area (never at a negative or clipped position).
void FitWindowToScreen(QWidget* window);

// Helpers for scripts.
// Clicks the button numbered id (nothing when there is none or it is disabled).
bool ClickControl(QWidget* dialog, int id);
// Sends the Escape key to the dialog, as a user pressing it.
void PressEscape(QWidget* dialog);
// Closes the window as its close box does.
void CloseWindow(QWidget* dialog);

}  // namespace platform::ui
