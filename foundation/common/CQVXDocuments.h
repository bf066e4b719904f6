// The record of every document file of a delivered document set, stored as
// the print control file that the print manager reads back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/common/CQVXDocumentList.h"
#include "foundation/common/CQVXProgDocuments.h"

// The print control file name; the engine inserts its own text.
inline constexpr const char* QVX_PRTCTRL_FORMAT = "PRTCTRL(%s).PMF";
inline constexpr const char* QVX_PRTCTRL_PATTERN = "PRTCTRL*.PMF";

class CQVXDocuments : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXDocuments, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXDocuments() = default;

    // The category of a document number, and whether the number is one of
    // the list documents kept as list files of their category.
    static uint32_t GetCategory(uint32_t number) { return number / 100000; }
    static bool IsListDocument(uint32_t number);

    // Records one written file; the index of the document's entry within its
    // target, 0 for a list document.
    int AddDocumentName(uint32_t number, const std::string& mainProgram, const std::string& target,
                        const std::string& fileName);
    // Stores the record into the file or loads it from there. False for an
    // empty path, a missing file to load or a file that cannot be opened;
    // archive, file and memory exceptions of the serialisation pass on.
    bool ReadWriteData(const std::string& path, bool store);

    // The main index counts for category 2 only.
    int GetMainProgCount() const { return m_progDocuments.GetMainProgCount(); }
    std::string GetMainProgram(int mainIndex) const { return m_progDocuments.GetMainProgram(mainIndex); }
    int GetItemCount(uint32_t category, int mainIndex) const;
    std::string GetItemname(uint32_t category, int targetIndex, int mainIndex) const;
    int GetDocumentCount(uint32_t category, int targetIndex, int mainIndex) const;
    int GetFileCount(uint32_t category, int targetIndex, uint32_t number, int mainIndex) const;
    std::string GetDocumentName(uint32_t category, int targetIndex, uint32_t number, int fileIndex,
                                int mainIndex) const;
    // These two take a document number and use its category.
    int GetListFilenameCount(uint32_t number) const;
    std::string GetListFilename(uint32_t number, int index) const;
    void RemoveAll();

    // The parts, for tools that show the record.
    const CQVXProgDocuments& GetProgDocuments() const { return m_progDocuments; }
    const std::vector<std::unique_ptr<CQVXDocumentList>>& GetLists() const { return m_lists; }

    static uint32_t QVXGetVersion() { return 1; }
    static void QVXWriteVersion(platform::archive::Archive& ar) { CQVXDocumentItem::QVXWriteVersion(ar); }
    static void QVXReadVersion(platform::archive::Archive& ar) { CQVXDocumentItem::QVXReadVersion(ar); }

    // Version, category 2 part (no class entry), category lists.
    void Serialize(platform::archive::Archive& ar) override;

private:
    const CQVXDocumentList* FindList(uint32_t category) const;

    CQVXProgDocuments m_progDocuments;
    std::vector<std::unique_ptr<CQVXDocumentList>> m_lists;
};
