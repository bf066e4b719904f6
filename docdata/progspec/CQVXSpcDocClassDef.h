// The class definition document (610010): a class's inheritance tree, its
// factory and object data and methods, its relation figure and its files.
#pragma once

#include <cstddef>
#include <string>

#include "comment/flexcomment/CQVXFlexComment.h"
#include "docdata/base/CQVXSpcDocData.h"
#include "docdata/progspec/CQVXClassData.h"
#include "docdata/progspec/CQVXDataItem.h"
#include "docdata/progspec/CQVXFileData.h"
#include "docdata/progspec/CQVXMethodData.h"
#include "docdata/progspec/CQVXModuleDefFileInfoArray.h"
#include "docdata/progspec/QVXProgList.h"
#include "request/CQVXOOpKeywordArray.h"

// Holds what is known about one class and turns it into a document. The names and public lists
// carry the data, Serialize stores and restores them, and OutputIt reads them, building table rows
// through the private helpers. Output is not read-only: it sorts FileInfoArray in place.
class CQVXStringDataArray;

namespace platform::gdi {
class Font;
}

class CQVXSpcDocClassDef : public CQVXSpcDocData {
    QVX_DECLARE_SERIAL(CQVXSpcDocClassDef, CQVXSpcDocData, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXSpcDocClassDef();
    ~CQVXSpcDocClassDef() override;

    void Serialize(platform::archive::Archive& ar) override;
    // Returns 1 when the document is written and 0 as soon as a checked step fails.
    int OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) override;
    // 1 when a file entry has exactly that name, type and organisation.
    virtual int IsFileFind(std::string fileName, uint16_t fileType, uint16_t fileOrg);

    // Draws the class's relation figure into the picture file; 1 when drawn.
    int CreateImage(const char* path, platform::gdi::Font* font);

    std::string GetClassName() const { return m_strClassName; }
    void SetClassName(const std::string& s) { m_strClassName = s; }
    std::string GetSourceName() const { return m_strSourceName; }
    void SetSourceName(const std::string& s) { m_strSourceName = s; }
    std::string GetCommentClassName() const { return m_strCommentClassName; }
    void SetCommentClassName(const std::string& s) { m_strCommentClassName = s; }

    // A flat list whose tree shape lies in the order and level of its entries, so entries must not
    // be reordered.
    QVXObjectList<CQVXClassData> ClassList;
    QVXObjectList<CQVXDataItem> FactoryDataList;
    QVXObjectList<CQVXMethodData> FactoryMethodList;
    QVXObjectList<CQVXDataItem> ObjectDataList;
    QVXObjectList<CQVXMethodData> ObjectMethodList;
    // Feeds only the relation figure; the file table and IsFileFind use FileInfoArray instead.
    QVXObjectList<CQVXFileData> FileDataList;
    CQVXModuleDefFileInfoArray FileInfoArray;
    // Handed to the writer for the header and footer before the first table, unless empty.
    CQVXOOpKeywordArray Keywords;
    CQVXFlexComment FlexComment;

private:
    // Adds one row per item behind those already in rows; 0 when a row cannot be added.
    int SetFactObjStringData(const QVXObjectList<CQVXDataItem>& items, CQVXStringDataArray& rows,
                             CQVXRefOption* view);
    int SetMethodStringData(CQVXRefOption* view, const QVXObjectList<CQVXMethodData>& methods,
                            CQVXStringDataArray& rows);
    void FileDataSort();
    void FileQuickSort(int first, int last);
    void FileSwapData(int i, int j);
    int CheckAfterEqualLevel(int level, size_t next, const std::vector<const CQVXClassData*>& list) const;
    int CheckAfterBigLevel(int level, size_t next, const std::vector<const CQVXClassData*>& list) const;
    // The inheritance tree lines, without the run-time root unless asked for.
    int OutputInheritance(CQVXOutputProc* writer, CQVXRefOption* view);

    std::string m_strClassName;
    std::string m_strSourceName;
    // Shown with the class name only when comments are on and conversion is off.
    std::string m_strCommentClassName;
};
