// String resources of the output wizards' pages (titles, labels and the
// texts of the summaries); ids the program's table lacks come from there.
#pragma once

#include <string>

// The CP932 text of a string resource; empty for an unknown id.
const std::string& QVXWizardString(int id);
