// One layout to be drawn: the record itself, a REDEFINES group or a run of
// bit items, owning its items.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reclayout/CQVXLayoutItemData.h"

// Groups items into a layout that is drawn as a unit, the kind telling which position pass
// applies. The layout deletes its items when destroyed; children are plain links to other layouts.
enum : uint16_t {
    QVX_LAYOUT_RECORD = 1,
    QVX_LAYOUT_REDEFINES = 2,
    QVX_LAYOUT_BIT = 4,
};

class CQVXLayoutTypeData {
public:
    explicit CQVXLayoutTypeData(uint16_t kind = QVX_LAYOUT_RECORD) : m_kind(kind) {}
    virtual ~CQVXLayoutTypeData();
    // A copy would delete the same items a second time.
    CQVXLayoutTypeData(const CQVXLayoutTypeData&) = delete;
    CQVXLayoutTypeData& operator=(const CQVXLayoutTypeData&) = delete;

    // Open to change by the passes: an item taken out must go into another layout or be deleted by
    // the taker.
    std::vector<CQVXLayoutItemData*>& Items() { return m_items; }
    const std::vector<CQVXLayoutItemData*>& Items() const { return m_items; }
    uint16_t GetKind() const { return m_kind; }
    std::vector<CQVXLayoutTypeData*>& Children() { return m_children; }
    std::string GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    std::string GetNameJpn() const { return m_nameJpn; }
    void SetNameJpn(const std::string& name) { m_nameJpn = name; }

private:
    std::vector<CQVXLayoutItemData*> m_items;  // owned
    uint16_t m_kind;
    std::vector<CQVXLayoutTypeData*> m_children;  // not owned
    std::string m_name;
    std::string m_nameJpn;
};
