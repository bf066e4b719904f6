// Output options common to all documents of a system: languages, Office
// format, identifier resolutions and the references to the system's map.
#pragma once

#include <memory>
#include <string>

#include "sysstore/CQVXIdentiferOutOp.h"
#include "sysstore/CQVXOutOpLanguage.h"
#include "sysstore/CQVXOutOpOfficeType.h"

class CQVXDataMap;

class CQVXOutOpCommon : public CQVXSmfObject {
    QVX_DECLARE_SERIAL(CQVXOutOpCommon, CQVXSmfObject, 5080 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOutOpCommon();
    CQVXOutOpCommon(const CQVXOutOpCommon& other);
    // Copies the parts and the identifiers; the map references stay.
    CQVXOutOpCommon& operator=(const CQVXOutOpCommon& other);

    CQVXOutOpLanguage* GetOutOpLanguage() {
        Ok();
        return m_pLanguage.get();
    }
    CQVXOutOpOfficeType* GetOutOpOfficeType() {
        Ok();
        return m_pOfficeType.get();
    }
    // The common options own the given object from then on.
    void SetOutOpOfficeType(CQVXOutOpOfficeType* officeType);

    CQVXDataMap* GetOutOpDocument() {
        Ok();
        return m_pDocumentMap;
    }
    void SetOutOpDocument(CQVXDataMap* map) {
        m_pDocumentMap = map;
        Ok();
    }
    CQVXDataMap* GetOutOpTemplate() {
        Ok();
        return m_pTemplateMap;
    }
    void SetOutOpTemplate(CQVXDataMap* map) {
        m_pTemplateMap = map;
        Ok();
    }

    // Keyed by CQVXIdentiferOutOp::GetKeyName.
    QVXObMap<CQVXIdentiferOutOp>* GetAllIdentifer() {
        Ok();
        return &m_mapIdentifer;
    }
    int AddIdentifer(const CQVXIdentiferOutOp* identifer);
    CQVXIdentiferOutOp* GetIdentifer(const std::string& key);
    int SetIdentifer(const std::string& key, const CQVXIdentiferOutOp* identifer);
    int DelIdentifer(const std::string& key);
    int DelAllIdentifer();

    void Serialize(platform::archive::Archive& ar) override;

private:
    void SerializeIdentifers(platform::archive::Archive& ar);

    CQVXDataMap* m_pDocumentMap = nullptr;  // not owned
    CQVXDataMap* m_pTemplateMap = nullptr;  // not owned
    std::unique_ptr<CQVXOutOpLanguage> m_pLanguage;
    std::unique_ptr<CQVXOutOpOfficeType> m_pOfficeType;
    QVXObMap<CQVXIdentiferOutOp> m_mapIdentifer;
};
