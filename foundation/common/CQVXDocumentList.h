// The documents of one category that belongs to no main program.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/common/CQVXDocumentItem.h"
#include "foundation/common/CQVXStringArray.h"

// Holds two independent parts: a flat list of list file names for the whole category, and the
// targets with their documents and files. The target methods only forward to m_items, so the rules
// for absent entries and indexes out of range are kept there.
class CQVXDocumentList : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXDocumentList, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    // The default category is only a placeholder for an object about to be loaded, since Serialize
    // overwrites it.
    explicit CQVXDocumentList(uint32_t category = 0) : m_dwCategory(category) {}

    int AddDocumentName(uint32_t number, const std::string& target, const std::string& fileName) {
        return m_items.AddDocumentName(number, target, fileName);
    }
    uint32_t GetCategory() const { return m_dwCategory; }
    void SetCategory(uint32_t category) { m_dwCategory = category; }
    int GetItemCount() const { return m_items.GetItemCount(); }
    std::string GetItemname(int targetIndex) const { return m_items.GetItemname(targetIndex); }
    // A target index out of range gives -1 here, while CQVXDocuments answers 0 when the category
    // has no list at all.
    int GetDocumentCount(int targetIndex) const { return m_items.GetDocumentCount(targetIndex); }
    int GetFileCount(int targetIndex, uint32_t number) const {
        return m_items.GetFileCount(targetIndex, number);
    }
    std::string GetDocumentName(int targetIndex, uint32_t number, int fileIndex) const {
        return m_items.GetDocumentName(targetIndex, number, fileIndex);
    }
    int GetListFilenameCount() const { return m_listFiles.GetSize(); }
    // An index out of range raises the invalid-argument exception.
    std::string GetListFilename(int index) const;
    // Adds the name unless the list holds it (case ignored).
    void SetListFilename(const std::string& name);
    // Empties both parts but keeps the category, so the object can be filled again for the same
    // one.
    void RemoveAll();

    const CQVXStringArray& GetListFiles() const { return m_listFiles; }
    const CQVXDocumentItems& GetItems() const { return m_items; }

    static uint32_t QVXGetVersion() { return 1; }
    // The version mark is the one CQVXDocumentItem writes and checks, so a change there alters
    // this class's stored form too.
    static void QVXWriteVersion(platform::archive::Archive& ar) { CQVXDocumentItem::QVXWriteVersion(ar); }
    static void QVXReadVersion(platform::archive::Archive& ar) { CQVXDocumentItem::QVXReadVersion(ar); }

    // Version, category, list files, targets.
    void Serialize(platform::archive::Archive& ar) override;

protected:
    int Find(const std::string& name) const { return m_items.Find(name); }

private:
    // The key CQVXDocuments::FindList searches by. Changing it while the list is held there moves
    // all its documents to another category.
    uint32_t m_dwCategory;
    CQVXStringArray m_listFiles;
    CQVXDocumentItems m_items;
};

// Shared by the list-file holders.
std::string QVXGetListFilename(const CQVXStringArray& files, int index);
void QVXSetListFilename(CQVXStringArray& files, const std::string& name);
