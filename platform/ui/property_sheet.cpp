// Property sheet and wizard frame over a stacked widget, with the
// framework's button set of each mode.
#include "platform/ui/property_sheet.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/ui/mnemonic.h"
#include "platform/ui/qt_text.h"

namespace platform::ui {

// Collects pages in m_pages and, once OnInitDialog has built the frame, shows them through a tab
// bar and a stack. The first showEvent activates the start page; after that tabs, shortcuts and
// wizard buttons all change pages through SetActivePage, which runs the page hooks and can be
// refused. An index means the same page in m_pages and in the tab bar, so both are changed
// together, and m_active is -1 while no page is active. UpdateFrame works out the buttons and the
// caption from this state after each change.
PropertySheet::PropertySheet(const std::string& caption, QWidget* parent, int startPage)
    : Dialog(parent), m_caption(caption), m_startPage(startPage) {}

PropertySheet::~PropertySheet() {
    // Pages belong to their creators: take them out before the widgets go.
    for (PropertyPage* page : m_pages) {
        // With the link cleared, a page that outlives the sheet does not call PageDeleted on it;
        // without a parent, it is not deleted by Qt along with the stack.
        page->m_sheet = nullptr;
        page->setParent(nullptr);
    }
    m_pages.clear();
}

void PropertySheet::AddPage(PropertyPage* page) {
    // A page that already has a sheet, this one included, is ignored, so it is never listed twice.
    if (!page || page->m_sheet) return;
    page->m_sheet = this;
    m_pages.push_back(page);
    if (m_built) {
        m_stack->addWidget(page);
        {
            // The first tab added to an empty bar becomes current and emits currentChanged, which
            // would activate the page from inside addTab.
            const QSignalBlocker quiet(m_tabs);
            m_tabs->addTab(ToQString(page->GetTitle()));
        }
        ShowActiveTab();
        // A sheet already on screen gets no further showEvent to activate its first page, so that
        // is done here.
        if (m_active < 0 && isVisible()) SetActivePage(0);
    }
}

void PropertySheet::RemovePage(PropertyPage* page) {
    RemovePage(GetPageIndex(page));
}

// The page is not asked: OnKillActive is not called, so it cannot refuse to go.
void PropertySheet::RemovePage(int index) {
    if (index < 0 || index >= GetPageCount()) return;
    PropertyPage* page = m_pages[index];
    const bool wasActive = index == m_active;
    m_pages.erase(m_pages.begin() + index);
    if (m_built) {
        m_stack->removeWidget(page);
        const QSignalBlocker quiet(m_tabs);
        m_tabs->removeTab(index);
    }
    page->setParent(nullptr);
    page->m_sheet = nullptr;
    if (wasActive) {
        // Cleared first, because the next page now has the removed one's index and SetActivePage
        // would take it for already active. With three pages and the last one removed, min(2, 1)
        // activates index 1.
        m_active = -1;
        // A sheet that has ended (its pages taken out as it goes) activates
        // nothing: a page's activation could still show its messages.
        if (!m_pages.empty() && m_built && isVisible()) SetActivePage(std::min(index, GetPageCount() - 1));
    } else if (index < m_active) {
        // The active page has moved down by one: with page 2 active, removing page 0 leaves the
        // same page active at index 1.
        --m_active;
    }
    ShowActiveTab();
    UpdateFrame();
}

// Runs from the page's destructor, when the derived part of the page is already gone, so only its
// address is used and no hook is called. The stack needs no call, since Qt takes a destroyed
// widget out by itself. No other page is activated in its place.
void PropertySheet::PageDeleted(PropertyPage* page) {
    const int index = GetPageIndex(page);
    if (index < 0) return;
    m_pages.erase(m_pages.begin() + index);
    if (m_built) {
        const QSignalBlocker quiet(m_tabs);
        m_tabs->removeTab(index);
    }
    if (index == m_active)
        m_active = -1;
    else if (index < m_active)
        --m_active;
    ShowActiveTab();
    UpdateFrame();
}

PropertyPage* PropertySheet::GetPage(int index) const {
    return index >= 0 && index < GetPageCount() ? m_pages[index] : nullptr;
}

int PropertySheet::GetPageIndex(const PropertyPage* page) const {
    auto it = std::find(m_pages.begin(), m_pages.end(), page);
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

int PropertySheet::IndexOfTemplate(int templateId) const {
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_pages[i]->GetTemplateId() == templateId) return i;
    return -1;
}

bool PropertySheet::SetActivePage(PropertyPage* page) {
    // A page that is not in this sheet gives index -1, which the other overload answers with
    // false.
    return SetActivePage(GetPageIndex(page));
}

bool PropertySheet::SetActivePage(int index) {
    PropertyPage* target = GetPage(index);
    if (!target) return false;
    // No hook runs yet; showEvent activates this index later.
    if (!m_built) {
        // Before the frame exists only the start page is chosen.
        m_startPage = index;
        return true;
    }
    // Choosing the active page again runs no hooks and counts as success.
    if (index == m_active) return true;
    PropertyPage* current = GetActivePage();
    // Nothing has changed at this point, so a refusal needs no undoing here; the tab bar's handler
    // puts its own tab back.
    if (current && !current->OnKillActive()) return false;
    // Controls must exist before OnSetActive, which may fill them. From here on the page also
    // takes part in OK, Apply and Cancel, even if it was only prepared before.
    target->EnsureInitialised();
    target->m_preparedOnly = false;
    const int previous = m_active;
    m_active = index;
    m_stack->setCurrentWidget(target);
    ShowActiveTab();
    UpdateFrame();
    if (!target->OnSetActive()) {
        // The new page refused, so the switch is undone. The earlier page returns without another
        // OnSetActive; the index is checked because it is -1 on the first activation and the hook
        // may have changed the list.
        m_active = GetPage(previous) ? previous : -1;
        if (m_active >= 0) m_stack->setCurrentWidget(m_pages[m_active]);
        ShowActiveTab();
        UpdateFrame();
        return false;
    }
    // A page larger than the ones before grows the window, within the screen.
    if (isVisible()) FitWindowToScreen(this);
    // The new page starts with the focus on its first input, not on a
    // button of the frame.
    QWidget* focus = QApplication::focusWidget();
    // Focus already inside the page, for instance set by its OnSetActive, is left where it is.
    if (!focus || !target->isAncestorOf(focus))
        if (QWidget* first = FirstInput(target)) first->setFocus(Qt::TabFocusReason);
    return true;
}

void PropertySheet::SetWizardMode() {
    m_wizard = true;
    if (m_built) UpdateFrame();
}

void PropertySheet::SetWizardButtons(unsigned flags) {
    m_wizardButtons = flags;
    UpdateFrame();
}

void PropertySheet::SetFinishText(const std::string& text) {
    m_finishText = text;
    // Before the frame is built the text is only stored, and BuildFrame applies it. An empty text
    // leaves the button's caption as it is.
    if (m_finish && !text.empty()) m_finish->setText(ToQString(text));
}

void PropertySheet::SetTitle(const std::string& caption) {
    m_caption = caption;
    UpdateCaption();
}

void PropertySheet::PageChanged(PropertyPage*) {
    UpdateFrame();
}

// Also called when only the help flag changes; the tab then gets the same text again and
// UpdateFrame shows or hides the Help button.
void PropertySheet::PageRetitled(PropertyPage* page) {
    const int index = GetPageIndex(page);
    if (m_built && index >= 0) m_tabs->setTabText(index, ToQString(page->GetTitle()));
    UpdateFrame();
}

QPushButton* PropertySheet::GetButton(int id) const {
    switch (id) {
        case IDOK: return m_ok;
        case IDCANCEL: return m_cancel;
        case IDHELP: return m_help;
        case ID_APPLY_NOW: return m_apply;
        case ID_WIZBACK: return m_back;
        case ID_WIZNEXT: return m_next;
        case ID_WIZFINISH: return m_finish;
        default: return nullptr;
    }
}

bool PropertySheet::OnInitDialog() {
    BuildFrame();
    return true;
}

void PropertySheet::BuildFrame() {
    if (m_built) return;
    m_built = true;
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabBar(this);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_tabs);
    layout->addWidget(m_stack, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // The buttons of both modes are made once, and UpdateFrame shows those that fit, so the mode
    // can still change after the frame is built.
    auto button = [&](int id, const char* caption) {
        auto* b = MakeControl<QPushButton>(this, id, QString::fromUtf8(caption));
        // An auto-default button takes over as the default when it gets the focus; with this off,
        // Enter stays with the button that UpdateFrame chose.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    m_back = button(ID_WIZBACK, "< 戻る(&B)");
    m_next = button(ID_WIZNEXT, "次へ(&N) >");
    m_finish = button(ID_WIZFINISH, "完了");
    m_ok = button(IDOK, "OK");
    m_cancel = button(IDCANCEL, "キャンセル");
    m_apply = button(ID_APPLY_NOW, "適用(&A)");
    m_help = button(IDHELP, "ヘルプ");
    layout->addLayout(buttons);
    if (!m_finishText.empty()) m_finish->setText(ToQString(m_finishText));

    connect(m_back, &QPushButton::clicked, this, [this] { OnWizardBack(); });
    connect(m_next, &QPushButton::clicked, this, [this] { OnWizardNext(); });
    connect(m_finish, &QPushButton::clicked, this, [this] { OnWizardFinish(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(m_apply, &QPushButton::clicked, this, [this] { OnApplyNow(); });
    connect(m_help, &QPushButton::clicked, this, [this] { OnHelp(); });
    // The tab bar has moved already, by the mouse, the keys or the wheel: a
    // refused change moves it back to the page that stays.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        // A change to the page already active needs no work. Otherwise the tab is put back with
        // signals blocked, so the correction does not come back here.
        if (index == m_active) return;
        if (index < 0 || !SetActivePage(index)) ShowActiveTab();
    });

    // The keys of a tabbed sheet: Ctrl+Tab and Ctrl+PgDn to the next page,
    // Ctrl+Shift+Tab and Ctrl+PgUp to the previous one, round the ends.
    const auto pageKey = [this](const QKeySequence& keys, int step) {
        auto* shortcut = new QShortcut(keys, this);
        // The keys work while the focus is on the sheet or on any control within it, page controls
        // included.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, step] { StepPage(step); });
    };
    pageKey(QKeySequence(Qt::CTRL | Qt::Key_Tab), 1);
    pageKey(QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1);
    // Qt usually reports Shift+Tab as Backtab, so both forms are registered for the same step.
    pageKey(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1);
    pageKey(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1);
    pageKey(QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1);

    {
        // Without the blocker the first tab would activate page 0 at once, before showEvent gets
        // to the chosen start page.
        const QSignalBlocker quiet(m_tabs);
        for (PropertyPage* page : m_pages) {
            m_stack->addWidget(page);
            m_tabs->addTab(ToQString(page->GetTitle()));
        }
    }
    ShowActiveTab();
    UpdateFrame();
}

void PropertySheet::StepPage(int step) {
    const int count = static_cast<int>(m_pages.size());
    // A wizard is left to its buttons, since stepping by key would pass over OnWizardNext and
    // OnWizardBack.
    if (m_wizard || count < 2) return;
    const int from = m_active < 0 ? 0 : m_active;
    // The remainder of a negative number is negative in C++, hence the added count. With three
    // pages, going back from 0 gives -1, then 2; going on from 2 gives 3, then 0.
    SetActivePage(((from + step) % count + count) % count);
}

void PropertySheet::ShowActiveTab() {
    if (!m_built) return;
    const QSignalBlocker quiet(m_tabs);
    // The tab bar follows m_active, never the other way round; signals are blocked so that this is
    // not taken for a user's choice.
    m_tabs->setCurrentIndex(m_active);
}

void PropertySheet::SetNoApplyButton(bool none) {
    m_noApply = none;
    UpdateFrame();
}

// Derives everything anew from the current state, so it can be called after any change. Before the
// frame is built only the caption is set.
void PropertySheet::UpdateFrame() {
    UpdateCaption();
    if (!m_built) return;
    m_tabs->setVisible(!m_wizard);
    m_back->setVisible(m_wizard);
    m_ok->setVisible(!m_wizard);
    m_apply->setVisible(!m_wizard && !m_noApply);
    if (m_wizard) {
        // Either finish flag puts Finish in the place of Next. PSWIZB_DISABLEDFINISH alone shows
        // it greyed; together with PSWIZB_FINISH it is enabled.
        const bool finish = (m_wizardButtons & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
        m_back->setEnabled((m_wizardButtons & PSWIZB_BACK) != 0);
        m_next->setVisible(!finish);
        // Next is disabled as well as hidden when Finish is shown, because the choice of the
        // default button below looks only at the enabled state.
        m_next->setEnabled(!finish && (m_wizardButtons & PSWIZB_NEXT) != 0);
        m_finish->setVisible(finish);
        m_finish->setEnabled((m_wizardButtons & PSWIZB_FINISH) != 0);
        if (m_next->isEnabled())
            m_next->setDefault(true);
        else if (m_finish->isEnabled())
            m_finish->setDefault(true);
    } else {
        m_next->setVisible(false);
        m_finish->setVisible(false);
        bool modified = false;
        // One modified page is enough to enable Apply for the whole sheet.
        for (PropertyPage* page : m_pages) modified |= page->IsModified();
        m_apply->setEnabled(modified);
        m_ok->setDefault(true);
    }
    PropertyPage* active = GetActivePage();
    m_help->setVisible(active && active->HasHelpButton());
}

// Only a wizard takes the active page's title, and only when it has one; a tabbed sheet keeps its
// own caption, as its tabs show the page titles.
void PropertySheet::UpdateCaption() {
    PropertyPage* active = GetActivePage();
    const std::string& shown =
        m_wizard && active && !active->GetTitle().empty() ? active->GetTitle() : m_caption;
    setWindowTitle(ToQString(shown));
}

bool PropertySheet::PressButton(int button) {
    // The argument is a position in this table, not a control id: 0 is Back, 3 is OK and 6 is
    // Help.
    static const int ids[] = {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDOK, ID_APPLY_NOW, IDCANCEL, IDHELP};
    if (button < 0 || button >= static_cast<int>(std::size(ids))) return false;
    QPushButton* b = GetButton(ids[button]);
    // isHidden tells whether the button itself was hidden, so the buttons can be pressed even
    // while the sheet is not on screen.
    if (!b || b->isHidden() || !b->isEnabled()) return false;
    // The handler has run when click returns. The result says that the button was pressed, not
    // that the page agreed.
    b->click();
    return true;
}

void PropertySheet::GoTo(int result, int step) {
    if (result == -1) return;
    // The page's hook has already run, so the step counts from whatever page is active now. With
    // three pages and index 2 active, Next gives 3, which is no page, and nothing happens; an
    // unknown template number gives -1 and ends the same way.
    const int target = result == 0 ? m_active + step : IndexOfTemplate(result);
    if (GetPage(target)) SetActivePage(target);
}

void PropertySheet::OnWizardBack() {
    if (PropertyPage* page = GetActivePage()) GoTo(page->OnWizardBack(), -1);
}

void PropertySheet::OnWizardNext() {
    if (PropertyPage* page = GetActivePage()) GoTo(page->OnWizardNext(), 1);
}

void PropertySheet::OnWizardFinish() {
    PropertyPage* page = GetActivePage();
    // Only this hook can hold the wizard open. OnKillActive and OnApply are not run on Finish, so
    // a page stores its values in OnWizardFinish.
    if (page && !page->OnWizardFinish()) return;
    EndDialog(ID_WIZFINISH);
}

bool PropertySheet::ApplyPages() {
    PropertyPage* active = GetActivePage();
    if (active && !active->OnKillActive()) return false;
    // Works on a copy of the list, since a hook may add or remove pages and that would invalidate
    // the iteration.
    for (PropertyPage* page : std::vector<PropertyPage*>(m_pages)) {
        // A page the user has never had active has nothing to apply, whether it is not built yet
        // or was only prepared.
        if (!page->IsInitialised() || page->m_preparedOnly) continue;
        if (!page->OnApply()) {
            // Pages earlier in the list have already applied their values and stay applied. The
            // refusing page is brought to the front unless the active page's OnKillActive, asked
            // once more, says no.
            SetActivePage(page);
            UpdateFrame();
            return false;
        }
    }
    // The default OnApply clears the modified flag without telling the sheet, so Apply is greyed
    // here.
    UpdateFrame();
    return true;
}

void PropertySheet::OnOK() {
    if (ApplyPages()) EndDialog(IDOK);
}

bool PropertySheet::OnApplyNow() {
    return ApplyPages();
}

void PropertySheet::OnCancel() {
    PropertyPage* active = GetActivePage();
    // The active page can stop the cancel before any page has been told of it.
    if (active && !active->OnQueryCancel()) return;
    for (PropertyPage* page : std::vector<PropertyPage*>(m_pages))
        if (page->IsInitialised() && !page->m_preparedOnly) page->OnCancel();
    EndDialog(IDCANCEL);
}

void PropertySheet::OnHelp() {
    if (PropertyPage* page = GetActivePage()) page->OnCommandHelp();
}

void PropertySheet::showEvent(QShowEvent* event) {
    // Applies only while no page is active, so showing the sheet again later does not repeat the
    // preparation.
    if (m_built && m_preparePages && m_active < 0) {
        // Every page's controls in the stack before the window takes its
        // first size from it.
        for (PropertyPage* page : std::vector<PropertyPage*>(m_pages))
            if (!page->IsInitialised() && !page->m_initOnActivation) {
                page->EnsureInitialised();
                // Marks the page as built but not yet seen, so that ApplyPages and OnCancel pass
                // over it until SetActivePage clears the mark.
                page->m_preparedOnly = true;
            }
        // Makes the layout count the new controls at once instead of at the next event.
        if (QLayout* frame = layout()) frame->activate();
    }
    Dialog::showEvent(event);
    // The start index is checked only now, because pages may have been added or removed since it
    // was set; one out of range falls back to the first page.
    if (m_built && m_active < 0 && !m_pages.empty()) SetActivePage(GetPage(m_startPage) ? m_startPage : 0);
}

void PropertySheet::keyPressEvent(QKeyEvent* event) {
    // F1 ends here whether or not the page handled the help request; other keys go on to the base
    // dialog.
    if (event->key() == Qt::Key_F1) {
        OnHelp();
        return;
    }
    Dialog::keyPressEvent(event);
}

}  // namespace platform::ui
