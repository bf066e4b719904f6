// One line of the runtime's journal of calls, appended to the file that
// KCPRINT_JOURNAL names so that tests can see what a caller asked for.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace outside::kcprint {

class JournalLine {
public:
    explicit JournalLine(std::string_view call);

    JournalLine& Add(std::string_view key, std::string_view value);
    JournalLine& Add(std::string_view key, long long value);
    // The two characters of a return code.
    JournalLine& AddCode(std::string_view key, uint16_t code);

    // Appends the line in one write; does nothing without a journal file.
    void Write() const;

private:
    std::string m_text;
};

}  // namespace outside::kcprint
