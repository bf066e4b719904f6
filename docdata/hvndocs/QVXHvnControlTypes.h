// Control types of GUI-COBOL form elements: the builder's class identifiers
// in type order and the kind text of each type.
#pragma once

#include <string>

#include "platform/com/com.h"

namespace qvhvndoc {

constexpr int kFormControlType = 30;
constexpr int kTableControlType = 22;
constexpr int kCustomControlType = 32;

// 1 to 31 for a class of the table, 32 for any other.
int ControlType(const platform::com::CLSID& clsid);
// The kind text (CP932); empty outside 1 to 32.
std::string ControlKindText(int type);

}  // namespace qvhvndoc
