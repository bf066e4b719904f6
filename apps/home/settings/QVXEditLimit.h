// Edits limited to a number of CP932 bytes, as the dialogs' data exchange
// limits their texts: a typed or pasted text is cut at a character boundary.
#pragma once

#include <cstddef>
#include <string>

class QLineEdit;

void QVXLimitEditBytes(QLineEdit* edit, size_t maxBytes);
// The longest start of the text of at most maxBytes that ends on a character.
std::string QVXCutToBytes(const std::string& text, size_t maxBytes);
