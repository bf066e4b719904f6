// The file list (520010): one row per file declared by the programs, with
// its records and their copy libraries. It numbers files of the same name
// for the engine and hands the writer each row's extra name text in the
// order of the sorted table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "docdata/lists/CQVXListDocData.h"
#include "docdata/lists/QVXListRows.h"

struct tagListFileData {
    std::string BaseName;
    std::string FileName;  // the declaring source, stored but not written
    std::string Assign;
    uint16_t FileType = 0;   // 1 COBOL, 2 Btrieve, 3 TQX, 4 print, 5 display, 6 report
    uint8_t RecordType = 0;  // 1 fixed, 2 variable, 3 U format, 4 S format
    uint16_t FileOrg = 0;
    uint32_t RecordLength = 0;
    uint32_t BlockLength = 0;
    std::vector<std::string> RecordNames;
    std::vector<std::string> CopyNames;      // parallel to RecordNames
    std::vector<std::string> CopyFileNames;  // parallel to RecordNames
    std::string Jpn;
    std::vector<std::string> CommentNames;
    std::vector<std::string> CommentTexts;
    std::string ExtInfo;
};

class CQVXListDocFile : public CQVXListDocData {
    QVX_DECLARE_SERIAL(CQVXListDocFile, CQVXListDocData, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    enum { typeCobol = 1, typeBtrieve = 2, typeTQX = 3, typePrint = 4, typeDisplay = 5, typeReport = 6 };

    CQVXListDocFile();
    ~CQVXListDocFile() override;

    void Serialize(platform::archive::Archive& ar) override;
    int OutputIt(CQVXOutputProc* writer, CQVXRefOption* view) override;
    // 0 when empty; 1 when all files are requested or a file is not a
    // print, display or report file.
    int IsOutput(CQVXRefOption* view) const override;

    virtual int IsFind(const std::string& name, uint16_t org, uint16_t type) const;
    virtual int IsFind(const std::string& name) const {
        return m_Rows.Contains(&tagListFileData::BaseName, name);
    }
    virtual int IsFindAssign(const std::string& assign) const {
        return m_Rows.Contains(&tagListFileData::Assign, assign);
    }
    virtual void SetExtInfo(const std::string& s) { m_Rows.Set(&tagListFileData::ExtInfo, s); }
    virtual int AddData() { return m_Rows.Add(); }
    virtual void SetBaseName(const std::string& s) { m_Rows.Set(&tagListFileData::BaseName, s); }
    virtual void SetFileName(const std::string& s) { m_Rows.Set(&tagListFileData::FileName, s); }
    // Appends a record with an empty copy library; 1.
    virtual int AddRecordName(const std::string& name);
    // The copy library of the record added last; the invalid-argument
    // exception when the row has no record.
    virtual void SetCopy(const std::string& copy, const std::string& file);
    virtual void SetAssign(const std::string& s) { m_Rows.Set(&tagListFileData::Assign, s); }
    virtual void SetFileType(uint16_t type) { m_Rows.Set(&tagListFileData::FileType, type); }
    virtual void SetRecordType(uint8_t type) { m_Rows.Set(&tagListFileData::RecordType, type); }
    virtual void SetFileOrg(uint16_t org) { m_Rows.Set(&tagListFileData::FileOrg, org); }
    virtual void SetRecordLength(uint32_t length) { m_Rows.Set(&tagListFileData::RecordLength, length); }
    virtual void SetBlockLength(uint32_t length) { m_Rows.Set(&tagListFileData::BlockLength, length); }
    virtual int IsEmpty() const { return m_Rows.IsEmpty(); }
    virtual void SetFixComment(const std::string& s) { SetJpn(s); }
    virtual void AddCommentData(const std::string& name, const std::string& text) {
        m_Rows.AddComment(name, text);
    }
    virtual void SetJpn(const std::string& s) { m_Rows.Set(&tagListFileData::Jpn, s); }

    // The suffix that tells a further file of this name apart: "(02)" for the
    // second, "(03)" for the third, nothing for the first. Print, display
    // and report files count only when all files are requested.
    std::string CreateExtInfo(const std::string& name, CQVXRefOption* view, uint32_t number) const;

    const std::vector<tagListFileData>& GetRows() const { return m_Rows.Rows(); }

private:
    QVXListRows<tagListFileData> m_Rows;
};
