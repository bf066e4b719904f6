// The 16 x 16 pictures of the system structure tree, by image number:
// 0 database, 4 property, 5 user information, 6 asset folder, 7 and 8 the
// system, 9 and 10 a subsystem, 11 and 12 a process, 13 and 14 the
// user-information folder (the second of each pair while expanded).
#pragma once

#include <QIcon>

// The picture of the image number; an empty icon for an unknown number.
QIcon QVXStructTreeImage(int image);
