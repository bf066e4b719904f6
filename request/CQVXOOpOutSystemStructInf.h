// System structure settings of a request: the tree of system, subsystems and
// processes, and how the run's database is linked to it.
#pragma once

#include <cstdint>
#include <string>

#include "request/CQVXOOpOutSystemStruct.h"
#include "request/CQVXOOpOutSystemStructArray.h"

class CQVXOOpOutSystemStructInf : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXOOpOutSystemStructInf, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXOOpOutSystemStructInf() = default;
    CQVXOOpOutSystemStructInf(const CQVXOOpOutSystemStructInf&) = default;
    CQVXOOpOutSystemStructInf& operator=(const CQVXOOpOutSystemStructInf&) = default;

    // 1: linked to the whole system; 2: to the subsystem the link names.
    uint8_t GetDBLinkKind() const { return m_byDBLinkKind; }
    void SetDBLinkKind(uint8_t v) { m_byDBLinkKind = v; }
    std::string GetDBLink() const { return m_strDBLink; }
    void SetDBLink(const std::string& s) { m_strDBLink = s; }
    const CQVXOOpOutSystemStruct& GetSystem() const { return m_system; }
    CQVXOOpOutSystemStruct* GetSystemObject() { return &m_system; }

    // Copy rule: withChildren 0 takes name, level, folders and keywords and
    // keeps the children; otherwise the target becomes a deep copy. All 1.
    int AddSystem(const CQVXOOpOutSystemStruct& node, int withChildren);
    int AddSubSystem(const CQVXOOpOutSystemStruct& node, int withChildren);
    int AddProcess(int subsystem, const CQVXOOpOutSystemStruct& node);
    // 0 when no subsystem has that name.
    int AddProcess(const std::string& subsystemName, const CQVXOOpOutSystemStruct& node);

    int GetSubSystemCount() const { return m_system.GetChildCount(); }
    int GetProcessCount(int subsystem) const { return GetSubSystem(subsystem).GetChildCount(); }
    const CQVXOOpOutSystemStruct& GetSubSystem(int i) const { return m_system.GetChild(i); }
    CQVXOOpOutSystemStruct* GetSubSystemObject(int i) const { return m_system.GetChildObject(i); }
    CQVXOOpOutSystemStruct* GetSubSystemObject(const std::string& name) const;
    const CQVXOOpOutSystemStruct& GetProcess(int subsystem, int process) const;
    // Null beyond the counts; a negative index raises the invalid-argument
    // exception. The name forms give null for a name not found or a
    // negative index.
    CQVXOOpOutSystemStruct* GetProcessObject(int subsystem, int process) const;
    CQVXOOpOutSystemStruct* GetProcessObject(const std::string& subsystemName,
                                             const std::string& processName) const;
    CQVXOOpOutSystemStruct* GetProcessObject(const std::string& subsystemName, int process) const;
    CQVXOOpOutSystemStruct* GetProcessObject(int subsystem, const std::string& processName) const;
    int FindSubSystem(const std::string& name) const;
    int FindProcess(int subsystem, const std::string& name) const;
    int FindProcess(const std::string& subsystemName, const std::string& processName) const;

    bool operator==(const CQVXOOpOutSystemStructInf& other) const;

    void Serialize(platform::archive::Archive& ar) override;

private:
    static void ApplyCopyRule(CQVXOOpOutSystemStruct& target, const CQVXOOpOutSystemStruct& source,
                              int withChildren);

    uint8_t m_byDBLinkKind = 0;
    std::string m_strDBLink;
    CQVXOOpOutSystemStruct m_system;
};
