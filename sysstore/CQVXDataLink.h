// A node of a type-link tree, which orders a category's documents in groups.
#pragma once

#include "sysstore/CQVXSmfObject.h"

class CQVXDataLink : public CQVXSmfObject {
    QVX_DECLARE_SERIAL(CQVXDataLink, CQVXSmfObject, 4020 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_SMF_FIELD(uint8_t, Level)
    QVX_SMF_STRING(Key)
    QVX_SMF_STRING(OldKey)
    QVX_SMF_FIELD(uint32_t, KeyNo)
    QVX_SMF_FIELD(int32_t, Param)
    QVX_SMF_FIELD(uint8_t, User)

public:
    CQVXDataLink() = default;
    CQVXDataLink(const CQVXDataLink& other);
    CQVXDataLink& operator=(const CQVXDataLink& other);

    QVXObList<CQVXDataLink>* GetAllLow() {
        Ok();
        return &m_listLow;
    }
    int AddLow(const CQVXDataLink* node);
    CQVXDataLink* GetLow(const std::string& key);
    int SetLow(const std::string& key, const CQVXDataLink* node);
    int DelLow(const std::string& key);
    int ShiftUpLow(int index);
    int ShiftDownLow(int index);
    // Merges another node's children into this node's, recursively.
    int MergeLow(const CQVXDataLink* theirs);
    // Removes the supplied part of the subtree; 1 when anything was kept.
    int ShapeupLow();

    // OldKey for a renamed node (User 1), else Key.
    std::string GetIdentityName() const { return m_User == 1 ? m_OldKey : m_Key; }

    void Serialize(platform::archive::Archive& ar) override;

private:
    QVXObList<CQVXDataLink> m_listLow;
};
