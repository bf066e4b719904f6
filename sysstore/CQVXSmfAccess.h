// Access to one system management file: exclusive open, lock on its first
// byte, reading and writing the whole tree, and the base-information merge.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/fs/file.h"
#include "sysstore/CQVXSysManage.h"

class CQVXSmfAccess : public CQVXSmfObject {
    QVX_DECLARE_DYNAMIC(CQVXSmfAccess, CQVXSmfObject)

public:
    // Modes of OpenSmf.
    enum : unsigned { modeCreate = 1, modeRead = 2, modeReadWrite = 4, modeWrite = 8 };

    CQVXSmfAccess() = default;
    // Destroys the tree ReadSmf built and closes the file if still open.
    ~CQVXSmfAccess() override;
    CQVXSmfAccess(const CQVXSmfAccess&) = delete;
    CQVXSmfAccess& operator=(const CQVXSmfAccess&) = delete;

    // Opens the file for exclusive use; with lock nonzero also locks byte 0.
    int OpenSmf(const char* path, unsigned mode, unsigned lock);
    // Reads the whole tree; with a base-information path, merges that file's
    // document definition map into it. The tree stays this object's.
    CQVXSysManage* ReadSmf(const char* baseInfoPath);
    // Writes the given tree, or the one read when null. The new content
    // goes to a temporary file in the same folder, which replaces the file
    // only once it is complete, opened and locked as the file was. A file
    // keeps its own system: a tree of another system id, or the tree read
    // from another file whose id this one is not known to hold, is refused
    // (QVX_SMF_ERR_ARG) and the file stays as it was.
    int WriteSmf(CQVXSysManage* root);
    // Releases the lock if held and closes the file.
    int CloseSmf();

protected:
    // Seams for tests: every write of a new file's bytes and the lock calls.
    virtual void WriteFileBytes(platform::fs::File& file, const void* buffer, size_t count);
    virtual void LockFirstByte(platform::fs::File& file);
    virtual void UnlockFirstByte(platform::fs::File& file);

private:
    int Open(const char* path, unsigned mode, unsigned lock, unsigned share);
    // Whether root may replace the open file's content.
    bool IsOwnSystem(CQVXSysManage* root);
    // The system id of the open file, read from it when this object has not
    // learnt it; false when it cannot be told.
    bool OpenFileSystemId(std::string& id);

    platform::fs::File m_file;
    std::string m_strPath;
    // A file created by this open exists only under this temporary name
    // until its first write puts the complete file in place.
    std::string m_strPlaceholder;
    unsigned m_nOpenFlags = 0;
    uint32_t m_nLock = 0;
    std::unique_ptr<CQVXSysManage> m_pSysManage;
    // The file (device, inode) m_pSysManage was read from or last written to.
    bool m_bTreeFileKnown = false;
    uint64_t m_nTreeDevice = 0, m_nTreeInode = 0;
    // The system id the open file holds, once read or written through this open.
    bool m_bFileIdKnown = false;
    std::string m_strFileId;
};
