// COleVariant: a VARIANT that owns its value, as the framework's class does.
#pragma once

#include <string>

#include "platform/com/com.h"

namespace platform::com {

class COleVariant : public VARIANT {
public:
    COleVariant() { VariantInit(this); }
    COleVariant(const VARIANT& src);
    COleVariant(const COleVariant& src);
    COleVariant(COleVariant&& src) noexcept;
    // vt may be VT_I2, VT_BOOL or VT_ERROR, as the framework allows.
    COleVariant(int16_t value, VARTYPE vt = VT_I2);
    // vt may be VT_I4 or VT_ERROR.
    COleVariant(int32_t value, VARTYPE vt = VT_I4);
    COleVariant(uint32_t value);
    COleVariant(float value);
    COleVariant(double value);
    COleVariant(bool value);
    COleVariant(const std::string& cp932);
    COleVariant(const char* cp932);
    // Adds a reference to the object.
    COleVariant(IDispatch* disp);
    ~COleVariant() { VariantClear(this); }

    COleVariant& operator=(const VARIANT& src);
    COleVariant& operator=(const COleVariant& src) { return *this = static_cast<const VARIANT&>(src); }
    COleVariant& operator=(COleVariant&& src) noexcept;

    void Clear() { VariantClear(this); }
    // Throws the framework's OLE exception when the value cannot be converted.
    void ChangeType(VARTYPE vt);
    VARIANT Detach();

    static COleVariant Null();
    // An optional argument left out (VT_ERROR holding DISP_E_PARAMNOTFOUND).
    static COleVariant Missing();
};

}  // namespace platform::com
