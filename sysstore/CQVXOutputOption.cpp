// Output options: four children with class entries; the first schema wrote
// them without.
#include "sysstore/CQVXOutputOption.h"

// Creates the four option parts up front and streams them in sequence, so copying, SetDocumentMap
// and Serialize can use them without null tests.
CQVXOutputOption::CQVXOutputOption()
    : m_pCommon(std::make_unique<CQVXOutOpCommon>()),
      m_pDesign(std::make_unique<CQVXOutOpDesign>()),
      m_pList(std::make_unique<CQVXOutOpList>()),
      m_pResearch(std::make_unique<CQVXOutOpResearch>()) {}

CQVXOutputOption::CQVXOutputOption(const CQVXOutputOption& other)
    : CQVXSmfObject(other),
      m_pCommon(std::make_unique<CQVXOutOpCommon>(*other.m_pCommon)),
      m_pDesign(std::make_unique<CQVXOutOpDesign>(*other.m_pDesign)),
      m_pList(std::make_unique<CQVXOutOpList>(*other.m_pList)),
      m_pResearch(std::make_unique<CQVXOutOpResearch>()) {}

CQVXOutputOption& CQVXOutputOption::operator=(const CQVXOutputOption& other) {
    // The research part is not assigned below, since it has no fields of its own.
    if (this == &other) return *this;
    *m_pCommon = *other.m_pCommon;
    *m_pDesign = *other.m_pDesign;
    *m_pList = *other.m_pList;
    Ok();
    return *this;
}

void CQVXOutputOption::SetDocumentMap(CQVXDataMap* map) {
    m_pCommon->SetOutOpDocument(map);
    m_pCommon->SetOutOpTemplate(map);
    Ok();
}

void CQVXOutputOption::Serialize(platform::archive::Archive& ar) {
    // Stays true for storing and for schema 4020; loading schema 1 or kNoSchema clears it.
    bool withEntries = true;
    if (ar.IsLoading()) {
        int schema = TakeSchema(ar);
        if (schema == 1 || schema == platform::archive::Archive::kNoSchema)
            withEntries = false;
        else if (schema != 4020)
            ThrowBadSchema(ar);
    }
    // This order is the stored order: changing it would load existing archives into the wrong
    // parts.
    platform::archive::Object* parts[] = {m_pCommon.get(), m_pDesign.get(), m_pList.get(), m_pResearch.get()};
    for (platform::archive::Object* part : parts) {
        // Only these four entries depend on the flag: without it, the design part's Serialize
        // still calls QVXSerializeChild for its own common child.
        if (withEntries)
            QVXSerializeChild(ar, *part);
        else
            part->Serialize(ar);
    }
}
