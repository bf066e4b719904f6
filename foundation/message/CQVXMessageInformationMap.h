// A message or help catalogue: the CSV file read into a map from id to
// entry, and the showing of entries by id.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "foundation/message/CQVXMessageInformation.h"

class CQVXMessageInformationMap {
public:
    CQVXMessageInformationMap() = default;
    // Keeps the help folder and the catalogue path and reads the catalogue.
    CQVXMessageInformationMap(const std::string& folder, const std::string& filePath);
    virtual ~CQVXMessageInformationMap() = default;
    CQVXMessageInformationMap(const CQVXMessageInformationMap&) = delete;
    CQVXMessageInformationMap& operator=(const CQVXMessageInformationMap&) = delete;

    // 0 without a file path, -2 when the file cannot be opened (the map
    // stays as it was), 1 otherwise. The file's entries are added to the
    // map's, replacing those of the same id.
    int ReadMessageFile();
    int WriteMessageFile() { return 1; }

    // Every backslash-n escape becomes CR LF; the number of lines.
    static short ConvStringLf(std::string* text);

    // Texts of the entry; empty for an id the catalogue does not hold.
    std::string GetMessage(const std::string& id) const;
    std::string GetMessageType(const std::string& id) const;
    std::string GetMessageSupply(const std::string& id) const;

    // The dialog result; 0, and nothing shown, for an id the catalogue does
    // not hold.
    int ShowMessageWindow(const std::string& id) const;
    int ShowMessageWindow(const std::string& id, const std::string& message) const;
    // A message that is not in the catalogue: no supplement, no help.
    int ShowMessageWindow(const char* type, const char* message, int style) const;
    // Opens the entry's help; always 1.
    int ShowHelpWindow(const std::string& id) const;

    // The entry of the id, null when there is none.
    const CQVXMessageInformation* Lookup(const std::string& id) const;
    size_t GetCount() const { return m_entries ? m_entries->size() : 0; }
    const std::string& GetFolder() const { return m_strFolder; }
    const std::string& GetFilePath() const { return m_strFilePath; }

private:
    std::string m_strFolder;
    std::string m_strFilePath;
    // Shared with the other maps read from the same file, unchanged: the
    // entries are never changed once read.
    using Entries = std::map<std::string, std::shared_ptr<const CQVXMessageInformation>>;
    std::shared_ptr<const Entries> m_entries;
};
