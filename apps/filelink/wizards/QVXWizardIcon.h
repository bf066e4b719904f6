// Icon 1513 of the output wizards' sheets, drawn at run time: a document
// page with an arrow leaving it, in the large (32) and small (16) sizes.
#pragma once

#include <QIcon>
#include <QPixmap>

inline constexpr int IDI_QVX_WIZARD = 1513;

// One size of the icon (16 or 32 pixels; other sizes are scaled from 32).
QPixmap QVXWizardIconPixmap(int size);
// Both sizes, for a window's large and small icon.
QIcon QVXWizardIcon();
