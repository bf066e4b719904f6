// The keyboard checks of the window walks: they find an access key that
// leaves the focus elsewhere, a label whose control is not the one its
// layout puts after it, and F1 that does not open what the Help button
// opens; a sound window gives nothing.
#include "platform/ui/testing/keyboard_check.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "platform/ui/dialog.h"
#include "platform/ui/shell_open.h"

using namespace platform::ui;
using platform::ui::testing::AccessKeyFaults;
using platform::ui::testing::HelpKeyFaults;

namespace {

// A window of labels and fields as the dialogs lay them out, with the
// faults a case asks for.
class Window : public Dialog {
public:
    enum class Fault { none, listTakesNoFocus, wrongBuddy, noBuddy, f1Ignored, f1Other };
    explicit Window(Fault fault) : m_fault(fault) { setWindowTitle("W"); }

protected:
    bool OnInitDialog() override {
        auto* layout = new QVBoxLayout(this);
        auto* form = new QFormLayout;
        form->addRow(QString::fromUtf8("名前(&N)："), MakeControl<QLineEdit>(this, 1));
        layout->addLayout(form);
        auto* listLabel = new QLabel(QString::fromUtf8("一覧(&L)："), this);
        auto* list = MakeControl<QListWidget>(this, 2);
        if (m_fault == Fault::listTakesNoFocus) list->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(listLabel);
        layout->addWidget(list);
        auto* other = MakeControl<QLineEdit>(this, 3);
        layout->addWidget(other);
        if (m_fault == Fault::wrongBuddy) listLabel->setBuddy(other);
        if (m_fault == Fault::noBuddy) {
            auto* lone = new QLabel(QString::fromUtf8("備考(&R)"), this);
            lone->setBuddy(nullptr);
            layout->addWidget(lone);
            // Made after the walk of the labels: no buddy is given.
            lone->setProperty("lone", true);
        }
        auto* group = new QGroupBox(QString::fromUtf8("種類(&K)"), this);
        auto* inner = new QVBoxLayout(group);
        inner->addWidget(MakeControl<QLineEdit>(group, 4));
        layout->addWidget(group);
        auto* help = MakeControl<QPushButton>(this, 9, QString::fromUtf8("ヘルプ(&H)"));
        connect(help, &QPushButton::clicked, this, [] { ShellOpen("help/page.html", ""); });
        layout->addWidget(help);
        return true;
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_F1 && m_fault != Fault::f1Ignored) {
            ShellOpen(m_fault == Fault::f1Other ? "help/index.html" : "help/page.html", "");
            return;
        }
        Dialog::keyPressEvent(event);
    }

private:
    Fault m_fault;
};

std::vector<std::string> Faults(Window::Fault fault, bool help) {
    Window window(fault);
    EXPECT_TRUE(window.Create());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A label made after the dialog bound its labels keeps no control.
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->property("lone").toBool()) label->setBuddy(nullptr);
    std::vector<std::string> faults = help ? HelpKeyFaults(&window) : AccessKeyFaults(&window);
    window.hide();
    return faults;
}

TEST(KeyboardCheck, ASoundWindowHasNoFault) {
    EXPECT_EQ(Faults(Window::Fault::none, false), std::vector<std::string>{});
    EXPECT_EQ(Faults(Window::Fault::none, true), std::vector<std::string>{});
}

TEST(KeyboardCheck, EachKindOfFaultIsFound) {
    const struct {
        Window::Fault fault;
        bool help;
        const char* line;
    } cases[] = {
        // The binding passes over a list that takes no focus.
        {Window::Fault::listTakesNoFocus, false,
         "W: \"一覧(L)：\" (Alt+L) names QLineEdit 3, its layout QListWidget 2"},
        {Window::Fault::wrongBuddy, false,
         "W: \"一覧(L)：\" (Alt+L) names QLineEdit 3, its layout QListWidget 2"},
        {Window::Fault::noBuddy, false, "W: \"備考(R)\" (Alt+R) names no control, its layout QLineEdit 4"},
        {Window::Fault::f1Ignored, true, "W: F1 opens nothing, the Help button help/page.html"},
        {Window::Fault::f1Other, true, "W: F1 opens help/index.html, the Help button help/page.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Faults(c.fault, c.help), std::vector<std::string>{c.line});
    }
}

}  // namespace
