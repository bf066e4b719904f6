// One registered system: its id, folder, stored password, entry type and platform.
#pragma once

#include <string>

#include "foundation/registry/CQVXRegObject.h"

class CQVXEntrySystem : public CQVXRegObject {
public:
    CQVXEntrySystem() = default;

    std::string GetSystemId() const {
        Ok();
        return m_strSystemId;
    }
    std::string GetFolder() const {
        Ok();
        return m_strFolder;
    }
    // The stored form of the password (CQVXOperateString::StringToPassword),
    // as the registry and the system's management file keep it; empty when
    // the system has none. Typed passwords are checked with VerifyPassword.
    std::string GetPassWord() const {
        Ok();
        return m_strPassWord;
    }
    uint8_t GetEntryType() const {
        Ok();
        return m_nEntryType;
    }
    uint8_t GetPlatForm() const {
        Ok();
        return m_nPlatForm;
    }
    void SetSystemId(const std::string& id) {
        m_strSystemId = id;
        Ok();
    }
    void SetFolder(const std::string& folder) {
        m_strFolder = folder;
        Ok();
    }
    void SetPassWord(const std::string& stored) {
        m_strPassWord = stored;
        Ok();
    }
    void SetEntryType(uint8_t type) {
        m_nEntryType = type;
        Ok();
    }
    void SetPlatForm(uint8_t platform) {
        m_nPlatForm = platform;
        Ok();
    }

    // The system's management file: folder, "/", id and ".smf"; the bare
    // file name for an empty folder.
    std::string GetFolderPath() const;

private:
    std::string m_strFolder;
    std::string m_strPassWord;
    std::string m_strSystemId;
    uint8_t m_nEntryType = 0;
    uint8_t m_nPlatForm = 0;
};
