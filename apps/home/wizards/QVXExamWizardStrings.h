// Texts of the main program's investigation-document wizard by string
// number: caption, page titles, headings, kinds and condition captions.
#pragma once

#include <string>

// The text of the string number in CP932; empty for a number it has none for.
std::string QVXExamWizardString(int id);
