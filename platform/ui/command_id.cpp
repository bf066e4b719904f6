// Command numbers kept as a dynamic property of the action.
#include "platform/ui/command_id.h"

#include <QMenu>
#include <QSet>
#include <QVariant>

namespace platform::ui {

namespace {

// Ties numbers to actions and lets a window's commands be run, enabled and checked by number. The
// number lives in a dynamic property of the action itself, so no table has to be kept in step with
// the menus. Each operation on a window searches afresh through FindCommand, and the first match
// is the only one it reads or changes.
constexpr const char* kIdProperty = "qvCommandId";

// Searches the actions and, depth first, the submenus they open.
QAction* FindIn(const QList<QAction*>& actions, int id, QSet<const QMenu*>& seen) {
    for (QAction* action : actions) {
        if (CommandId(action) == id) return action;
        const QMenu* menu = action->menu();
        if (menu && !seen.contains(menu)) {
            // Marked before descending, so that a submenu reached by several actions, or one that
            // leads back to itself, is not descended into twice.
            seen.insert(menu);
            if (QAction* found = FindIn(menu->actions(), id, seen)) return found;
        }
    }
    return nullptr;
}

}  // namespace

void SetCommandId(QAction* action, int id) {
    action->setProperty(kIdProperty, id);
    action->setObjectName(QStringLiteral("cmd_%1").arg(id));
}

int CommandId(const QAction* action) {
    if (!action) return 0;
    const QVariant v = action->property(kIdProperty);
    return v.isValid() ? v.toInt() : 0;
}

QAction* FindCommand(const QWidget* window, int id) {
    // CommandId gives 0 for an action without a number, so a search for 0 would hit the first
    // unnumbered one.
    if (!window || id == 0) return nullptr;
    QSet<const QMenu*> seen;
    if (QAction* found = FindIn(window->actions(), id, seen)) return found;
    // Menu bars, menus and tool bars are widgets inside the window.
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (QAction* found = FindIn(w->actions(), id, seen)) return found;
    }
    return nullptr;
}

bool TriggerCommand(const QWidget* window, int id) {
    QAction* action = FindCommand(window, id);
    if (!action || !action->isEnabled()) return false;
    action->trigger();
    return true;
}

void EnableCommand(const QWidget* window, int id, bool on) {
    if (QAction* action = FindCommand(window, id)) action->setEnabled(on);
}

bool IsCommandEnabled(const QWidget* window, int id) {
    const QAction* action = FindCommand(window, id);
    return action && action->isEnabled();
}

void CheckCommand(const QWidget* window, int id, bool on) {
    QAction* action = FindCommand(window, id);
    if (!action) return;
    // An action that is not checkable does not report itself checked, so this has to come before
    // setChecked.
    action->setCheckable(true);
    action->setChecked(on);
}

bool IsCommandChecked(const QWidget* window, int id) {
    const QAction* action = FindCommand(window, id);
    return action && action->isChecked();
}

}  // namespace platform::ui
