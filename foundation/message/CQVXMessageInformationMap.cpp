// Catalogue reading: a header line, then one entry per line of seven
// comma-separated fields, the last taking the rest of the line.
#include "foundation/message/CQVXMessageInformationMap.h"

#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/fs/files.h"
#include "platform/fs/native_name.h"
#include "platform/text/sjis.h"

CQVXMessageInformationMap::CQVXMessageInformationMap(const std::string& folder, const std::string& filePath)
    : m_strFolder(folder), m_strFilePath(filePath) {
    ReadMessageFile();
}

short CQVXMessageInformationMap::ConvStringLf(std::string* text) {
    if (!text) return 0;
    short lines = 1;
    std::string out;
    out.reserve(text->size());
    for (size_t i = 0; i < text->size(); ++i) {
        // The escape is two single-byte characters; a backslash here is never
        // a trail byte because the scan steps over double-byte characters.
        char c = (*text)[i];
        if (platform::text::IsLeadByte(c)) {
            out += (*text)[i];
            if (i + 1 < text->size()) out += (*text)[++i];
            continue;
        }
        if (c == '\\' && i + 1 < text->size() && (*text)[i + 1] == 'n') {
            out += "\r\n";
            ++i;
            ++lines;
            continue;
        }
        out += (*text)[i];
    }
    *text = std::move(out);
    return lines;
}

int CQVXMessageInformationMap::ReadMessageFile() {
    if (m_strFilePath.empty()) return 0;
    std::ifstream in(platform::fs::NativePath(platform::fs::ResolveCaseInsensitive(m_strFilePath)),
                     std::ios::binary);
    if (!in) return -2;
    std::string line;
    auto readLine = [&]() -> bool {
        if (!std::getline(in, line)) return false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    };
    readLine();  // header
    while (readLine()) {
        std::vector<std::string> fields;
        size_t start = 0;
        for (int i = 0; i < 6; ++i) {
            size_t comma = line.find(',', start);
            if (comma == std::string::npos) break;
            fields.push_back(line.substr(start, comma - start));
            start = comma + 1;
        }
        // A line with fewer than six commas (an empty one too) is no entry.
        if (fields.size() < 6) continue;
        fields.push_back(line.substr(start));
        ConvStringLf(&fields[2]);
        ConvStringLf(&fields[3]);
        int style = std::atoi(fields[4].c_str());
        auto helpType = static_cast<int16_t>(std::atoi(fields[5].c_str()));
        m_entries[fields[0]] = std::make_unique<CQVXMessageInformation>(fields[1], fields[2], fields[3],
                                                                        style, helpType, fields[6]);
    }
    return 1;
}

const CQVXMessageInformation* CQVXMessageInformationMap::Lookup(const std::string& id) const {
    auto it = m_entries.find(id);
    return it == m_entries.end() ? nullptr : it->second.get();
}

std::string CQVXMessageInformationMap::GetMessage(const std::string& id) const {
    const CQVXMessageInformation* e = Lookup(id);
    return e ? e->GetMessage() : std::string();
}

std::string CQVXMessageInformationMap::GetMessageType(const std::string& id) const {
    const CQVXMessageInformation* e = Lookup(id);
    return e ? e->GetMessageType() : std::string();
}

std::string CQVXMessageInformationMap::GetMessageSupply(const std::string& id) const {
    const CQVXMessageInformation* e = Lookup(id);
    return e ? e->GetMessageSupply() : std::string();
}

int CQVXMessageInformationMap::ShowMessageWindow(const std::string& id) const {
    const CQVXMessageInformation* e = Lookup(id);
    return e ? e->ShowMessageWindow(m_strFolder) : 0;
}

int CQVXMessageInformationMap::ShowMessageWindow(const std::string& id, const std::string& message) const {
    const CQVXMessageInformation* e = Lookup(id);
    return e ? e->ShowMessageWindow(message, m_strFolder) : 0;
}

int CQVXMessageInformationMap::ShowMessageWindow(const char* type, const char* message, int style) const {
    CQVXMessageInformation entry(type ? type : "", message ? message : "", "", style, 0, "");
    return entry.ShowMessageWindow(m_strFolder);
}

int CQVXMessageInformationMap::ShowHelpWindow(const std::string& id) const {
    if (const CQVXMessageInformation* e = Lookup(id))
        e->ShowHelpWindow(m_strFolder);
    else
        QVXShowHelpMissing(id, {});
    return 1;
}
