// Document categories and the bit-set test of categories and documents.
#include "sysstore/CQVXDocCategory.h"

// Decides whether a category or a document fits a set of wanted masks, and stores categories. Two
// masks match when they share at least one bit, and the wanted category chooses which pairs are
// compared.
int QVXIsDocType(bool isDocument, uint8_t objForm, uint8_t objCreate, uint8_t objCreateType,
                 uint8_t objLanguage, uint8_t objCommon, uint8_t category, uint8_t form, uint8_t create,
                 uint8_t createType, uint8_t language, uint8_t common) {
    // Category 3 passes this check but skips the form and creation tests below, leaving only
    // language and common.
    if (category == 0 || category > 3) return 0;
    if (category == 1 || category == 2) {
        // Form 1 ignores both creation masks.
        if (form == 1) {
            if (!(objForm & 1)) return 0;
        } else if (form == 8) {
            // Form 8 returns before the language and common tests, so those masks have no effect
            // on it.
            if (!(objForm & 8)) return 0;
            if (isDocument && !(objCreate & create)) return 0;
            return 1;
        } else {
            if (!(objForm & form) || !(objCreate & create) || !(objCreateType & createType)) return 0;
        }
    }
    if (!(objLanguage & language)) return 0;
    // An object with no common bits fits any mask; one with 2 fails against a mask of 1.
    return (objCommon == 0 || (objCommon & common)) ? 1 : 0;
}

int CQVXDocCategory::IsType(uint8_t category, uint8_t form, uint8_t create, uint8_t createType,
                            uint8_t language, uint8_t common) const {
    Ok();
    return QVXIsDocType(false, m_Form, m_Create, m_CreateType, m_Language, m_Common, category, form, create,
                        createType, language, common);
}

void CQVXDocCategory::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << m_CategoryNo << m_Category << m_Form << m_Create << m_CreateType << m_Language << m_Common;
        return;
    }
    int schema = TakeSchema(ar);
    if (schema != 4020 && schema != 1) ThrowBadSchema(ar);
    ar >> m_CategoryNo >> m_Category >> m_Form >> m_Create >> m_CreateType >> m_Language >> m_Common;
}
