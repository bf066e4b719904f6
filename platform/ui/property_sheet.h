// Property sheet and wizard base of the suite: pages shown one at a time,
// the OK, Cancel, Apply and Help buttons of a sheet or the Back, Next,
// Finish, Cancel and Help buttons of a wizard, and the page hooks.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/property_page.h"

class QPushButton;
class QStackedWidget;
class QTabBar;

namespace platform::ui {

// Numbers of the frame's buttons (the framework's values), by which code and
// scripts address them: IDOK, IDCANCEL and these.
enum SheetControlId : int {
    IDHELP = 9,
    ID_APPLY_NOW = 0x3021,
    ID_WIZBACK = 0x3023,
    ID_WIZNEXT = 0x3024,
    ID_WIZFINISH = 0x3025,
};

// Wizard button states (SetWizardButtons).
enum WizardButtonFlags : unsigned {
    PSWIZB_BACK = 0x1,
    PSWIZB_NEXT = 0x2,
    PSWIZB_FINISH = 0x4,
    PSWIZB_DISABLEDFINISH = 0x8,
};

// PressButton codes.
enum SheetButton : int {
    PSBTN_BACK = 0,
    PSBTN_NEXT = 1,
    PSBTN_FINISH = 2,
    PSBTN_OK = 3,
    PSBTN_APPLYNOW = 4,
    PSBTN_CANCEL = 5,
    PSBTN_HELP = 6,
};

// A sheet is a Dialog: DoModal runs it (scripts answer it in tests, see
// dialog.h) and returns IDOK, IDCANCEL, ID_WIZFINISH or what EndDialog was
// given. Its frame is built by OnInitDialog; a derived sheet that overrides
// OnInitDialog calls PropertySheet::OnInitDialog first. The first page (the
// start page) is activated when the sheet is first shown, after the derived
// OnInitDialog has run, so that it can still add, remove and retitle pages.
//
// Wizard mode (SetWizardMode before the sheet is shown) replaces the tabs
// and the OK and Apply buttons by Back, Next and Finish; pages set their
// states with SetWizardButtons, usually from OnSetActive: Back is enabled
// with PSWIZB_BACK, Next with PSWIZB_NEXT; PSWIZB_FINISH shows an enabled
// Finish button in place of Next, PSWIZB_DISABLEDFINISH a disabled one.
// Only enabled buttons can be pressed, by the user, ClickControl or
// PressButton.
//
// The Help button is shown while the active page has its help flag; it and
// F1 call OnHelp, which asks the active page (OnCommandHelp).
class PropertySheet : public Dialog {
public:
    explicit PropertySheet(const std::string& caption = {}, QWidget* parent = nullptr, int startPage = 0);
    ~PropertySheet() override;

    // Adds the page at the end (not owned); a page can be in one sheet only.
    void AddPage(PropertyPage* page);
    // Takes the page out (it is not deleted). Removing the active page
    // activates the one that takes its place.
    void RemovePage(PropertyPage* page);
    void RemovePage(int index);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    PropertyPage* GetPage(int index) const;
    int GetPageIndex(const PropertyPage* page) const;

    PropertyPage* GetActivePage() const { return GetPage(m_active); }
    int GetActiveIndex() const { return m_active; }
    // Leaves the active page (OnKillActive) and activates the other one
    // (OnInitDialog once, OnSetActive); false when either refused.
    bool SetActivePage(int index);
    bool SetActivePage(PropertyPage* page);

    void SetWizardMode();
    bool IsWizardMode() const { return m_wizard; }
    // A sheet without the Apply button (the framework's PSH_NOAPPLYNOW).
    void SetNoApplyButton(bool none = true);
    // Makes the controls of every page when the sheet is first shown, so
    // that it takes the size of its largest page once instead of growing
    // from page to page. Only for sheets whose pages' OnInitDialog makes its
    // controls from what the sheet holds before it is shown (a page whose
    // OnInitDialog does more asks to be made on activation); a page made so
    // still gets OnApply and OnCancel only once it has been activated.
    void SetPreparePages(bool prepare = true) { m_preparePages = prepare; }
    void SetWizardButtons(unsigned flags);
    unsigned GetWizardButtons() const { return m_wizardButtons; }
    void SetFinishText(const std::string& text);

    // The sheet's caption (CP932); in wizard mode the active page's title is
    // shown instead when it has one.
    void SetTitle(const std::string& caption);
    const std::string& GetTitle() const { return m_caption; }

    // Presses a button of the frame as the user would; false when it is not
    // shown or not enabled.
    bool PressButton(int button);
    // A button of the frame (IDOK, IDCANCEL, IDHELP, ID_APPLY_NOW, ID_WIZ...),
    // null before the frame is built or when the mode has none.
    QPushButton* GetButton(int id) const;

    // Called by the pages.
    void PageChanged(PropertyPage* page);
    void PageRetitled(PropertyPage* page);
    void PageDeleted(PropertyPage* page);

protected:
    bool OnInitDialog() override;
    // Cancel, Escape and the close box.
    void OnCancel() override;
    // OK (not in wizard mode): every page accepts, then the sheet ends.
    virtual void OnOK();
    // Apply: every page accepts; true when all did.
    virtual bool OnApplyNow();
    virtual void OnWizardBack();
    virtual void OnWizardNext();
    virtual void OnWizardFinish();
    // Help and F1.
    virtual void OnHelp();

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildFrame();
    void UpdateFrame();
    void UpdateCaption();
    // The tab bar on the active page, without telling the sheet.
    void ShowActiveTab();
    // The page step pages on from the active one, round the ends (tabbed sheets).
    void StepPage(int step);
    bool ApplyPages();
    int IndexOfTemplate(int templateId) const;
    void GoTo(int result, int step);

    std::string m_caption;
    std::vector<PropertyPage*> m_pages;
    int m_active = -1;
    int m_startPage = 0;
    bool m_wizard = false;
    bool m_noApply = false;
    bool m_preparePages = false;
    unsigned m_wizardButtons = PSWIZB_BACK | PSWIZB_NEXT;
    std::string m_finishText;
    bool m_built = false;

    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_stack = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_help = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_finish = nullptr;
};

}  // namespace platform::ui
