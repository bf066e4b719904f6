// Control numbers: every control a dialog, page, sheet or wizard numbers gets
// its number as an id, so that code and tests find it as the resource did.
#pragma once

#include <QWidget>

namespace platform::ui {

// Gives the widget its control number (also its object name "ctrl_<id>").
void SetControlId(QWidget* control, int id);
// The control number, 0 when none was given.
int ControlId(const QWidget* control);

// The first descendant of parent (at any depth, parent itself excluded) with
// the number; null when there is none.
QWidget* FindControl(const QWidget* parent, int id);

template <class T>
T* FindControlAs(const QWidget* parent, int id) {
    return qobject_cast<T*>(FindControl(parent, id));
}

// Checks or clears the numbered button (a radio alone too, as the button
// check of a dialog does); nothing when there is none.
void CheckControl(const QWidget* parent, int id, bool on);
// Whether the numbered button is checked; false when there is none.
bool IsControlChecked(const QWidget* parent, int id);

// Creates a control of type T, numbered, as a child of parent.
template <class T, class... Args>
T* MakeControl(QWidget* parent, int id, Args&&... args) {
    T* control = new T(std::forward<Args>(args)..., parent);
    SetControlId(control, id);
    return control;
}

}  // namespace platform::ui
