// Test support: small builder objects made to order, to drive the reader's
// property access through exactly the answers a case needs.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/com/dispatch_object.h"
#include "platform/com/ole_interfaces.h"
#include "platform/com/ole_variant.h"

namespace hvntest {

using namespace platform::com;

// A site: the display name, and an adapter when one is given.
class FakeSite : public DispatchObject, public IOleClientSite, public IDataObject {
public:
    // The adapter property is registered just when an adapter is given; without one, a read of it
    // meets a missing member. The site takes its own reference to the adapter, so the caller keeps
    // and releases its own.
    explicit FakeSite(std::string displayName, IDispatch* adapter = nullptr) : DispatchObject("Test.Site") {
        Get(DISPID_AMBIENT_DISPLAYNAME, "DisplayName", [name = std::move(displayName)](DispatchCall& c) {
            // Widens byte by byte, which is right for ASCII names only.
            c.ResultStr(std::u16string(name.begin(), name.end()));
        });
        if (adapter) {
            adapter->AddRef();
            m_adapter = adapter;
            Get(0x7F008001, "Adapter", [this](DispatchCall& c) {
                // Adds a reference for the answer, so that the one held by the site stays until
                // the destructor.
                m_adapter->AddRef();
                c.ResultDispatch(m_adapter);
            });
        }
    }
    // Offers the data object just while a picture function is set, so a test can also have a site
    // that cannot be drawn.
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IOleClientSite) {
            *ppv = static_cast<IOleClientSite*>(this);
        } else if (riid == IID_IDataObject && picture) {
            *ppv = static_cast<IDataObject*>(this);
        } else {
            // The base counts the reference for the interfaces it hands out, so this path skips
            // the AddRef below.
            return DispatchObject::QueryInterface(riid, ppv);
        }
        AddRef();
        return S_OK;
    }
    // All interfaces of the object share the one count in DispatchObject.
    ULONG AddRef() override { return DispatchObject::AddRef(); }
    ULONG Release() override { return DispatchObject::Release(); }
    HRESULT GetContainer(IOleContainer**) override { return E_NOTIMPL; }
    // tymed is a bit mask, so a request that lists other media besides the metafile is accepted.
    HRESULT QueryGetData(FORMATETC* f) override { return f->tymed & TYMED_ENHMF ? S_OK : DV_E_TYMED; }
    // Draws anew on each call and ignores the format asked for. A null handle becomes E_FAIL,
    // which is how a test makes one page fail.
    HRESULT GetData(FORMATETC*, STGMEDIUM* medium) override {
        platform::gdi::HENHMETAFILE h = picture ? picture() : nullptr;
        if (!h) return E_FAIL;
        medium->tymed = TYMED_ENHMF;
        medium->hEnhMetaFile = h;
        // With no releasing object named, whoever releases the medium frees the metafile.
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }

    // Renders the picture of the site's object; none: no data object.
    std::function<platform::gdi::HENHMETAFILE()> picture;

private:
    // Private, so the object must live on the heap and goes away through Release.
    ~FakeSite() override {
        if (m_adapter) m_adapter->Release();
    }
    IDispatch* m_adapter = nullptr;
};

// A builder object of a class, answering the properties it is given.
class FakeObject : public DispatchObject, public IOleObject, public IProvideClassInfo {
public:
    // The control flag decides whether class information is offered. The name is the one under
    // which FaultInjection finds the object.
    explicit FakeObject(const CLSID& clsid, bool control = false, std::string name = "Test.Object")
        : DispatchObject(std::move(name)), m_clsid(clsid), m_control(control) {}

    void Prop(DISPID id, const COleVariant& value) {
        m_values[id] = value;
        // Looks the value up at the time of the call, so the map entry must stay in place as long
        // as the object.
        Get(id, "p", [this, id](DispatchCall& c) { c.ResultVariant(m_values[id]); });
    }
    // Calls fn for each read with the index asked for; an empty variant from fn stands for an item
    // that is not there.
    void Indexed(DISPID id, std::function<COleVariant(int32_t)> fn) {
        AddMember(MemberKind::Get, id, "i", 1, 1, [fn](DispatchCall& c) { c.ResultVariant(fn(c.Int(0))); });
    }
    // Both pointers belong to the test and must outlive the object. A put changes the value and is
    // also logged, so the order of the puts can be checked.
    void Settable(DISPID id, int32_t* value, std::vector<int32_t>* puts) {
        Get(id, "g", [value](DispatchCall& c) { c.ResultInt(*value); });
        Put(id, "s", [value, puts](DispatchCall& c) {
            *value = c.Int(0);
            puts->push_back(*value);
        });
    }
    // Takes over the reference.
    void SetSite(FakeSite* site) { m_site = site; }
    void SetMisc(DWORD misc) { m_misc = misc; }

    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IOleObject) {
            *ppv = static_cast<IOleObject*>(this);
        } else if (riid == IID_IProvideClassInfo && m_control) {
            *ppv = static_cast<IProvideClassInfo*>(this);
        } else {
            return DispatchObject::QueryInterface(riid, ppv);
        }
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return DispatchObject::AddRef(); }
    ULONG Release() override { return DispatchObject::Release(); }
    // Succeeds with a null pointer when no site was set, so a caller has to check the pointer as
    // well as the result.
    HRESULT GetClientSite(IOleClientSite** pp) override {
        *pp = m_site;
        if (m_site) m_site->AddRef();
        return S_OK;
    }
    // Refuses, so a picture of this object can come only from its site.
    HRESULT GetClipboardData(DWORD, IDataObject** pp) override {
        *pp = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetUserClassID(CLSID* p) override {
        *p = m_clsid;
        return S_OK;
    }
    HRESULT GetMiscStatus(DWORD, DWORD* p) override {
        *p = m_misc;
        return S_OK;
    }
    // Describes the object by its own class, and the caller gets the new object's first reference.
    HRESULT GetClassInfo(ITypeInfo** pp) override {
        *pp = new SimpleTypeInfo("Fake", m_clsid, TKIND_COCLASS, TYPEFLAG_FCONTROL);
        return S_OK;
    }

private:
    ~FakeObject() override {
        // Gives back the reference taken over in SetSite.
        if (m_site) m_site->Release();
    }
    CLSID m_clsid;
    bool m_control;
    DWORD m_misc = 0;
    FakeSite* m_site = nullptr;
    std::map<DISPID, COleVariant> m_values;
};

// A plain dispatch object (a value object, an item).
class FakeDispatch : public DispatchObject {
public:
    // Has no IOleObject, so its class cannot be asked for.
    FakeDispatch() : DispatchObject("Test.Dispatch") {}
    void Prop(DISPID id, const COleVariant& value) {
        m_values[id] = value;
        Get(id, "p", [this, id](DispatchCall& c) { c.ResultVariant(m_values[id]); });
    }

private:
    ~FakeDispatch() override = default;
    std::map<DISPID, COleVariant> m_values;
};

}  // namespace hvntest
