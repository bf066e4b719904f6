// The base of every document object: the names and number that identify a
// document, its archive form and the operations through which the engine
// stores, reloads and writes it.
#pragma once

#include <cstdint>
#include <string>

#include "docdata/base/QVXDocArchive.h"
#include "platform/archive/archive.h"

class CQVXOutputProc;
class CQVXRefOption;

class CQVXDocData : public platform::archive::Object {
    QVX_DECLARE_SERIAL(CQVXDocData, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXDocData();
    CQVXDocData(const CQVXDocData& other);
    CQVXDocData& operator=(const CQVXDocData& other);
    ~CQVXDocData() override;

    // The four names and the extra text without regard to case, the numbers exactly.
    bool operator==(const CQVXDocData& other) const;

    // Version, the four names, the number and the extra text.
    void Serialize(platform::archive::Archive& ar) override;
    // Writes the whole document through a writer opened on DocFilename;
    // 0 at the first writer call that fails. The base writes nothing.
    virtual int OutputIt(CQVXOutputProc* writer, CQVXRefOption* view);
    // Whether the reloaded document is written under the request.
    virtual int IsOutput(CQVXRefOption* view) const;
    // Whether the filled document is stored at all.
    virtual int IsSaved() const;

    std::string GetDocFilename() const { return m_strDocFilename; }
    void SetDocFilename(const std::string& s) { m_strDocFilename = s; }
    std::string GetCurrFilename() const { return m_strCurrFilename; }
    void SetCurrFilename(const std::string& s) { m_strCurrFilename = s; }
    std::string GetTargetName() const { return m_strTargetName; }
    void SetTargetName(const std::string& s) { m_strTargetName = s; }
    std::string GetMainProgram() const { return m_strMainProgram; }
    void SetMainProgram(const std::string& s) { m_strMainProgram = s; }
    uint32_t GetDocumentNum() const { return m_dwDocumentNum; }
    void SetDocumentNum(uint32_t n) { m_dwDocumentNum = n; }
    std::string GetExtInfo() const { return m_strExtInfo; }
    void SetExtInfo(const std::string& s) { m_strExtInfo = s; }

protected:
    // The file name of a path with and without its extension.
    std::string GetFilename(const std::string& path) const;
    std::string GetBaseFilename(const std::string& path) const;

private:
    std::string m_strDocFilename;
    std::string m_strCurrFilename;
    std::string m_strTargetName;
    std::string m_strMainProgram;
    uint32_t m_dwDocumentNum = 0;
    std::string m_strExtInfo;
};
