// Texts the system structure dialogs share: outlines between the stored
// form (lines ending with CR LF) and the edit, the byte limit of a
// multi-line edit, and the texts of a keyword's acquisition source.
#pragma once

#include <cstddef>
#include <string>

class QPlainTextEdit;

// CR LF pairs become line feeds for the edit.
std::string QVXOutlineForEdit(const std::string& stored);
// Line feeds become CR LF pairs again.
std::string QVXOutlineFromEdit(const std::string& shown);
// The edit's text, counted in its stored form, holds at most maxBytes bytes;
// a longer typed or pasted text is cut at a character.
void QVXLimitPlainTextBytes(QPlainTextEdit* edit, size_t maxBytes);
// The source column of the keyword lists; empty for a type without a text.
std::string QVXKeywordSourceText(int type);
