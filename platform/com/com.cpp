// BSTR, VARIANT and GUID helpers of COM-lite.
#include "platform/com/com.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/text/sjis.h"

namespace platform::com {

// Implements GUID, BSTR and VARIANT handling on malloc memory and plain bit copies. A BSTR carries
// its byte count in front of the text, so allocating, measuring and freeing must go through the
// Sys functions. A conversion follows references to the source value, reads most values through
// Num as an integer or a double, checks the range, and replaces the destination only once the
// result is complete. A VARIANT owns its string or interface reference unless VT_BYREF is set.
bool operator==(const GUID& a, const GUID& b) {
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}
// Orders by bytes as stored, which is not numeric order on a little-endian machine. It agrees with
// operator==, which is what a map key needs.
bool operator<(const GUID& a, const GUID& b) {
    return std::memcmp(&a, &b, sizeof(GUID)) < 0;
}

const IID IID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_ITypeInfo = {0x00020401, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IProvideClassInfo = {
    0xB196B283, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};

std::string GuidToString(const GUID& g) {
    // The text has 38 characters and a terminator, so 40 bytes are enough.
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2,
                  g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6],
                  g.Data4[7]);
    return buf;
}

bool GuidFromString(std::string_view text, GUID& g) {
    // The length check keeps the indexing below in bounds: two braces, four dashes and 32 digits
    // make 38. On failure g is left untouched.
    if (text.size() != 38 || text.front() != '{' || text.back() != '}') return false;
    static const int groups[] = {8, 4, 4, 4, 12};
    std::string hex;
    size_t pos = 1;
    for (int i = 0; i < 5; ++i) {
        for (int k = 0; k < groups[i]; ++k, ++pos) {
            if (!std::isxdigit(static_cast<unsigned char>(text[pos]))) return false;
            hex += text[pos];
        }
        if (i < 4 && text[pos++] != '-') return false;
    }
    // Reads digits by their offset in hex, which no longer has dashes. Data4 starts at digit 16,
    // so its last byte is at 16 + 2 * 7 = 30.
    auto part = [&](size_t off, size_t len) {
        return std::strtoul(hex.substr(off, len).c_str(), nullptr, 16);
    };
    g.Data1 = static_cast<uint32_t>(part(0, 8));
    g.Data2 = static_cast<uint16_t>(part(8, 4));
    g.Data3 = static_cast<uint16_t>(part(12, 4));
    for (int i = 0; i < 8; ++i) g.Data4[i] = static_cast<uint8_t>(part(16 + 2 * i, 2));
    return true;
}

// A BSTR points just past a 32-bit byte count and is followed by a zero unit.
BSTR SysAllocStringLen(const OLECHAR* s, unsigned len) {
    // Room for the count, the text and the closing zero: three units take 4 + 4 * 2 = 12 bytes,
    // and the result points 4 bytes in.
    auto* block = static_cast<char*>(std::malloc(sizeof(uint32_t) + (len + 1) * sizeof(OLECHAR)));
    if (!block) return nullptr;
    uint32_t bytes = len * sizeof(OLECHAR);
    std::memcpy(block, &bytes, sizeof bytes);
    auto* str = reinterpret_cast<BSTR>(block + sizeof(uint32_t));
    // A null source gives len zero units, a buffer for the caller to fill.
    if (s)
        std::memcpy(str, s, len * sizeof(OLECHAR));
    else
        std::memset(str, 0, len * sizeof(OLECHAR));
    str[len] = 0;
    return str;
}

// Counts up to the first zero unit, so text with embedded zeros needs SysAllocStringLen. Null
// stays null, while an empty text gives a real, empty BSTR.
BSTR SysAllocString(const OLECHAR* s) {
    if (!s) return nullptr;
    unsigned len = 0;
    while (s[len]) ++len;
    return SysAllocStringLen(s, len);
}

void SysFreeString(BSTR s) {
    // Steps back over the count to the address that malloc returned.
    if (s) std::free(reinterpret_cast<char*>(s) - sizeof(uint32_t));
}

unsigned SysStringLen(BSTR s) {
    if (!s) return 0;
    uint32_t bytes;
    std::memcpy(&bytes, reinterpret_cast<char*>(s) - sizeof(uint32_t), sizeof bytes);
    // The count is in bytes, so 6 means three units. Embedded zeros count as well.
    return bytes / sizeof(OLECHAR);
}

BSTR BstrFromU16(std::u16string_view s) {
    // The caller owns the result and frees it with SysFreeString.
    return SysAllocStringLen(s.data(), static_cast<unsigned>(s.size()));
}
std::u16string U16FromBstr(BSTR s) {
    // Null and empty BSTRs both become an empty string and cannot be told apart afterwards.
    return s ? std::u16string(s, SysStringLen(s)) : std::u16string();
}
BSTR BstrFromCp932(std::string_view s) {
    return BstrFromU16(text::ToUtf16(s));
}
std::string Cp932FromBstr(BSTR s) {
    return text::FromUtf16(U16FromBstr(s));
}

void VariantInit(VARIANT* v) {
    // All zero bytes mean VT_EMPTY. Nothing held before is released, so a variant in use needs
    // VariantClear instead.
    std::memset(v, 0, sizeof(VARIANT));
}

HRESULT VariantClear(VARIANT* v) {
    if (!v) return E_INVALIDARG;
    // A reference does not own what it points at, so it is just reset.
    if (!(v->vt & VT_BYREF)) {
        switch (v->vt) {
            case VT_BSTR: SysFreeString(v->bstrVal); break;
            case VT_DISPATCH:
                if (v->pdispVal) v->pdispVal->Release();
                break;
            case VT_UNKNOWN:
                if (v->punkVal) v->punkVal->Release();
                break;
            default: break;
        }
    }
    VariantInit(v);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* dst, const VARIANT* src) {
    if (!dst || !src) return E_INVALIDARG;
    if (dst == src) return S_OK;
    // The duplicate gets its own string or reference before dst is cleared, so dst keeps its old
    // value when memory runs out.
    VARIANT copy = *src;
    if (!(src->vt & VT_BYREF)) {
        switch (src->vt) {
            case VT_BSTR:
                copy.bstrVal =
                    src->bstrVal ? SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal)) : nullptr;
                if (src->bstrVal && !copy.bstrVal) return E_OUTOFMEMORY;
                break;
            case VT_DISPATCH:
                if (copy.pdispVal) copy.pdispVal->AddRef();
                break;
            case VT_UNKNOWN:
                if (copy.punkVal) copy.punkVal->AddRef();
                break;
            default: break;
        }
    }
    VariantClear(dst);
    *dst = copy;
    return S_OK;
}

namespace {

// A number held by a variant, as the widest kinds.
struct Num {
    // Tells which of i and d holds the number; the other one is 0.
    bool isInt;
    int64_t i;
    double d;
};

HRESULT ToNum(const VARIANT& v, Num& n) {
    switch (v.vt) {
        case VT_EMPTY: n = {true, 0, 0}; return S_OK;
        case VT_UI1: n = {true, v.bVal, 0}; return S_OK;
        case VT_I2: n = {true, v.iVal, 0}; return S_OK;
        case VT_I4:
        case VT_INT: n = {true, v.lVal, 0}; return S_OK;
        case VT_UI4:
        case VT_UINT: n = {true, v.ulVal, 0}; return S_OK;
        // True counts as -1, whatever non-zero value is stored.
        case VT_BOOL: n = {true, v.boolVal ? -1 : 0, 0}; return S_OK;
        case VT_R4: n = {false, 0, v.fltVal}; return S_OK;
        case VT_R8:
        case VT_DATE: n = {false, 0, v.dblVal}; return S_OK;
        // Currency is kept in ten-thousandths, so 12345 reads as 1.2345.
        case VT_CY: n = {false, 0, static_cast<double>(v.cyVal.int64) / 10000.0}; return S_OK;
        case VT_BSTR: {
            std::string s = text::Trim(text::Utf16ToUtf8(U16FromBstr(v.bstrVal)));
            // A null, empty or blank string is not a number, unlike VT_EMPTY, which counts as 0.
            if (s.empty()) return DISP_E_TYPEMISMATCH;
            if (text::EqualsNoCase(s, "True")) {
                n = {true, -1, 0};
                return S_OK;
            }
            if (text::EqualsNoCase(s, "False")) {
                n = {true, 0, 0};
                return S_OK;
            }
            // strtoll sets errno on failure but never clears it, so an old value would spoil the
            // test below. "12" ends here as an integer; "1.5" stops at the point, and a 20-digit
            // number is out of range, so both go on to strtod.
            errno = 0;
            char* end = nullptr;
            long long ll = std::strtoll(s.c_str(), &end, 10);
            if (*end == 0 && errno == 0) {
                n = {true, ll, 0};
                return S_OK;
            }
            errno = 0;
            double d = std::strtod(s.c_str(), &end);
            if (*end != 0) return DISP_E_TYPEMISMATCH;
            if (errno == ERANGE) return DISP_E_OVERFLOW;
            n = {false, 0, d};
            return S_OK;
        }
        default: return DISP_E_TYPEMISMATCH;
    }
}

// Integer conversions round half to even, as automation does.
HRESULT ToInt(const Num& n, int64_t lo, int64_t hi, int64_t& out) {
    if (n.isInt) {
        if (n.i < lo || n.i > hi) return DISP_E_OVERFLOW;
        out = n.i;
        return S_OK;
    }
    // NaN would pass both comparisons below, because each of them is false for it.
    if (!std::isfinite(n.d)) return DISP_E_OVERFLOW;
    // Under the default rounding mode 2.5 becomes 2 and 3.5 becomes 4. Rounding comes before the
    // range check, so for a maximum of 255 the value 255.4 fits and 255.5 overflows.
    double r = std::nearbyint(n.d);
    // Checked while still a double, since casting an out-of-range double to an integer is
    // undefined.
    if (r < static_cast<double>(lo) || r > static_cast<double>(hi)) return DISP_E_OVERFLOW;
    out = static_cast<int64_t>(r);
    return S_OK;
}

std::u16string NumText(const VARIANT& v, const Num& n) {
    // Taken from the variant because Num has already turned a boolean into -1 or 0.
    if (v.vt == VT_BOOL) return v.boolVal ? u"True" : u"False";
    char buf[64];
    if (n.isInt)
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(n.i));
    else
        std::snprintf(buf, sizeof buf, "%.15g", n.d);
    return text::Utf8ToUtf16(buf);
}

}  // namespace

HRESULT VariantChangeType(VARIANT* dst, const VARIANT* src, uint16_t, VARTYPE vt) {
    if (!dst || !src) return E_INVALIDARG;
    const VARIANT* from = src;
    // Follows variants that refer to variants down to the first that holds something else; a null
    // link ends the conversion.
    while (from->vt == (VT_VARIANT | VT_BYREF)) {
        if (!from->pvarVal) return E_INVALIDARG;
        from = from->pvarVal;
    }
    // For a typed reference this holds a borrowed value. It must not be cleared, because the
    // string still belongs to the variable referred to.
    VARIANT val;
    VariantInit(&val);
    if (from->vt & VT_BYREF) {
        // A typed reference: read the value it points at.
        VARTYPE base = from->vt & VT_TYPEMASK;
        val.vt = base;
        switch (base) {
            case VT_I2: val.iVal = *from->piVal; break;
            case VT_I4: val.lVal = *from->plVal; break;
            case VT_BOOL: val.boolVal = *from->pboolVal; break;
            case VT_BSTR: val.bstrVal = *from->pbstrVal; break;
            default: return DISP_E_BADVARTYPE;
        }
        from = &val;
    }
    VARIANT out;
    VariantInit(&out);
    out.vt = vt;
    // Goes through VariantCopy so that dst gets its own string or reference, also when the value
    // was borrowed through val.
    if (from->vt == vt) return VariantCopy(dst, from);
    if (from->vt == VT_NULL) return DISP_E_TYPEMISMATCH;
    switch (vt) {
        // The type is already set in out, and these two kinds carry no value.
        case VT_EMPTY: break;
        case VT_NULL: break;
        case VT_BSTR: {
            if (from->vt == VT_DISPATCH || from->vt == VT_UNKNOWN || from->vt == VT_ERROR)
                return DISP_E_TYPEMISMATCH;
            // Handled apart because ToNum reads VT_EMPTY as 0, which would give the text "0"
            // instead of an empty one.
            if (from->vt == VT_EMPTY) {
                out.bstrVal = SysAllocStringLen(u"", 0);
                break;
            }
            Num n;
            if (HRESULT hr = ToNum(*from, n); FAILED(hr)) return hr;
            out.bstrVal = BstrFromU16(NumText(*from, n));
            break;
        }
        case VT_DISPATCH:
        case VT_UNKNOWN:
            if (from->vt != VT_DISPATCH && from->vt != VT_UNKNOWN) return DISP_E_TYPEMISMATCH;
            out.punkVal = from->punkVal;
            // dst releases the interface in VariantClear, so it needs a reference of its own.
            if (out.punkVal) out.punkVal->AddRef();
            break;
        case VT_R4:
        case VT_R8:
        case VT_DATE:
        case VT_CY: {
            Num n;
            if (HRESULT hr = ToNum(*from, n); FAILED(hr)) return hr;
            double d = n.isInt ? static_cast<double>(n.i) : n.d;
            if (vt == VT_R4) {
                // A finite value too large for a float is an overflow, while infinity and NaN pass
                // through unchanged.
                if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
                    return DISP_E_OVERFLOW;
                out.fltVal = static_cast<float>(d);
            } else if (vt == VT_CY) {
                // Rounds to ten-thousandths: 1.23456 becomes 12345.6 and then 12346. The limit
                // below lies just under the largest int64_t, which keeps the cast in range.
                double scaled = std::nearbyint(d * 10000.0);
                if (!std::isfinite(scaled) || std::fabs(scaled) > 9.2e18) return DISP_E_OVERFLOW;
                out.cyVal.int64 = static_cast<int64_t>(scaled);
            } else {
                out.dblVal = d;
            }
            break;
        }
        case VT_BOOL: {
            Num n;
            if (HRESULT hr = ToNum(*from, n); FAILED(hr)) return hr;
            // The value is not rounded first, so 0.4 is true.
            out.boolVal = (n.isInt ? n.i != 0 : n.d != 0.0) ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        }
        case VT_UI1:
        case VT_I2:
        case VT_I4:
        case VT_INT:
        case VT_UI4:
        case VT_UINT: {
            Num n;
            if (HRESULT hr = ToNum(*from, n); FAILED(hr)) return hr;
            int64_t i = 0;
            HRESULT hr = S_OK;
            // The comma assigns the field even when ToInt fails, but i is then still 0 and out is
            // dropped at the check below.
            if (vt == VT_UI1)
                hr = ToInt(n, 0, 255, i), out.bVal = static_cast<uint8_t>(i);
            else if (vt == VT_I2)
                hr = ToInt(n, INT16_MIN, INT16_MAX, i), out.iVal = static_cast<int16_t>(i);
            else if (vt == VT_I4 || vt == VT_INT)
                hr = ToInt(n, INT32_MIN, INT32_MAX, i), out.lVal = static_cast<int32_t>(i);
            else
                hr = ToInt(n, 0, UINT32_MAX, i), out.ulVal = static_cast<uint32_t>(i);
            if (FAILED(hr)) return hr;
            break;
        }
        default: return DISP_E_BADVARTYPE;
    }
    // dst is touched only now, so a failed conversion leaves it as it was. dst may also be src,
    // because its old value has been read by this point.
    VariantClear(dst);
    *dst = out;
    return S_OK;
}

// The locale has no effect; the result is that of VariantChangeType.
HRESULT VariantChangeTypeEx(VARIANT* dst, const VARIANT* src, LCID, uint16_t flags, VARTYPE vt) {
    return VariantChangeType(dst, src, flags, vt);
}

HRESULT VarBstrFromCy(CY cyIn, LCID, ULONG, BSTR* pbstrOut) {
    if (!pbstrOut) return E_POINTER;
    // Magnitude in unsigned arithmetic, so the most negative value is safe.
    bool negative = cyIn.int64 < 0;
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(cyIn.int64) : static_cast<uint64_t>(cyIn.int64);
    char buf[40];
    // The sign is written on its own because the whole part may be 0: -5000 has magnitude 5000 and
    // gives "-0", then ".5".
    int len = std::snprintf(buf, sizeof buf, "%s%llu", negative ? "-" : "",
                            static_cast<unsigned long long>(magnitude / 10000));
    unsigned fraction = static_cast<unsigned>(magnitude % 10000);
    if (fraction != 0) {
        char digits[8];
        // Four digits keep the leading zeros: a fraction of 50 becomes "0050" and, once trimmed,
        // ".005".
        std::snprintf(digits, sizeof digits, "%04u", fraction);
        size_t n = 4;
        while (n > 0 && digits[n - 1] == '0') --n;
        digits[n] = 0;
        std::snprintf(buf + len, sizeof buf - len, ".%s", digits);
    }
    std::u16string text;
    // The buffer holds just digits, a sign and a point, so each byte is one UTF-16 unit.
    for (const char* p = buf; *p; ++p) text.push_back(static_cast<char16_t>(*p));
    *pbstrOut = BstrFromU16(text);
    return *pbstrOut ? S_OK : E_OUTOFMEMORY;
}

void* CoTaskMemAlloc(size_t size) {
    // Asks for at least one byte, because malloc(0) may return null and callers would take that
    // for a failure.
    return std::malloc(size == 0 ? 1 : size);
}

void CoTaskMemFree(void* p) {
    std::free(p);
}

}  // namespace platform::com
