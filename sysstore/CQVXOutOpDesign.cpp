// Design document options: the common part with its class entry.
#include "sysstore/CQVXOutOpDesign.h"

// Owns one design common object that both constructors allocate, so assignment and Serialize
// dereference it without a null test; copies are deep, and the archive receives nothing but that
// child.
CQVXOutOpDesign::CQVXOutOpDesign() : m_pCommon(std::make_unique<CQVXOutOpDesignCommon>()) {}

CQVXOutOpDesign::CQVXOutOpDesign(const CQVXOutOpDesign& other)
    : CQVXSmfObject(other), m_pCommon(std::make_unique<CQVXOutOpDesignCommon>(*other.m_pCommon)) {}

CQVXOutOpDesign& CQVXOutOpDesign::operator=(const CQVXOutOpDesign& other) {
    if (this != &other) *m_pCommon = *other.m_pCommon;
    Ok();
    return *this;
}

void CQVXOutOpDesign::Serialize(platform::archive::Archive& ar) {
    QVXSerializeChild(ar, *m_pCommon);
}
