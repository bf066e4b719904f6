// Common output options and their schemas: 5010 added the identifiers,
// 5080 the Office type.
#include "sysstore/CQVXOutOpCommon.h"

// Manages the common output options: two owned parts, an owned map of identifier resolutions and
// two borrowed map pointers. The language and Office parts exist from construction on, so the
// other methods use them without a check. The borrowed pointers are not serialized, and whoever
// loads the options has to set them.
CQVXOutOpCommon::CQVXOutOpCommon()
    : m_pLanguage(std::make_unique<CQVXOutOpLanguage>()),
      m_pOfficeType(std::make_unique<CQVXOutOpOfficeType>()) {}

// Unlike assignment, construction also takes over the two map pointers, so the copy refers to the
// same maps as the original.
CQVXOutOpCommon::CQVXOutOpCommon(const CQVXOutOpCommon& other)
    : CQVXSmfObject(other),
      m_pDocumentMap(other.m_pDocumentMap),
      m_pTemplateMap(other.m_pTemplateMap),
      m_pLanguage(std::make_unique<CQVXOutOpLanguage>(*other.m_pLanguage)),
      m_pOfficeType(std::make_unique<CQVXOutOpOfficeType>(*other.m_pOfficeType)) {
    QVXCopyMap(m_mapIdentifer, other.m_mapIdentifer);
}

CQVXOutOpCommon& CQVXOutOpCommon::operator=(const CQVXOutOpCommon& other) {
    if (this == &other) return *this;
    *m_pLanguage = *other.m_pLanguage;
    QVXCopyMap(m_mapIdentifer, other.m_mapIdentifer);
    *m_pOfficeType = *other.m_pOfficeType;
    Ok();
    return *this;
}

void CQVXOutOpCommon::SetOutOpOfficeType(CQVXOutOpOfficeType* officeType) {
    // Resetting a unique_ptr to the pointer it already holds would delete the object and leave the
    // pointer dangling.
    if (officeType != m_pOfficeType.get()) m_pOfficeType.reset(officeType);
    // A null argument yields default settings, which keeps the part present for copying and
    // serializing.
    if (!m_pOfficeType) m_pOfficeType = std::make_unique<CQVXOutOpOfficeType>();
    Ok();
}

int CQVXOutOpCommon::AddIdentifer(const CQVXIdentiferOutOp* identifer) {
    if (!identifer) return Fail(QVX_SMF_ERR_ARG);
    // An entry with the same key is replaced by the new copy without a failure.
    m_mapIdentifer[identifer->GetKeyName()] = std::make_unique<CQVXIdentiferOutOp>(*identifer);
    return Ok();
}

// The key is the form with the length in front: program AB and identifier C are found under 2:ABC,
// not ABC.
CQVXIdentiferOutOp* CQVXOutOpCommon::GetIdentifer(const std::string& key) {
    return FindOwned(m_mapIdentifer, key);
}

int CQVXOutOpCommon::SetIdentifer(const std::string& key, const CQVXIdentiferOutOp* identifer) {
    return ReplaceOwned(m_mapIdentifer, key, identifer);
}

int CQVXOutOpCommon::DelIdentifer(const std::string& key) {
    return EraseOwned(m_mapIdentifer, key);
}

int CQVXOutOpCommon::DelAllIdentifer() {
    m_mapIdentifer.clear();
    return Ok();
}

// The file keys entries by the joined stored key; in memory each entry is
// keyed by its own unambiguous key.
void CQVXOutOpCommon::SerializeIdentifers(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(m_mapIdentifer.size());
        for (const auto& [key, p] : m_mapIdentifer) {
            ar.WriteString(p ? p->GetStoredKeyName() : key);
            ar.WriteObject(p.get());
        }
        return;
    }
    for (uint32_t n = ar.ReadCount(); n > 0; --n) {
        std::string storedKey = ar.ReadString();
        auto p = ar.ReadObject<CQVXIdentiferOutOp>();
        // The key comes from the loaded object, since the joined text cannot show where the
        // program ends. Two entries stored as ABC thus stay apart as 2:ABC and 1:ABC. Without an
        // object the text counts wholly as program, giving 3:ABC.
        std::string key = p ? p->GetKeyName() : CQVXIdentiferOutOp::MakeKeyName(storedKey, {});
        m_mapIdentifer[key] = std::move(p);
    }
}

void CQVXOutOpCommon::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        QVXSerializeChild(ar, *m_pLanguage);
        SerializeIdentifers(ar);
        QVXSerializeChild(ar, *m_pOfficeType);
        return;
    }
    int schema = TakeSchema(ar);
    switch (schema) {
        case 5080:
        case 5010:
        case 4040:
        case 4020:
        case 1:
        case platform::archive::Archive::kNoSchema: break;
        default: ThrowBadSchema(ar);
    }
    QVXSerializeChild(ar, *m_pLanguage);
    // Schemas 1, 4020 and 4040 hold only the language part; the identifiers and the Office part
    // then keep what they had.
    if (schema >= 5010) SerializeIdentifers(ar);
    if (schema >= 5080) QVXSerializeChild(ar, *m_pOfficeType);
}
