// A node of a database's source tree: one acquired or chosen source.
#pragma once

#include <string>

#include "sysstore/CQVXSmfObject.h"

class CQVXDbSource : public CQVXSmfObject {
    QVX_DECLARE_SERIAL(CQVXDbSource, CQVXSmfObject, 4020 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_SMF_FIELD(uint8_t, Level)
    QVX_SMF_FIELD(uint8_t, Add)
    QVX_SMF_STRING(Source)
    QVX_SMF_FIELD(uint8_t, SourceType)
    QVX_SMF_FIELD(int64_t, Update)
    QVX_SMF_FIELD(uint8_t, Section)
    QVX_SMF_FIELD(uint8_t, Quotation)
    QVX_SMF_STRING(Record)
    QVX_SMF_STRING(Replace)

public:
    CQVXDbSource() = default;
    CQVXDbSource(const CQVXDbSource& other);
    CQVXDbSource& operator=(const CQVXDbSource& other);

    QVXObList<CQVXDbSource>* GetAllLow() {
        Ok();
        return &m_listLow;
    }
    int AddLow(const CQVXDbSource* source);
    CQVXDbSource* GetLow(const std::string& source);
    int SetLow(const std::string& source, const CQVXDbSource* node);
    int DelLow(const std::string& source);

    void Serialize(platform::archive::Archive& ar) override;

private:
    QVXObList<CQVXDbSource> m_listLow;
};

// Operations on a list of sources keyed by Source (top level only), with
// the store's codes: 0 or the failure code.
uint32_t QVXAddSource(QVXObList<CQVXDbSource>& list, const CQVXDbSource* source);
CQVXDbSource* QVXGetSource(QVXObList<CQVXDbSource>& list, const std::string& source, uint32_t& code);
uint32_t QVXSetSource(QVXObList<CQVXDbSource>& list, const std::string& source, const CQVXDbSource* node);
uint32_t QVXDelSource(QVXObList<CQVXDbSource>& list, const std::string& source);
