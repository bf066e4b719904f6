// The class list (620010): one row per class with its super classes; the
// run-time root class is left out unless the request asks for it.
#pragma once

#include <string>
#include <vector>

#include "docdata/lists/CQVXListDocData.h"
#include "docdata/lists/QVXListRows.h"

// Collects the classes of one list document, each as a row of plain texts. AddData opens a row,
// and the setters, AddSuperClass and AddCommentData then fill it, so AddData has to come first for
// each class. IsFind lets a caller check for a class name before adding it. The finished rows
// leave through GetRows, Serialize or OutputIt.
struct tagListClassData {
    std::string BaseName;
    std::string FileName;
    std::vector<std::string> SuperClassNames;
    std::vector<std::string> SuperClassFileNames;  // parallel to SuperClassNames
    std::string Jpn;
    // Keyword identifiers of the columns that the comment texts go to. Entry i belongs to entry i
    // of CommentTexts, and a missing text gives an empty cell.
    std::vector<std::string> CommentNames;
    std::vector<std::string> CommentTexts;
};

class CQVXListDocClass : public CQVXListDocData {
    QVX_DECLARE_SERIAL(CQVXListDocClass, CQVXListDocData, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    CQVXListDocClass();
    ~CQVXListDocClass() override;

    void Serialize(platform::archive::Archive& ar) override;
    int OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) override;

    virtual int IsFind(const std::string& name) const {
        return m_Rows.Contains(&tagListClassData::BaseName, name);
    }
    virtual int AddData() { return m_Rows.Add(); }
    virtual void SetBaseName(const std::string& s) { m_Rows.Set(&tagListClassData::BaseName, s); }
    virtual void SetFileName(const std::string& s) { m_Rows.Set(&tagListClassData::FileName, s); }
    virtual void AddSuperClass(const std::string& name, const std::string& file);
    virtual int IsEmpty() const { return m_Rows.IsEmpty(); }
    // Writes the same field as SetJpn, so the later of the two calls decides the explanation shown
    // under the class name.
    virtual void SetFixComment(const std::string& s) { SetJpn(s); }
    virtual void AddCommentData(const std::string& name, const std::string& text) {
        m_Rows.AddComment(name, text);
    }
    virtual void SetJpn(const std::string& s) { m_Rows.Set(&tagListClassData::Jpn, s); }

    const std::vector<tagListClassData>& GetRows() const { return m_Rows.Rows(); }

private:
    QVXListRows<tagListClassData> m_Rows;
};
