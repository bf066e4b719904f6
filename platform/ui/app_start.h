// What the interactive programs share before their own start-up: usage on
// request, Qt's Japanese translations, and start-up faults told both on the
// terminal and in a message box, so that a program never ends silently.
#pragma once

#include <string>
#include <vector>

namespace platform::ui {

// True when the arguments ask for the usage ("--help", "-h", "-?", "/?").
bool AsksForUsage(const std::vector<std::string>& args);

// Loads Qt's own translations (the distribution's qtbase_ja) when the
// locale is Japanese, with the file kinds (フォルダ ...) the file dialogs'
// type column shows that it lacks; needs the QApplication. False when none
// was loaded.
bool LoadQtTranslations();

// Tells a fault that ends the program: on stderr (UTF-8, prefixed with the
// program's name) and in an error box with the program's name as caption.
// text is CP932.
void ReportStartupFault(const std::string& program, const std::string& text);
// The stderr half of it, for a refusal whose box the catalogue shows; a
// non-empty file is named after the text.
void TellOnTerminal(const std::string& program, const std::string& text, const std::string& file = {});

// The fault text (CP932) for missing machine-wide product settings: where
// they were looked for and what to do.
std::string MissingProductSettingsText();
// The fault text (CP932) for a message or help catalogue that cannot be
// read from path.
std::string MissingCatalogueText(const std::string& path);

}  // namespace platform::ui
