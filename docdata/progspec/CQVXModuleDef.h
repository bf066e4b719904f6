// The definition of one program: its names, comment, common areas, the
// files of its relation figure and file table, its databases and subschemas.
#pragma once

#include <string>
#include <vector>

#include "comment/flexcomment/CQVXFlexComment.h"
#include "docdata/progspec/CQVXFileData.h"
#include "docdata/progspec/CQVXModuleDefDBInfoArray.h"
#include "docdata/progspec/CQVXModuleDefFileInfoArray.h"
#include "docdata/progspec/CQVXModuleDefSubSchemaInfoArray.h"
#include "docdata/progspec/QVXProgList.h"

namespace platform::gdi {
class Font;
}

class CQVXModuleDef : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXModuleDef, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXModuleDef();
    ~CQVXModuleDef() override;

    void Serialize(platform::archive::Archive& ar) override;

    std::string GetProgName() const { return m_strProgName; }
    void SetProgName(const std::string& s) { m_strProgName = s; }
    std::string GetProgNameJpn() const { return m_strProgNameJpn; }
    std::string GetProgNameAlias() const { return m_strProgNameJpn; }
    std::string GetCommentProgName() const { return m_strProgNameJpn; }
    void SetProgNameJpn(const std::string& s) { m_strProgNameJpn = s; }
    void SetCommentProgName(const std::string& s) { m_strProgNameJpn = s; }

    // Draws the input-output relation figure into the picture file; 1 when
    // it was written.
    int CreateImage(const char* path, platform::gdi::Font* font);

    // Sort the file entries by file name and the subschemas by name, by byte value.
    void FileDataSort();
    void SubSchemaDataSort();
    void FileQuickSort(int lo, int hi);
    void FileSwapData(int i, int j);
    void SubSchemaQuickSort(int lo, int hi);
    void SubSchemaSwapData(int i, int j);

    // 1 when a file entry has exactly that name, type and organisation.
    virtual int IsFileFind(std::string name, uint16_t fileType, uint16_t fileOrg);
    // 1 when a subschema has exactly that name.
    virtual int IsSubSchemaFind(std::string name);

    std::vector<std::string> CommonAreaList;
    QVXObjectList<CQVXFileData> FileDataList;
    CQVXModuleDefFileInfoArray FileInfoArray;
    CQVXModuleDefDBInfoArray DBInfoArray;
    CQVXModuleDefSubSchemaInfoArray SubSchemaInfoArray;
    CQVXFlexComment FlexComment;

private:
    std::string m_strProgName;
    std::string m_strProgNameJpn;
};
