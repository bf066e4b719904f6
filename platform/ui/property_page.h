// Property page base of the suite: one page of a property sheet or wizard,
// with the page hooks that the sheet calls (set active, kill active, next,
// back, finish, apply, cancel, help) and numbered controls.
#pragma once

#include <QWidget>
#include <string>

#include "platform/ui/control_id.h"

namespace platform::ui {

class PropertySheet;

// A page is an ordinary object first: it can be built and its members used
// (also from a worker thread, as long as no control is touched) without ever
// being shown. Its controls are made by OnInitDialog, which the sheet calls
// once, when the page is first activated (or EnsureInitialised is called).
//
// The page belongs to whoever created it: a sheet shows it while it is added
// and never deletes it. Deleting a page removes it from its sheet.
//
// Hook order, as the framework's:
//   activation        OnInitDialog (once), then OnSetActive
//   leaving the page  OnKillActive (false keeps the page)
//   wizard Next/Back  OnWizardNext / OnWizardBack, then leaving the page
//   wizard Finish     OnWizardFinish (true ends the wizard with ID_WIZFINISH)
//   OK / Apply        OnKillActive of the active page, then OnApply of every
//                     initialised page (false stops and shows that page)
//   Cancel            OnQueryCancel of the active page (false stays), then
//                     OnCancel of every initialised page
//   Help / F1         OnCommandHelp of the active page
// Hooks are called on the GUI thread only.
class PropertyPage : public QWidget {
public:
    // templateId: the page's resource number; title: the caption the sheet
    // shows for it (CP932; empty: the sheet's own caption).
    explicit PropertyPage(int templateId = 0, const std::string& title = {});
    ~PropertyPage() override;
    PropertyPage(const PropertyPage&) = delete;
    PropertyPage& operator=(const PropertyPage&) = delete;

    int GetTemplateId() const { return m_templateId; }

    const std::string& GetTitle() const { return m_title; }
    // Also updates the caption of the sheet showing the page.
    void SetTitle(const std::string& title);

    // The page shows the sheet's Help button while it is active.
    void SetHelpButton(bool hasHelp);
    bool HasHelpButton() const { return m_hasHelp; }

    // The sheet the page is added to, null when none.
    PropertySheet* GetSheet() const { return m_sheet; }

    // A changed page enables the sheet's Apply button.
    void SetModified(bool changed = true);
    bool IsModified() const { return m_modified; }

    bool IsInitialised() const { return m_initialised; }
    // A page whose OnInitDialog does more than make its controls (shows a
    // message, ends the sheet) keeps that for its first activation, also in
    // a sheet that prepares its pages (PropertySheet::SetPreparePages).
    void SetInitialisedOnActivation(bool onActivation = true) { m_initOnActivation = onActivation; }
    // Runs OnInitDialog now unless it has run.
    void EnsureInitialised();

    QWidget* GetDlgItem(int id) const { return FindControl(this, id); }
    template <class T>
    T* GetDlgItemAs(int id) const {
        return FindControlAs<T>(this, id);
    }

protected:
    // Builds the controls. Called once, before the first OnSetActive.
    virtual bool OnInitDialog() { return true; }
    // The page becomes the active one; false refuses (the previous page
    // stays active).
    virtual bool OnSetActive() { return true; }
    // The page is about to be left; false keeps it active (validation).
    virtual bool OnKillActive() { return true; }
    // Wizard Next and Back: 0 goes to the neighbouring page, -1 stays, any
    // other value goes to the page of that template number.
    virtual int OnWizardNext() { return 0; }
    virtual int OnWizardBack() { return 0; }
    // Wizard Finish: true ends the wizard.
    virtual bool OnWizardFinish() { return true; }
    // OK and Apply: true accepts the page's values; the default calls OnOK
    // and clears the modified flag.
    virtual bool OnApply();
    virtual void OnOK() {}
    // Cancel: OnQueryCancel may refuse; OnCancel then runs for every page
    // (the default calls OnReset).
    virtual bool OnQueryCancel() { return true; }
    virtual void OnCancel() { OnReset(); }
    virtual void OnReset() {}
    // Help for the page; true when it was handled.
    virtual bool OnCommandHelp() { return false; }

private:
    friend class PropertySheet;

    int m_templateId = 0;
    std::string m_title;
    bool m_hasHelp = false;
    bool m_modified = false;
    bool m_initialised = false;
    bool m_initOnActivation = false;
    // Made by the sheet's preparation and not activated since.
    bool m_preparedOnly = false;
    PropertySheet* m_sheet = nullptr;
};

}  // namespace platform::ui
