// Output part of a request: system structure, common, design-document, list
// and cross-reference settings and the per-document settings.
#pragma once

#include "request/CQVXOOpOutCommonInf.h"
#include "request/CQVXOOpOutCrossInf.h"
#include "request/CQVXOOpOutDocInfMap.h"
#include "request/CQVXOOpOutListInf.h"
#include "request/CQVXOOpOutSpcInf.h"
#include "request/CQVXOOpOutSystemStructInf.h"

// Bundles six independent groups of output settings as values, so a request can copy, compare and
// archive them as one unit. Readers take a part by const reference, and writers replace a part
// whole through its setter; no part is checked against another. Serialize walks the parts in the
// order of the members below, and since the parts follow one another in the archive, that order is
// part of the format.
class CQVXOOpOutputInf : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXOOpOutputInf, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOOpOutputInf() = default;
    CQVXOOpOutputInf(const CQVXOOpOutputInf&) = default;
    CQVXOOpOutputInf& operator=(const CQVXOOpOutputInf&) = default;

    const CQVXOOpOutSystemStructInf& GetSystemStructInf() const { return m_systemStruct; }
    const CQVXOOpOutCommonInf& GetCommonInf() const { return m_common; }
    const CQVXOOpOutSpcInf& GetSpcInf() const { return m_spc; }
    const CQVXOOpOutListInf& GetListInf() const { return m_list; }
    const CQVXOOpOutCrossInf& GetCrossInf() const { return m_cross; }
    const CQVXOOpOutDocInfMap& GetDocInfMap() const { return m_docInfMap; }
    void SetSystemStructInf(const CQVXOOpOutSystemStructInf& v) { m_systemStruct = v; }
    void SetCommonInf(const CQVXOOpOutCommonInf& v) { m_common = v; }
    void SetSpcInf(const CQVXOOpOutSpcInf& v) { m_spc = v; }
    void SetListInf(const CQVXOOpOutListInf& v) { m_list = v; }
    void SetCrossInf(const CQVXOOpOutCrossInf& v) { m_cross = v; }
    void SetDocInfMap(const CQVXOOpOutDocInfMap& v) { m_docInfMap = v; }

    bool operator==(const CQVXOOpOutputInf& other) const {
        // Stops at the first part that differs. A part added to the class has to be added here and
        // in Serialize as well, or changes to it go unnoticed or unsaved.
        return m_systemStruct == other.m_systemStruct && m_common == other.m_common && m_spc == other.m_spc &&
               m_list == other.m_list && m_cross == other.m_cross && m_docInfMap == other.m_docInfMap;
    }

    void Serialize(platform::archive::Archive& ar) override;

private:
    CQVXOOpOutSystemStructInf m_systemStruct;
    CQVXOOpOutCommonInf m_common;
    CQVXOOpOutSpcInf m_spc;
    CQVXOOpOutListInf m_list;
    CQVXOOpOutCrossInf m_cross;
    CQVXOOpOutDocInfMap m_docInfMap;
};
