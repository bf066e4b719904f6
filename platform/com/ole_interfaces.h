// COM-lite: the OLE document interfaces of embedded objects and their
// containers (persistence, client sites, enumeration, data transfer,
// property browsing) and the clipboard formats they exchange.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/com/com.h"
#include "platform/gdi/enh_metafile.h"

namespace platform::com {

using CLIPFORMAT = uint16_t;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;

extern const IID IID_IPersist;
extern const IID IID_IPersistFile;
extern const IID IID_IOleObject;
extern const IID IID_IOleClientSite;
extern const IID IID_IOleContainer;
extern const IID IID_IEnumUnknown;
extern const IID IID_IPerPropertyBrowsing;
extern const IID IID_IDataObject;

constexpr HRESULT DV_E_FORMATETC = static_cast<HRESULT>(0x80040064);
constexpr HRESULT DV_E_TYMED = static_cast<HRESULT>(0x80040069);
constexpr HRESULT DV_E_DVASPECT = static_cast<HRESULT>(0x8004006B);
constexpr HRESULT DV_E_LINDEX = static_cast<HRESULT>(0x80040068);
constexpr HRESULT OLE_E_NOTRUNNING = static_cast<HRESULT>(0x80040005);
constexpr HRESULT STG_E_FILENOTFOUND = static_cast<HRESULT>(0x80030002);
constexpr HRESULT STG_E_READFAULT = static_cast<HRESULT>(0x8003001E);

constexpr CLIPFORMAT CF_TEXT = 1;
constexpr CLIPFORMAT CF_ENHMETAFILE = 14;

enum : DWORD { DVASPECT_CONTENT = 1, DVASPECT_THUMBNAIL = 2, DVASPECT_ICON = 4, DVASPECT_DOCPRINT = 8 };

enum : DWORD {
    TYMED_NULL = 0,
    TYMED_HGLOBAL = 1,
    TYMED_FILE = 2,
    TYMED_ISTREAM = 4,
    TYMED_ISTORAGE = 8,
    TYMED_GDI = 16,
    TYMED_MFPICT = 32,
    TYMED_ENHMF = 64,
};

enum : DWORD {
    OLECONTF_EMBEDDINGS = 1,
    OLECONTF_LINKS = 2,
    OLECONTF_OTHERS = 4,
    OLECONTF_ONLYUSER = 8,
    OLECONTF_ONLYIFRUNNING = 16,
};

enum : DWORD {
    OLEMISC_RECOMPOSEONRESIZE = 0x1,
    OLEMISC_ONLYICONIC = 0x2,
    OLEMISC_INSERTNOTREPLACE = 0x4,
    OLEMISC_STATIC = 0x8,
    OLEMISC_CANTLINKINSIDE = 0x10,
    OLEMISC_CANLINKBYOLE1 = 0x20,
    OLEMISC_ISLINKOBJECT = 0x40,
    OLEMISC_INSIDEOUT = 0x80,
    OLEMISC_ACTIVATEWHENVISIBLE = 0x100,
    OLEMISC_RENDERINGISDEVICEINDEPENDENT = 0x200,
    OLEMISC_INVISIBLEATRUNTIME = 0x400,
    OLEMISC_ALWAYSRUN = 0x800,
    OLEMISC_ACTSLIKEBUTTON = 0x1000,
    OLEMISC_ACTSLIKELABEL = 0x2000,
    OLEMISC_NOUIACTIVATE = 0x4000,
    OLEMISC_ALIGNABLE = 0x8000,
    OLEMISC_SIMPLEFRAME = 0x10000,
    OLEMISC_SETCLIENTSITEFIRST = 0x20000,
};

// Stock and ambient properties used by embedded controls.
constexpr DISPID DISPID_BACKCOLOR = -501;
constexpr DISPID DISPID_BORDERSTYLE = -504;
constexpr DISPID DISPID_FONT = -512;
constexpr DISPID DISPID_FORECOLOR = -513;
constexpr DISPID DISPID_CAPTION = -518;
constexpr DISPID DISPID_APPEARANCE = -520;
constexpr DISPID DISPID_AMBIENT_DISPLAYNAME = -702;

struct DVTARGETDEVICE;

struct FORMATETC {
    CLIPFORMAT cfFormat;
    DVTARGETDEVICE* ptd;
    DWORD dwAspect;
    int32_t lindex;
    DWORD tymed;
};

struct STGMEDIUM {
    DWORD tymed;
    union {
        platform::gdi::HENHMETAFILE hEnhMetaFile;
        void* hGlobal;
        LPOLESTR lpszFileName;
    };
    // When set, releasing the medium releases this object instead of the data.
    IUnknown* pUnkForRelease;
};

// Counted arrays that a callee allocates with CoTaskMemAlloc and the caller frees.
struct CALPOLESTR {
    ULONG cElems;
    LPOLESTR* pElems;
};
struct CADWORD {
    ULONG cElems;
    DWORD* pElems;
};

class IPersist : public IUnknown {
public:
    virtual HRESULT GetClassID(CLSID* pClassID) = 0;
};

class IPersistFile : public IPersist {
public:
    virtual HRESULT Load(LPCOLESTR pszFileName, DWORD dwMode) = 0;
    // The file loaded last, allocated with CoTaskMemAlloc.
    virtual HRESULT GetCurFile(LPOLESTR* ppszFileName) = 0;
};

class IEnumUnknown : public IUnknown {
public:
    // S_OK when celt objects were handed out, S_FALSE when fewer were left.
    virtual HRESULT Next(ULONG celt, IUnknown** rgelt, ULONG* pceltFetched) = 0;
    virtual HRESULT Skip(ULONG celt) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumUnknown** ppenum) = 0;
};

class IOleContainer;

class IOleClientSite : public IUnknown {
public:
    virtual HRESULT GetContainer(IOleContainer** ppContainer) = 0;
};

class IOleContainer : public IUnknown {
public:
    virtual HRESULT EnumObjects(DWORD grfFlags, IEnumUnknown** ppenum) = 0;
};

class IDataObject : public IUnknown {
public:
    virtual HRESULT GetData(FORMATETC* pformatetcIn, STGMEDIUM* pmedium) = 0;
    virtual HRESULT QueryGetData(FORMATETC* pformatetc) = 0;
};

class IOleObject : public IUnknown {
public:
    // The site may be null (S_OK) for an object that is not embedded.
    virtual HRESULT GetClientSite(IOleClientSite** ppClientSite) = 0;
    virtual HRESULT GetClipboardData(DWORD dwReserved, IDataObject** ppDataObject) = 0;
    virtual HRESULT GetUserClassID(CLSID* pClsid) = 0;
    virtual HRESULT GetMiscStatus(DWORD dwAspect, DWORD* pdwStatus) = 0;
};

class IPerPropertyBrowsing : public IUnknown {
public:
    virtual HRESULT GetPredefinedStrings(DISPID dispID, CALPOLESTR* pCaStringsOut,
                                         CADWORD* pCaCookiesOut) = 0;
    virtual HRESULT GetPredefinedValue(DISPID dispID, DWORD dwCookie, VARIANT* pVarOut) = 0;
};

// Frees the data of the medium (or releases pUnkForRelease) and empties it.
void ReleaseStgMedium(STGMEDIUM* pmedium);

// The process's number for a named clipboard format (names compare without
// case): the same number for the same name, from 0xC000 on; 0 for an empty name.
unsigned RegisterClipboardFormat(std::string_view name);

}  // namespace platform::com
