// The file kind and organisation texts of the file cross-references.
#pragma once

#include <cstdint>
#include <string>

// The kind text of a file type (empty for a type without one); needsAllFiles
// tells whether the file is written only under the all-files setting (print,
// display and report files).
std::string QVXCrossFileKindText(int32_t fileType, bool& needsAllFiles);

// The texts of the organisation flags set, in a fixed order and joined by a
// space, "順" when none is set; vsamNames chooses the names of the target
// resource 2.
std::string QVXCrossFileOrganizationText(uint32_t fileOrg, bool vsamNames);
