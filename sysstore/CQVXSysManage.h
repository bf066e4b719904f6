// Root of one system's object tree: identity, analysis databases, document
// definition map, system structure, system options and output options.
#pragma once

#include <memory>
#include <string>

#include "sysstore/CQVXDataMap.h"
#include "sysstore/CQVXDatabase.h"
#include "sysstore/CQVXOutputOption.h"
#include "sysstore/CQVXSysOption.h"
#include "sysstore/CQVXSysStruct.h"

class CQVXSysManage : public CQVXSmfObject {
    QVX_DECLARE_SERIAL(CQVXSysManage, CQVXSmfObject, 5030 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_SMF_FIELD(uint8_t, SmfType)
    QVX_SMF_STRING(VersionLevel)
    QVX_SMF_STRING(SystemId)
    // The stored form of the password (a salted hash, or empty): the same
    // text the system's registry entry holds.
    QVX_SMF_STRING(PassWord)
    QVX_SMF_FIELD(uint8_t, PlatForm)

public:
    // The version level this system writes.
    static const char* const kCurrentVersionLevel;

    CQVXSysManage();
    CQVXSysManage(const CQVXSysManage& other);
    CQVXSysManage& operator=(const CQVXSysManage& other);

    std::string GetSelectDbName() const { return m_SelectDb; }
    void SetSelectDb(const std::string& name) {
        m_SelectDb = name;
        Ok();
    }
    // These two leave the code unchanged.
    uint8_t GetApplyDicType() const { return m_ApplyDicType; }
    void SetApplyDicType(uint8_t type) { m_ApplyDicType = type; }

    QVXObList<CQVXDatabase>* GetAllDb() {
        Ok();
        return &m_listDb;
    }
    CQVXDataMap* GetDataMap() {
        Ok();
        return m_pDataMap.get();
    }
    CQVXSysStruct* GetSysStruct() {
        Ok();
        return m_pSysStruct.get();
    }
    CQVXSysOption* GetSysOption() {
        Ok();
        return m_pSysOption.get();
    }
    CQVXOutputOption* GetOutOption() {
        Ok();
        return m_pOutOption.get();
    }

    int AddDb(const CQVXDatabase* db);
    CQVXDatabase* GetDb(const std::string& name);
    int SetDb(const std::string& name, const CQVXDatabase* db);
    int DelDb(const std::string& name);
    CQVXDatabase* GetSelectDb();
    CQVXSysStruct* GetSysStructDb(const std::string& name);
    // Replaces the content of the system's map; the map object stays.
    int SetDataMap(const CQVXDataMap* map);
    int IsCurrentVersionLevel() const;

    // Merges a base-information map into the system's own map.
    int MergeDataMap(const CQVXDataMap* theirs);
    // Another database of the system built from the same project start list.
    CQVXDatabase* SearchSpecialDb(const CQVXDatabase* db, int flag);
    // Strips the system's map down to the user's own definitions.
    void ShapeupDataMap();

    void Serialize(platform::archive::Archive& ar) override;

private:
    void LinkParts();

    std::string m_SelectDb;
    uint8_t m_ApplyDicType = 0;
    QVXObList<CQVXDatabase> m_listDb;
    std::unique_ptr<CQVXDataMap> m_pDataMap;
    std::unique_ptr<CQVXSysStruct> m_pSysStruct;
    std::unique_ptr<CQVXSysOption> m_pSysOption;
    std::unique_ptr<CQVXOutputOption> m_pOutOption;
};
