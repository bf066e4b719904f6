// The abstract document writer through which every document is written, and
// itself a minimal plain text writer with the backup-and-restore protocol
// that protects an existing target while a new document is written.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/common/CQVXStringArray.h"
#include "platform/archive/runtime_class.h"

class CQVXCsvItemStringDataArray;
class CQVXCsvToCopyStringDataArray;
class CQVXFlexComment;
class CQVXFmtStringDataArray;
class CQVXHeaderInfo;
class CQVXOOpKeywordArray;
class CQVXStringDataArray;
class CQVXTableItem;
class QVXTextFile;

class CQVXOutputProc : public platform::archive::Object {
    QVX_DECLARE_DYNCREATE(CQVXOutputProc, platform::archive::Object)

public:
    // Reasons left in the error code by a failed operation.
    enum {
        errCreate = 1,
        errOpen = 2,
        errClose = 3,
        errSave = 4,
        errWrite = 5,
        errCsvSplit = 6,
        errController = 7,
        errWordStart = 8,
        errExcelStart = 9,
        errWordEnd = 10,
        errExcelEnd = 11,
        errHeaderFooter = 12,
        errDefaultSettings = 13,
        errImage = 14,
        errPageBreak = 15,
    };
    // Caption kinds of WriteImage.
    enum {
        captionIOChart = 1,
        captionLayout = 2,
        captionSplitScroll = 3,
        captionNone4 = 4,
        captionNone5 = 5
    };
    // Title kinds of WriteStringTitle.
    enum { titleInheritance = 1, titleParameter = 2 };

    CQVXOutputProc();
    ~CQVXOutputProc() override;
    CQVXOutputProc(const CQVXOutputProc&) = delete;
    CQVXOutputProc& operator=(const CQVXOutputProc&) = delete;

    virtual int GetErrorCode() const { return m_nErrorCode; }
    // A new document at the path, the old file there moved aside first; a
    // success clears the error code of an earlier document.
    virtual int Create(const std::string& path, const std::string& templatePath);
    virtual int Open(const std::string& path, int readOnly);
    virtual int Close();
    virtual int Save();
    virtual int WriteString(const std::string& text, int newLine);
    virtual int WriteStringTitle(int kind);
    virtual int WriteImage(int captionKind, const std::string& picturePath, uint16_t pictureKind,
                           int newLine);
    virtual int WriteTable(int layout, const CQVXStringDataArray& rows);
    virtual int WriteFmtTable(uint32_t documentNo, const CQVXOOpKeywordArray& columns,
                              const CQVXFmtStringDataArray& rows);
    virtual int WriteCrossTable(int kind, const CQVXCsvItemStringDataArray& rows);
    virtual int WriteCrossTable(int kind, const CQVXCsvToCopyStringDataArray& rows);
    virtual int WritePageSeparate();
    virtual int EditHeaderFooter(const CQVXOOpKeywordArray& keywords);
    virtual int EditHeader(const CQVXHeaderInfo& header);
    // Moves an existing file at the path aside; 1 also when there is none.
    virtual int BackupFile(const std::string& path);
    // Puts every file moved aside for this document back in place.
    virtual int RestoreFile();
    // Deletes every file moved aside for this document.
    virtual void RemoveBackup();
    virtual void SetOption(int titleShading, int lineShading, int border);
    virtual int ReplaceTextA(const CQVXOOpKeywordArray& keywords);
    virtual uint32_t PrintOut(const CQVXStringArray& documents, const std::string& printer);
    virtual int WriteFlexCommentTable(const CQVXFlexComment* comment);
    virtual int DeleteLastCharacter();
    virtual void SetExtInfo(CQVXStringArray info);

    // The backup of the last file moved aside ("" when none) and the path it
    // came from.
    const std::string& GetBackupPath() const { return m_strBackupPath; }
    const std::string& GetBackedUpPath() const { return m_strBackedUpPath; }
    const std::string& GetTargetPath() const { return m_strTargetPath; }
    bool IsFileOpen() const { return m_pFile != nullptr; }

protected:
    void SetErrorCode(int code) { m_nErrorCode = code; }
    // The fixed table layouts, made on first use and kept for the writer's
    // lifetime.
    CQVXTableItem* GetTableItem();
    // Opens a new text file at the path after moving the old one aside,
    // without forgetting the files moved aside before (a further part of the
    // same document). 1 on success, else error code 1.
    int CreateTextFile(const std::string& path);
    // Forgets the paths and the files moved aside (a new document starts).
    void ResetPaths(const std::string& target);

    std::string m_strBackupPath;
    std::string m_strBackedUpPath;
    std::string m_strTargetPath;
    std::string m_strSpare;

private:
    void ReleaseFile(bool abort);

    // Every file moved aside for the document being written, in order: the
    // backup and the place it came from.
    std::vector<std::pair<std::string, std::string>> m_backups;
    std::unique_ptr<QVXTextFile> m_pFile;
    std::unique_ptr<CQVXTableItem> m_pTableItem;
    int m_nErrorCode = 0;
};
