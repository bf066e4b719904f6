// One document definition: its numbers, names, kind flags, template and
// its own output settings.
#pragma once

#include <memory>
#include <vector>

#include "sysstore/CQVXEachOutOp.h"

class CQVXDocument : public CQVXSmfObject {
    QVX_DECLARE_SERIAL(CQVXDocument, CQVXSmfObject, 4020 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_SMF_STRING(Doc)
    QVX_SMF_FIELD(uint8_t, Form)
    QVX_SMF_FIELD(uint8_t, Create)
    QVX_SMF_FIELD(uint8_t, CreateType)
    QVX_SMF_FIELD(uint8_t, Language)
    QVX_SMF_FIELD(uint8_t, Common)
    QVX_SMF_STRING(NewDoc)
    QVX_SMF_FIELD(uint8_t, User)
    QVX_SMF_STRING(Template)
    QVX_SMF_FIELD(uint8_t, TemplateFlag)

public:
    CQVXDocument();
    CQVXDocument(const CQVXDocument& other);
    CQVXDocument& operator=(const CQVXDocument& other);

    std::vector<uint32_t>* GetDocNo() {
        Ok();
        return &m_DocNo;
    }
    const std::vector<uint32_t>& DocNos() const { return m_DocNo; }
    // Appends one number.
    int SetDocNo(uint32_t no);
    CQVXEachOutOp* GetEachOutOp() {
        Ok();
        return m_pEachOutOp.get();
    }

    // The key of the document in the map: NewDoc when User is not 0, else Doc.
    std::string GetEffectiveName() const { return m_User != 0 ? m_NewDoc : m_Doc; }
    // The name by which a merge matches documents: NewDoc for user copies (8), else Doc.
    std::string GetIdentityName() const { return m_User == 8 ? m_NewDoc : m_Doc; }

    int IsType(uint8_t category, uint8_t form, uint8_t create, uint8_t createType, uint8_t language,
               uint8_t common) const;

    void Serialize(platform::archive::Archive& ar) override;

private:
    std::vector<uint32_t> m_DocNo;
    std::unique_ptr<CQVXEachOutOp> m_pEachOutOp;
};
