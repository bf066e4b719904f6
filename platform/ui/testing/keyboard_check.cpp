// Access keys and F1 of a window, pressed as a user presses them.
#include "platform/ui/testing/keyboard_check.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include "platform/text/sjis.h"
#include "platform/ui/control_id.h"
#include "platform/ui/dialog.h"
#include "platform/ui/mnemonic.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/testing/shell_open_recorder.h"

namespace platform::ui::testing {

namespace {

// The text as drawn: "&" marks removed, "&&" as "&".
std::string Drawn(const QString& text) {
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out.simplified().toStdString();
}

// Gives for example QPushButton 9 "ヘルプ(H)"; an id of 0 is left out. Null is accepted, so the
// result of focusWidget() can be passed as it is.
std::string Describe(const QWidget* w) {
    if (!w) return "nothing";
    std::string out = w->metaObject()->className();
    if (const int id = ControlId(w)) out += " " + std::to_string(id);
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) out += " \"" + Drawn(button->text()) + "\"";
    return out;
}

// The title is that of the enclosing top-level window, so a page is reported under its sheet's
// caption; the fallback is the class of the widget passed in.
std::string Name(const QWidget* window) {
    const std::string title = window->window()->windowTitle().toStdString();
    return title.empty() ? std::string(window->metaObject()->className()) : title;
}

// A menu that a key opened is closed again, as Escape would.
void CloseMenus() {
    // Nested menus are closed one at a time, at most eight, so a popup that refuses to close
    // cannot hang the walk.
    for (int i = 0; i < 8 && QApplication::activePopupWidget(); ++i)
        QApplication::activePopupWidget()->close();
}

}  // namespace

// Tests labels first, then groups, by sending real key presses to the top-level window. The window
// must be visible, since hidden labels and groups are skipped, and its focus is somewhere else
// afterwards.
std::vector<std::string> AccessKeyFaults(QWidget* window) {
    std::vector<std::string> faults;
    QWidget* top = window->window();
    // Access keys work, and focusWidget() reports a control, only in the active window; the events
    // are processed so that the activation has taken effect before the first key.
    QApplication::setActiveWindow(top);
    QCoreApplication::processEvents();
    const std::string name = Name(window);
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->textFormat() == Qt::RichText) continue;
        // "&Name" gives Alt+N; a text without a mark, or with only "&&", gives an empty sequence
        // and is passed over.
        const QKeySequence key = QKeySequence::mnemonic(label->text());
        if (key.isEmpty()) continue;
        const std::string text = "\"" + Drawn(label->text()) + "\" (" + key.toString().toStdString() + ")";
        QWidget* buddy = label->buddy();
        // The control the layout puts after the label is the one it names.
        QWidget* laidOut = LaidOutControl(label);
        if (!buddy) {
            faults.push_back(name + ": " + text + " names no control" +
                             (laidOut ? ", its layout " + Describe(laidOut) : std::string()));
            continue;
        }
        // A buddy inside the laid-out control is accepted, as when the layout holds a container
        // and the label names the field within it.
        if (laidOut && laidOut != buddy && !laidOut->isAncestorOf(buddy)) {
            faults.push_back(name + ": " + text + " names " + Describe(buddy) + ", its layout " +
                             Describe(laidOut));
            continue;
        }
        // A disabled or hidden control takes no focus, by design; a button
        // would be pressed.
        if (!buddy->isVisible() || !buddy->isEnabled() || qobject_cast<QAbstractButton*>(buddy)) continue;
        // A control with a focus proxy passes the focus on, so the end of the chain is what the
        // key press is measured against.
        QWidget* target = buddy;
        while (target->focusProxy()) target = target->focusProxy();
        // Without this, a target that already had the focus would count as reached even if the key
        // did nothing.
        if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
        const QKeyCombination combination = key[0];
        // A key that several controls share reaches them in turn.
        bool reached = false;
        // Four presses are allowed: a control that is third in line for a shared key passes on the
        // third press, while one that would need a fifth is reported.
        for (int press = 0; press < 4 && !reached; ++press) {
            QTest::keyClick(top, combination.key(), combination.keyboardModifiers());
            // The same key may have opened a menu, which would swallow the next press.
            CloseMenus();
            QWidget* focus = QApplication::focusWidget();
            reached = focus && (focus == target || target->isAncestorOf(focus));
        }
        if (!reached)
            faults.push_back(name + ": " + text + " puts the focus on " +
                             Describe(QApplication::focusWidget()) + ", not on " + Describe(target));
    }
    // A group's access key reaches a control inside the group.
    for (QGroupBox* group : window->findChildren<QGroupBox*>()) {
        // The access key of a checkable group toggles its check mark, which would change the
        // window under test, so such groups are left out.
        if (!group->isVisible() || !group->isEnabled() || group->isCheckable()) continue;
        const QKeySequence key = QKeySequence::mnemonic(group->title());
        // A group whose controls are all disabled takes no focus, by design.
        if (key.isEmpty() || !FirstInput(group)) continue;
        const std::string text = "\"" + Drawn(group->title()) + "\" (" + key.toString().toStdString() + ")";
        if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
        const QKeyCombination combination = key[0];
        bool reached = false;
        for (int press = 0; press < 4 && !reached; ++press) {
            QTest::keyClick(top, combination.key(), combination.keyboardModifiers());
            CloseMenus();
            QWidget* focus = QApplication::focusWidget();
            // isAncestorOf is false for the group itself, so the focus has to land on something
            // inside it.
            reached = focus && group->isAncestorOf(focus);
        }
        if (!reached)
            faults.push_back(name + ": group " + text + " puts the focus on " +
                             Describe(QApplication::focusWidget()) + ", outside the group");
    }
    return faults;
}

// The drawn text must match exactly: "ヘルプ(&H)" is found as "ヘルプ(H)", a button with any other
// wording is not. Hidden and disabled buttons are passed over, so null can also mean that help is
// not available at the moment.
QWidget* HelpButtonOf(QWidget* window) {
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || !button->isEnabled()) continue;
        const std::string text = Drawn(button->text());
        if (text == "ヘルプ" || text == "ヘルプ(H)") return button;
    }
    return nullptr;
}

// Clicks the Help button, then presses F1, and expects the same requests from both. A window
// without a usable Help button yields no fault, and F1 is not tried there. hostHelp may be null;
// otherwise it must be the list to which the host's requests are appended.
std::vector<std::string> HelpKeyFaults(QWidget* window, const std::vector<std::string>* hostHelp) {
    auto* button = qobject_cast<QAbstractButton*>(HelpButtonOf(window));
    if (!button) return {};
    QWidget* top = window->window();
    QApplication::setActiveWindow(top);
    // What an action opens: the pages the shell is asked for, then the
    // requests handed to the host.
    const auto opened = [&](const std::function<void()>& action) {
        // hostHelp keeps growing over the whole walk, so only what this action appends counts:
        // with 2 entries before and 3 after, just the third is taken.
        const size_t before = hostHelp ? hostHelp->size() : 0;
        std::vector<std::string> out;
        {
            // A recorder for each action keeps the button's targets apart from those of F1.
            ShellOpenRecorder recorder;
            action();
            // Help opened through a queued event must arrive while the recorder is still there and
            // before its targets are read.
            QCoreApplication::processEvents();
            out = recorder.targets();
        }
        if (hostHelp) out.insert(out.end(), hostHelp->begin() + static_cast<long>(before), hostHelp->end());
        return out;
    };
    const std::vector<std::string> viaButton = opened([&] { button->click(); });
    const std::vector<std::string> viaKey = opened([&] {
        // The key goes to the focused control, as from a real keyboard, so a control that keeps F1
        // for itself shows up as a fault. When the focus is outside this window, the window itself
        // gets the key.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && top->isAncestorOf(focus) ? focus : top, Qt::Key_F1);
    });
    const auto list = [](const std::vector<std::string>& items) {
        std::string out;
        for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
        return out.empty() ? std::string("nothing") : out;
    };
    // This test comes first because two empty lists would pass the comparison below.
    if (viaButton.empty()) return {Name(window) + ": the Help button opens nothing"};
    // The lists must agree entry by entry, so a page opened twice or in another order is a fault
    // too.
    if (viaKey != viaButton)
        return {Name(window) + ": F1 opens " + list(viaKey) + ", the Help button " + list(viaButton)};
    return {};
}

// Counts each window checked and those with a usable Help button, then collects the faults under a
// prefix such as "[topic] ". The access keys are pressed before the help test, so F1 meets the
// window in the state they left.
void KeyboardTour::Check(const std::string& topic, QWidget* window) {
    ++m_windows;
    if (HelpButtonOf(window)) ++m_withHelp;
    const std::string where = topic.empty() ? std::string() : "[" + topic + "] ";
    for (const std::string& fault : AccessKeyFaults(window)) m_faults.push_back(where + fault);
    for (const std::string& fault : HelpKeyFaults(window, &m_hostHelp)) m_faults.push_back(where + fault);
}

void KeyboardTour::ModalDialog(const std::function<std::string(Dialog&)>& topicOf, Dialog& dialog) {
    ClearDialogScripts();
    bool shown = false;
    for (int i = 0; i < 16; ++i)
        PushDialogScript([&](Dialog& d) {
            if (&d == &dialog && !shown) {
                // Set before the check, because the keys pressed there can start further modal
                // runs, which take scripts from the same queue; this dialog is then not checked a
                // second time.
                shown = true;
                QCoreApplication::processEvents();
                Check(topicOf(d), &d);
            }
            d.EndDialog(IDCANCEL);
        });
    dialog.DoModal();
    ClearDialogScripts();
    // Still false when no script met this dialog, so a run that ended before showing it is
    // reported instead of passing unnoticed.
    if (!shown) m_faults.push_back(Name(&dialog) + ": not shown");
}

void KeyboardTour::ActivatedPage(const std::string& topic, PropertySheet& sheet, PropertyPage* page) {
    if (sheet.GetPageIndex(page) >= 0) sheet.SetActivePage(page);
    ClearDialogScripts();
    bool checked = false;
    for (int i = 0; i < 16; ++i)
        PushDialogScript([&](Dialog& shown) {
            if (&shown == &sheet && !checked) {
                // Set before the activation is tried, so a refused page is reported as not
                // becoming active and not also as a sheet that was not shown.
                checked = true;
                if (sheet.GetActivePage() != page) sheet.SetActivePage(page);
                QCoreApplication::processEvents();
                // The whole sheet is checked, not just the page, because the Help button and the
                // other frame buttons belong to the sheet.
                if (sheet.GetActivePage() == page)
                    Check(topic, &sheet);
                else
                    m_faults.push_back("[" + topic + "] " + platform::text::ToUtf8(page->GetTitle()) +
                                       ": the page does not become active");
            }
            shown.EndDialog(IDCANCEL);
        });
    sheet.DoModal();
    ClearDialogScripts();
    if (!checked) m_faults.push_back("[" + topic + "] " + Name(&sheet) + ": not shown");
}

void KeyboardTour::MadeWindow(const std::string& topic, const std::string& title, QWidget* window) {
    // A page that is already in a sheet is tested through a run of that sheet, and title is then
    // not used. A page without a sheet goes on as an ordinary widget.
    if (auto* page = dynamic_cast<PropertyPage*>(window); page && page->GetSheet())
        return ActivatedPage(topic, *page->GetSheet(), page);
    // A child widget does not become visible through its own show() while its parent is hidden, so
    // it is reported and left unchecked.
    if (!window->isWindow()) {
        m_faults.push_back("[" + topic + "] " + title + ": not a window the walk can show");
        return;
    }
    // Access keys need a window that is really on the screen, unlike the caption dump, which reads
    // it hidden. If the wait runs out, the fault is noted and the check still runs.
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) m_faults.push_back("[" + topic + "] " + title + ": not shown");
    Check(topic, window);
    window->hide();
}

}  // namespace platform::ui::testing
