// The engine's copy of one data item, with its drawn position and marks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reclayout/QVXRecLayout.h"

// Carries one data item through the layout passes: its declaration, its real position in bytes and
// bits, its drawn position and size, and links to layouts that hang on it. Property macros
// generate plain accessors, while marks and clause strings accumulate. Items and layouts refer to
// each other, so the layout type is declared ahead and held by pointer. An item deletes neither
// its sub-layouts nor the item in RedefineInfo.
class CQVXLayoutTypeData;

// Marks of Item.
enum : uint16_t {
    // Single bits, so marks combine: an item that is both redefined and a bit reference reads 6.
    QVX_ITEM_FILLER = 1,
    QVX_ITEM_REDEFINED = 2,
    QVX_ITEM_BITREF = 4,
};

class CQVXLayoutItemData {
public:
    CQVXLayoutItemData() = default;
    virtual ~CQVXLayoutItemData() = default;

// Leaves the class in its private section, so code after the last property must open public again.
#define QVX_PROPERTY(Type, Name, Init) \
public:                                \
    Type Get##Name() const {           \
        return m_##Name;               \
    }                                  \
    void Set##Name(Type value) {       \
        m_##Name = value;              \
    }                                  \
                                       \
private:                               \
    Type m_##Name = Init;
// The pointer overload stores null as an empty string; a std::string could not be assigned from
// null.
#define QVX_STRING_PROPERTY(Name)              \
public:                                        \
    std::string Get##Name() const {            \
        return m_##Name;                       \
    }                                          \
    void Set##Name(const char* value) {        \
        m_##Name = value ? value : "";         \
    }                                          \
    void Set##Name(const std::string& value) { \
        m_##Name = value;                      \
    }                                          \
                                               \
private:                                       \
    std::string m_##Name;

    // Numbers start at 0 except the two notes area indexes at -1 and WriteItem at 1.
    QVX_PROPERTY(uint16_t, LevelNum, 0)
    QVX_PROPERTY(int32_t, OffsetByte, 0)
    QVX_PROPERTY(int32_t, OffsetBit, 0)
    QVX_PROPERTY(uint32_t, DataType, 0)
    QVX_STRING_PROPERTY(DataName)
    QVX_STRING_PROPERTY(DataNameJpn)
    QVX_STRING_PROPERTY(Picture)
    QVX_PROPERTY(int32_t, Usage, 0)
    QVX_PROPERTY(uint32_t, Occurs, 0)
    QVX_PROPERTY(uint32_t, Encoding, 0)
    QVX_PROPERTY(uint32_t, Length, 0)
    QVX_PROPERTY(uint16_t, Level, 0)
    QVX_PROPERTY(uint8_t, ItemClause, 0)
    QVX_STRING_PROPERTY(RedefineData)
    QVX_STRING_PROPERTY(RedefineDataJpn)
    QVX_STRING_PROPERTY(TypeData)
    QVX_STRING_PROPERTY(TypeDataJpn)
    QVX_STRING_PROPERTY(ClassData)
    QVX_PROPERTY(int32_t, OffsetLayout, 0)
    QVX_PROPERTY(int32_t, LayoutSize, 0)
    QVX_PROPERTY(int32_t, Continue, 0)
    QVX_PROPERTY(int32_t, NotesAreaAIndex, -1)
    QVX_PROPERTY(int32_t, NotesAreaAJpnIndex, -1)
    QVX_PROPERTY(int32_t, ShortItem, 0)
    QVX_PROPERTY(int32_t, WriteItem, 1)
    QVX_PROPERTY(CQVXLayoutItemData*, RedefineInfo, nullptr)

#undef QVX_PROPERTY
#undef QVX_STRING_PROPERTY

public:
    uint16_t GetItem() const {
        return m_Item;
    }
    // Marks only ever accumulate.
    void SetItem(uint16_t marks) {
        // An item marked 1 that is given 2 reads 3; passing 0 clears nothing.
        m_Item |= marks;
    }
    // Decided by the name alone, not by RedefineInfo, so emptying RedefineData is what makes an
    // item stop counting as a redefinition.
    int IsRedefineData() const {
        return m_RedefineData.empty() ? 0 : 1;
    }

    int GetClauseCount() const {
        return static_cast<int>(m_clauses.size());
    }
    // Raises the framework's invalid-argument exception outside the list.
    std::string GetClauseString(int index) const;
    void SetClauseString(const char* text) {
        // Null becomes an empty entry, which still counts in GetClauseCount.
        m_clauses.emplace_back(text ? text : "");
    }
    // Removes every clause string equal to the text.
    void RemoveClauseString(const std::string& text);
    const std::vector<std::string>& GetClauseStrings() const {
        return m_clauses;
    }

    // Layouts hanging on this item (REDEFINES layouts of a redefined item, the
    // bit layout of a bit reference); not owned.
    std::vector<CQVXLayoutTypeData*>& SubLayouts() {
        return m_subLayouts;
    }
    const std::vector<CQVXLayoutTypeData*>& SubLayouts() const {
        return m_subLayouts;
    }

    // Position in bits, for bit layouts.
    int64_t GetBitPosition() const {
        // Widened before multiplying so that large byte offsets do not overflow. Byte 3, bit 5
        // gives 29.
        return static_cast<int64_t>(m_OffsetByte) * 8 + m_OffsetBit;
    }
    void SetBitPosition(int64_t bits) {
        // The inverse for positions from 0 up: 29 gives byte 3, bit 5.
        m_OffsetByte = static_cast<int32_t>(bits / 8);
        m_OffsetBit = static_cast<int32_t>(bits % 8);
    }
    bool IsGroup() const {
        return m_DataType == QVX_DATATYPE_GROUP || m_DataType == QVX_DATATYPE_GROUP2;
    }
    // Length x Occurs, or Length without OCCURS.
    int64_t GetExtent() const {
        // Length 4 with Occurs 3 gives 12. Occurs 0 means no OCCURS, so the length must not be
        // multiplied by it.
        return m_Occurs ? static_cast<int64_t>(m_Length) * m_Occurs : m_Length;
    }

private:
    uint16_t m_Item = 0;
    std::vector<std::string> m_clauses;
    std::vector<CQVXLayoutTypeData*> m_subLayouts;
};
