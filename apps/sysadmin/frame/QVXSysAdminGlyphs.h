// The system management program's drawn pictures: the program icon and the
// glyphs of tool bar 101.
#pragma once

#include <QIcon>

QIcon QVXSysAdminIcon();
// The glyph of a tool-bar command; a null icon for a command without one.
QIcon QVXSysAdminToolGlyph(int command);
