// The registered systems of the user and the id of the active one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/registry/CQVXEntrySystem.h"

using CQVXEntrySystemList = std::vector<std::unique_ptr<CQVXEntrySystem>>;

class CQVXSystemList : public CQVXRegObject {
public:
    CQVXSystemList() = default;
    CQVXSystemList(const CQVXSystemList& other) : CQVXRegObject(other) { *this = other; }
    // Copies the active id and count and replaces the entries by copies.
    CQVXSystemList& operator=(const CQVXSystemList& other);

    // Ids are compared without case.
    int AddEntrySystem(const CQVXEntrySystem* entry);
    int DelEntrySystem(const std::string& id);
    CQVXEntrySystem* GetEntrySystem(const std::string& id);
    // 0 when an entry with the argument's id is listed (changed in place).
    int SetEntrySystem(const CQVXEntrySystem* entry);

    std::string GetActiveSystem() const {
        Ok();
        return m_strActiveSystem;
    }
    void SetActiveSystem(const std::string& id) {
        m_strActiveSystem = id;
        Ok();
    }
    std::string GetActiveSystemPath();
    std::string GetDefaultSystem() const {
        Ok();
        return "Default";
    }
    std::string GetDefaultSystemPath();
    // The base-information file in the default system's folder of the
    // product (read from the machine settings).
    std::string GetBaseinfoPath() const;

    CQVXEntrySystemList* GetAllSystem() {
        Ok();
        return &m_listSystem;
    }
    const CQVXEntrySystemList& Systems() const { return m_listSystem; }
    int GetSystemCount() const {
        Ok();
        return static_cast<int>(m_listSystem.size());
    }
    void SetSystemCount(int count) {
        m_nSystemCount = count;
        Ok();
    }

private:
    CQVXEntrySystemList m_listSystem;
    std::string m_strActiveSystem;
    int m_nSystemCount = 0;
};
