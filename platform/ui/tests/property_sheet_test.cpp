// Tests of the property sheet and wizard bases: hook order, wizard button
// states, OK/Apply/Cancel, help forwarding, pages added late, window handles.
#include "platform/ui/property_sheet.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/property_page.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/window_handle.h"

using namespace platform::ui;

namespace {

// A page that records its hooks in a shared log and answers them as told.
class LogPage : public PropertyPage {
public:
    // The log is held by reference, so it must outlive the page. The name goes to the base as the
    // page's title and is also kept here for the log entries.
    LogPage(std::vector<std::string>& log, const std::string& name, int templateId = 0)
        : PropertyPage(templateId, name), m_log(log), m_name(name) {}

    // The hooks read these answers at the moment they are called, so a script can change them
    // while the sheet is running and the next press already sees the new value.
    int next = 0;
    int back = 0;
    bool killActive = true;
    bool setActive = true;
    bool apply = true;
    bool queryCancel = true;
    bool finish = true;
    bool help = true;
    // The default offers no Finish. A page meant to end the wizard must set PSWIZB_FINISH itself
    // before it is activated, as the tests do for their last page.
    unsigned buttons = PSWIZB_BACK | PSWIZB_NEXT;

protected:
    // The field gives each page a control numbered 2066. It exists only once this hook has run,
    // which lets a test tell an initialised page from one merely added.
    bool OnInitDialog() override {
        Log("init");
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(MakeControl<QLineEdit>(this, 2066));
        return true;
    }
    // Logged before the answer is given, so a refused activation still leaves a "set" entry. The
    // button flags are sent again on each activation, replacing what the page before had asked
    // for.
    bool OnSetActive() override {
        Log("set");
        if (GetSheet()->IsWizardMode()) GetSheet()->SetWizardButtons(buttons);
        return setActive;
    }
    bool OnKillActive() override {
        Log("kill");
        return killActive;
    }
    int OnWizardNext() override {
        Log("next");
        return next;
    }
    int OnWizardBack() override {
        Log("back");
        return back;
    }
    bool OnWizardFinish() override {
        Log("finish");
        return finish;
    }
    bool OnApply() override {
        Log("apply");
        // With `apply` false the base is not called at all, so a refusing page skips whatever the
        // base does on a successful apply.
        return apply && PropertyPage::OnApply();
    }
    bool OnQueryCancel() override {
        Log("query");
        return queryCancel;
    }
    void OnCancel() override { Log("cancel"); }
    bool OnCommandHelp() override {
        Log("help");
        return help;
    }

private:
    // Entries read as page name, colon, hook, for example "a:init". The name is a copy made at
    // construction, so a later SetTitle does not change them.
    void Log(const char* what) { m_log.push_back(m_name + ":" + what); }
    std::vector<std::string>& m_log;
    std::string m_name;
};

class Wizard : public PropertySheet {
public:
    Wizard() { SetWizardMode(); }
};

class SheetTest : public ::testing::Test {
protected:
    // Scripts left over from a test that stopped early would otherwise answer the next test's
    // DoModal, and their lambdas capture locals that are gone by then.
    void TearDown() override { ClearDialogScripts(); }
    // As a fixture member the log outlives the pages, which are locals of the test bodies and keep
    // a reference to it.
    std::vector<std::string> log;
};

// The cast is unchecked, so it is valid only in a script that a PropertySheet's run takes. The
// tests here queue each such script just before running a sheet.
PropertySheet& SheetOf(Dialog& d) {
    return static_cast<PropertySheet&>(d);
}

TEST_F(SheetTest, WizardRunsThroughPagesInHookOrder) {
    LogPage a(log, "a", 100), b(log, "b", 200), c(log, "c", 300);
    c.buttons = PSWIZB_BACK | PSWIZB_FINISH;
    Wizard wizard;
    for (LogPage* p : {&a, &b, &c}) wizard.AddPage(p);
    PushDialogScript([&](Dialog& d) {
        PropertySheet& s = SheetOf(d);
        EXPECT_EQ(s.GetActivePage(), &a);
        EXPECT_TRUE(ClickControl(&s, ID_WIZNEXT));
        EXPECT_EQ(s.GetActivePage(), &b);
        EXPECT_TRUE(ClickControl(&s, ID_WIZBACK));
        EXPECT_EQ(s.GetActivePage(), &a);
        // After going back, two presses are needed: from a to b, then from b to c, the first page
        // that shows Finish.
        s.PressButton(PSBTN_NEXT);
        s.PressButton(PSBTN_NEXT);
        EXPECT_EQ(s.GetActivePage(), &c);
        s.PressButton(PSBTN_FINISH);
    });
    EXPECT_EQ(wizard.DoModal(), ID_WIZFINISH);
    // "init" comes once for each page, at its first activation; the return to a and the second
    // visit to b log just "set". The next or back hook is asked before the page is left, so
    // "a:next" precedes "a:kill". Finish adds no "kill" after "c:finish".
    EXPECT_EQ(log, (std::vector<std::string>{"a:init", "a:set", "a:next", "a:kill", "b:init", "b:set",
                                             "b:back", "b:kill", "a:set", "a:next", "a:kill", "b:set",
                                             "b:next", "b:kill", "c:init", "c:set", "c:finish"}));
}

TEST_F(SheetTest, WizardNextResultsStayJumpOrAreRefused) {
    LogPage a(log, "a", 100), b(log, "b", 200), c(log, "c", 300);
    Wizard wizard;
    for (LogPage* p : {&a, &b, &c}) wizard.AddPage(p);
    PushDialogScript([&](Dialog& d) {
        PropertySheet& s = SheetOf(d);
        a.next = -1;
        s.PressButton(PSBTN_NEXT);
        EXPECT_EQ(s.GetActivePage(), &a);  // -1 stays
        // 300 is the template number given to c's constructor, not an index. The jump passes over
        // b, which is why b is still uninitialised further down.
        a.next = 300;
        s.PressButton(PSBTN_NEXT);
        EXPECT_EQ(s.GetActivePage(), &c);  // a template number jumps
        // c's back hook would allow the step, since it returns 0; the refusal comes from
        // OnKillActive alone.
        c.killActive = false;
        s.PressButton(PSBTN_BACK);
        EXPECT_EQ(s.GetActivePage(), &c);  // the page refuses to be left
        EXPECT_FALSE(b.IsInitialised());
        c.finish = false;
        s.PressButton(PSBTN_FINISH);  // not shown: the page wants Back and Next
        c.buttons = PSWIZB_FINISH;
        c.killActive = true;
        // Changing c.buttons is not enough here: c reads it only in OnSetActive, which has already
        // run, so the flags are also handed to the sheet directly.
        s.SetWizardButtons(c.buttons);
        s.PressButton(PSBTN_FINISH);  // refused by the page
        EXPECT_TRUE(s.isVisible());
        s.EndDialog(0);
    });
    EXPECT_EQ(wizard.DoModal(), 0);
}

TEST_F(SheetTest, WizardButtonStatesFollowTheFlags) {
    LogPage a(log, "a");
    Wizard wizard;
    wizard.AddPage(&a);
    PushDialogScript([&](Dialog& d) {
        PropertySheet& s = SheetOf(d);
        // Either finish flag takes Next off the sheet and shows Finish in its place; the disabled
        // one shows it greyed. With flags 0 Next stays visible but disabled, so a wizard page is
        // never left without a forward button in these cases.
        struct Case {
            unsigned flags;
            bool back, nextShown, nextEnabled, finishShown, finishEnabled;
        } cases[] = {
            {PSWIZB_NEXT, false, true, true, false, false},
            {PSWIZB_BACK | PSWIZB_NEXT, true, true, true, false, false},
            {PSWIZB_BACK | PSWIZB_FINISH, true, false, false, true, true},
            {PSWIZB_BACK | PSWIZB_DISABLEDFINISH, true, false, false, true, false},
            {0, false, true, false, false, false},
        };
        // Each round overwrites the flags of the round before, and the first round overwrites the
        // Back and Next that page a set on activation.
        for (const Case& c : cases) {
            s.SetWizardButtons(c.flags);
            EXPECT_EQ(s.GetWizardButtons(), c.flags);
            EXPECT_EQ(s.GetButton(ID_WIZBACK)->isEnabled(), c.back) << c.flags;
            EXPECT_EQ(s.GetButton(ID_WIZNEXT)->isVisible(), c.nextShown) << c.flags;
            EXPECT_EQ(s.GetButton(ID_WIZNEXT)->isEnabled(), c.nextEnabled) << c.flags;
            EXPECT_EQ(s.GetButton(ID_WIZFINISH)->isVisible(), c.finishShown) << c.flags;
            EXPECT_EQ(s.GetButton(ID_WIZFINISH)->isEnabled(), c.finishEnabled) << c.flags;
            EXPECT_EQ(ClickControl(&s, ID_WIZBACK), c.back) << c.flags;  // disabled buttons cannot be pressed
        }
        EXPECT_FALSE(s.GetButton(IDOK)->isVisible());
        EXPECT_FALSE(s.GetButton(ID_APPLY_NOW)->isVisible());
        s.EndDialog(IDCANCEL);
    });
    wizard.DoModal();
}

// A page whose controls want the given room.
class WidePage : public LogPage {
public:
    WidePage(std::vector<std::string>& log, const std::string& name, int width)
        : LogPage(log, name), m_width(width) {}

protected:
    bool OnInitDialog() override {
        LogPage::OnInitDialog();
        // The base call above has to come first, because it makes the field that findChild looks
        // for; without it the pointer would be null.
        findChild<QLineEdit*>()->setMinimumWidth(m_width);
        return true;
    }

private:
    int m_width;
};

// A wizard that prepares its pages is sized for the widest one when it is
// first shown and keeps that size from page to page; the pages' hooks come
// in the usual order, their controls made before.
TEST_F(SheetTest, APreparedWizardKeepsTheSizeOfItsLargestPage) {
    LogPage a(log, "a");
    WidePage b(log, "b", 900);
    LogPage c(log, "c");
    c.buttons = PSWIZB_BACK | PSWIZB_FINISH;
    Wizard wizard;
    wizard.SetPreparePages();
    // A braced list in a range-for needs one element type, so the WidePage pointer is cast to its
    // base.
    for (LogPage* p : {static_cast<LogPage*>(&a), static_cast<LogPage*>(&b), &c}) wizard.AddPage(p);
    std::vector<QSize> sizes;
    PushDialogScript([&](Dialog& d) {
        PropertySheet& s = SheetOf(d);
        for (int i = 0; i < 3; ++i) {
            // Lets pending layout and resize events be handled before the size is read, so that a
            // late change of size would be noticed.
            QCoreApplication::processEvents();
            sizes.push_back(s.size());
            if (i < 2) s.PressButton(PSBTN_NEXT);
        }
        s.PressButton(PSBTN_FINISH);
    });
    EXPECT_EQ(wizard.DoModal(), ID_WIZFINISH);
    ASSERT_EQ(sizes.size(), 3u);
    // This size was taken while page a was showing, so the 900 can only come from b, which had not
    // been opened yet. The width may be larger, as margins and frame add to the field.
    EXPECT_GE(sizes[0].width(), 900);
    EXPECT_EQ(sizes[1], sizes[0]);
    EXPECT_EQ(sizes[2], sizes[0]);
    // The three "init" entries come together before the first "set". After that the order is the
    // usual one, with no further "init" when b and c are opened.
    EXPECT_EQ(log, (std::vector<std::string>{"a:init", "b:init", "c:init", "a:set", "a:next", "a:kill",
                                             "b:set", "b:next", "b:kill", "c:set", "c:finish"}));
}

// A page that asks for it is made on its first activation only, also in a
// sheet that prepares the others.
TEST_F(SheetTest, APageMadeOnActivationIsNotPrepared) {
    LogPage a(log, "a"), b(log, "b");
    b.SetInitialisedOnActivation();
    Wizard wizard;
    wizard.SetPreparePages();
    wizard.AddPage(&a);
    wizard.AddPage(&b);
    PushDialogScript([&](Dialog& d) {
        // By the time the script runs the sheet has prepared its pages, so this shows that b was
        // left out and not merely waiting its turn.
        EXPECT_FALSE(b.IsInitialised());
        SheetOf(d).PressButton(PSBTN_NEXT);
        SheetOf(d).EndDialog(IDCANCEL);
    });
    wizard.DoModal();
    EXPECT_EQ(log, (std::vector<std::string>{"a:init", "a:set", "a:next", "a:kill", "b:init", "b:set"}));
}

// The pages a prepared sheet made but the user never opened are not
// applied or cancelled: only the ones shown.
TEST_F(SheetTest, APreparedSheetAppliesAndCancelsTheShownPagesOnly) {
    for (bool ok : {true, false}) {
        log.clear();
        LogPage a(log, "a"), b(log, "b");
        PropertySheet sheet("S");
        sheet.SetPreparePages();
        sheet.AddPage(&a);
        sheet.AddPage(&b);
        PushDialogScript([&](Dialog& d) {
            // Drops the "init" and "set" entries made while the sheet was opening, so that the
            // comparison below sees only what the button caused.
            log.clear();
            ClickControl(&SheetOf(d), ok ? IDOK : IDCANCEL);
        });
        sheet.DoModal();
        // Shows that b's controls were made. Its absence from the log therefore comes from not
        // having been shown, not from being uninitialised.
        EXPECT_TRUE(b.IsInitialised());
        EXPECT_EQ(log, ok ? (std::vector<std::string>{"a:kill", "a:apply"})
                          : (std::vector<std::string>{"a:query", "a:cancel"}));
    }
}

TEST_F(SheetTest, OkAppliesInitialisedPagesOnly) {
    LogPage a(log, "a"), b(log, "b"), c(log, "c");
    PropertySheet sheet("S");
    for (LogPage* p : {&a, &b, &c}) sheet.AddPage(p);
    PushDialogScript([&](Dialog& d) {
        PropertySheet& s = SheetOf(d);
        EXPECT_FALSE(s.GetButton(ID_APPLY_NOW)->isEnabled());
        // Goes straight from the first page to the third, so b is never initialised and must be
        // missing from the apply round.
        s.SetActivePage(2);
        log.clear();
        ClickControl(&s, IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    // Only the active page c is asked whether it can be left. The apply round then follows the
    // order of the pages, a before c, and not the order in which they were visited.
    EXPECT_EQ(log, (std::vector<std::string>{"c:kill", "a:apply", "c:apply"}));
}

TEST_F(SheetTest, ApplyIsEnabledByAChangeAndARefusalShowsThePage) {
    LogPage a(log, "a"), b(log, "b");
    PropertySheet sheet("S");
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    PushDialogScript([&](Dialog& d) {
        PropertySheet& s = SheetOf(d);
        s.SetActivePage(1);
        b.SetModified();
        EXPECT_TRUE(s.GetButton(ID_APPLY_NOW)->isEnabled());
        // a has not been modified, yet its refusal counts: Apply asks the initialised pages in
        // order and not just the changed one, so a stops the round before b is applied.
        a.apply = false;
        EXPECT_TRUE(ClickControl(&s, ID_APPLY_NOW));
        EXPECT_EQ(s.GetActivePage(), &a);  // the refusing page is shown
        EXPECT_TRUE(s.GetButton(ID_APPLY_NOW)->isEnabled());
        // With both pages accepting, the second press gets through the round, b loses its modified
        // mark and the button goes grey again.
        a.apply = true;
        ClickControl(&s, ID_APPLY_NOW);
        EXPECT_FALSE(b.IsModified());
        EXPECT_FALSE(s.GetButton(ID_APPLY_NOW)->isEnabled());
        EXPECT_TRUE(s.isVisible());  // Apply does not end the sheet
        s.EndDialog(IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
}

TEST_F(SheetTest, CancelAsksTheActivePageThenEveryInitialisedPage) {
    // The Cancel button, the Escape key and closing the window must all take the same path: the
    // same question, the same refusal and the same log.
    const DialogScript ways[] = {
        [](Dialog& d) { ClickControl(&d, IDCANCEL); },
        [](Dialog& d) { PressEscape(&d); },
        [](Dialog& d) { CloseWindow(&d); },
    };
    for (const DialogScript& way : ways) {
        // The pages carry the same names in each round, so entries of the round before would be
        // mistaken for this one's.
        log.clear();
        LogPage a(log, "a"), b(log, "b"), c(log, "c");
        Wizard wizard;
        for (LogPage* p : {&a, &b, &c}) wizard.AddPage(p);
        PushDialogScript([&](Dialog& d) {
            SheetOf(d).PressButton(PSBTN_NEXT);
            // Set once b is active, because the active page is the one asked. The first attempt is
            // refused and leaves a "b:query" behind, which is why the log is cleared before the
            // second.
            b.queryCancel = false;
            way(d);
            EXPECT_TRUE(d.isVisible());  // refused
            b.queryCancel = true;
            log.clear();
            way(d);
        });
        EXPECT_EQ(wizard.DoModal(), IDCANCEL);
        // b alone is queried, being the active page. The cancel notice then goes to a and b in
        // page order; c was never opened and hears nothing.
        EXPECT_EQ(log, (std::vector<std::string>{"b:query", "a:cancel", "b:cancel"}));
    }
}

TEST_F(SheetTest, PagesTakenOutOfAnEndedSheetActivateNothing) {
    LogPage a(log, "a"), b(log, "b"), c(log, "c");
    Wizard wizard;
    for (LogPage* p : {&a, &b, &c}) wizard.AddPage(p);
    PushDialogScript([&](Dialog& d) {
        SheetOf(d).PressButton(PSBTN_NEXT);
        // Two presses initialise all three pages and leave c active, so removing the last page
        // first takes out the active one, the case where a neighbour might be activated.
        SheetOf(d).PressButton(PSBTN_NEXT);
        ClickControl(&d, IDCANCEL);
    });
    EXPECT_EQ(wizard.DoModal(), IDCANCEL);
    log.clear();
    // As a sheet's destructor takes its pages out, last first.
    while (wizard.GetPageCount() > 0) wizard.RemovePage(wizard.GetPageCount() - 1);
    // A "set" entry here would mean that a removal had activated another page of a sheet that is
    // already over.
    EXPECT_EQ(log, std::vector<std::string>{});
}

TEST_F(SheetTest, HelpButtonAndF1AskTheActivePage) {
    LogPage a(log, "a"), b(log, "b");
    a.SetHelpButton(true);
    Wizard wizard;
    wizard.AddPage(&a);
    wizard.AddPage(&b);
    PushDialogScript([&](Dialog& d) {
        PropertySheet& s = SheetOf(d);
        EXPECT_TRUE(s.GetButton(IDHELP)->isVisible());
        log.clear();
        ClickControl(&s, IDHELP);
        // The key event is sent to the sheet itself and handled before sendEvent returns, so its
        // result can be checked at once and does not depend on which control has the focus.
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QCoreApplication::sendEvent(&s, &f1);
        EXPECT_EQ(log, (std::vector<std::string>{"a:help", "a:help"}));
        s.PressButton(PSBTN_NEXT);
        EXPECT_FALSE(s.GetButton(IDHELP)->isVisible());  // b has no help button
        s.EndDialog(IDCANCEL);
    });
    wizard.DoModal();
}

// A sheet that adds and retitles pages in its own initialisation, after the
// frame exists, as the generation wizard does.
class LateSheet : public PropertySheet {
public:
    // Only the first page is added here; the second is held back until OnInitDialog. The sheet
    // keeps references, so both pages must outlive it, which the test ensures by declaring them
    // first.
    LateSheet(LogPage& first, LogPage& second) : m_first(first), m_second(second) {
        SetWizardMode();
        AddPage(&m_first);
    }

protected:
    // The base runs first, so the new title and the second page reach a sheet that is already
    // initialised. Both changes have to show without any further call.
    bool OnInitDialog() override {
        PropertySheet::OnInitDialog();
        m_first.SetTitle("first title");
        AddPage(&m_second);
        return true;
    }

private:
    LogPage& m_first;
    LogPage& m_second;
};

TEST_F(SheetTest, PagesAddedInInitialisationAndTitles) {
    LogPage a(log, "a"), b(log, "b");
    LateSheet sheet(a, b);
    sheet.SetTitle("sheet");
    PushDialogScript([&](Dialog& d) {
        PropertySheet& s = SheetOf(d);
        // Both pages are counted when the script starts, although the constructor added one and
        // the sheet's own initialisation the other.
        EXPECT_EQ(s.GetPageCount(), 2);
        EXPECT_EQ(FromQString(s.windowTitle()), "first title");  // the wizard shows the page's title
        EXPECT_NE(a.GetDlgItemAs<QLineEdit>(2066), nullptr);     // controls by number
        EXPECT_EQ(b.GetDlgItem(2066), nullptr);                  // not initialised yet
        s.PressButton(PSBTN_NEXT);
        EXPECT_EQ(FromQString(s.windowTitle()), "b");
        s.EndDialog(IDCANCEL);
    });
    sheet.DoModal();
    // The entry still begins with "a", although the page has been retitled "first title" by now.
    EXPECT_EQ(log.front(), "a:init");
}

TEST_F(SheetTest, PagesOutliveOrLeaveTheirSheet) {
    LogPage a(log, "a");
    auto b = std::make_unique<LogPage>(log, "b");
    {
        // The inner block ends the sheet's life while page a goes on. Both directions are covered:
        // a page deleted while in a sheet, and a sheet destroyed while it holds a page.
        PropertySheet sheet;
        sheet.AddPage(&a);
        sheet.AddPage(b.get());
        b.reset();  // a deleted page leaves the sheet
        EXPECT_EQ(sheet.GetPageCount(), 1);
        sheet.RemovePage(&a);
        EXPECT_EQ(sheet.GetPageCount(), 0);
        EXPECT_EQ(a.GetSheet(), nullptr);
        // Added again after the removal, so that the sheet's destructor, and not RemovePage, has
        // to clear the page's pointer to its sheet.
        sheet.AddPage(&a);
    }
    EXPECT_EQ(a.GetSheet(), nullptr);  // the sheet went, the page stays
    a.SetTitle("still usable");
}

TEST_F(SheetTest, RefusedActivationKeepsThePreviousPage) {
    LogPage a(log, "a"), b(log, "b");
    // Set before the run, because the answer is read when the sheet tries to activate b.
    b.setActive = false;
    Wizard wizard;
    wizard.AddPage(&a);
    wizard.AddPage(&b);
    PushDialogScript([&](Dialog& d) {
        PropertySheet& s = SheetOf(d);
        EXPECT_FALSE(s.SetActivePage(1));
        EXPECT_EQ(s.GetActivePage(), &a);
        s.EndDialog(IDCANCEL);
    });
    wizard.DoModal();
}

// A tab change refused by the page that is left, by a click on another tab
// or by the arrow keys on the tab bar: the tab bar stays on the page that
// is shown; an accepted change moves both.
TEST_F(SheetTest, ARefusedTabChangeLeavesTheTabOnThePageShown) {
    LogPage a(log, "a"), b(log, "b"), c(log, "c");
    a.killActive = false;
    PropertySheet sheet("sheet");
    for (LogPage* p : {&a, &b, &c}) sheet.AddPage(p);
    PushDialogScript([&](Dialog& d) {
        PropertySheet& s = SheetOf(d);
        auto* tabs = s.findChild<QTabBar*>();
        auto* stack = s.findChild<QStackedWidget*>();
        // A failed ASSERT returns from this lambda only, not from the test. The sheet is then left
        // open by its script and DoModal has to end it.
        ASSERT_NE(tabs, nullptr);
        ASSERT_NE(stack, nullptr);
        // The active page, the widget in the stack and the tab index are held separately, and a
        // refused change could leave them apart, so the three are checked together after each
        // step.
        auto shown = [&](PropertyPage* page, int tab) {
            EXPECT_EQ(s.GetActivePage(), page);
            EXPECT_EQ(stack->currentWidget(), page);
            EXPECT_EQ(tabs->currentIndex(), tab);
        };
        shown(&a, 0);
        // Tab bars move their own index on a click. With a refusing to be left, the index has to
        // be back at 0 afterwards.
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(2).center());
        shown(&a, 0);
        tabs->setFocus();
        QTest::keyClick(tabs, Qt::Key_Right);
        shown(&a, 0);
        a.killActive = true;
        QTest::keyClick(tabs, Qt::Key_Right);
        shown(&b, 1);
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(2).center());
        shown(&c, 2);
        // A page that refuses to be shown keeps the one before.
        b.setActive = false;
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
        shown(&c, 2);
        s.EndDialog(IDCANCEL);
    });
    sheet.DoModal();
    // The three "a:kill" entries are the refused click, the refused arrow key and the accepted
    // arrow key. The last two show c agreeing to be left and b refusing to be shown; c then stays
    // without a second "set", and b, made earlier, gets no second "init".
    EXPECT_EQ(log, (std::vector<std::string>{"a:init", "a:set", "a:kill", "a:kill", "a:kill", "b:init",
                                             "b:set", "b:kill", "c:init", "c:set", "c:kill", "b:set"}));
}

// The keys of a tabbed sheet, typed in a field of its page: Ctrl+Tab and
// Ctrl+PgDn go on a page, Ctrl+Shift+Tab and Ctrl+PgUp back one, round the
// ends; a page that refuses to be left stays. A wizard's pages do not move.
TEST_F(SheetTest, CtrlTabAndCtrlPageKeysGoFromPageToPage) {
    LogPage a(log, "a"), b(log, "b"), c(log, "c");
    PropertySheet sheet("sheet");
    for (LogPage* p : {&a, &b, &c}) sheet.AddPage(p);
    PushDialogScript([&](Dialog& d) {
        PropertySheet& s = SheetOf(d);
        auto* tabs = s.findChild<QTabBar*>();
        ASSERT_NE(tabs, nullptr);
        s.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
        // The steps form a chain, each starting from the page the one before reached. The third
        // wraps from c to a and the fourth back from a to c. Qt reports Shift+Tab as Key_Backtab,
        // hence that key in the fourth row.
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            PropertyPage* shown;
        } steps[] = {{Qt::Key_Tab, Qt::ControlModifier, &b},
                     {Qt::Key_PageDown, Qt::ControlModifier, &c},
                     {Qt::Key_Tab, Qt::ControlModifier, &a},
                     {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, &c},
                     {Qt::Key_PageUp, Qt::ControlModifier, &b},
                     {Qt::Key_PageUp, Qt::ControlModifier, &a}};
        for (const auto& step : steps) {
            // Looked up anew at each step because the active page changes. The key is typed in the
            // page's own field, so the sheet must catch it before the field or the focus handling
            // uses it.
            QWidget* field = s.GetActivePage()->findChild<QLineEdit*>();
            ASSERT_NE(field, nullptr);
            field->setFocus();
            QTest::keyClick(field, step.key, step.modifiers);
            EXPECT_EQ(s.GetActivePage(), step.shown) << step.key;
            EXPECT_EQ(tabs->currentIndex(), s.GetActiveIndex()) << step.key;
        }
        // The last step ended on a, so this tests a refusal from the page that is active now.
        a.killActive = false;
        QTest::keyClick(a.findChild<QLineEdit*>(), Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(s.GetActivePage(), &a);
        EXPECT_EQ(tabs->currentIndex(), 0);
        s.EndDialog(IDCANCEL);
    });
    sheet.DoModal();

    // The second half repeats the key in a wizard. w1 would accept being left, so staying on it
    // shows that the key itself does nothing there.
    LogPage w1(log, "w1"), w2(log, "w2");
    Wizard wizard;
    wizard.AddPage(&w1);
    wizard.AddPage(&w2);
    PushDialogScript([&](Dialog& d) {
        PropertySheet& s = SheetOf(d);
        s.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
        QTest::keyClick(w1.findChild<QLineEdit*>(), Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(s.GetActivePage(), &w1);
        s.EndDialog(IDCANCEL);
    });
    wizard.DoModal();
}

TEST(WindowHandleTest, HandlesNameWindowsOfThisProcessOnly) {
    // Held by pointer so that the window can be destroyed in the middle of the test while its
    // handle value is kept.
    auto window = std::make_unique<QWidget>();
    const WindowHandle h = GetWindowHandle(window.get());
    ASSERT_NE(h, 0u);
    EXPECT_EQ(GetWindowHandle(window.get()), h);
    EXPECT_EQ(FromWindowHandle(h), window.get());
    // The result tells whether the window was disabled before the call, not whether the call
    // worked, so disabling an enabled window gives false.
    EXPECT_FALSE(EnableWindow(h, false));  // was enabled
    EXPECT_FALSE(IsWindowEnabled(h));
    EXPECT_TRUE(EnableWindow(h, true));  // was disabled
    EXPECT_TRUE(IsWindowEnabled(h));
    // Flipping one high bit gives a number that differs from the real handle but shares its low
    // bits. It must not resolve to the window, so a lookup that ignored the high bits would fail
    // here.
    const WindowHandle foreign = h ^ (uint64_t{1} << 40);
    EXPECT_EQ(FromWindowHandle(foreign), nullptr);
    EXPECT_FALSE(EnableWindow(foreign, false));
    window.reset();
    // The old number must stop resolving once the window is gone; it may not give back a dangling
    // pointer. EnableWindow on it gives false, the same answer as for the foreign handle.
    EXPECT_EQ(FromWindowHandle(h), nullptr);
    EXPECT_FALSE(EnableWindow(h, true));
}

}  // namespace
