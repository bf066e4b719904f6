// The module list (220020): one row per module with its kind and caller;
// common modules are written only when the request asks for them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "docdata/lists/CQVXListDocData.h"
#include "docdata/lists/QVXListRows.h"

struct tagListModData {
    std::string BaseName;
    std::string FileName;
    std::string Caller;
    uint16_t ProgType = 0;  // 1 external main, 2 external sub, 3 internal, 4 secondary entry, 5 common
    std::string Jpn;
    std::vector<std::string> CommentNames;
    std::vector<std::string> CommentTexts;
};

class CQVXListDocMod : public CQVXListDocData {
    QVX_DECLARE_SERIAL(CQVXListDocMod, CQVXListDocData, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    enum { kindMain = 1, kindSub = 2, kindInternal = 3, kindEntry = 4, kindCommon = 5 };

    CQVXListDocMod();
    ~CQVXListDocMod() override;

    void Serialize(platform::archive::Archive& ar) override;
    int OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) override;
    // 0 when empty; 1 when common modules are requested or a module is not one.
    int IsOutput(CQVXRefOption* view) const override;

    // A row of that name; with a caller, also of that caller and file.
    virtual int IsFind(const std::string& name, const std::string& caller, const std::string& file) const;
    virtual int AddData() { return m_Rows.Add(); }
    virtual void SetBaseName(const std::string& s) { m_Rows.Set(&tagListModData::BaseName, s); }
    virtual void SetFileName(const std::string& s) { m_Rows.Set(&tagListModData::FileName, s); }
    virtual void SetProgType(uint16_t type) { m_Rows.Set(&tagListModData::ProgType, type); }
    virtual void SetCaller(const std::string& s) { m_Rows.Set(&tagListModData::Caller, s); }
    virtual int IsEmpty() const { return m_Rows.IsEmpty(); }
    virtual void SetFixComment(const std::string& s) { SetJpn(s); }
    virtual void AddCommentData(const std::string& name, const std::string& text) {
        m_Rows.AddComment(name, text);
    }
    virtual void SetJpn(const std::string& s) { m_Rows.Set(&tagListModData::Jpn, s); }

    const std::vector<tagListModData>& GetRows() const { return m_Rows.Rows(); }

private:
    QVXListRows<tagListModData> m_Rows;
};
