// The documents of one main program in a delivered document set.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/common/CQVXDocumentItem.h"

// Differs from CQVXDocumentList in its key, a main program name instead of a category number, and
// in having no list files: those of category 2 are held once for all main programs by
// CQVXProgDocuments.
class CQVXProgDocumentList : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXProgDocumentList, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXProgDocumentList() = default;
    explicit CQVXProgDocumentList(std::string name) : m_strMainProgram(std::move(name)) {}

    // The target is created on its first file, and the result is the index of the document's entry
    // within that target.
    int AddDocumentName(uint32_t number, const std::string& target, const std::string& fileName) {
        return m_items.AddDocumentName(number, target, fileName);
    }
    const std::string& GetMainProgram() const { return m_strMainProgram; }
    void SetMainProgram(const std::string& name) { m_strMainProgram = name; }
    int GetItemCount() const { return m_items.GetItemCount(); }
    std::string GetItemname(int targetIndex) const { return m_items.GetItemname(targetIndex); }
    int GetDocumentCount(int targetIndex) const { return m_items.GetDocumentCount(targetIndex); }
    int GetFileCount(int targetIndex, uint32_t number) const {
        return m_items.GetFileCount(targetIndex, number);
    }
    std::string GetDocumentName(int targetIndex, uint32_t number, int fileIndex) const {
        return m_items.GetDocumentName(targetIndex, number, fileIndex);
    }
    // Only the targets go; the main program name stays.
    void RemoveAll() { m_items.RemoveAll(); }

    const CQVXDocumentItems& GetItems() const { return m_items; }

    static uint32_t QVXGetVersion() { return 1; }
    // Uses the same version mark as the other record classes, so they can only change version
    // together.
    static void QVXWriteVersion(platform::archive::Archive& ar) { CQVXDocumentItem::QVXWriteVersion(ar); }
    static void QVXReadVersion(platform::archive::Archive& ar) { CQVXDocumentItem::QVXReadVersion(ar); }

    // Version, main program name, targets.
    void Serialize(platform::archive::Archive& ar) override;

protected:
    int Find(const std::string& name) const { return m_items.Find(name); }

private:
    // CQVXProgDocuments::Find compares this name without case and takes the first match.
    // SetMainProgram does not look for another entry of the same name, which would then hide the
    // later of the two.
    std::string m_strMainProgram;
    CQVXDocumentItems m_items;
};
