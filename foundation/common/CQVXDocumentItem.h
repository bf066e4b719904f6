// One target of a delivered document set: the files written for each of its
// documents, as the print control file records them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/common/CQVXStringArray.h"
#include "platform/archive/archive.h"

class CQVXDocumentItem : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXDocumentItem, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXDocumentItem() = default;
    explicit CQVXDocumentItem(std::string name) : m_strItemname(std::move(name)) {}

    // Records a file of a document (no duplicates, case ignored); returns the
    // index of the document's entry.
    int AddDocumentName(uint32_t number, const std::string& fileName);

    const std::string& GetItemname() const { return m_strItemname; }
    void SetItemname(const std::string& name) { m_strItemname = name; }
    int GetDocumentCount() const { return static_cast<int>(m_entries.size()); }
    // 0 when the document has no entry.
    int GetFileCount(uint32_t number) const;
    // Empty when the document has no entry or the index is too large; a
    // negative index raises the invalid-argument exception.
    std::string GetDocumentName(uint32_t number, int fileIndex) const;
    void RemoveAll() { m_entries.clear(); }

    // Every entry in order, for tools that show the record.
    const std::vector<std::pair<uint32_t, CQVXStringArray>>& GetEntries() const { return m_entries; }

    static uint32_t QVXGetVersion() { return 1; }
    static void QVXWriteVersion(platform::archive::Archive& ar);
    // Bad schema for any version but 1.
    static void QVXReadVersion(platform::archive::Archive& ar);

    void Serialize(platform::archive::Archive& ar) override;

protected:
    int Find(uint32_t number) const;

private:
    std::string m_strItemname;
    std::vector<std::pair<uint32_t, CQVXStringArray>> m_entries;
};

// The targets of one list (a main program or a category), with the answers
// every list gives for absent entries and indexes out of range.
class CQVXDocumentItems {
public:
    // Index of the target of that name (case ignored), else -1.
    int Find(const std::string& name) const;
    // Finds or appends the target, then records the file in it.
    int AddDocumentName(uint32_t number, const std::string& target, const std::string& fileName);

    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // Empty when out of range.
    std::string GetItemname(int targetIndex) const;
    // -1 when out of range.
    int GetDocumentCount(int targetIndex) const;
    int GetFileCount(int targetIndex, uint32_t number) const;
    // Empty when out of range.
    std::string GetDocumentName(int targetIndex, uint32_t number, int fileIndex) const;
    void RemoveAll() { m_items.clear(); }

    const std::vector<std::unique_ptr<CQVXDocumentItem>>& GetItems() const { return m_items; }

    // An object array of CQVXDocumentItem.
    void Serialize(platform::archive::Archive& ar);

private:
    const CQVXDocumentItem* At(int targetIndex) const;

    std::vector<std::unique_ptr<CQVXDocumentItem>> m_items;
};
