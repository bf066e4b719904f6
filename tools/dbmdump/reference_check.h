// References of an analysis database that lead nowhere: a record whose
// module, unit, parent, copy, file, label or target names a record that is
// not there. The library finds damaged pages when it opens a database; a
// record lost or changed on an intact page only shows as something missing
// from the dump, and is found here.
#pragma once

#include <string>
#include <vector>

// One line per kind of reference that leads nowhere ("table item: 3 records
// name a parent item that is not there (the first: item 57)"); empty when
// every reference holds. A database that cannot be read for the check gives
// one line saying so.
std::vector<std::string> CheckDbmReferences(const std::string& path);
