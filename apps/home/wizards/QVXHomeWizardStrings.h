// Texts of the main program's output wizards by string number: captions,
// page titles, the file-name dialog's captions and the names of the lists
// with options of their own.
#pragma once

#include <string>

// The text of the string number in CP932; empty for a number it has none for.
std::string QVXHomeWizardString(int id);
