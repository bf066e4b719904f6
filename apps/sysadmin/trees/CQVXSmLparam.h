// The record behind one item of the system structure tree: the node it
// shows (or, for a user-information item, the user information) and its kind.
#pragma once

class CQVXSysStruct;
class CQVXSysUserInfo;

class CQVXSmLparam {
public:
    // Item kinds.
    enum : int {
        kUserInfoSupplied = 0,  // user information of user kind 0
        kUserInfoAlias = 1,     // of user kind 1
        kUserInfoUser = 2,      // of user kind 8
        kUserInfoFolder = 10,
        kSystem = 100,
        kSubSystem = 101,
        kProcess = 102,
        kLinkDb = 103,
        kLinkDbSource = 104,
        kGrammar = 105,
        kDictionary = 106,
    };

    CQVXSmLparam() = default;
    CQVXSmLparam(CQVXSysStruct* node, CQVXSysUserInfo* info, int kind)
        : m_pSysStruct(node), m_pSysUserInfo(info), m_nKind(kind) {}

    CQVXSysStruct* GetSysStruct() const { return m_pSysStruct; }
    CQVXSysUserInfo* GetSysUserInfo() const { return m_pSysUserInfo; }
    int GetKind() const { return m_nKind; }
    void SetSysStruct(CQVXSysStruct* node) { m_pSysStruct = node; }
    void SetSysUserInfo(CQVXSysUserInfo* info) { m_pSysUserInfo = info; }
    void SetKind(int kind) { m_nKind = kind; }

    bool IsUserInfo() const { return m_nKind >= kUserInfoSupplied && m_nKind <= kUserInfoUser; }
    bool IsNode() const { return m_nKind >= kSystem && m_nKind <= kProcess; }

private:
    // Null for user-information items.
    CQVXSysStruct* m_pSysStruct = nullptr;
    // Only for user-information items.
    CQVXSysUserInfo* m_pSysUserInfo = nullptr;
    int m_nKind = 0;
};
