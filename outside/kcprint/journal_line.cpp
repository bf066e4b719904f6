// Writing the journal of calls.
#include "journal_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "kcprint.h"

namespace outside::kcprint {

JournalLine::JournalLine(std::string_view call) : m_text(call) {}

namespace {
// Escaping TAB and line feed keeps each record on one line with TABs only between fields. The
// backslash is escaped too, so undoing stays unambiguous: a TAB becomes \x09, while a literal \x09
// in the text becomes \x5Cx09.
void AppendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        // Where plain char is signed, bytes from 0x80 up would be negative and pass the test below
        // 0x20; unsigned keeps double-byte text unescaped.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == '\\') {
            char esc[5];
            std::snprintf(esc, sizeof esc, "\\x%02X", b);
            out += esc;
        } else {
            out += c;
        }
    }
}
}  // namespace

JournalLine& JournalLine::Add(std::string_view key, std::string_view value) {
    m_text += '\t';
    AppendEscaped(m_text, key);
    m_text += '=';
    AppendEscaped(m_text, value);
    return *this;
}

JournalLine& JournalLine::Add(std::string_view key, long long value) {
    return Add(key, std::to_string(value));
}

JournalLine& JournalLine::AddCode(std::string_view key, uint16_t code) {
    // Low byte first, as KCPRINT_RC packs them: 0x3132 gives "21".
    const char chars[2] = {static_cast<char>(code & 0xFF), static_cast<char>(code >> 8)};
    return Add(key, std::string_view(chars, 2));
}

void JournalLine::Write() const {
    const char* path = std::getenv(KCPRINT_JOURNAL_ENV);
    if (path == nullptr || *path == '\0') return;
    // A journal that cannot be opened is ignored, so the call being journaled still goes on.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const std::string line = m_text + '\n';
    // One write per line, so lines of several jobs or processes never mix.
    [[maybe_unused]] ssize_t written = ::write(fd, line.data(), line.size());
    ::close(fd);
}

}  // namespace outside::kcprint
