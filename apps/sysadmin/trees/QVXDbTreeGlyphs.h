// The five 16 x 16 images of the database tree (bitmaps 132 to 136).
#pragma once

#include <QIcon>

// 0 database closed, 1 database open, 2 selected database closed, 3 selected
// database open, 4 property.
QIcon QVXDbTreeGlyph(int image);
