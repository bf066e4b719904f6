// The run object: settings, installation check, the temporary project copy
// in the builder's server, class identification, and property and picture
// access through the builder's COM objects.
#include "guiproj/CQVXHvnCommonFunc.h"

#include <climits>
#include <cstring>
#include <new>

#include "guiproj/CQVXHvnObjectUnitInfo.h"
#include "platform/fs/files.h"
#include "platform/gdi/enh_metafile.h"
#include "platform/registry/registry.h"
#include "platform/text/sjis.h"

using namespace platform::com;
namespace reg = platform::registry;

namespace {

// Drives one extraction run over a builder project. HvnExtractStart checks the installation,
// copies the project to a temporary file and loads that copy into the builder's server;
// HvnExtractEnd releases the server and deletes the copy. In between, callers identify live
// objects by class id, read property lists through HvnObjectUnitInvoke and save pictures as
// metafiles. Property access mostly goes through GetBuilderDispatch, which prefers the adapter
// offered by an object's client site. The run shares the copy's name, the server reference and the
// current value object, all of which must be given up before OLE is shut down.
constexpr const char* kProductKey = "SOFTWARE\\Korvane\\Halvern";
constexpr const char* kProductKeyV05 = "SOFTWARE\\Korvane\\Halvern\\V05";
constexpr const char* kDefaultLevel = "V5.0L10";
constexpr size_t kMaxPath = 260;
// Asked of an object's client site, not of the object itself; see GetAdapterProxy.
constexpr DISPID kAdapter = 0x7F008001;
constexpr DISPID kObjectName = static_cast<DISPID>(0x80010000);
// The one property that HvnObjectUnitInvoke turns into the number 0 when a control outside the
// strict classes fails to answer it.
constexpr DISPID kTabNumber = static_cast<DISPID>(0x80011013);
constexpr DISPID kCurrentPage = 0x800000B;

// Clears the pointer as well, so a second release of the same member does nothing.
template <class T>
void ReleaseOf(T*& p) {
    if (p) p->Release();
    p = nullptr;
}

// The result carries a reference that the caller must release; null stands for a null object as
// well as for an interface that is not supported.
template <class T>
T* Query(IUnknown* object, REFIID iid) {
    void* p = nullptr;
    if (!object || FAILED(object->QueryInterface(iid, &p))) return nullptr;
    return static_cast<T*>(p);
}

// A property of a dispatch without arguments into out (cleared first).
HRESULT GetProperty(IDispatch* disp, DISPID id, VARIANT* out) {
    VariantInit(out);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    return disp->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, out, nullptr, nullptr);
}

// May convert v in place to a BSTR; the caller still has to clear it. A value that cannot be
// converted gives an empty text.
std::string TextOf(VARIANT& v) {
    std::string out;
    if (v.vt != VT_BSTR && FAILED(VariantChangeTypeEx(&v, &v, 0, 0, VT_BSTR))) return out;
    char* text = nullptr;
    if (CQVXHvnCommonFunc::ToANSI(v.bstrVal, &text)) {
        out = text;
        delete[] text;
    }
    return out;
}

// Accepts names made only of V, L, digits and dots, in either case. "V5.0L10" and "V05" pass,
// while "Setup" fails at its first letter. RegCheck uses this to skip subkeys that are not
// versions.
bool IsVersionName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!(c == 'V' || c == 'L' || c == 'v' || c == 'l' || c == '.' || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// The number formed by the digits among the first 31 characters, held as
// its digit string without leading zeros.
std::string VersionDigits(const char* text) {
    std::string digits;
    for (size_t i = 0; text && text[i] && i < 31; ++i)
        if (text[i] >= '0' && text[i] <= '9') digits += text[i];
    // Without leading zeros a longer string is always a larger number, which CompareVL relies on.
    // "V5.0L10" gives "5010", "V05" gives "5", and a text without digits or with zeros only gives
    // an empty string, counted as 0.
    size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string() : digits.substr(first);
}

// For these classes HvnObjectUnitInvoke gives up the whole list at the first property that fails;
// for others it goes on.
bool IsStrictClass(const CLSID& clsid) {
    return CQVXHvnCommonFunc::IsHvnControl(clsid) || clsid == CLSID_HvnCustom6 || clsid == CLSID_HvnCustom5 ||
           clsid == CLSID_HvnCustom4;
}

// The classes whose property reads may hand over a value object, which HvnObjectUnitInvoke then
// keeps as the current one.
bool IsValueClass(const CLSID& c) {
    return c == CLSID_HvnComboBox || c == CLSID_HvnCommandButton || c == CLSID_HvnListBox ||
           c == CLSID_HvnTextBox || c == CLSID_HvnOptionButton || c == CLSID_HvnStaticText ||
           c == CLSID_HvnListView || c == CLSID_HvnTable || c == CLSID_HvnFrame || c == CLSID_HvnCheckBox;
}

}  // namespace

CQVXHvnCommonFunc::CQVXHvnCommonFunc() {
    m_bOLEInit = HvnOLEInit();
}

// Both names start out as the given project. HvnExtractStart later points m_strHLVName at the
// temporary copy, while m_strUserHLVName keeps the name the caller passed. Null arguments become
// empty strings.
CQVXHvnCommonFunc::CQVXHvnCommonFunc(const char* hlvName, const char* workPath, const char* imagePath,
                                     int procType, int emfFlg)
    : m_nProcType(procType),
      m_strWorkPath(workPath ? workPath : ""),
      m_strImagePath(imagePath ? imagePath : ""),
      m_strUserHLVName(hlvName ? hlvName : ""),
      m_strHLVName(hlvName ? hlvName : ""),
      m_bEMFflg(emfFlg) {
    m_bOLEInit = HvnOLEInit();
}

CQVXHvnCommonFunc::~CQVXHvnCommonFunc() {
    // A run still open is closed, so that no server object outlives OLE.
    if (m_ppfProj || m_pValueDisp || !m_strCopyName.empty()) HvnExtractEnd();
    m_nProcType = 0;
    m_strWorkPath.clear();
    m_strHLVName.clear();
    // OleUninitialize must balance a successful OleInitialize only, hence the flag set by the
    // constructor.
    if (m_bOLEInit) HvnOLEUnInit();
}

int CQVXHvnCommonFunc::HvnOLEInit() {
    // S_FALSE, meaning OLE was already initialized on this thread, counts as success too and also
    // needs its matching OleUninitialize.
    return SUCCEEDED(OleInitialize(nullptr)) ? 1 : 0;
}

void CQVXHvnCommonFunc::HvnOLEUnInit() {
    OleUninitialize();
}

// Each step undoes the earlier ones when it fails, so a return of 0 leaves no server reference
// held and asks for the temporary file's removal. A return of 1 leaves the server and the copy for
// HvnExtractEnd to give up.
int CQVXHvnCommonFunc::HvnExtractStart() {
    if (!RegCheck("", 1)) return 0;
    std::string temp = platform::fs::CreateTempFile(m_strWorkPath, "HLV");
    if (temp.empty()) return 0;
    if (temp.size() > kMaxPath) {
        platform::fs::RemoveFile(temp);
        return 0;
    }
    // The temporary file already exists, so the copy has to be allowed to overwrite it.
    if (!CopyHLVFile(m_strHLVName.c_str(), temp.c_str(), 0)) {
        // The empty temporary file is of no use to anyone.
        RemoveHLVFile(temp.c_str());
        return 0;
    }
    m_strHLVName = temp;
    // From here on HvnExtractEnd knows there is a copy to delete; it goes by this name and not by
    // m_strHLVName.
    m_strCopyName = temp;
    HRESULT hr = CoCreateInstance(CLSID_HvnProject, nullptr, CLSCTX_ALL, IID_IPersistFile,
                                  reinterpret_cast<void**>(&m_ppfProj));
    if (SUCCEEDED(hr) && m_ppfProj) {
        std::u16string wide = platform::text::ToUtf16(m_strHLVName);
        hr = m_ppfProj->Load(wide.c_str(), 0);
    } else {
        m_ppfProj = nullptr;
        // A creation that reports success but yields no object is turned into a failure, so the
        // test below catches both cases.
        hr = FAILED(hr) ? hr : E_FAIL;
    }
    if (FAILED(hr)) {
        // The caller ends the run here, so the server is given back now.
        ReleaseOf(m_ppfProj);
        // Comes after the release, so that the server has let go of the file before it is deleted.
        RemoveHLVFile(m_strCopyName.c_str());
        m_strCopyName.clear();
        return 0;
    }
    return 1;
}

void CQVXHvnCommonFunc::HvnExtractEnd() {
    // The value object belongs to the server's objects, so its reference goes before the server's
    // own. Calling this again is harmless, since each member is cleared once it is given up.
    ReleaseOf(m_pValueDisp);
    // Only the run's own reference: what the walk took it gave back itself.
    ReleaseOf(m_ppfProj);
    // The copy, and never the project file itself, which the project name
    // still names when no copy was made.
    if (!m_strCopyName.empty()) RemoveHLVFile(m_strCopyName.c_str());
    m_strCopyName.clear();
}

int CQVXHvnCommonFunc::RegCheck(const char* level, int checkFolder) {
    // A null or empty level asks for the default one.
    std::string wanted = level && *level ? level : kDefaultLevel;
    reg::HKEY key = nullptr;
    if (reg::RegOpenKeyEx(reg::HKEY_LOCAL_MACHINE, kProductKey, 0, reg::KEY_READ, &key) != reg::ERROR_SUCCESS)
        return 0;
    // Of the version subkeys the highest level counts, whatever the order
    // of enumeration.
    std::string found;
    for (reg::DWORD i = 0;; ++i) {
        char name[1024];
        // Set anew in each round, because the call replaces it with the length of the name it
        // returns.
        reg::DWORD size = sizeof name;
        if (reg::RegEnumKeyEx(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != reg::ERROR_SUCCESS)
            break;
        std::string candidate(name, size);
        if (!IsVersionName(candidate)) continue;
        if (found.empty() || CompareVL(candidate.c_str(), found.c_str()) > 0) found = candidate;
    }
    reg::RegCloseKey(key);
    if (found.empty()) return 0;
    // Installed levels equal to or above the wanted one pass. With "V5.0L10" wanted, a found
    // "V6.0L10" compares as 5010 - 6010 = -1000 and is accepted; a found "V4.0L20" gives 5010 -
    // 4020 = 990 and is refused.
    if (CompareVL(wanted.c_str(), found.c_str()) > 0) return 0;
    if (!checkFolder) return 1;
    // This compares the exact text, not the number. The default level looks only at the main key;
    // any other accepted level tries the V05 key first and falls back on the main one.
    if (found == kDefaultLevel) return IsExistHVNProductFolder(kProductKey);
    return IsExistHVNProductFolder(kProductKeyV05) || IsExistHVNProductFolder(kProductKey);
}

int CQVXHvnCommonFunc::CompareVL(const char* a, const char* b) {
    // Compared as numbers of any length, so that long digit runs cannot
    // overflow; the difference is clamped to the range of int.
    std::string x = VersionDigits(a), y = VersionDigits(b);
    if (x.size() <= 18 && y.size() <= 18) {
        // Two numbers of at most 18 digits, and their difference, fit in a long long. A difference
        // of 3000000000 would not fit in an int and becomes INT_MAX.
        long long d = (x.empty() ? 0 : std::stoll(x)) - (y.empty() ? 0 : std::stoll(y));
        return d > INT_MAX ? INT_MAX : d < INT_MIN ? INT_MIN : static_cast<int>(d);
    }
    // Longer numbers are never converted. With leading zeros gone, the one with more digits is
    // larger, and at equal length text order is number order. Only the sign of these results
    // carries meaning.
    if (x.size() != y.size()) return x.size() > y.size() ? INT_MAX : INT_MIN;
    int c = x.compare(y);
    return c > 0 ? INT_MAX : c < 0 ? INT_MIN : 0;
}

int CQVXHvnCommonFunc::IsExistHVNProductFolder(const char* keyName) {
    if (!keyName || !*keyName) return 0;
    reg::HKEY key = nullptr;
    if (reg::RegOpenKeyEx(reg::HKEY_LOCAL_MACHINE, keyName, 0, reg::KEY_READ, &key) != reg::ERROR_SUCCESS)
        return 0;
    reg::DWORD size = 0, type = 0;
    std::string value;
    // The first query asks only for the size, so that the second can use a buffer that fits.
    bool ok =
        reg::RegQueryValueEx(key, "Product_Directory", nullptr, &type, nullptr, &size) == reg::ERROR_SUCCESS;
    if (ok) {
        // One zero byte more than the stored size, so the text ends properly even if the registry
        // value lacks its null.
        std::string buffer(size + 1, '\0');
        reg::DWORD got = size;
        ok = reg::RegQueryValueEx(key, "Product_Directory", nullptr, &type,
                                  reinterpret_cast<reg::BYTE*>(buffer.data()), &got) == reg::ERROR_SUCCESS;
        value = buffer.c_str();
    }
    reg::RegCloseKey(key);
    if (!ok || value.empty()) return 0;
    // The stored folder ends with its separator.
    std::string folder = value.substr(0, platform::text::PrevChar(value, value.size()));
    // The last character was cut off, so a stored "C:\HVN\" is looked up as "C:\HVN". A value of
    // one character leaves nothing and counts as no folder.
    return !folder.empty() && platform::fs::IsFolder(folder) ? 1 : 0;
}

int CQVXHvnCommonFunc::CopyHLVFile(const char* source, const char* target, int failIfExists) {
    if (!source || !target) return 0;
    auto attributes = platform::fs::GetAttributes(target);
    // An existing read-only target would make an overwriting copy fail, so the attribute is taken
    // off first.
    if (attributes && (*attributes & platform::fs::attrReadOnly)) platform::fs::SetReadOnly(target, false);
    return platform::fs::CopyFile(source, target, failIfExists != 0) ? 1 : 0;
}

int CQVXHvnCommonFunc::RemoveHLVFile(const char* file) {
    // Nothing to delete counts as success: a null name, a missing file and a folder all give 1,
    // and the folder is left in place.
    if (!file || !platform::fs::Exists(file) || platform::fs::IsFolder(file)) return 1;
    auto attributes = platform::fs::GetAttributes(file);
    if (attributes && (*attributes & platform::fs::attrReadOnly)) platform::fs::SetReadOnly(file, false);
    return platform::fs::RemoveFile(file) ? 1 : 0;
}

// A plain comparison against a fixed list. A control added here also becomes strict in
// HvnObjectUnitInvoke and gets kind 1 from IsCustomControl.
int CQVXHvnCommonFunc::IsHvnControl(const CLSID& c) {
    static const CLSID* const controls[] = {
        &CLSID_HvnCheckBox, &CLSID_HvnComboBox,     &CLSID_HvnCommandButton, &CLSID_HvnGroup,
        &CLSID_HvnListBox,  &CLSID_HvnOptionButton, &CLSID_HvnScrollBar,     &CLSID_HvnStaticText,
        &CLSID_HvnTextBox,  &CLSID_HvnListView,     &CLSID_HvnProgressBar,   &CLSID_HvnSlider,
        &CLSID_HvnTreeView, &CLSID_HvnTab,          &CLSID_HvnToolbar,       &CLSID_HvnDriveList,
        &CLSID_HvnFileList, &CLSID_HvnFolderList,   &CLSID_HvnTimer,         &CLSID_HvnShape,
        &CLSID_HvnGraph,    &CLSID_HvnTable,        &CLSID_HvnAnimation,     &CLSID_HvnImage,
        &CLSID_HvnMCI,      &CLSID_HvnDBAccess,     &CLSID_HvnDDE,           &CLSID_HvnExcelLink,
        &CLSID_HvnPrint,    &CLSID_HvnFrame};
    for (const CLSID* control : controls)
        if (*control == c) return 1;
    return 0;
}

int CQVXHvnCommonFunc::IsOCXControl(const CLSID& clsid, IUnknown* object) {
    // Accepted by its class id alone, without asking the object for type information.
    if (clsid == CLSID_HvnGroup) return 1;
    auto* provide = Query<IProvideClassInfo>(object, IID_IProvideClassInfo);
    if (!provide) return 0;
    ITypeInfo* info = nullptr;
    HRESULT hr = provide->GetClassInfo(&info);
    provide->Release();
    if (FAILED(hr) || !info) return 0;
    TYPEATTR* attr = nullptr;
    int result = 0;
    if (SUCCEEDED(info->GetTypeAttr(&attr)) && attr) {
        // The type must be marked as a control and must also be the very class asked about. The
        // attributes are given back through the type info that supplied them, so this comes before
        // info is released.
        result = (attr->wTypeFlags & TYPEFLAG_FCONTROL) && attr->guid == clsid ? 1 : 0;
        info->ReleaseTypeAttr(attr);
    }
    info->Release();
    return result;
}

// The order of the tests matters: CLSID_HvnGroup satisfies both of the first two and gets 1, not
// 2. The custom classes get 3 only when their type information does not already mark them as
// controls.
int CQVXHvnCommonFunc::IsCustomControl(const CLSID& clsid, IUnknown* object) {
    if (IsHvnControl(clsid)) return 1;
    if (IsOCXControl(clsid, object)) return 2;
    if (clsid == CLSID_HvnCustom6 || clsid == CLSID_HvnCustom4 || clsid == CLSID_HvnCustom5) return 3;
    return 4;
}

int CQVXHvnCommonFunc::IsUseTabIndex(unsigned long status) {
    if (status & OLEMISC_INVISIBLEATRUNTIME) return 0;
    // NOUIACTIVATE rules a control out only when neither SIMPLEFRAME nor ACTSLIKELABEL is set
    // beside it. A control with NOUIACTIVATE and ACTSLIKELABEL goes on to the last test and then
    // needs ACTIVATEWHENVISIBLE.
    if ((status & (OLEMISC_SIMPLEFRAME | OLEMISC_NOUIACTIVATE | OLEMISC_ACTSLIKELABEL)) ==
        OLEMISC_NOUIACTIVATE)
        return 0;
    return (status & OLEMISC_ACTIVATEWHENVISIBLE) ? 1 : 0;
}

// On success the caller owns the buffer and must free it with delete[]. A null wide text is no
// failure but gives an empty string, so 0 means a null out or no memory.
int CQVXHvnCommonFunc::ToANSI(const OLECHAR* wide, char** out) {
    if (!out) return 0;
    *out = nullptr;
    std::u16string_view view = wide ? std::u16string_view(wide) : std::u16string_view();
    std::string text = platform::text::FromUtf16(view);
    char* buffer = new (std::nothrow) char[text.size() + 1];
    if (!buffer) return 0;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    *out = buffer;
    return 1;
}

// Goes from the object to its client site, asks the site for IDispatch and reads the adapter
// property there. On failure the out pointer stays null, and each interface taken on the way is
// released as soon as the next step no longer needs it.
HRESULT CQVXHvnCommonFunc::GetAdapterProxy(IUnknown* object, IDispatch** adapter) {
    if (!adapter) return E_POINTER;
    *adapter = nullptr;
    if (!object) return E_POINTER;
    IOleObject* ole = nullptr;
    HRESULT hr = object->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole));
    if (FAILED(hr)) return hr;
    IOleClientSite* site = nullptr;
    hr = ole->GetClientSite(&site);
    ole->Release();
    if (FAILED(hr)) return hr;
    if (!site) return E_FAIL;
    IDispatch* siteDisp = nullptr;
    hr = site->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&siteDisp));
    site->Release();
    if (FAILED(hr)) return hr;
    VARIANT result;
    hr = GetProperty(siteDisp, kAdapter, &result);
    siteDisp->Release();
    if (FAILED(hr)) return hr;
    if (result.vt != VT_DISPATCH || !result.pdispVal) {
        VariantClear(&result);
        return E_FAIL;
    }
    *adapter = result.pdispVal;
    // The variant is deliberately not cleared: its reference passes to the caller, who must
    // release it.
    return S_OK;
}

// Objects without an adapter are read through their own IDispatch. Either way the caller gets a
// reference to release, or null when there is neither.
IDispatch* CQVXHvnCommonFunc::GetBuilderDispatch(IUnknown* object) {
    IDispatch* disp = nullptr;
    if (SUCCEEDED(GetAdapterProxy(object, &disp)) && disp) return disp;
    return Query<IDispatch>(object, IID_IDispatch);
}

int CQVXHvnCommonFunc::InvokeGet(tagListPropData* data, DISPPARAMS* params, bool missingIsDone) {
    // Drops the value of an earlier read, so a failed read cannot leave an old result behind.
    VariantClear(&data->varValue);
    if (!data->pDisp) {
        data->vt = VT_EMPTY;
        return 0;
    }
    VARIANT result;
    VariantInit(&result);
    HRESULT hr = data->pDisp->Invoke(data->lDispID, IID_NULL, 0, DISPATCH_PROPERTYGET, params, &result,
                                     nullptr, nullptr);
    if (FAILED(hr)) {
        VariantClear(&result);
        // Success with an empty value: varValue was cleared above and the wanted type in data->vt
        // is kept. Other failures set that type to VT_EMPTY.
        if (missingIsDone && hr == DISP_E_MEMBERNOTFOUND) return 1;  // the object lacks the property
        data->vt = VT_EMPTY;
        return 0;
    }
    if (result.vt == VT_DISPATCH && result.pdispVal) {
        IDispatch* adapter = nullptr;
        // A property that yields an object is swapped for its adapter when there is one, so later
        // reads on it also go through the builder. The variant gives up the old reference and
        // takes over the adapter's.
        if (SUCCEEDED(GetAdapterProxy(result.pdispVal, &adapter)) && adapter) {
            result.pdispVal->Release();
            result.pdispVal = adapter;
        }
    }
    // An exact type is copied, anything else is converted to the wanted type. Both leave varValue
    // with its own value or reference, so the temporary result can be cleared right after.
    hr = result.vt == data->vt ? VariantCopy(&data->varValue, &result)
                               : VariantChangeTypeEx(&data->varValue, &result, 0, 0, data->vt);
    VariantClear(&result);
    if (FAILED(hr)) {
        VariantClear(&data->varValue);
        data->vt = VT_EMPTY;
        return 0;
    }
    return 1;
}

// A property the object does not know counts as read, with an empty value; only other errors give
// 0.
int CQVXHvnCommonFunc::HvnGetPropInvoke(tagListPropData* data) {
    if (!data) return 0;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    return InvokeGet(data, &none, true);
}

int CQVXHvnCommonFunc::HvnGetArrayPropInvoke(tagListPropData* data) {
    if (!data) return 0;
    VARIANT index;
    VariantInit(&index);
    index.vt = VT_I4;
    index.lVal = static_cast<int32_t>(data->lIndex);
    // One unnamed argument, the index. Unlike a plain property, an array property the object lacks
    // is a failure here.
    DISPPARAMS params{&index, nullptr, 1, 0};
    return InvokeGet(data, &params, false);
}

int CQVXHvnCommonFunc::HvnGetTabPageCaption(tagListPropData* data) {
    return HvnGetArrayPropInvoke(data);
}

int CQVXHvnCommonFunc::HvnPutPropInvoke(IDispatch* object, DISPID dispid, VARTYPE, DISPPARAMS* params) {
    if (!object) return 0;
    return SUCCEEDED(
               object->Invoke(dispid, IID_NULL, 0, DISPATCH_PROPERTYPUT, params, nullptr, nullptr, nullptr))
               ? 1
               : 0;
}

int CQVXHvnCommonFunc::HvnGetSubObject(int kind, IUnknown* object, long index, IDispatch** item) {
    if (!item) return 0;
    *item = nullptr;
    // Each kind selects the property that returns the item; an unknown kind fails before the
    // object is touched.
    DISPID id;
    switch (kind) {
        case 1: id = 0x8000101; break;
        case 2: id = 0x8000003; break;
        case 3: id = 0x7000012; break;
        case 4: id = 0x7000014; break;
        default: return 0;
    }
    IDispatch* disp = GetBuilderDispatch(object);
    if (!disp) return 0;
    // Arguments go last first.
    VARIANT args[2];
    VariantInit(&args[0]);
    VariantInit(&args[1]);
    args[0].vt = args[1].vt = VT_I4;
    args[0].lVal = static_cast<int32_t>(index);
    args[1].lVal = 0;
    // Kinds 1 to 3 pass just args[0], the index. Kind 4 passes both, and since the array runs
    // backwards the property sees (0, index).
    DISPPARAMS params{args, nullptr, kind == 4 ? 2u : 1u, 0};
    VARIANT result;
    VariantInit(&result);
    HRESULT hr = disp->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &params, &result, nullptr, nullptr);
    disp->Release();
    if (FAILED(hr) || result.vt != VT_DISPATCH || !result.pdispVal) {
        VariantClear(&result);
        return 0;
    }
    *item = result.pdispVal;
    // The item's reference moves to the caller with the pointer, so the variant is not cleared on
    // this path.
    return 1;
}

void CQVXHvnCommonFunc::SetCurrentValueObject(IDispatch* value) {
    // Referenced before the old one is released, so setting the object that is already current
    // keeps it alive. Null simply drops the current one.
    if (value) value->AddRef();
    ReleaseOf(m_pValueDisp);
    m_pValueDisp = value;
}

// Reads the list's entries in order, and that order counts: a text type read from the value object
// decides which later entries are read at all. The type starts at 0 in each call, while the value
// object stays in m_pValueDisp across calls. Skipped entries stay empty. The answer is 0 for a
// null list, a failed indexed read, or a failed read on a strict class.
int CQVXHvnCommonFunc::HvnObjectUnitInvoke(CQVXHvnObjectUnitInfo* list, const CLSID& clsid) {
    if (!list) return 0;
    int textType = 0;
    const bool strict = IsStrictClass(clsid), valueClass = IsValueClass(clsid);
    for (tagListPropData* data : list->m_lstPropData) {
        VariantClear(&data->varValue);
        const DISPID id = data->lDispID;
        // Index 0 is not treated as a page caption and takes the ordinary path below.
        if (clsid == CLSID_HvnTab && id == 0x8000101 && data->lIndex != 0) {
            if (!HvnGetTabPageCaption(data)) return 0;
            continue;
        }
        if ((clsid == CLSID_HvnCustom6 || clsid == CLSID_HvnCustom5) &&
            (id == 0x5000006 || id == 0x5000007 || id == 0x5000008)) {
            if (!HvnGetArrayPropInvoke(data)) return 0;
            continue;
        }
        // Same pointer means the entry is asked of the value object itself and not of the control.
        const bool onValue = m_pValueDisp && data->pDisp == m_pValueDisp;
        // These ids are read only after type 1 and the pair below only after type 2. With type 2,
        // for instance, 0x20001 is skipped and 0x10001 is read.
        if (onValue && (id == 0x20001 || id == 0x20002 || id == 0x20003 || id == 0x20005) && textType != 1)
            continue;
        if (onValue && (id == 0x10001 || id == 0x10002) && textType != 2) continue;
        if (!HvnGetPropInvoke(data)) {
            // A property that is merely unknown does not get here, since HvnGetPropInvoke reports
            // it as done; this is for other errors.
            if (strict) return 0;
            // A control of another maker: what it cannot answer stays empty.
            if (id == kTabNumber) {
                data->varValue.vt = VT_I4;
                data->varValue.lVal = 0;
            }
            continue;
        }
        if (valueClass) {
            // SetCurrentValueObject takes its own reference, so the object stays valid after the
            // list is freed. A result that is not an object clears the current one.
            if (id == 0x6000004 || id == 0x7000109)
                SetCurrentValueObject(data->varValue.vt == VT_DISPATCH ? data->varValue.pdispVal : nullptr);
            else if (id == 2 && onValue && data->varValue.vt == VT_I2)
                textType = data->varValue.iVal;
        }
    }
    return 1;
}

// An object with IOleObject is judged by GetUserClassID alone; if that fails there is no second
// try. IPersist is asked only when IOleObject is not supported.
int CQVXHvnCommonFunc::HvnGetCLSID(IUnknown* object, CLSID* clsid) {
    if (!object || !clsid) return 0;
    if (auto* ole = Query<IOleObject>(object, IID_IOleObject)) {
        HRESULT hr = ole->GetUserClassID(clsid);
        ole->Release();
        return SUCCEEDED(hr) ? 1 : 0;
    }
    auto* persist = Query<IPersist>(object, IID_IPersist);
    if (!persist) return 0;
    HRESULT hr = persist->GetClassID(clsid);
    persist->Release();
    return SUCCEEDED(hr) ? 1 : 0;
}

std::string CQVXHvnCommonFunc::HvnGetProgID(const CLSID& clsid) {
    std::string progId;
    if (FAILED(ProgIDFromCLSID(clsid, &progId))) return {};
    return progId;
}

std::string CQVXHvnCommonFunc::HvnGetFormName(IUnknown* object) {
    IDispatch* disp = GetBuilderDispatch(object);
    if (!disp) return {};
    VARIANT v;
    HRESULT hr = GetProperty(disp, kObjectName, &v);
    disp->Release();
    // Text conversion happens before the clear, because it reads the string held by the variant.
    std::string name = SUCCEEDED(hr) ? TextOf(v) : std::string();
    VariantClear(&v);
    return name;
}

std::string CQVXHvnCommonFunc::HvnGetModuleName(IUnknown* object) {
    auto* ole = Query<IOleObject>(object, IID_IOleObject);
    if (!ole) return {};
    IOleClientSite* site = nullptr;
    HRESULT hr = ole->GetClientSite(&site);
    ole->Release();
    if (FAILED(hr) || !site) return {};
    auto* disp = Query<IDispatch>(site, IID_IDispatch);
    site->Release();
    if (!disp) return {};
    VARIANT v;
    // The name comes from the container: it is the ambient display name of the client site, not a
    // property of the object.
    hr = GetProperty(disp, DISPID_AMBIENT_DISPLAYNAME, &v);
    disp->Release();
    std::string name = SUCCEEDED(hr) ? TextOf(v) : std::string();
    VariantClear(&v);
    return name;
}

int CQVXHvnCommonFunc::GetOCXHELPSTRING(IUnknown* object, char** text) {
    if (!text) return 0;
    *text = nullptr;
    IDispatch* disp = GetBuilderDispatch(object);
    if (!disp) return 0;
    ITypeInfo* info = nullptr;
    HRESULT hr = disp->GetTypeInfo(0, 0, &info);
    disp->Release();
    if (FAILED(hr) || !info) return 0;
    BSTR name = nullptr;
    // MEMBERID_NIL asks about the type itself, and only the first output, its name, is requested.
    hr = info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr);
    info->Release();
    // On success the caller owns the text and frees it with delete[], as with ToANSI.
    int ok = SUCCEEDED(hr) && ToANSI(name, text) ? 1 : 0;
    SysFreeString(name);
    return ok;
}

// Asks the form for the predefined strings of one property and gives back the menu's name if it is
// among them, otherwise an empty string. The comparison is exact and done in UTF-16, with
// conversion only for the result.
std::string CQVXHvnCommonFunc::IsFormMenu(IUnknown* form, IUnknown* menu) {
    auto* browsing = Query<IPerPropertyBrowsing>(form, IID_IPerPropertyBrowsing);
    if (!browsing) return {};
    CALPOLESTR strings{0, nullptr};
    CADWORD cookies{0, nullptr};
    HRESULT hr = browsing->GetPredefinedStrings(0x7000004, &strings, &cookies);
    browsing->Release();
    if (FAILED(hr)) return {};
    std::u16string name;
    if (IDispatch* disp = GetBuilderDispatch(menu)) {
        VARIANT v;
        if (SUCCEEDED(GetProperty(disp, kObjectName, &v)) && v.vt == VT_BSTR) name = U16FromBstr(v.bstrVal);
        VariantClear(&v);
        disp->Release();
    }
    bool offered = false;
    // Runs to the end even after a match, because each string has to be freed here, as do the two
    // arrays afterwards.
    for (ULONG i = 0; i < strings.cElems; ++i) {
        if (!offered && strings.pElems && strings.pElems[i] && !name.empty() && name == strings.pElems[i])
            offered = true;
        if (strings.pElems) CoTaskMemFree(strings.pElems[i]);
    }
    CoTaskMemFree(strings.pElems);
    CoTaskMemFree(cookies.pElems);
    return offered ? platform::text::FromUtf16(name) : std::string();
}

int CQVXHvnCommonFunc::HvnGetImage(IUnknown* object, const char* fileName, const CLSID& clsid) {
    CLIPFORMAT format;
    if (clsid == CLSID_HvnForm)
        format = CF_ENHMETAFILE;
    else if (clsid == CLSID_HvnTab)
        format = static_cast<CLIPFORMAT>(RegisterClipboardFormat("Halvern Object Image"));
    else
        return 0;
    if (!fileName || !*fileName) return 0;
    // The index -1 asks for the whole content, and only an enhanced metafile is accepted as the
    // medium.
    FORMATETC fe{format, nullptr, DVASPECT_CONTENT, -1, TYMED_ENHMF};
    auto* ole = Query<IOleObject>(object, IID_IOleObject);
    if (!ole) return 0;
    IDataObject* data = nullptr;
    if (clsid == CLSID_HvnForm) {
        // A form hands out its picture as clipboard data of its own; a tab's picture comes from
        // the client site around it.
        if (FAILED(ole->GetClipboardData(0, &data))) data = nullptr;
    } else {
        IOleClientSite* site = nullptr;
        if (SUCCEEDED(ole->GetClientSite(&site)) && site) {
            data = Query<IDataObject>(site, IID_IDataObject);
            site->Release();
        }
    }
    ole->Release();
    if (!data) return 0;
    int written = 0;
    STGMEDIUM medium{};
    if (SUCCEEDED(data->QueryGetData(&fe)) && SUCCEEDED(data->GetData(&fe, &medium))) {
        if (medium.tymed == TYMED_ENHMF && medium.hEnhMetaFile) {
            platform::gdi::HENHMETAFILE copy = platform::gdi::CopyEnhMetaFile(medium.hEnhMetaFile, fileName);
            if (copy) {
                // Frees the handle only; the metafile written under fileName stays on disk.
                platform::gdi::DeleteEnhMetaFile(copy);
                written = 1;
            }
        }
        // The source medium is released separately, since the copy does not depend on it.
        ReleaseStgMedium(&medium);
    }
    data->Release();
    return written;
}

int CQVXHvnCommonFunc::HvnGetTabImage(IUnknown* tab, const std::list<std::string>& fileNames) {
    if (fileNames.empty()) return 0;
    IDispatch* disp = GetBuilderDispatch(tab);
    if (!disp) return 0;
    VARIANT current;
    // The page shown now is noted first, as a number, so that it can be brought back at the end.
    if (FAILED(GetProperty(disp, kCurrentPage, &current)) ||
        FAILED(VariantChangeTypeEx(&current, &current, 0, 0, VT_I4))) {
        VariantClear(&current);
        disp->Release();
        return 0;
    }
    // The page goes as the named value of the put, as property puts take it.
    auto selectPage = [&](int32_t page) {
        VARIANT arg;
        VariantInit(&arg);
        arg.vt = VT_I4;
        arg.lVal = page;
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS params{&arg, &named, 1, 1};
        return HvnPutPropInvoke(disp, kCurrentPage, VT_I4, &params);
    };
    int ok = 1;
    // Pages count from 1, and the file names go with them in list order: the second name receives
    // page 2.
    int32_t page = 1;
    for (const std::string& name : fileNames) {
        // The page has to be selected before its picture is taken, since HvnGetImage is told no
        // page number.
        if (!selectPage(page) || !HvnGetImage(tab, name.c_str(), CLSID_HvnTab)) {
            ok = 0;
            break;
        }
        ++page;
    }
    // Runs after a failure too, so the tab is put back on its former page; a failure to do so also
    // makes the result 0.
    if (!selectPage(current.lVal)) ok = 0;
    disp->Release();
    return ok;
}
