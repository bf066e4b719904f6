// The copy-library list (820010, 920010): one row per copy library; the list
// of common areas (920010) is written only when it holds a copy library
// that is not common, or the request asks for common areas.
#pragma once

#include <string>
#include <vector>

#include "docdata/lists/CQVXListDocProg.h"

class CQVXListDocCopy : public CQVXListDocData {
    QVX_DECLARE_SERIAL(CQVXListDocCopy, CQVXListDocData, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXListDocCopy();
    ~CQVXListDocCopy() override;

    void Serialize(platform::archive::Archive& ar) override;
    int OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) override;
    int IsOutput(CQVXRefOption* view) const override;

    // A row of that copy-library file.
    virtual int IsFind(const std::string& file) const {
        return m_Rows.Contains(&tagListProgData::FileName, file);
    }
    virtual int AddData() { return m_Rows.Add(); }
    virtual void SetBaseName(const std::string& s) { m_Rows.Set(&tagListProgData::BaseName, s); }
    virtual void SetFileName(const std::string& s) { m_Rows.Set(&tagListProgData::FileName, s); }
    virtual int IsEmpty() const { return m_Rows.IsEmpty(); }
    virtual void SetFixComment(const std::string& s) { SetJpn(s); }
    virtual void AddCommentData(const std::string& name, const std::string& text) {
        m_Rows.AddComment(name, text);
    }
    virtual void SetJpn(const std::string& s) { m_Rows.Set(&tagListProgData::Jpn, s); }

    const std::vector<tagListProgData>& GetRows() const { return m_Rows.Rows(); }

private:
    QVXListRows<tagListProgData> m_Rows;
};
