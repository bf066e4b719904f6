// The server's objects over a loaded project. Every object is made afresh
// when a container is enumerated or a property answers an object; each one
// keeps the project text alive through the shared model.
#include "builder_objects.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "builder_classes.h"
#include "builder_pictures.h"
#include "hlv_file.h"
#include "platform/fs/native_name.h"
#include "platform/text/sjis.h"

namespace guibuilder {

using namespace platform::com;

namespace {

// Number of Counted objects now alive. The Counted constructor and destructor keep it, and
// LiveObjects reads it; it is atomic so that objects made or released on different threads do not
// lose a count.
std::atomic<long> g_live{0};

// A DISPID is a signed 32-bit number, so the cast turns 0x80010000 into -2147418112. Ids at or
// above 0x80000000 are cast like this throughout the code.
constexpr DISPID kName = static_cast<DISPID>(0x80010000);
constexpr DISPID kTabNumber = static_cast<DISPID>(0x80011013);
constexpr const char* kObjectImageFormat = "Halvern Object Image";

// Builds the error for the caller to throw. IndexArg throws it before a handler touches its list,
// so a wrong number never reaches a vector.
ServerError BadIndex() {
    ServerError e;
    e.scode = DISP_E_BADINDEX;
    e.exception = false;
    return e;
}

// Thrown when a project property is read while no model is loaded. ProjectObject::EnumObjects
// returns the same code directly, as it is no dispatch handler.
ServerError NotLoaded() {
    ServerError e;
    e.scode = OLE_E_NOTRUNNING;
    e.exception = false;
    return e;
}

COleVariant Text(const std::string& cp932) {
    return COleVariant(cp932);
}
// The variant type is part of the answer a client sees, so I2 and I4 stay apart even where both
// hold 0. Pick the helper by the property's declared type, not by the size of the value.
COleVariant I2(int16_t v) {
    return COleVariant(v, VT_I2);
}
COleVariant I4(int32_t v) {
    return COleVariant(v, VT_I4);
}
COleVariant Bool(bool v) {
    return COleVariant(v);
}
// VT_CY is a fixed-point number with four decimals, held as an integer scaled by 10000. The
// argument is already scaled: 90000 stands for 9.
COleVariant Cy(int64_t scaled) {
    COleVariant v;
    v.vt = VT_CY;
    v.cyVal.int64 = scaled;
    return v;
}

// Type information of a control class.
class BuilderTypeInfo : public ITypeInfo, protected Counted {
public:
    BuilderTypeInfo(std::string name, const CLSID& clsid) : m_name(std::move(name)), m_clsid(clsid) {}
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_ITypeInfo) {
            *ppv = static_cast<ITypeInfo*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_ref; }
    ULONG Release() override {
        // The new count is kept in a local because the object, and m_ref with it, is gone after
        // the delete. The private destructor leaves Release as the way to destroy the object.
        ULONG left = --m_ref;
        if (left == 0) delete this;
        return left;
    }
    HRESULT GetTypeAttr(TYPEATTR** pp) override {
        if (!pp) return E_POINTER;
        *pp = new TYPEATTR{m_clsid, 0, TKIND_COCLASS, 0, 0, 0, TYPEFLAG_FCANCREATE | TYPEFLAG_FCONTROL};
        return S_OK;
    }
    // Pairs with the new in GetTypeAttr, so a caller has to hand the structure back here and not
    // free it by other means.
    void ReleaseTypeAttr(TYPEATTR* p) override { delete p; }
    HRESULT GetDocumentation(int32_t memid, BSTR* name, BSTR* doc, DWORD* context, BSTR* file) override {
        // Describes the type itself, which MEMBERID_NIL asks for; a member's id is answered with
        // an error. The out pointers are optional, and the name is converted from CP932 into a
        // fresh BSTR that belongs to the caller.
        if (memid != MEMBERID_NIL) return TYPE_E_ELEMENTNOTFOUND;
        if (name) *name = BstrFromCp932(m_name);
        if (doc) *doc = nullptr;
        if (context) *context = 0;
        if (file) *file = nullptr;
        return S_OK;
    }

private:
    ~BuilderTypeInfo() = default;
    std::string m_name;  // CP932
    CLSID m_clsid;
    // Starts at 1: the creator owns the first reference and must release it. The other counted
    // classes here do the same.
    std::atomic<ULONG> m_ref{1};
};

// A cursor over a fixed list of objects. The list owns one reference per object from construction
// to destruction, and what Next hands out carries a further reference for the caller, so objects
// can outlive the enumerator.
class EnumObjectsImpl : public IEnumUnknown, protected Counted {
public:
    // Takes over one reference of each object.
    explicit EnumObjectsImpl(std::vector<IUnknown*> objects) : m_objects(std::move(objects)) {}
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IEnumUnknown) {
            *ppv = static_cast<IEnumUnknown*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_ref; }
    ULONG Release() override {
        ULONG left = --m_ref;
        if (left == 0) delete this;
        return left;
    }
    HRESULT Next(ULONG celt, IUnknown** rgelt, ULONG* fetched) override {
        // The fetched count may be left out when at most one object is asked for; with more, the
        // caller could not tell how many slots were filled.
        if (!rgelt || (celt > 1 && !fetched)) return E_POINTER;
        ULONG n = 0;
        while (n < celt && m_next < m_objects.size()) {
            rgelt[n] = m_objects[m_next++];
            rgelt[n]->AddRef();
            ++n;
        }
        if (fetched) *fetched = n;
        // A short read is S_FALSE, not an error. With 5 objects and the cursor at 3, Next(4) fills
        // two slots, sets fetched to 2 and leaves the other slots untouched.
        return n == celt ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG celt) override {
        size_t left = m_objects.size() - m_next;
        // Capping the step keeps m_next at or below the list size, which the subtraction above
        // relies on. With 2 objects left, Skip(4) moves to the end and answers S_FALSE.
        m_next += std::min<size_t>(celt, left);
        return celt <= left ? S_OK : S_FALSE;
    }
    HRESULT Reset() override {
        m_next = 0;
        return S_OK;
    }
    HRESULT Clone(IEnumUnknown** pp) override {
        if (!pp) return E_POINTER;
        // The copy takes over one reference per object, so these must be added first; otherwise
        // both destructors would release the same reference. The clone also carries on from the
        // current position instead of the start.
        for (IUnknown* o : m_objects) o->AddRef();
        auto* copy = new EnumObjectsImpl(m_objects);
        copy->m_next = m_next;
        *pp = copy;
        return S_OK;
    }

private:
    ~EnumObjectsImpl() {
        for (IUnknown* o : m_objects) o->Release();
    }
    std::vector<IUnknown*> m_objects;
    size_t m_next = 0;
    std::atomic<ULONG> m_ref{1};
};

// Checks a format description against the one picture a source offers.
HRESULT CheckFormat(const FORMATETC* f, CLIPFORMAT format) {
    // The checks run from format to medium, and the first mismatch decides the error code. tymed
    // is a bit mask, so a request that lists TYMED_ENHMF among other media is accepted; lindex
    // must be -1, the value for the whole content.
    if (!f) return E_INVALIDARG;
    if (f->cfFormat != format) return DV_E_FORMATETC;
    if (f->dwAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (f->lindex != -1) return DV_E_LINDEX;
    if (!(f->tymed & TYMED_ENHMF)) return DV_E_TYMED;
    return S_OK;
}

// Passes a rendered metafile to the receiver. With pUnkForRelease null, the receiver owns the
// handle and frees it through ReleaseStgMedium. A null picture becomes E_OUTOFMEMORY and leaves
// the medium unwritten.
HRESULT GivePicture(platform::gdi::HENHMETAFILE picture, STGMEDIUM* medium) {
    if (!picture) return E_OUTOFMEMORY;
    medium->tymed = TYMED_ENHMF;
    medium->hEnhMetaFile = picture;
    medium->pUnkForRelease = nullptr;
    return S_OK;
}

// Asks whether a fault is set for this class and member, and gives its code in hr. hr is written
// only when the result is true, which is why callers can pass it uninitialised. Interface methods
// have no dispatch id, hence DISPID_UNKNOWN.
bool InjectedIn(const std::string& className, const char* member, HRESULT& hr) {
    ServerError error;
    if (!FaultInjection::Take(className, DISPID_UNKNOWN, member, MemberKind::Method, error)) return false;
    hr = error.scode;
    return true;
}

// The form's picture handed out by GetClipboardData.
class FormData : public IDataObject, protected Counted {
public:
    FormData(Model model, const HlvForm* form) : m_model(std::move(model)), m_form(form) {}
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IDataObject) {
            *ppv = static_cast<IDataObject*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_ref; }
    ULONG Release() override {
        ULONG left = --m_ref;
        if (left == 0) delete this;
        return left;
    }
    HRESULT QueryGetData(FORMATETC* f) override {
        HRESULT hr;
        if (InjectedIn("Halvern.Data", "QueryGetData", hr)) return hr;
        return CheckFormat(f, CF_ENHMETAFILE);
    }
    HRESULT GetData(FORMATETC* f, STGMEDIUM* medium) override {
        if (!medium) return E_POINTER;
        HRESULT hr;
        if (InjectedIn("Halvern.Data", "GetData", hr)) return hr;
        // The request is checked before the form is rendered, so a refused format costs no drawing
        // and creates no metafile that would need freeing.
        if (FAILED(hr = CheckFormat(f, CF_ENHMETAFILE))) return hr;
        return GivePicture(RenderForm(*m_form), medium);
    }

private:
    ~FormData() = default;
    // Keeps the project alive for m_form, which points into it. The data object can therefore
    // outlive the form object that made it, and even a later Load on the project.
    Model m_model;
    const HlvForm* m_form;
    std::atomic<ULONG> m_ref{1};
};

// The site of an object in its container: the display name and, for a tab
// control, the picture of the current page.
class SiteObject : public BuilderObject, public IOleClientSite, public IDataObject {
public:
    SiteObject(Model model, const std::string& displayName, const HlvObject* tab)
        : BuilderObject("Halvern.Site", std::move(model)), m_tab(tab) {
        Property(DISPID_AMBIENT_DISPLAYNAME, nullptr, Text(displayName));
    }
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        // IDataObject is offered only when the site belongs to a tab control, so GetData can
        // dereference m_tab without a test. Other requests go to the base, which does its own
        // reference counting, so that branch returns before the AddRef below.
        if (riid == IID_IOleClientSite) {
            *ppv = static_cast<IOleClientSite*>(this);
        } else if (riid == IID_IDataObject && m_tab) {
            *ppv = static_cast<IDataObject*>(this);
        } else {
            return BuilderObject::QueryInterface(riid, ppv);
        }
        AddRef();
        return S_OK;
    }
    // The interface bases each declare AddRef and Release. Forwarding them to BuilderObject gives
    // the object a single count, whichever interface pointer a client holds.
    ULONG AddRef() override { return BuilderObject::AddRef(); }
    ULONG Release() override { return BuilderObject::Release(); }
    HRESULT GetContainer(IOleContainer** pp) override {
        if (pp) *pp = nullptr;
        return E_NOTIMPL;
    }
    HRESULT QueryGetData(FORMATETC* f) override {
        HRESULT hr;
        if (Injected("QueryGetData", hr)) return hr;
        return CheckFormat(f, static_cast<CLIPFORMAT>(RegisterClipboardFormat(kObjectImageFormat)));
    }
    HRESULT GetData(FORMATETC* f, STGMEDIUM* medium) override {
        if (!medium) return E_POINTER;
        HRESULT hr;
        if (Injected("GetData", hr)) return hr;
        // Goes through QueryGetData for the format check, so a fault set for that member shows up
        // here as well. FormData calls CheckFormat directly and differs in this.
        if (FAILED(hr = QueryGetData(f))) return hr;
        return GivePicture(RenderTabPage(*m_tab), medium);
    }

private:
    ~SiteObject() override = default;
    const HlvObject* m_tab;
};

// A dispatch object whose members its maker adds.
class PlainObject : public BuilderObject {
public:
    using BuilderObject::BuilderObject;
    using BuilderObject::Computed;
    using BuilderObject::Property;
    using DispatchObject::Put;

private:
    ~PlainObject() override = default;
};

// Wraps a property map as a value object. The numbers given are defaults: an id present in props
// answers the stored value, and the others answer the default of the type listed here.
IDispatch* NewValueObject(const Model& model, const Props* props) {
    auto* o = new PlainObject("Halvern.Value", model);
    o->Property(2, props, I2(0));
    o->Property(0x20005, props, Text(""));
    o->Property(0x20001, props, Text(""));
    o->Property(0x20002, props, Bool(false));
    o->Property(0x20003, props, Bool(false));
    o->Property(0x10001, props, I2(0));
    o->Property(0x10002, props, Bool(false));
    return o;
}

IDispatch* NewFontObject(const Model& model, const Props* props) {
    auto* o = new PlainObject("Halvern.Font", model);
    o->Property(0, props, Text(""));
    o->Property(2, props, Cy(0));
    o->Property(3, props, Bool(false));
    o->Property(4, props, Bool(false));
    o->Property(5, props, Bool(false));
    o->Property(6, props, Bool(false));
    o->Property(8, props, I2(0));
    return o;
}

// Presents a vector of items as a linked chain: one member answers the first child, the other the
// next item on the same level. Items are made as they are read, so a deep menu costs nothing until
// walked. The index must be inside the level; callers test for an empty list first.
IDispatch* NewMenuItem(const Model& model, const std::vector<HlvItem>* level, size_t index) {
    const HlvItem& item = (*level)[index];
    auto* o = new PlainObject("Halvern.MenuItem", model);
    o->Property(kName, nullptr, Text(item.name));
    o->Property(static_cast<DISPID>(0x80011206), nullptr, Text(item.caption));
    o->Computed(0x8000201, 0, [model, &item](DispatchCall& c) {
        c.ResultDispatch(item.children.empty() ? nullptr : NewMenuItem(model, &item.children, 0));
    });
    // The chain ends with a null object. On a level of 3 items, index 1 answers the item at 2, and
    // index 2 answers null because 3 is not below 3. The captured model keeps the level's vector
    // alive.
    o->Computed(static_cast<DISPID>(0x80012201), 0, [model, level, index](DispatchCall& c) {
        c.ResultDispatch(index + 1 < level->size() ? NewMenuItem(model, level, index + 1) : nullptr);
    });
    return o;
}

// The number argument of an indexed property, from first for count numbers.
int32_t IndexArg(const DispatchCall& c, size_t arg, int64_t first, size_t count) {
    // Compared in 64 bits so that first plus count cannot wrap. With first 1 and count 3, the
    // numbers 1 to 3 pass while 0 and 4 throw; with count 0 every number throws.
    int64_t i = c.Int(arg);
    if (i < first || i >= first + static_cast<int64_t>(count)) throw BadIndex();
    return static_cast<int32_t>(i);
}

IUnknown* NewObject(const Model& model, const HlvObject& o);

// An object embedded in a container: class id, site, and a container of
// its own children when it has any.
class EmbeddedObject : public BuilderObject, public IOleObject, public IOleContainer {
public:
    EmbeddedObject(std::string className, Model model, const CLSID& clsid, std::string displayName)
        : BuilderObject(std::move(className), std::move(model)),
          m_clsid(clsid),
          m_display(std::move(displayName)) {}

    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        if (riid == IID_IOleObject) {
            *ppv = static_cast<IOleObject*>(this);
        } else if (riid == IID_IOleContainer && HasChildren()) {
            *ppv = static_cast<IOleContainer*>(this);
        } else if (void* other = Other(riid)) {
            *ppv = other;
        } else {
            return BuilderObject::QueryInterface(riid, ppv);
        }
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return BuilderObject::AddRef(); }
    ULONG Release() override { return BuilderObject::Release(); }

    // Makes a new site at each call. Tab() is null except for a tab control, and that pointer
    // decides whether the site also offers a picture. The out pointer is cleared before the fault
    // check, so a failed call leaves null.
    HRESULT GetClientSite(IOleClientSite** pp) override {
        if (!pp) return E_POINTER;
        *pp = nullptr;
        HRESULT hr;
        if (Injected("GetClientSite", hr)) return hr;
        *pp = new SiteObject(m_model, m_display, Tab());
        return S_OK;
    }
    HRESULT GetClipboardData(DWORD, IDataObject** pp) override {
        if (pp) *pp = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetUserClassID(CLSID* p) override {
        if (!p) return E_POINTER;
        HRESULT hr;
        if (Injected("GetUserClassID", hr)) return hr;
        *p = m_clsid;
        return S_OK;
    }
    HRESULT GetMiscStatus(DWORD, DWORD* p) override {
        if (p) *p = 0;
        return E_NOTIMPL;
    }
    // Builds one level of children at once; their own children are made when they are enumerated
    // in turn. The new objects' first references pass to the enumerator, which releases them.
    HRESULT EnumObjects(DWORD, IEnumUnknown** pp) override {
        if (!pp) return E_POINTER;
        *pp = nullptr;
        HRESULT hr;
        if (Injected("EnumObjects", hr)) return hr;
        std::vector<IUnknown*> children;
        Children(children);
        *pp = new EnumObjectsImpl(std::move(children));
        return S_OK;
    }

protected:
    ~EmbeddedObject() override = default;
    virtual bool HasChildren() const { return false; }
    virtual void Children(std::vector<IUnknown*>&) {}
    virtual const HlvObject* Tab() const { return nullptr; }
    // Interfaces beyond the common ones (with the pointer to hand out).
    virtual void* Other(REFIID) { return nullptr; }

    CLSID m_clsid;
    std::string m_display;
};

// A control placed on a form, over its record in the model. With a builder class the members
// follow that class's flags and name; without one they come from the properties stored in the
// file.
class ControlObject : public EmbeddedObject, public IProvideClassInfo {
public:
    ControlObject(Model model, const HlvObject& o, const BuilderClass* cls)
        : EmbeddedObject(cls ? "Halvern." + std::string(cls->name) : o.progId, std::move(model), o.clsid,
                         o.name),
          m_object(o) {
        // The control owns this first reference and gives it up in its destructor. The type name
        // has no dot, unlike the object's class name: for Table the type is HalvernTable and the
        // object Halvern.Table.
        m_typeInfo = new BuilderTypeInfo(cls ? "Halvern" + std::string(cls->name) : o.typeName, o.clsid);
        SetTypeInfo(m_typeInfo);
        Property(kName, nullptr, Text(o.name));
        if (!cls) {
            // A control of another maker: the builder's extender properties and its own.
            Property(kTabNumber, &o.props, I4(0));
            // Offers each stored property under its own id. The tab number is left out because it
            // was added just above, with 0 as its default when the file holds none.
            for (const auto& [id, value] : o.props)
                if (id != kTabNumber) Property(id, &o.props, value);
            return;
        }
        unsigned flags = cls->flags;
        if (flags & kTabNumber) Property(kTabNumber, &o.props, I4(0));
        if (flags & kCaption) Property(-518, &o.props, Text(""));
        // The constructor's model parameter has been moved into the base, so handlers must copy
        // m_model instead. Each handler's copy keeps the project alive for the references into it
        // that the handler holds.
        const Model& m = m_model;
        if (flags & kValue) {
            Computed(0x6000004, 0,
                     [m, &o](DispatchCall& c) { c.ResultDispatch(NewValueObject(m, &o.value)); });
        }
        // The counts can be taken once and captured by value, since Load builds a new model and
        // does not change the lists of this one.
        const size_t items = o.items.size(), pages = o.pages.size();
        if (cls->name == "Table") {
            Property(0x7000002, nullptr, I4(static_cast<int32_t>(items)));
            Computed(0x7000014, 2, [m, &o, items](DispatchCall& c) {
                // Columns run from 0, where 0 is the header, so one more number is allowed than
                // there are items. With 3 items, 0 answers the header and 3 answers the caption of
                // items[2]; 4 is refused.
                int32_t i = IndexArg(c, 1, 0, items + 1);
                auto* col = new PlainObject("Halvern.Column", m);
                col->Property(0x7000301, nullptr, Text(i == 0 ? o.header : o.items[i - 1].caption));
                c.ResultDispatch(col);
            });
            Computed(0x7000012, 1, [m, &o, items](DispatchCall& c) {
                // Item numbers start at 1 and the vector at 0, so number 2 reads items[1]. The
                // reference points into the model, and the inner handler keeps it valid through
                // its own copy of m.
                const HlvItem& item = o.items[IndexArg(c, 0, 1, items) - 1];
                auto* it = new PlainObject("Halvern.Item", m);
                it->Computed(0x7000109, 0, [m, &item](DispatchCall& v) {
                    v.ResultDispatch(NewValueObject(m, &item.value));
                });
                c.ResultDispatch(it);
            });
        } else if (cls->name == "ListView") {
            Property(0x8000004, nullptr, I4(static_cast<int32_t>(items)));
            Computed(0x8000003, 1, [m, &o, items](DispatchCall& c) {
                const HlvItem& item = o.items[IndexArg(c, 0, 1, items) - 1];
                auto* it = new PlainObject("Halvern.Item", m);
                it->Property(0x3000002, nullptr, Text(item.caption));
                it->Computed(0x6000004, 0, [m, &item](DispatchCall& v) {
                    v.ResultDispatch(NewValueObject(m, &item.value));
                });
                c.ResultDispatch(it);
            });
        } else if (cls->name == "Toolbar") {
            Property(0x8000006, nullptr, I4(static_cast<int32_t>(items)));
            Computed(0x8000101, 1, [m, &o, items](DispatchCall& c) {
                const HlvItem& item = o.items[IndexArg(c, 0, 1, items) - 1];
                auto* button = new PlainObject("Halvern.Button", m);
                button->Property(0x8001002, nullptr, Text(item.caption));
                c.ResultDispatch(button);
            });
        } else if (cls->name == "Tab") {
            Property(0x800000A, nullptr, I4(static_cast<int32_t>(pages)));
            // The same id answers a button object on a toolbar but the page's text on a tab
            // control, so its meaning depends on the class.
            Computed(0x8000101, 1, [&o, pages](DispatchCall& c) {
                c.ResultStr(platform::text::ToUtf16(o.pages[IndexArg(c, 0, 1, pages) - 1]));
            });
            Computed(0x800000B, 0, [&o](DispatchCall& c) { c.ResultInt(o.currentPage); });
            // Writes the page into the shared model, not into this object, so other objects made
            // over the same tab, and the picture its site renders, see the change. IndexArg throws
            // before the assignment, so a page outside 1 to the page count leaves the current one
            // in place.
            Put(0x800000B, "0x800000B",
                [&o, pages](DispatchCall& c) { o.currentPage = IndexArg(c, 0, 1, pages); });
        }
    }

    // IUnknown is inherited through EmbeddedObject and through IProvideClassInfo. Overriding its
    // three methods here sends both paths to one implementation and one count.
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        return EmbeddedObject::QueryInterface(riid, ppv);
    }
    ULONG AddRef() override { return EmbeddedObject::AddRef(); }
    ULONG Release() override { return EmbeddedObject::Release(); }

    HRESULT GetClassInfo(ITypeInfo** pp) override {
        if (!pp) return E_POINTER;
        *pp = nullptr;
        HRESULT hr;
        if (Injected("GetClassInfo", hr)) return hr;
        // The extra reference is the caller's; the control keeps its own until it is destroyed.
        m_typeInfo->AddRef();
        *pp = m_typeInfo;
        return S_OK;
    }
    // Replaces the base's E_NOTIMPL with the status bits stored for this control. The result is 0
    // when an injected fault ends the call.
    HRESULT GetMiscStatus(DWORD, DWORD* p) override {
        if (!p) return E_POINTER;
        *p = 0;
        HRESULT hr;
        if (Injected("GetMiscStatus", hr)) return hr;
        *p = m_object.misc;
        return S_OK;
    }

protected:
    ~ControlObject() override { m_typeInfo->Release(); }
    bool HasChildren() const override { return !m_object.children.empty(); }
    void Children(std::vector<IUnknown*>& out) override {
        for (const HlvObject& child : m_object.children) out.push_back(NewObject(m_model, child));
    }
    const HlvObject* Tab() const override { return m_object.className == "Tab" ? &m_object : nullptr; }
    void* Other(REFIID riid) override {
        // The cast to the named interface must happen before the pointer becomes void*, because an
        // interface base can lie at its own offset inside the object and void* no longer allows
        // the adjustment.
        return riid == IID_IProvideClassInfo ? static_cast<IProvideClassInfo*>(this) : nullptr;
    }

private:
    // Refers into the project that m_model keeps alive, so the constructor must be given a record
    // of that same model, not a temporary.
    const HlvObject& m_object;
    BuilderTypeInfo* m_typeInfo;
};

// Lets a factory add members from outside: the using-declarations make Property and Computed
// public, so kinds that need only a few members get no class of their own.
class SimpleEmbedded : public EmbeddedObject {
public:
    using EmbeddedObject::Computed;
    using EmbeddedObject::EmbeddedObject;
    using EmbeddedObject::Property;

private:
    ~SimpleEmbedded() override = default;
};

// Chooses the object for a record by its kind and returns it with one reference for the caller.
// The results are cast to IDispatch first because these classes inherit IUnknown by several paths,
// and a direct conversion would be ambiguous.
IUnknown* NewObject(const Model& model, const HlvObject& o) {
    switch (o.kind) {
        case HlvObject::Kind::Control:
        case HlvObject::Kind::Foreign: {
            // A Control whose class id is not in the table also gets null here, and is then
            // treated like a foreign control: its stored properties are offered as they are.
            const BuilderClass* cls = o.kind == HlvObject::Kind::Control ? FindClass(o.clsid) : nullptr;
            return static_cast<IDispatch*>(new ControlObject(model, o, cls));
        }
        case HlvObject::Kind::Menu: {
            auto* menu = new SimpleEmbedded("Halvern.Menu", model, o.clsid, o.name);
            menu->Property(kName, nullptr, Text(o.name));
            // Answers the first top-level item, from which the client walks on by next and child.
            // A menu without items answers null.
            menu->Computed(0x8000201, 0, [model, &o](DispatchCall& c) {
                c.ResultDispatch(o.items.empty() ? nullptr : NewMenuItem(model, &o.items, 0));
            });
            return static_cast<IDispatch*>(menu);
        }
        case HlvObject::Kind::Custom: {
            auto* custom = new SimpleEmbedded("Halvern." + o.className, model, o.clsid, o.name);
            custom->Property(kName, nullptr, Text(o.name));
            custom->Property(0x4000002, &o.props, Text(""));
            if (o.className == "Custom4") {
                custom->Property(0x5000004, &o.props, I4(0));
            } else {
                // Custom classes other than Custom4 describe their parameters: a count, then name,
                // variable type and parameter type by number. These numbers start at 0, unlike
                // control items: with 2 parameters, 0 and 1 are valid.
                const size_t n = o.params.size();
                custom->Property(0x5000002, &o.props, I4(0));
                custom->Property(0x5000005, nullptr, I4(static_cast<int32_t>(n)));
                custom->Computed(0x5000006, 1, [&o, n](DispatchCall& c) {
                    c.ResultStr(platform::text::ToUtf16(o.params[IndexArg(c, 0, 0, n)].name));
                });
                custom->Computed(0x5000007, 1, [&o, n](DispatchCall& c) {
                    c.ResultInt(o.params[IndexArg(c, 0, 0, n)].varType);
                });
                custom->Computed(0x5000008, 1, [&o, n](DispatchCall& c) {
                    c.ResultVariant(I2(o.params[IndexArg(c, 0, 0, n)].paramType));
                });
            }
            return static_cast<IDispatch*>(custom);
        }
        case HlvObject::Kind::Other:
        default: {
            auto* other = new SimpleEmbedded("Halvern.Object", model, o.clsid, o.name);
            other->Property(kName, nullptr, Text(o.name));
            return static_cast<IDispatch*>(other);
        }
    }
}

// A form as an embedded object. Beyond its properties and child objects, it gives its picture
// through GetClipboardData and the choices for one property through IPerPropertyBrowsing.
class FormObject : public EmbeddedObject, public IPerPropertyBrowsing {
public:
    FormObject(Model model, const HlvForm& form)
        : EmbeddedObject("Halvern.Form", std::move(model), CLSID_HvnForm, form.name), m_form(form) {
        const Props* p = &form.props;
        Property(kName, nullptr, Text(form.name));
        Property(-518, p, Text(""));
        Property(static_cast<DISPID>(0x80011017), p, Bool(false));
        Property(-504, p, I2(0));
        Property(-520, p, I2(0));
        // The ids are grouped by the type of their default. Moving an id to another list would
        // change the variant type a client receives when the file does not set that property.
        for (DISPID id : {0x7000000, 0x7000001, 0x7000002, 0x7000003, 0x7000018, 0x5000001})
            Property(id, p, Bool(false));
        for (DISPID id : {0x7000004, 0x7000019, 0x700001A, 0x700001E}) Property(id, p, Text(""));
        for (DISPID id : {-501, -513, 0x5000002}) Property(id, p, COleVariant(uint32_t(0)));
        for (DISPID id : {0x700001B, 0x700001C, 0x700001D}) Property(id, p, I2(0));
        const Model& m = m_model;
        Computed(DISPID_FONT, 0,
                 [m, &form](DispatchCall& c) { c.ResultDispatch(NewFontObject(m, &form.font)); });
    }

    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        return EmbeddedObject::QueryInterface(riid, ppv);
    }
    ULONG AddRef() override { return EmbeddedObject::AddRef(); }
    ULONG Release() override { return EmbeddedObject::Release(); }

    // Forms answer here where the base declines. The data object receives the model as well as the
    // form pointer, so it stays usable after this form object is released.
    HRESULT GetClipboardData(DWORD, IDataObject** pp) override {
        if (!pp) return E_POINTER;
        *pp = nullptr;
        HRESULT hr;
        if (Injected("GetClipboardData", hr)) return hr;
        *pp = new FormData(m_model, &m_form);
        return S_OK;
    }

    // Lists the choices for property 0x7000004 as two parallel arrays, names and cookies. Both
    // results are emptied first, so a call that fails afterwards leaves nothing for the caller to
    // free.
    HRESULT GetPredefinedStrings(DISPID id, CALPOLESTR* strings, CADWORD* cookies) override {
        if (!strings || !cookies) return E_POINTER;
        *strings = CALPOLESTR{0, nullptr};
        *cookies = CADWORD{0, nullptr};
        HRESULT hr;
        if (Injected("GetPredefinedStrings", hr)) return hr;
        if (id != 0x7000004) return E_NOTIMPL;
        std::vector<std::u16string> names;
        // A stored menu bar list is used as it stands, even when empty. Without one, the names
        // come from the menu objects directly on the form; children of other objects are not
        // searched.
        if (m_form.hasMenuBars) {
            for (const std::string& n : m_form.menuBars) names.push_back(platform::text::ToUtf16(n));
        } else {
            for (const HlvObject& o : m_form.objects)
                if (o.kind == HlvObject::Kind::Menu) names.push_back(platform::text::ToUtf16(o.name));
        }
        const ULONG n = static_cast<ULONG>(names.size());
        // The arrays and each string are separate task allocations, because the caller takes them
        // over and frees them one by one, as GetPredefinedValue does below.
        strings->pElems = static_cast<LPOLESTR*>(CoTaskMemAlloc(sizeof(LPOLESTR) * n));
        cookies->pElems = static_cast<DWORD*>(CoTaskMemAlloc(sizeof(DWORD) * n));
        for (ULONG i = 0; i < n; ++i) {
            // One extra character holds the terminator, which c_str supplies to the copy: a name
            // of 3 characters takes 4 OLECHARs.
            auto* s = static_cast<LPOLESTR>(CoTaskMemAlloc((names[i].size() + 1) * sizeof(OLECHAR)));
            std::memcpy(s, names[i].c_str(), (names[i].size() + 1) * sizeof(OLECHAR));
            strings->pElems[i] = s;
            // The cookie is the position in the list, so it is good only against a list built from
            // the same form.
            cookies->pElems[i] = i;
        }
        strings->cElems = cookies->cElems = n;
        return S_OK;
    }
    // Turns a cookie back into its name by building the list again and searching it. The list is
    // temporary, so the name is copied into a BSTR for the caller, and a fault injected into
    // GetPredefinedStrings is passed on.
    HRESULT GetPredefinedValue(DISPID id, DWORD cookie, VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        if (id != 0x7000004) return E_NOTIMPL;
        CALPOLESTR strings;
        CADWORD cookies;
        HRESULT hr = GetPredefinedStrings(id, &strings, &cookies);
        if (FAILED(hr)) return hr;
        // Stands if no cookie matches. With three menus, cookie 1 gives the second name, while
        // cookie 3 gives this error and an empty variant.
        hr = E_INVALIDARG;
        for (ULONG i = 0; i < strings.cElems; ++i) {
            if (cookies.pElems[i] == cookie) {
                out->vt = VT_BSTR;
                out->bstrVal = SysAllocString(strings.pElems[i]);
                hr = S_OK;
            }
            // Each string has to be freed, matched or not, so the loop must not stop at a hit.
            CoTaskMemFree(strings.pElems[i]);
        }
        CoTaskMemFree(strings.pElems);
        CoTaskMemFree(cookies.pElems);
        return hr;
    }

protected:
    ~FormObject() override = default;
    // A form is a container even with nothing on it, so a client gets an empty enumeration instead
    // of a refused interface. Modules do likewise.
    bool HasChildren() const override { return true; }
    void Children(std::vector<IUnknown*>& out) override {
        for (const HlvObject& o : m_form.objects) out.push_back(NewObject(m_model, o));
    }
    void* Other(REFIID riid) override {
        return riid == IID_IPerPropertyBrowsing ? static_cast<IPerPropertyBrowsing*>(this) : nullptr;
    }

private:
    const HlvForm& m_form;
};

// A module of the project: a few properties and its forms as children. It sits between
// ProjectObject, which makes it, and FormObject, which it makes when enumerated.
class ModuleObject : public EmbeddedObject {
public:
    ModuleObject(Model model, const HlvModule& module)
        : EmbeddedObject("Halvern.Module", std::move(model), CLSID_HvnModule, module.name), m_module(module) {
        const Props* p = &module.props;
        Property(0x6000001, p, I4(0));
        Property(0x6000006, p, Text(""));
        Property(0x6000017, p, I2(0));
        Property(0x6000018, p, I2(0));
    }

protected:
    ~ModuleObject() override = default;
    bool HasChildren() const override { return true; }
    void Children(std::vector<IUnknown*>& out) override {
        for (const HlvForm& f : m_module.forms)
            out.push_back(static_cast<IDispatch*>(new FormObject(m_model, f)));
    }

private:
    const HlvModule& m_module;
};

// Enters the classes of other makers' controls in the class table, as
// installing them would.
void RegisterForeignClasses(const std::vector<HlvObject>& objects) {
    for (const HlvObject& o : objects) {
        // A class id that already has a prog id is left as it stands, so an existing registration
        // is not overwritten and a control used many times is entered once.
        if (o.kind == HlvObject::Kind::Foreign && FAILED(ProgIDFromCLSID(o.clsid, nullptr)))
            RegisterInprocServer(o.clsid, o.progId, "libguibuilder.so");
        // Runs for objects of every kind, since a foreign control may sit inside one of the
        // builder's own containers.
        RegisterForeignClasses(o.children);
    }
}

}  // namespace

long LiveObjects() {
    return g_live.load();
}

Counted::Counted() {
    ++g_live;
}

Counted::~Counted() {
    --g_live;
}

BuilderObject::BuilderObject(std::string className, Model model)
    : DispatchObject(std::move(className)), m_model(std::move(model)) {}

// Looks the fault up under the object's class name, so a fault set for Halvern.Form does not touch
// Halvern.Module even where both share the method.
bool BuilderObject::Injected(const char* member, HRESULT& hr) const {
    return InjectedIn(ClassName(), member, hr);
}

// Adds a read member that looks in props at each call and falls back to def. With null props the
// answer is always def. The map is held by pointer, so it must live as long as the object. The
// member is named after its id in hex: -518 becomes 0xFFFFFDFA.
void BuilderObject::Property(DISPID id, const Props* props, COleVariant def) {
    char name[16];
    std::snprintf(name, sizeof name, "0x%X", static_cast<unsigned>(id));
    Get(id, name, [props, def = std::move(def)](DispatchCall& c) {
        if (props) {
            auto it = props->find(c.id());
            if (it != props->end()) return c.ResultVariant(it->second);
        }
        c.ResultVariant(def);
    });
}

void BuilderObject::Computed(DISPID id, size_t args, Handler fn) {
    char name[16];
    std::snprintf(name, sizeof name, "0x%X", static_cast<unsigned>(id));
    // The count serves as both the least and the most arguments, so a computed member takes
    // exactly that many.
    AddMember(MemberKind::Get, id, name, args, args, std::move(fn));
}

// The members are added before a file is loaded, when there is no property map to point at. The
// handlers therefore capture this and look at m_model on each read, which also makes them follow a
// later Load.
ProjectObject::ProjectObject() : BuilderObject("Halvern.Project", nullptr) {
    const std::pair<DISPID, VARTYPE> props[] = {{0x6000001, VT_BSTR},
                                                {0x6000003, VT_I4},
                                                {0x6000006, VT_BSTR},
                                                {0x6000007, VT_BSTR},
                                                {0x600000C, VT_BSTR}};
    for (const auto& prop : props) {
        const VARTYPE vt = prop.second;
        Computed(prop.first, 0, [this, vt](DispatchCall& c) {
            if (!m_model) throw NotLoaded();
            auto it = m_model->props.find(c.id());
            if (it != m_model->props.end()) return c.ResultVariant(it->second);
            // Of the listed types only VT_I4 needs a number as default; the rest are strings and
            // answer empty text.
            c.ResultVariant(vt == VT_I4 ? I4(0) : Text(""));
        });
    }
}

// IPersist is the base of IPersistFile and gets the same pointer. The container is offered before
// a project is loaded too; enumerating it then answers OLE_E_NOTRUNNING.
HRESULT ProjectObject::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (riid == IID_IPersistFile || riid == IID_IPersist) {
        *ppv = static_cast<IPersistFile*>(this);
    } else if (riid == IID_IOleObject) {
        *ppv = static_cast<IOleObject*>(this);
    } else if (riid == IID_IOleContainer) {
        *ppv = static_cast<IOleContainer*>(this);
    } else {
        return BuilderObject::QueryInterface(riid, ppv);
    }
    AddRef();
    return S_OK;
}

HRESULT ProjectObject::GetClassID(CLSID* p) {
    if (!p) return E_POINTER;
    HRESULT hr;
    if (Injected("GetClassID", hr)) return hr;
    *p = CLSID_HvnProject;
    return S_OK;
}

HRESULT ProjectObject::Load(LPCOLESTR file, DWORD) {
    if (!file) return E_POINTER;
    HRESULT hr;
    if (Injected("Load", hr)) return hr;
    // The old project is dropped before the new one is read, so a load that fails from here on
    // leaves none loaded. Objects already handed out keep the old model through their own share.
    // An injected fault returns earlier and leaves the project as it was.
    m_model.reset();
    m_file.clear();
    std::u16string wide(file);
    std::string path = platform::text::FromUtf16(wide);
    auto project = std::make_shared<HlvProject>();
    std::string error;
    // Opened just to tell a file that cannot be opened, STG_E_FILENOTFOUND, from one that opens
    // but cannot be read as a project, E_FAIL.
    if (!std::ifstream(platform::fs::NativePath(path), std::ios::binary)) return STG_E_FILENOTFOUND;
    if (!ReadHlvFile(path, *project, &error)) return E_FAIL;
    for (const HlvModule& m : project->modules)
        for (const HlvForm& f : m.forms) RegisterForeignClasses(f.objects);
    // The model is published last, once reading and registration are done, and must follow the
    // loop above because the move empties project.
    m_model = std::move(project);
    m_file = wide;
    return S_OK;
}

HRESULT ProjectObject::GetCurFile(LPOLESTR* pp) {
    if (!pp) return E_POINTER;
    *pp = nullptr;
    if (!m_model) return E_FAIL;
    *pp = static_cast<LPOLESTR>(CoTaskMemAlloc((m_file.size() + 1) * sizeof(OLECHAR)));
    // The length includes the terminator. The copy is a task allocation that the caller frees.
    std::memcpy(*pp, m_file.c_str(), (m_file.size() + 1) * sizeof(OLECHAR));
    return S_OK;
}

// Succeeds with a null site, so a caller has to test the pointer and not just the result.
HRESULT ProjectObject::GetClientSite(IOleClientSite** pp) {
    if (!pp) return E_POINTER;
    *pp = nullptr;  // the project is embedded nowhere
    return S_OK;
}

HRESULT ProjectObject::GetClipboardData(DWORD, IDataObject** pp) {
    if (pp) *pp = nullptr;
    return E_NOTIMPL;
}

HRESULT ProjectObject::GetUserClassID(CLSID* p) {
    if (!p) return E_POINTER;
    HRESULT hr;
    if (Injected("GetUserClassID", hr)) return hr;
    *p = CLSID_HvnProject;
    return S_OK;
}

HRESULT ProjectObject::GetMiscStatus(DWORD, DWORD* p) {
    if (p) *p = 0;
    return E_NOTIMPL;
}

HRESULT ProjectObject::EnumObjects(DWORD, IEnumUnknown** pp) {
    if (!pp) return E_POINTER;
    *pp = nullptr;
    HRESULT hr;
    if (Injected("EnumObjects", hr)) return hr;
    // Asked after the fault check, so an injected fault wins even when nothing is loaded. Each
    // module made below shares the model, so the tree stays usable if the project object is
    // released or loads another file.
    if (!m_model) return OLE_E_NOTRUNNING;
    std::vector<IUnknown*> modules;
    for (const HlvModule& m : m_model->modules)
        modules.push_back(static_cast<IDispatch*>(new ModuleObject(m_model, m)));
    *pp = new EnumObjectsImpl(std::move(modules));
    return S_OK;
}

}  // namespace guibuilder
