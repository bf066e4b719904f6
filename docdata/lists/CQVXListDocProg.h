// The program list (220010, 720010): one row per program with its source.
#pragma once

#include <string>
#include <vector>

#include "docdata/lists/CQVXListDocData.h"
#include "docdata/lists/QVXListRows.h"

// A row of the program and copy-library lists.
struct tagListProgData {
    std::string BaseName;
    std::string FileName;
    std::string Jpn;
    std::vector<std::string> CommentNames;
    std::vector<std::string> CommentTexts;
};

// The archive form of a program or copy-library row.
void QVXSerializeProgRow(platform::archive::Archive& ar, tagListProgData& row);

class CQVXListDocProg : public CQVXListDocData {
    QVX_DECLARE_SERIAL(CQVXListDocProg, CQVXListDocData, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXListDocProg();
    ~CQVXListDocProg() override;

    void Serialize(platform::archive::Archive& ar) override;
    int OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) override;

    // A row of that program name.
    virtual int IsFind(const std::string& name) const {
        return m_Rows.Contains(&tagListProgData::BaseName, name);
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
