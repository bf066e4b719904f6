// A system's options: folders, source extensions, main programs, common
// sources, comment and item-dictionary options.
#pragma once

#include <memory>

#include "sysstore/CQVXSysOpCommentOpt.h"
#include "sysstore/CQVXSysOpCommonSource.h"
#include "sysstore/CQVXSysOpEnvironment.h"
#include "sysstore/CQVXSysOpItemDicOpt.h"
#include "sysstore/CQVXSysOpMainProgram.h"
#include "sysstore/CQVXSysOpSourceExt.h"

// Groups a system's option parts behind one object that owns them. The getters hand out the parts
// themselves, not copies, so callers edit the options in place and Serialize later stores those
// edits. The keyword-manage map is the exception: it is only referenced and has to be set again
// after loading into a new object.
class CQVXDataMap;

class CQVXSysOption : public CQVXSmfObject {
    // The schema number written here needs its own case in Serialize, or newly stored options
    // could not be loaded again.
    QVX_DECLARE_SERIAL(CQVXSysOption, CQVXSmfObject, 4040 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXSysOption();
    CQVXSysOption(const CQVXSysOption& other);
    // Copies the six parts and keeps its own keyword-manage map.
    CQVXSysOption& operator=(const CQVXSysOption& other);

    // The pointer belongs to this object and is valid as long as the object lives; the same holds
    // for the next five getters.
    CQVXSysOpEnvironment* GetSysOpEnvironment() {
        Ok();
        return m_pEnvironment.get();
    }
    CQVXSysOpSourceExt* GetSysOpSourceExt() {
        Ok();
        return m_pSourceExt.get();
    }
    CQVXSysOpMainProgram* GetSysOpMainProgram() {
        Ok();
        return m_pMainProgram.get();
    }
    CQVXSysOpCommonSource* GetSysOpCommonSource() {
        Ok();
        return m_pCommonSource.get();
    }
    CQVXSysOpCommentOpt* GetSysOpCommentOpt() {
        Ok();
        return m_pCommentOpt.get();
    }
    CQVXSysOpItemDicOpt* GetSysOpItemDicOpt() {
        Ok();
        return m_pItemDicOpt.get();
    }
    // Null until a map has been set.
    CQVXDataMap* GetSysOpKeywordManage() {
        Ok();
        return m_pKeywordManage;
    }
    // The caller keeps ownership, so the map must outlive its use through this object and its
    // copies.
    void SetSysOpKeywordManage(CQVXDataMap* map) {
        m_pKeywordManage = map;
        Ok();
    }

    void Serialize(platform::archive::Archive& ar) override;

private:
    std::unique_ptr<CQVXSysOpEnvironment> m_pEnvironment;
    std::unique_ptr<CQVXSysOpSourceExt> m_pSourceExt;
    std::unique_ptr<CQVXSysOpMainProgram> m_pMainProgram;
    std::unique_ptr<CQVXSysOpCommonSource> m_pCommonSource;
    std::unique_ptr<CQVXSysOpCommentOpt> m_pCommentOpt;
    std::unique_ptr<CQVXSysOpItemDicOpt> m_pItemDicOpt;
    CQVXDataMap* m_pKeywordManage = nullptr;  // not owned, not stored
};
