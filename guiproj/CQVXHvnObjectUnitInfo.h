// A property request list: the builder properties read for one builder
// object and one request kind, in one go, with their results.
#pragma once

#include <list>

#include "platform/com/com.h"

// One property request and its result.
struct tagListPropData {
    platform::com::DISPID lDispID = 0;
    // The type the value must have; VT_EMPTY after a failed read.
    platform::com::VARTYPE vt = platform::com::VT_EMPTY;
    // Argument of an indexed property; 0 when the property takes none.
    long lIndex = 0;
    platform::com::VARIANT varValue{};
    // The object read from, owned reference.
    platform::com::IDispatch* pDisp = nullptr;
};

class CQVXHvnObjectUnitInfo {
public:
    CQVXHvnObjectUnitInfo() = default;
    virtual ~CQVXHvnObjectUnitInfo();
    CQVXHvnObjectUnitInfo(const CQVXHvnObjectUnitInfo&) = delete;
    CQVXHvnObjectUnitInfo& operator=(const CQVXHvnObjectUnitInfo&) = delete;

    // Both add a reference (and give up one held before).
    void Setpunk(platform::com::IUnknown* target);
    platform::com::IUnknown* GetpTargetunk() const { return m_pTargetunk; }
    void Setpdisp(platform::com::IDispatch* child);
    platform::com::IDispatch* GetpChilddisp() const { return m_pChilddisp; }

    int AddDispInfoList(platform::com::DISPID dispid, platform::com::VARTYPE vt,
                        platform::com::IDispatch* object, long index);
    // The requests of a kind (0 to 14) for a builder class; index is the item,
    // page or parameter number, or for the form kinds the module type.
    int CreateDispInfoList(const platform::com::CLSID& clsid, int index, int kind,
                           platform::com::IDispatch* disp);

    // The first request of that DISPID that holds a value, or null.
    const tagListPropData* Find(platform::com::DISPID dispid) const;

    std::list<tagListPropData*> m_lstPropData;

private:
    int AddByClass(const platform::com::CLSID& clsid, int index, int kind, platform::com::IDispatch* req);
    int AddCaption(const platform::com::CLSID& clsid, int index, platform::com::IDispatch* req,
                   platform::com::IDispatch* base, platform::com::IDispatch* value);

    platform::com::IUnknown* m_pTargetunk = nullptr;
    platform::com::IDispatch* m_pChilddisp = nullptr;
};
