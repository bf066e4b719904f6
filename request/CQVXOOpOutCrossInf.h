// Settings of the cross-reference documents; the option and condition pairs
// are selected by an index (1 the first variant, any other value the second).
#pragma once

#include <cstdint>

#include "foundation/common/CQVXStringArray.h"
#include "platform/archive/archive.h"

// Holds the cross-reference settings as plain values, with no range checks in the setters. The
// file name, copy name and line number options and the condition lists are pairs, reached through
// Variant, which turns the caller's index into slot 0 or 1. The other settings exist once.
class CQVXOOpOutCrossInf : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXOOpOutCrossInf, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOOpOutCrossInf() = default;
    CQVXOOpOutCrossInf(const CQVXOOpOutCrossInf&) = default;
    CQVXOOpOutCrossInf& operator=(const CQVXOOpOutCrossInf&) = default;

    uint8_t GetOutputType() const { return m_byOutputType; }
    void SetOutputType(uint8_t v) { m_byOutputType = v; }
    uint8_t GetOutFileNameOp(int v) const { return m_byFileNameOp[Variant(v)]; }
    // SetOutFileNameOp(1, 5) fills slot 0; the indexes 0 and 2 both reach slot 1 and overwrite
    // each other.
    void SetOutFileNameOp(int v, uint8_t op) { m_byFileNameOp[Variant(v)] = op; }
    uint8_t GetOutCopyNameOp(int v) const { return m_byCopyNameOp[Variant(v)]; }
    void SetOutCopyNameOp(int v, uint8_t op) { m_byCopyNameOp[Variant(v)] = op; }
    uint8_t GetOutLineNumOp(int v) const { return m_byLineNumOp[Variant(v)]; }
    void SetOutLineNumOp(int v, uint8_t op) { m_byLineNumOp[Variant(v)] = op; }
    uint8_t GetOutputStyle() const { return m_byOutputStyle; }
    void SetOutputStyle(uint8_t v) { m_byOutputStyle = v; }
    // -1: no limit.
    int32_t GetMaxLine() const { return m_nMaxLine; }
    void SetMaxLine(int32_t v) { m_nMaxLine = v; }
    int32_t GetMaxColumn() const { return m_nMaxColumn; }
    void SetMaxColumn(int32_t v) { m_nMaxColumn = v; }
    // Returned as stored, so a 2 stays 2; operator== also compares the raw number.
    int32_t IsPrtHeader() const { return m_bPrtHeader; }
    void SetOutHeaderOp(int32_t v) { m_bPrtHeader = v; }
    const CQVXStringArray& GetCondition(int v) const { return m_condition[Variant(v)]; }
    void SetCondition(int v, const CQVXStringArray& list) { m_condition[Variant(v)] = list; }

    bool operator==(const CQVXOOpOutCrossInf& other) const;

    void Serialize(platform::archive::Archive& ar) override;

private:
    // Maps every int to a slot, so an unexpected index cannot run past the arrays: 1 gives 0,
    // while 0, 2 and -1 give 1.
    static int Variant(int v) { return v == 1 ? 0 : 1; }

    uint8_t m_byOutputType = 0;
    uint8_t m_byFileNameOp[2] = {0, 0};
    uint8_t m_byCopyNameOp[2] = {0, 0};
    uint8_t m_byLineNumOp[2] = {0, 0};
    uint8_t m_byOutputStyle = 0;
    int32_t m_nMaxLine = -1;
    int32_t m_nMaxColumn = -1;
    int32_t m_bPrtHeader = 1;
    // Slot 0 belongs to index 1 and is archived first; a changed mapping would swap the variants
    // of stored requests.
    CQVXStringArray m_condition[2];
};
