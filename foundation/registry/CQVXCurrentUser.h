// The per-user settings as one object: the system list.
#pragma once

#include <memory>

#include "foundation/registry/CQVXSystemList.h"

// Keeps the user's system list as an object of its own and copies it deeply. Assignment overwrites
// the existing list in place instead of replacing it, so a pointer from GetSystemList stays valid
// across an assignment.
class CQVXCurrentUser : public CQVXRegObject {
public:
    CQVXCurrentUser() : m_pSystemList(std::make_unique<CQVXSystemList>()) {}
    CQVXCurrentUser(const CQVXCurrentUser& other)
        : CQVXRegObject(other), m_pSystemList(std::make_unique<CQVXSystemList>(*other.m_pSystemList)) {}
    CQVXCurrentUser& operator=(const CQVXCurrentUser& other) {
        if (this != &other) *m_pSystemList = *other.m_pSystemList;
        Ok();
        return *this;
    }

    CQVXSystemList* GetSystemList() {
        Ok();
        return m_pSystemList.get();
    }

private:
    std::unique_ptr<CQVXSystemList> m_pSystemList;
};
