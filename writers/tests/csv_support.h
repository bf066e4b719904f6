// Support of the CSV writer tests: the golden files and a readable form of
// what the writer wrote.
#pragma once

#include <string>

#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

namespace csvtest {

inline std::string Golden(const std::string& name) {
    return qvtest::ReadFile(qvtest::SourceDir() + "/writers/tests/golden/csv/" + name);
}

// Readable form of CP932 bytes for failure messages.
inline std::string Show(const std::string& cp932) {
    return platform::text::ToUtf8(cp932);
}

}  // namespace csvtest
