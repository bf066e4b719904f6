// Fixed texts, control numbers and pictures of the grammar editor.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <string>

namespace qvgrammar {

// Window title of the frame and the about box.
const std::string& WindowTitle();
// Catalogue file names (string resources 61204 and 61205).
inline constexpr const char* kMessageFileName = "msgfile.csv";
inline constexpr const char* kHelpFileName = "helpfile.csv";
inline constexpr const char* kHelpId = "HP_GRM_0000";

// Tree pictures by resource number: 133 file, 136 element, 138 element
// selected, 137 keyword, 135 fixed keyword.
enum Bitmap { IDB_FILE = 133, IDB_FIXED = 135, IDB_ELEMENT = 136, IDB_KEYWORD = 137, IDB_ELEMENT_SEL = 138 };
QPixmap TreeBitmap(int id);
// Icon of an element root: the element picture, the selected one while selected.
QIcon ElementIcon();
QIcon PlainIcon(int id);
QIcon ProgramIcon();

}  // namespace qvgrammar
