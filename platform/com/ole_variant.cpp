// COleVariant: constructors and conversions.
#include "platform/com/ole_variant.h"

#include "platform/except/exceptions.h"

namespace platform::com {

COleVariant::COleVariant(const VARIANT& src) {
    // VariantCopy clears its destination first, so the fields must be valid before it runs.
    VariantInit(this);
    if (HRESULT hr = VariantCopy(this, &src); FAILED(hr)) throw OleException(hr);
}

// The cast selects the VARIANT constructor; without it this one would delegate to itself.
COleVariant::COleVariant(const COleVariant& src) : COleVariant(static_cast<const VARIANT&>(src)) {}

COleVariant::COleVariant(COleVariant&& src) noexcept {
    *static_cast<VARIANT*>(this) = src;
    // Both variants now hold the same pointers, so the source is emptied without being cleared;
    // otherwise its destructor would free the value moved here.
    VariantInit(&src);
}

COleVariant::COleVariant(int16_t value, VARTYPE vt) {
    VariantInit(this);
    if (vt == VT_BOOL) {
        this->vt = VT_BOOL;
        // Automation's true is -1, so a value of 1 is stored as -1 rather than as given.
        boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    } else if (vt == VT_ERROR) {
        this->vt = VT_ERROR;
        scode = value;
    } else {
        // Any vt other than VT_BOOL and VT_ERROR ends here and gives a VT_I2.
        this->vt = VT_I2;
        iVal = value;
    }
}

COleVariant::COleVariant(int32_t value, VARTYPE vt) {
    VariantInit(this);
    if (vt == VT_ERROR) {
        this->vt = VT_ERROR;
        scode = value;
    } else {
        this->vt = VT_I4;
        lVal = value;
    }
}

COleVariant::COleVariant(uint32_t value) {
    VariantInit(this);
    vt = VT_UI4;
    ulVal = value;
}

COleVariant::COleVariant(float value) {
    VariantInit(this);
    vt = VT_R4;
    fltVal = value;
}

COleVariant::COleVariant(double value) {
    VariantInit(this);
    vt = VT_R8;
    dblVal = value;
}

COleVariant::COleVariant(bool value) {
    VariantInit(this);
    vt = VT_BOOL;
    boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

COleVariant::COleVariant(const std::string& cp932) {
    VariantInit(this);
    vt = VT_BSTR;
    bstrVal = BstrFromCp932(cp932);
}

// A null pointer gives an empty text, still of type VT_BSTR, not an empty variant.
COleVariant::COleVariant(const char* cp932) : COleVariant(std::string(cp932 ? cp932 : "")) {}

COleVariant::COleVariant(IDispatch* disp) {
    VariantInit(this);
    // The type is VT_DISPATCH even for a null pointer.
    vt = VT_DISPATCH;
    pdispVal = disp;
    if (disp) disp->AddRef();
}

COleVariant& COleVariant::operator=(const VARIANT& src) {
    if (HRESULT hr = VariantCopy(this, &src); FAILED(hr)) throw OleException(hr);
    return *this;
}

COleVariant& COleVariant::operator=(COleVariant&& src) noexcept {
    // Moving a variant onto itself would clear the value before it is copied.
    if (this != &src) {
        VariantClear(this);
        *static_cast<VARIANT*>(this) = src;
        VariantInit(&src);
    }
    return *this;
}

void COleVariant::ChangeType(VARTYPE type) {
    if (HRESULT hr = VariantChangeType(this, this, 0, type); FAILED(hr)) throw OleException(hr);
}

VARIANT COleVariant::Detach() {
    // Copies only the VARIANT part. This object is emptied afterwards, so the caller must clear
    // the returned value.
    VARIANT v = *this;
    VariantInit(this);
    return v;
}

COleVariant COleVariant::Null() {
    COleVariant v;
    v.vt = VT_NULL;
    return v;
}

COleVariant COleVariant::Missing() {
    return COleVariant(static_cast<int32_t>(DISP_E_PARAMNOTFOUND), VT_ERROR);
}

}  // namespace platform::com
