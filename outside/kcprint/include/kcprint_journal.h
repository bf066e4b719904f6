// Reading the form print runtime's journal of calls (see kcprint.h), for
// tests of the libraries that drive the runtime. Header only, so that a test
// need not link the runtime itself.
#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace outside::kcprint {

struct JournalEntry {
    std::string call;
    std::vector<std::pair<std::string, std::string>> fields;  // values with the escapes undone

    bool Has(std::string_view key) const {
        for (const auto& f : fields)
            if (f.first == key) return true;
        return false;
    }
    // The field's value; empty when the line has no such field.
    std::string Get(std::string_view key) const {
        for (const auto& f : fields)
            if (f.first == key) return f.second;
        return std::string();
    }
};

inline std::string UnescapeJournalValue(std::string_view value) {
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 3 < value.size() && value[i + 1] == 'x') {
            out += static_cast<char>(std::strtol(std::string(value.substr(i + 2, 2)).c_str(), nullptr, 16));
            i += 3;
        } else {
            out += value[i];
        }
    }
    return out;
}

// Every line of the journal file in order; empty when there is none.
inline std::vector<JournalEntry> ReadJournal(const std::string& path) {
    std::vector<JournalEntry> entries;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        JournalEntry entry;
        size_t pos = line.find('\t');
        entry.call = line.substr(0, pos);
        while (pos != std::string::npos) {
            const size_t start = pos + 1;
            pos = line.find('\t', start);
            const std::string field = line.substr(start, pos == std::string::npos ? pos : pos - start);
            const size_t eq = field.find('=');
            entry.fields.emplace_back(field.substr(0, eq), eq == std::string::npos
                                                               ? std::string()
                                                               : UnescapeJournalValue(field.substr(eq + 1)));
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The entries of one call only, in order.
inline std::vector<JournalEntry> JournalCalls(const std::vector<JournalEntry>& entries,
                                              std::string_view call) {
    std::vector<JournalEntry> out;
    for (const auto& e : entries)
        if (e.call == call) out.push_back(e);
    return out;
}

}  // namespace outside::kcprint
