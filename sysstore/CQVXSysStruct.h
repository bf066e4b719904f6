// A node of the system structure: the system, a subsystem or a process.
#pragma once

#include <string>

#include "sysstore/CQVXSysUserInfo.h"

// Holds one node's texts, level and dictionary settings together with two owned lists, the user
// information and the child nodes, which makes it a recursive tree. Callers reach children by id
// or linked database and user information by keyword. The copy operations are written out because
// the lists own their elements and need deep copies.
class CQVXSysStruct : public CQVXSmfObject {
    QVX_DECLARE_SERIAL(CQVXSysStruct, CQVXSmfObject, 5030 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_SMF_FIELD(uint8_t, Level)
    QVX_SMF_STRING(Id)
    QVX_SMF_STRING(Name)
    QVX_SMF_STRING(Outline)
    QVX_SMF_STRING(LinkDb)
    QVX_SMF_STRING(LinkDbSource)
    QVX_SMF_STRING(DicFilename)

public:
    CQVXSysStruct() = default;
    CQVXSysStruct(const CQVXSysStruct& other);
    CQVXSysStruct& operator=(const CQVXSysStruct& other);

    // These two leave the code unchanged.
    uint8_t GetDicType() const { return m_DicType; }
    void SetDicType(uint8_t type) { m_DicType = type; }

    // The document keywords of the node's level; empty with 27 for another level.
    std::string GetIdKeyword() const;
    std::string GetNameKeyword() const;
    std::string GetOutlineKeyword() const;

    // Gives the live list: changes made through it skip the duplicate check of AddLow.
    QVXObList<CQVXSysStruct>* GetAllLow() {
        Ok();
        return &m_listLow;
    }
    int AddLow(const CQVXSysStruct* node);
    // The result stays owned by this node, so it must not be deleted or used after the child is
    // removed or replaced.
    CQVXSysStruct* GetLow(const std::string& id);
    CQVXSysStruct* GetLowDb(const std::string& name);
    int SetLow(const std::string& id, const CQVXSysStruct* node);
    int DelLow(const std::string& id);

    QVXObList<CQVXSysUserInfo>* GetAllSysUserInfo() {
        Ok();
        return &m_listUserInfo;
    }
    int AddSysUserInfo(const CQVXSysUserInfo* info);
    CQVXSysUserInfo* GetSysUserInfo(const std::string& keyword);
    int SetSysUserInfo(const std::string& keyword, const CQVXSysUserInfo* info);
    int DelSysUserInfo(const std::string& keyword);

    void Serialize(platform::archive::Archive& ar) override;

private:
    // column must be 0 to 2; it is not checked, as the three keyword getters pass constants.
    std::string LevelKeyword(int column) const;

    // Written from schema 5030 on; for 4040 the loader sets 0 or 2 by the file name.
    uint8_t m_DicType = 0;
    QVXObList<CQVXSysUserInfo> m_listUserInfo;
    QVXObList<CQVXSysStruct> m_listLow;
};
