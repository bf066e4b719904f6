// The documents of category 2 in a delivered document set: its list files and
// the documents of every main program.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/common/CQVXProgDocumentList.h"
#include "foundation/common/CQVXStringArray.h"

class CQVXProgDocuments : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXProgDocuments, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXProgDocuments() = default;

    // Finds or appends the main program and its target, then records the file.
    int AddDocumentName(uint32_t number, const std::string& mainProgram, const std::string& target,
                        const std::string& fileName);
    int GetMainProgCount() const { return static_cast<int>(m_mainPrograms.size()); }
    // Empty when out of range.
    std::string GetMainProgram(int mainIndex) const;
    // -1 for a main index out of range, as for the target index below.
    int GetItemCount(int mainIndex) const;
    std::string GetItemname(int mainIndex, int targetIndex) const;
    int GetDocumentCount(int mainIndex, int targetIndex) const;
    int GetFileCount(int mainIndex, int targetIndex, uint32_t number) const;
    std::string GetDocumentName(int mainIndex, int targetIndex, uint32_t number, int fileIndex) const;
    int GetListFilenameCount() const { return m_listFiles.GetSize(); }
    // An index out of range raises the invalid-argument exception.
    std::string GetListFilename(int index) const;
    void SetListFilename(const std::string& name);
    void RemoveAll();

    const CQVXStringArray& GetListFiles() const { return m_listFiles; }
    const std::vector<std::unique_ptr<CQVXProgDocumentList>>& GetMainPrograms() const {
        return m_mainPrograms;
    }

    static uint32_t QVXGetVersion() { return 1; }
    static void QVXWriteVersion(platform::archive::Archive& ar) { CQVXDocumentItem::QVXWriteVersion(ar); }
    static void QVXReadVersion(platform::archive::Archive& ar) { CQVXDocumentItem::QVXReadVersion(ar); }

    // Version, list files, main programs.
    void Serialize(platform::archive::Archive& ar) override;

protected:
    int Find(const std::string& name) const;

private:
    const CQVXProgDocumentList* At(int mainIndex) const;

    CQVXStringArray m_listFiles;
    std::vector<std::unique_ptr<CQVXProgDocumentList>> m_mainPrograms;
};
