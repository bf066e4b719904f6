// The acquisition sources of one analysis database: the list archive beside
// it, the readable report, renaming in the report, removal with the database,
// and the configured initial database size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/archive/runtime_class.h"

class CQVXDbBaseFile : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXDbBaseFile, platform::archive::Object, 1)

public:
    // Keeps the database path and reads the product type of the machine
    // settings (0 when they cannot be read).
    explicit CQVXDbBaseFile(const char* databasePath);
    CQVXDbBaseFile() = default;
    ~CQVXDbBaseFile() override = default;

    // Results: 0 success, negative codes as each operation tells.
    // -1 no database path.
    int SetData(const char* const* paths);
    // -1 no path, -3 empty list, -2 not created, -4 archive error.
    int SaveList();
    // -1 no path, -6 list not empty, -2 not opened, -4 archive error.
    int LoadList();
    // -1 no path, -3 empty list, -2 not created.
    int OutputText();
    // -1 no path, -2 report not readable, -4 new report not written.
    int ModDbName();
    // -1 no path, -5 the list archive or the report could not be removed.
    int DeleteList();
    // The initial database size of "InitDbSize.ini" in the product folder;
    // 3 when there is none or it is smaller.
    int GetDbSize();

    // Stores nothing: the list goes to its own archive.
    void Serialize(platform::archive::Archive&) override {}

    const std::string& GetDbPath() const { return m_strDbPath; }
    void SetDbPath(const std::string& path) { m_strDbPath = path; }
    const std::string& GetListPath() const { return m_strListPath; }
    const std::string& GetTextPath() const { return m_strTextPath; }
    const std::vector<std::string>& GetSourceList() const { return m_listSource; }
    uint8_t GetProductType() const { return m_byProductType; }

private:
    void SetPaths();
    // The text between the last separator and the last four characters.
    std::string BaseName() const;
    // The folder with its separator ("" for a bare name).
    std::string FolderOf() const;
    int GetDbSizeFromIniFile(const std::string& folder);

    std::string m_strDbPath;
    std::string m_strListPath;
    std::string m_strTextPath;
    std::vector<std::string> m_listSource;
    uint8_t m_byProductType = 0;
};
