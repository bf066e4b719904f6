// The product's registry accessor: machine settings, the GUI COBOL builder,
// and the user's system list with its entries. Objects handed out belong to
// the accessor until its next Read of the same kind or its destruction.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/registry/CQVXCurrentUser.h"
#include "foundation/registry/CQVXHalvernReg.h"
#include "foundation/registry/CQVXLocalMachine.h"

class CQVXRegAccess : public CQVXRegObject {
public:
    CQVXRegAccess();
    ~CQVXRegAccess() override;
    CQVXRegAccess(const CQVXRegAccess&) = delete;
    CQVXRegAccess& operator=(const CQVXRegAccess&) = delete;

    std::string GetProductName() const {
        Ok();
        return "BALDORE QV-MIRVEL";
    }

    CQVXLocalMachine* ReadLocalMachine();
    CQVXHalvernReg* ReadHalvern(const std::string& minVersion, int withFolder);

    CQVXSystemList* ReadSystemList();
    CQVXEntrySystem* ReadEntrySystem(const std::string& id);
    // Appends the ids of the listed systems.
    int ReadSystemArray(std::vector<std::string>& ids);
    CQVXCurrentUser* ReadCurrentUser();
    int WriteEntrySystem(const CQVXEntrySystem* entry);
    // Writes the active id and every entry and removes the entries of
    // systems no longer listed; 1 with the code of the first failure.
    int WriteSystemList(const CQVXSystemList* list);
    int WriteCurrentUser(CQVXCurrentUser* user);

    // The key of the product below HKLM and HKCU.
    static const char* const kProductKey;

private:
    static int CompareVL(const std::string& a, const std::string& b);
    bool GetHVNProductFolder(const char* subKey, std::string& folder) const;

    std::string m_strProductKey;
    std::string m_strProductKeyWithSep;
    std::unique_ptr<CQVXHalvernReg> m_pHalvern;
    std::unique_ptr<CQVXEntrySystem> m_pEntrySystem;
    std::unique_ptr<CQVXSystemList> m_pSystemList;
    std::unique_ptr<CQVXLocalMachine> m_pLocalMachine;
    std::unique_ptr<CQVXCurrentUser> m_pCurrentUser;
};
