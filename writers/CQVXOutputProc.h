// The abstract document writer through which every document is written, and
// itself a minimal plain text writer with the backup-and-restore protocol
// that protects an existing target while a new document is written: a new
// document is written beside its target and put in place only when it is
// complete, and the old one keeps a second name until the new one stands.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/common/CQVXStringArray.h"
#include "platform/archive/runtime_class.h"
#include "platform/fs/file.h"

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
    // A new document for the path, written under a temporary name beside it
    // and put in place by a Close after a successful Save (a Close without
    // one gives the new document up). The old file there stays whole in
    // place meanwhile. A success clears the error code of an earlier
    // document.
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
    // Keeps an existing file at the path under a second, hidden name (a hard
    // link) until the document ends; the file itself stays in place. 1 also
    // when there is none; 0 when another program holds the file or the name
    // is not a regular file's (a folder, a link, a device).
    virtual int BackupFile(const std::string& path);
    // Gives the new document up and puts every kept file back under its name.
    virtual int RestoreFile();
    // Deletes the second names kept for this document.
    virtual void RemoveBackup();
    virtual void SetOption(int titleShading, int lineShading, int border);
    virtual int ReplaceTextA(const CQVXOOpKeywordArray& keywords);
    virtual uint32_t PrintOut(const CQVXStringArray& documents, const std::string& printer);
    virtual int WriteFlexCommentTable(const CQVXFlexComment* comment);
    virtual int DeleteLastCharacter();
    virtual void SetExtInfo(CQVXStringArray info);

    // The backup of the last file kept ("" when none) and the path it
    // belongs to.
    const std::string& GetBackupPath() const { return m_strBackupPath; }
    const std::string& GetBackedUpPath() const { return m_strBackedUpPath; }
    const std::string& GetTargetPath() const { return m_strTargetPath; }
    bool IsFileOpen() const { return m_pFile != nullptr; }
    // The file of the last failure and its system error number (errno; 0
    // when the failure gave none), for a message that names them.
    const std::string& GetErrorFile() const { return m_strErrorFile; }
    int GetErrorOsError() const { return m_nErrorOsError; }
    // Why the last PrintOut failed, as the application said it (the printer
    // and the cause; empty when it gave no reason).
    const std::string& GetPrintErrorText() const { return m_strPrintError; }

protected:
    void SetErrorCode(int code) { m_nErrorCode = code; }
    // Keeps the file and the system error of a failure: those of a file
    // exception, else the path given.
    void NoteFailure(const std::exception* e, const std::string& path);
    // Keeps the reason a failed print gave (an automation error's text).
    void NotePrintError(const std::exception* e);
    // The fixed table layouts, made on first use and kept for the writer's
    // lifetime.
    CQVXTableItem* GetTableItem();
    // Starts a new text file for the path after keeping the old one,
    // without forgetting the files kept before (a further part of the same
    // document). 1 on success, else error code 1.
    int CreateTextFile(const std::string& path);
    // Ends the text file being written as a finished part of the document:
    // it is put in place with the rest of the document by Close. 1 on
    // success, else error code 3.
    int EndTextFile();
    // A finished part is put in place under another name; the file at its
    // first name is then removed when the document is put in place.
    void RenamePart(const std::string& from, const std::string& to);
    // Forgets the paths and the files kept (a new document starts).
    void ResetPaths(const std::string& target);
    // The files the last Close put in place, and every file kept for the
    // document with the place it belongs to, until RemoveBackup.
    const std::vector<std::string>& GetPlacedFiles() const { return m_placed; }
    const std::vector<std::pair<std::string, std::string>>& GetBackups() const { return m_backups; }

    std::string m_strBackupPath;
    std::string m_strBackedUpPath;
    std::string m_strTargetPath;
    std::string m_strSpare;

private:
    void ReleaseFile(bool abort);
    // Drops the new files of the document that are not in place yet.
    void DiscardParts() noexcept;

    // Every file kept for the document being written, in order: the backup
    // and the place it belongs to.
    std::vector<std::pair<std::string, std::string>> m_backups;
    // For each backup, the descriptor that marks it as still wanted (-1
    // when none), so that no clean-up of leftovers takes it meanwhile.
    std::vector<int> m_backupMarks;
    void DropBackupMarks() noexcept;
    // Finished parts not yet in place, with the names they take.
    std::vector<std::pair<std::unique_ptr<QVXTextFile>, std::string>> m_parts;
    // Names this document put in place, and old names it no longer has.
    std::vector<std::string> m_placed;
    std::vector<std::string> m_obsolete;
    bool m_bSaved = false;  // Save succeeded: Close puts the document in place
    std::unique_ptr<QVXTextFile> m_pFile;
    // The old file at the name being written, held against other writers
    // as the open of the new one held it before.
    platform::fs::File m_hold;
    std::unique_ptr<CQVXTableItem> m_pTableItem;
    int m_nErrorCode = 0;
    std::string m_strErrorFile;
    int m_nErrorOsError = 0;
    std::string m_strPrintError;
};
