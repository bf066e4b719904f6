// Keyboard conventions of the dialogs: a label's "&" letter moves the focus
// to the control that follows it, as a static text's mnemonic does, and a
// page that becomes active puts the focus on its first input.
#pragma once

#include <QLabel>
#include <QWidget>

namespace platform::ui {

// Gives every label of root whose text has a mnemonic and no buddy the
// first focusable control created after it as buddy, so that the letter
// shows underlined and Alt+letter reaches that control.
void BindMnemonicLabels(QWidget* root);

// The control a label names by the layout it sits in: the first widget that
// is no label in the field of its form row, in what follows it in its grid
// row or its box (the control inside it that takes the focus, else the
// widget itself, whether or not it takes the focus). Null when the layout
// tells nothing.
QWidget* LaidOutControl(QLabel* label);

// The first control of root, in creation order, that takes the focus by
// Tab, is enabled and shown with root; for a radio button the checked one
// of its group. Null when there is none.
QWidget* FirstInput(QWidget* root);

// Makes every word-wrapped label of root keep the height its text needs at
// the width it is given, so that no line of it is cut off when a layout
// narrows it.
void KeepWrappedLabelsWhole(QWidget* root);

}  // namespace platform::ui
