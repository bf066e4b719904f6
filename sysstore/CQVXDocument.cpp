// Document definitions; the number array comes before the schema is taken.
#include "sysstore/CQVXDocument.h"

#include "sysstore/CQVXDocCategory.h"

// Builds, copies, tests and serializes a document definition. Each one owns its output settings
// through m_pEachOutOp, which both constructors create and nothing here resets, so the other
// methods use it without a null check.
CQVXDocument::CQVXDocument() : m_pEachOutOp(std::make_unique<CQVXEachOutOp>()) {}

// The settings object must exist before the assignment runs, because operator= copies into it
// rather than creating it.
CQVXDocument::CQVXDocument(const CQVXDocument& other)
    : CQVXSmfObject(other), m_pEachOutOp(std::make_unique<CQVXEachOutOp>()) {
    *this = other;
}

CQVXDocument& CQVXDocument::operator=(const CQVXDocument& other) {
    if (this == &other) return *this;
    m_DocNo = other.m_DocNo;
    m_Doc = other.m_Doc;
    m_Form = other.m_Form;
    m_Create = other.m_Create;
    m_CreateType = other.m_CreateType;
    m_Language = other.m_Language;
    m_Common = other.m_Common;
    m_NewDoc = other.m_NewDoc;
    m_User = other.m_User;
    m_Template = other.m_Template;
    m_TemplateFlag = other.m_TemplateFlag;
    *m_pEachOutOp = *other.m_pEachOutOp;
    Ok();
    return *this;
}

int CQVXDocument::SetDocNo(uint32_t no) {
    m_DocNo.push_back(no);
    return Ok();
}

int CQVXDocument::IsType(uint8_t category, uint8_t form, uint8_t create, uint8_t createType, uint8_t language,
                         uint8_t common) const {
    Ok();
    // Passing true makes a wanted form of 8 compare the creation masks too, which it does not do
    // for categories.
    return QVXIsDocType(true, m_Form, m_Create, m_CreateType, m_Language, m_Common, category, form, create,
                        createType, language, common);
}

void CQVXDocument::Serialize(platform::archive::Archive& ar) {
    platform::archive::SerializeDWordArray(ar, m_DocNo);
    if (ar.IsStoring()) {
        ar << m_Doc << m_Form << m_Create << m_CreateType << m_Language << m_Common << m_NewDoc << m_User
           << m_Template << m_TemplateFlag;
    } else {
        int schema = TakeSchema(ar);
        if (schema != 4020 && schema != 1) ThrowBadSchema(ar);
        ar >> m_Doc >> m_Form >> m_Create >> m_CreateType >> m_Language >> m_Common >> m_NewDoc >> m_User >>
            m_Template >> m_TemplateFlag;
    }
    // The settings come last in both directions and read their own schema, independent of the
    // document's.
    QVXSerializeChild(ar, *m_pEachOutOp);
}
