// The common part of every GUI-COBOL definition object: its place in the
// tree, the builder object it describes while it is read, and its children.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "guiproj/CQVXHvnListCommon.h"
#include "platform/com/com.h"

class CQVXHvnCommonFunc;
class CQVXHvnObjectUnitInfo;
struct tagListPropData;

class CQVXHvnCommon : public platform::archive::Object {
public:
    CQVXHvnCommon() = default;
    // Gives up a live object still held.
    ~CQVXHvnCommon() override;
    CQVXHvnCommon(const CQVXHvnCommon&) = delete;
    CQVXHvnCommon& operator=(const CQVXHvnCommon&) = delete;

    // Definition objects are never stored.
    void Serialize(platform::archive::Archive&) override {}
    virtual void AssertValid() const {}
    virtual void Dump() const {}

    unsigned GetIndentNum() const { return m_nIndentNum; }
    void SetIndentNum(unsigned depth) { m_nIndentNum = depth; }
    std::string GetWorkPath() const { return m_strWorkPath; }
    void SetWorkPath(const char* path) { m_strWorkPath = path ? path : ""; }
    platform::com::CLSID Getclsid() const { return m_clsid; }
    void Setclsid(const platform::com::CLSID& clsid) { m_clsid = clsid; }
    platform::com::IUnknown* GetParent_IUnknown() const { return m_pParentUnknown; }
    // Adds a reference to the new object and gives up the one held before.
    void SetParent_IUnknown(platform::com::IUnknown* object);
    CQVXHvnCommon* GetlpHLVDefClass() const { return m_lpHLVDefClass; }
    void SetlpHLVDefClass(CQVXHvnCommon* owner) { m_lpHLVDefClass = owner; }

    CQVXHvnCommon* SearchHvnCommon(const char* path) const {
        return m_HvnListCommon.ListSearchHvnCommon(path);
    }
    int SetAt(const char* name, CQVXHvnCommon* object) { return m_HvnListCommon.SetAt(name, object); }

    // Places this object below the owner at the given depth: the owner's
    // work path, the class id, the live object (add-referenced).
    void PlaceBelow(CQVXHvnCommon* owner, unsigned depth, const platform::com::CLSID& clsid,
                    platform::com::IUnknown* object);

    // The objects filed below this one.
    CQVXHvnListCommon m_HvnListCommon;

protected:
    // Depth, work path, live object and owner all set.
    bool IsPlaced() const;

    // The objects of the live object's container, one at a time with their
    // class ids; visit answers FALSE to end the walk with FALSE. Without a
    // container the walk gives noContainer. An object whose class id cannot
    // be read fails the walk when classFails, else it is passed over.
    using Visit = std::function<int(platform::com::IUnknown* object, const platform::com::CLSID& clsid)>;
    int WalkContainer(CQVXHvnCommonFunc* run, int noContainer, bool classFails, const Visit& visit);

    // Results of a request list: a text through ToANSI (FALSE when it cannot
    // be converted; an empty text leaves the member as it is), a number as
    // its wanted type gives it, a flag as 1 or 0.
    static int StoreString(const tagListPropData* data, std::string& member, bool emptyClears = false);
    static long NumberOf(const tagListPropData* data);
    static bool HasValue(const tagListPropData* data);
    // A request list for the live object, built and read; null on failure.
    std::unique_ptr<CQVXHvnObjectUnitInfo> ReadList(CQVXHvnCommonFunc* run, int index, int kind,
                                                    platform::com::IDispatch* disp);

private:
    unsigned m_nIndentNum = 0;
    std::string m_strWorkPath;
    platform::com::CLSID m_clsid{};
    platform::com::IUnknown* m_pParentUnknown = nullptr;
    CQVXHvnCommon* m_lpHLVDefClass = nullptr;
};
