// Command numbers: every menu item, tool button and shortcut a window
// numbers is an action with its number, so that code and tests find and run
// a command as the resource's command id did.
#pragma once

#include <QAction>
#include <QWidget>

namespace platform::ui {

// Gives the action its command number (also its object name "cmd_<id>").
void SetCommandId(QAction* action, int id);
// The command number, 0 when none was given.
int CommandId(const QAction* action);

// The first action with the number in the window's menus (with their
// submenus), tool bars and shortcuts: the actions of the window and of every
// widget inside it. Null when there is none.
QAction* FindCommand(const QWidget* window, int id);

// Runs the numbered command as a click would: false when there is none or
// it is disabled.
bool TriggerCommand(const QWidget* window, int id);

// Enables or disables the numbered command; nothing when there is none.
void EnableCommand(const QWidget* window, int id, bool on);
// False also when there is none.
bool IsCommandEnabled(const QWidget* window, int id);

// Checks or clears the numbered command (made checkable); nothing when
// there is none.
void CheckCommand(const QWidget* window, int id, bool on);
// False also when there is none.
bool IsCommandChecked(const QWidget* window, int id);

}  // namespace platform::ui
