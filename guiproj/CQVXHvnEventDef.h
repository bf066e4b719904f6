// One event procedure of a form, control or menu: its attributes and where
// its script lies in the procedure file.
#pragma once

#include <string>

#include "guiproj/CQVXHvnCommon.h"

// Carries one event procedure as plain values with no logic of its own. The form's procedure pass
// creates it, has the block reader fill it, and then uses the type string to choose the owner
// whose event list takes it over.
class CQVXHvnEventDef : public CQVXHvnCommon {
public:
    std::string GetEvent() const { return m_strEvent; }
    void SetEvent(const std::string& event) { m_strEvent = event; }
    std::string GetHalName() const { return m_strHalName; }
    void SetHalName(const std::string& name) { m_strHalName = name; }
    std::string GetControl() const { return m_strControl; }
    void SetControl(const std::string& control) { m_strControl = control; }
    long GetListStartPos() const { return m_lListStartPos; }
    void SetListStartPos(long pos) { m_lListStartPos = pos; }
    long GetListEndPos() const { return m_lListEndPos; }
    void SetListEndPos(long pos) { m_lListEndPos = pos; }
    std::string GetTypeString() const { return m_strTypeString; }
    void SetTypeString(const std::string& type) { m_strTypeString = type; }

private:
    std::string m_strEvent;
    std::string m_strHalName;
    std::string m_strControl;
    // Starts at -1, which no file offset can be, so an unset position differs from one at 0.
    long m_lListStartPos = -1;
    long m_lListEndPos = -1;
    std::string m_strTypeString;
};
