// The environment file of a print job: "KEY value" lines that tell the
// runtime where the definition, its media and the picture are.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace outside::kcprint {

class EnvFile {
public:
    // Reads the file; false when it cannot be read or is implausibly large.
    bool Load(const std::string& path);
    // Parses the text of a file: lines end in LF or CR LF, the keyword ends at
    // the first blank, a value in double quotes ends at the closing quote.
    void Parse(std::string_view text);

    // The value of the first line with that keyword (without regard to
    // letter case); nothing when there is no such line.
    std::optional<std::string> Get(std::string_view key) const;
    // Every keyword and value in file order.
    const std::vector<std::pair<std::string, std::string>>& GetEntries() const { return m_entries; }

private:
    std::vector<std::pair<std::string, std::string>> m_entries;
};

}  // namespace outside::kcprint
