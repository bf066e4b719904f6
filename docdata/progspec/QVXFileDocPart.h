// The fields and texts shared by the two documents of a file's records: the
// file's attributes, its comment and the header keywords.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "comment/flexcomment/CQVXFlexComment.h"
#include "docdata/progspec/CQVXFileAreaDef.h"
#include "request/CQVXOOpKeywordArray.h"

class CQVXRefOption;

class QVXFileDocPart {
public:
    enum { typeCobol = 0, typeBtrieve = 1, typeTQX = 2, typePrint = 3, typeDisplay = 4, typeReport = 5 };

    QVXFileDocPart();
    ~QVXFileDocPart();
    QVXFileDocPart(const QVXFileDocPart&) = delete;
    QVXFileDocPart& operator=(const QVXFileDocPart&) = delete;

    std::string GetFileName() const { return m_strFileName; }
    void SetFileName(const std::string& s) { m_strFileName = s; }
    std::string GetAssignName() const { return m_strAssignName; }
    void SetAssignName(const std::string& s) { m_strAssignName = s; }
    uint8_t GetRecordType() const { return m_byRecordType; }
    void SetRecordType(uint8_t v) { m_byRecordType = v; }
    uint32_t GetFileOrg() const { return m_dwFileOrg; }
    void SetFileOrg(uint32_t v) { m_dwFileOrg = v; }
    int GetFileType() const { return m_nFileType; }
    void SetFileType(int v) { m_nFileType = v; }
    uint32_t GetDataSize() const { return m_dwDataSize; }
    void SetDataSize(uint32_t v) { m_dwDataSize = v; }
    uint32_t GetBlockLength() const { return m_dwBlockLength; }
    void SetBlockLength(uint32_t v) { m_dwBlockLength = v; }
    std::string GetFileNameJpn() const { return m_strFileNameJpn; }
    std::string GetCommentFileName() const { return m_strFileNameJpn; }
    std::string GetFileNameAlias() const { return m_strFileNameJpn; }
    void SetFileNameJpn(const std::string& s) { m_strFileNameJpn = s; }
    void SetCommentFileName(const std::string& s) { m_strFileNameJpn = s; }

    CQVXFlexComment FlexComment;
    CQVXOOpKeywordArray Keywords;

protected:
    // The attributes, the comment and the keywords in archive order.
    void SerializePart(platform::archive::Archive& ar);
    // Print, display and report files are written only when all files are requested.
    bool IsDeviceFile() const;
    // The seven cells of the file header table.
    std::vector<std::string> FileHeaderRow(CQVXRefOption* view, bool useComment, bool convertJP) const;
    // The copy library of a record by name or by file.
    static std::string RecordCopyName(const CQVXFileAreaDef& record, CQVXRefOption* view);
    // The text of the organisation flag; the target resource 1 chooses the
    // short texts of the indexed, relative and sequential organisations.
    static std::string FileOrgText(uint32_t fileOrg, int targetResource);

private:
    std::string m_strFileName;
    std::string m_strAssignName;
    uint8_t m_byRecordType = 0;
    uint32_t m_dwFileOrg = 0;
    int m_nFileType = 0;
    uint32_t m_dwDataSize = 0;
    uint32_t m_dwBlockLength = 0;
    std::string m_strFileNameJpn;
};
