// Test support for the programs' runs with the real compiler, analysis
// library and document writers: the product folder those need, the writers'
// templates, compiling a COBOL source, and the main program's run settings.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

namespace qvapptest {

// The product's database-generation files in the product folder, and the
// COBOL product's folder naming the built analysis library (with more
// value lines of that key when given).
void PrepareProduct(const std::filesystem::path& product, const std::string& moreValues = {},
                    bool defaultFiles = true);

// The writers' templates as the product installs them, from the build's
// template folder, and further names copied from one of them (the name a
// fixture's document table gives, the template it is made from).
void InstallTemplates(const std::filesystem::path& product, const std::string& templateDir,
                      std::initializer_list<std::pair<const char*, const char*>> copies = {});

// Writes the source and compiles it with kcobolc; its source-analysis file.
std::string Compile(const std::string& source, const std::string& text);

// One of the main program's run settings (a string value of its section).
void SetRunSetting(const char* name, const std::string& value);

}  // namespace qvapptest
