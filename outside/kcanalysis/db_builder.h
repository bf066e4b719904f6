// Builds an analysis database (.dbm and its .qfl companion) from .sai files.
#pragma once

#include <string>
#include <vector>

#include "outside/kcanalysis/include/kcanalysis.h"

namespace outside::kcanalysis {

class DbBuilder {
public:
    // Reads every .sai of the list in turn and writes the database; false
    // with the error record filled. Nothing is left behind on failure and
    // an existing database at path is replaced only on success.
    static bool Create(const std::string& path, const std::vector<std::string>& saiFiles, KTAERRORINFO* err);
    // Deletes the database and its companion; the companion missing is
    // reported (object type 3, code 176) after the database is gone.
    static bool Delete(const std::string& path, KTAERRORINFO* err);
};

}  // namespace outside::kcanalysis
