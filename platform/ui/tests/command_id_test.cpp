// Numbered commands: found in menus, submenus, tool bars and shortcuts of a
// window, run as a click runs them, enabled and checked by number.
#include "platform/ui/command_id.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

using namespace platform::ui;

namespace {

// A main window with a command in a submenu, one on a tool bar and one
// reached only by its shortcut; each counts its runs.
struct CommandWindow {
    QMainWindow window;
    // Indexed by the counter given to Number, not by the command's id.
    int runs[3] = {};

    CommandWindow() {
        QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
        QMenu* recent = file->addMenu(QStringLiteral("&Recent"));
        Number(recent->addAction(QStringLiteral("&Select")), 32771, 0);
        Number(window.addToolBar(QStringLiteral("Tools"))->addAction(QStringLiteral("Run")), 1000, 1);
        auto* shortcut = new QAction(QStringLiteral("Help"), &window);
        // Being the window's child does not make the action one of its actions(); this call does.
        window.addAction(shortcut);
        Number(shortcut, 57670, 2);
    }

    void Number(QAction* action, int id, int counter) {
        SetCommandId(action, id);
        // Counts the triggered signal, so a run is noticed whichever way the action was set off.
        QObject::connect(action, &QAction::triggered, &window, [this, counter] { ++runs[counter]; });
    }
};

}  // namespace

TEST(CommandId, EachPlaceIsSearchedByNumber) {
    CommandWindow w;
    const struct {
        int id;
        int counter;
        const char* text;
    } cases[] = {{32771, 0, "&Select"}, {1000, 1, "Run"}, {57670, 2, "Help"}};
    for (const auto& c : cases) {
        QAction* action = FindCommand(&w.window, c.id);
        ASSERT_NE(action, nullptr) << c.id;
        EXPECT_EQ(CommandId(action), c.id);
        EXPECT_EQ(action->text().toStdString(), c.text);
        // The window is fresh and the counters are separate, so a count of exactly 1 shows that
        // this number ran its own action once.
        EXPECT_TRUE(TriggerCommand(&w.window, c.id));
        EXPECT_EQ(w.runs[c.counter], 1) << c.id;
    }
    EXPECT_EQ(FindCommand(&w.window, 4711), nullptr);
    EXPECT_FALSE(TriggerCommand(&w.window, 4711));
    EXPECT_EQ(FindCommand(&w.window, 0), nullptr) << "0 numbers nothing";
    // The front action is the one that stands for the File menu. It was never given a number and
    // reads as 0, which is why a search for 0 must find nothing.
    EXPECT_EQ(CommandId(w.window.menuBar()->actions().front()), 0) << "a menu title without a number";
}

TEST(CommandId, ADisabledCommandDoesNotRun) {
    CommandWindow w;
    EXPECT_TRUE(IsCommandEnabled(&w.window, 32771));
    EnableCommand(&w.window, 32771, false);
    EXPECT_FALSE(IsCommandEnabled(&w.window, 32771));
    EXPECT_FALSE(TriggerCommand(&w.window, 32771));
    EXPECT_EQ(w.runs[0], 0);
    // Enabling again and running once shows that the earlier refusal came from the disabled state
    // and not from a failed search.
    EnableCommand(&w.window, 32771, true);
    EXPECT_TRUE(TriggerCommand(&w.window, 32771));
    EXPECT_EQ(w.runs[0], 1);
    EXPECT_FALSE(IsCommandEnabled(&w.window, 4711));
}

TEST(CommandId, CheckedStateByNumber) {
    CommandWindow w;
    EXPECT_FALSE(IsCommandChecked(&w.window, 1000));
    CheckCommand(&w.window, 1000, true);
    EXPECT_TRUE(IsCommandChecked(&w.window, 1000));
    // A plain QAction is not checkable and would ignore being checked, so CheckCommand has to have
    // made it checkable.
    EXPECT_TRUE(FindCommand(&w.window, 1000)->isCheckable());
    CheckCommand(&w.window, 1000, false);
    EXPECT_FALSE(IsCommandChecked(&w.window, 1000));
    // Checking an unknown number must pass without effect, and the number still reads as
    // unchecked.
    CheckCommand(&w.window, 4711, true);
    EXPECT_FALSE(IsCommandChecked(&w.window, 4711));
}
