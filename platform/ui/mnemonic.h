// Keyboard conventions of the dialogs: a label's "&" letter moves the focus
// to the control that follows it, as a static text's mnemonic does, and a
// page that becomes active puts the focus on its first input.
#pragma once

#include <QWidget>

namespace platform::ui {

// Gives every label of root whose text has a mnemonic and no buddy the
// first focusable control created after it as buddy, so that the letter
// shows underlined and Alt+letter reaches that control.
void BindMnemonicLabels(QWidget* root);

// The first control of root, in creation order, that takes the focus by
// Tab, is enabled and shown with root; for a radio button the checked one
// of its group. Null when there is none.
QWidget* FirstInput(QWidget* root);

// Makes every word-wrapped label of root keep the height its text needs at
// the width it is given, so that no line of it is cut off when a layout
// narrows it.
void KeepWrappedLabelsWhole(QWidget* root);

}  // namespace platform::ui
