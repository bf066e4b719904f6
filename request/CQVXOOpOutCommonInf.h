// Output settings common to every document of a run: storage, image folder,
// common keywords and the identifier list.
#pragma once

#include <cstdint>
#include <string>

#include "request/CQVXOOpIdentiferArray.h"
#include "request/CQVXOOpKeywordArray.h"

class CQVXOOpOutCommonInf : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXOOpOutCommonInf, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOOpOutCommonInf() = default;
    CQVXOOpOutCommonInf(const CQVXOOpOutCommonInf&) = default;
    CQVXOOpOutCommonInf& operator=(const CQVXOOpOutCommonInf&) = default;

    uint8_t GetTargetResource() const { return m_byTargetResource; }
    void SetTargetResource(uint8_t v) { m_byTargetResource = v; }
    // 1: the storage is one file path; 2: it is a folder.
    uint8_t GetStorageStyle() const { return m_byStorageStyle; }
    void SetStorageStyle(uint8_t v) { m_byStorageStyle = v; }
    std::string GetStorage() const { return m_strStorage; }
    void SetStorage(const std::string& s) { m_strStorage = s; }
    std::string GetImageFolder() const { return m_strImageFolder; }
    void SetImageFolder(const std::string& s) { m_strImageFolder = s; }
    const CQVXOOpKeywordArray& GetKeywords() const { return m_keywords; }
    void SetKeywords(const CQVXOOpKeywordArray& k) { m_keywords = k; }
    const CQVXOOpIdentiferArray& GetIdentifer() const { return m_identifers; }
    CQVXOOpIdentiferArray* GetIdentiferObject() { return &m_identifers; }
    void SetIdentifer(const CQVXOOpIdentiferArray& list) { m_identifers = list; }

    // The sub-program of the first entry of that program and identifier
    // (case-sensitive); empty when either is empty or nothing matches.
    std::string GetSubPrgName(const std::string& program, const std::string& ident) const;

    bool operator==(const CQVXOOpOutCommonInf& other) const;

    // Schema 5010; 1 lacks the identifier list, which then keeps its content.
    void Serialize(platform::archive::Archive& ar) override;

private:
    uint8_t m_byTargetResource = 0;
    uint8_t m_byStorageStyle = 0;
    std::string m_strStorage;
    std::string m_strImageFolder;
    CQVXOOpKeywordArray m_keywords;
    CQVXOOpIdentiferArray m_identifers;
};
