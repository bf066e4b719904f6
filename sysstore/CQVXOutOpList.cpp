// List document options: the common part with its class entry.
#include "sysstore/CQVXOutOpList.h"

// Keeps its data in one list common child. Assignment copies into the existing child instead of
// replacing it, so pointers from GetOutOpListCommon stay valid while this object lives.
CQVXOutOpList::CQVXOutOpList() : m_pCommon(std::make_unique<CQVXOutOpListCommon>()) {}

CQVXOutOpList::CQVXOutOpList(const CQVXOutOpList& other)
    : CQVXSmfObject(other), m_pCommon(std::make_unique<CQVXOutOpListCommon>(*other.m_pCommon)) {}

CQVXOutOpList& CQVXOutOpList::operator=(const CQVXOutOpList& other) {
    if (this != &other) *m_pCommon = *other.m_pCommon;
    Ok();
    return *this;
}

void CQVXOutOpList::Serialize(platform::archive::Archive& ar) {
    QVXSerializeChild(ar, *m_pCommon);
}
