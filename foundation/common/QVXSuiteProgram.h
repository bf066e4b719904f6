// Where another program of the suite is found: in the product folder, else
// in the installation's program folder beside it.
#pragma once

#include <string>

// The path of the suite program `name` (its letter case free) in the product
// folder; else <product folder>/../../bin/name, where an installation keeps
// its programs (<prefix>/share/qv-mirvel -> <prefix>/bin); empty when it is
// in neither or the product folder is empty.
std::string QVXFindSuiteProgram(const std::string& productFolder, const std::string& name);
