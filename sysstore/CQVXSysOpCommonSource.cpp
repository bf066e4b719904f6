// Common sources: the kind, then the module and area sets with class entries.
#include "sysstore/CQVXSysOpCommonSource.h"

// Holds a kind and two resource sets that exist from construction on, so the other methods use
// them without a null test. Copies duplicate the sets, and two objects never share one.
CQVXSysOpCommonSource::CQVXSysOpCommonSource()
    : m_pModule(std::make_unique<CQVXSysOpComSourceSet>()),
      m_pArea(std::make_unique<CQVXSysOpComSourceSet>()) {}

CQVXSysOpCommonSource::CQVXSysOpCommonSource(const CQVXSysOpCommonSource& other)
    : CQVXSmfObject(other),
      m_ComType(other.m_ComType),
      m_pModule(std::make_unique<CQVXSysOpComSourceSet>(*other.m_pModule)),
      m_pArea(std::make_unique<CQVXSysOpComSourceSet>(*other.m_pArea)) {}

CQVXSysOpCommonSource& CQVXSysOpCommonSource::operator=(const CQVXSysOpCommonSource& other) {
    if (this == &other) return *this;
    m_ComType = other.m_ComType;
    *m_pModule = *other.m_pModule;
    *m_pArea = *other.m_pArea;
    Ok();
    return *this;
}

void CQVXSysOpCommonSource::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << m_ComType;
    } else {
        int schema = TakeSchema(ar);
        if (schema != 4020 && schema != 1) ThrowBadSchema(ar);
        ar >> m_ComType;
    }
    // Runs for both directions. On reading, each child's class entry replaces the schema in hand,
    // so this class must take its own schema first, as above.
    QVXSerializeChild(ar, *m_pModule);
    QVXSerializeChild(ar, *m_pArea);
}
