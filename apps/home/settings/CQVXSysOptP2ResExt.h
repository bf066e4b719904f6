// Extension page of the system option sheet: the file extensions of each
// kind of resource, one extension or a quoted list each. The form
// definitions' value carries the UTF-32 forms' list after " UTF32 ".
#pragma once

#include <array>
#include <string>

#include "apps/home/settings/CQVXSettingsPage.h"
#include "apps/home/settings/QVXSysOptIds.h"

class CQVXSysOptP2ResExt : public CQVXSettingsPage {
public:
    // The fields in the order of the page.
    enum Field { kCobol, kClass, kMethod, kCopy, kFileDef, kDisplayDef, kPrintDef, kUtf32PrintDef, kFields };

    explicit CQVXSysOptP2ResExt(CQVXSettingsHost* host, const QVXSysOptIds& ids = kHomeSysOptIds);

    void SetCobolFileExt(const std::string& ext) { m_strExt[kCobol] = ext; }
    std::string GetCobolFileExt() const { return m_strExt[kCobol]; }
    void SetClassFileExt(const std::string& ext) { m_strExt[kClass] = ext; }
    std::string GetClassFileExt() const { return m_strExt[kClass]; }
    void SetMethodFileExt(const std::string& ext) { m_strExt[kMethod] = ext; }
    std::string GetMethodFileExt() const { return m_strExt[kMethod]; }
    void SetCobolCopyExt(const std::string& ext) { m_strExt[kCopy] = ext; }
    std::string GetCobolCopyExt() const { return m_strExt[kCopy]; }
    void SetFileDefExt(const std::string& ext) { m_strExt[kFileDef] = ext; }
    std::string GetFileDefExt() const { return m_strExt[kFileDef]; }
    void SetDisplayDefExt(const std::string& ext) { m_strExt[kDisplayDef] = ext; }
    std::string GetDisplayDefExt() const { return m_strExt[kDisplayDef]; }
    // The stored value: the form list, " UTF32 " and the UTF-32 form list. A
    // value without the marker (or with it first) is all form list, and the
    // UTF-32 list stays as it was. The value given back always has the marker.
    void SetPrintDefExt(const std::string& value);
    std::string GetPrintDefExt() const;

    // Only the screen, form and UTF-32 form fields can be edited (the
    // reduced edition); all eight are still checked.
    void SetDefinitionsOnly(bool on) { m_bDefinitionsOnly = on; }

    // The text of one field as the page holds it.
    const std::string& GetField(Field field) const { return m_strExt[field]; }

protected:
    bool OnInitDialog() override;
    bool OnKillActive() override;

private:
    bool Refuse(const char* id, Field field);

    QVXSysOptIds m_ids;
    std::array<std::string, kFields> m_strExt;
    bool m_bDefinitionsOnly = false;
};
