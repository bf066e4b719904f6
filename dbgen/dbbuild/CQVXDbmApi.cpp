// Database file operations over the analysis library binding.
#include "dbgen/dbbuild/CQVXDbmApi.h"

#include <cerrno>
#include <cstring>

#include "dbgen/dbbuild/QVXDbBuild.h"
#include "platform/except/exceptions.h"
#include "platform/fs/file.h"
#include "platform/fs/files.h"
#include "platform/fs/path.h"

namespace {

// A call counts as failed when at least one of the two types and two codes is not zero.
bool AnyCode(const tagKTAERRORINFO& e) {
    return e.oType != 0 || e.oCode != 0 || e.aType != 0 || e.aCode != 0;
}

// Deletes the file; a file that is not there counts as deleted.
bool RemoveIfThere(const std::string& path) {
    int err = 0;
    return platform::fs::RemoveFile(path, &err) || err == ENOENT;
}

}  // namespace

// The flag selects the file layout. With it set, DeleteDb and ExistDb work on the one plain file
// and CopyDbFile leaves the companion out; CreateDb goes by its SAI list instead.
CQVXDbmApi::CQVXDbmApi(int emptyFile) : m_bEmptyFile(emptyFile) {}

CQVXDbmApi::~CQVXDbmApi() = default;

std::string CQVXDbmApi::CompanionPath(const std::string& path) {
    return platform::fs::ReplaceExtension(path, QVX_DB_EXT_COMPANION);
}

int CQVXDbmApi::CopyDbFile(const std::string& from, const std::string& to) {
    if (!platform::fs::IsFile(from)) {
        m_strMessageId = "MS_DBM_ERR_0417";
        return 0;
    }
    if (!platform::fs::CopyFile(from, to, true)) {
        m_strMessageId = "MS_DBM_ERR_0418";
        return 0;
    }
    const std::optional<uint64_t> size = platform::fs::FileSize(from);
    // The companion is copied for a source with content only; an empty source is complete as a
    // single file.
    if (!m_bEmptyFile && size && *size > 0) {
        if (!platform::fs::CopyFile(CompanionPath(from), CompanionPath(to), true)) {
            // Takes back the first copy, so a failure does not leave a database at the target
            // without its companion.
            platform::fs::RemoveFile(to);
            m_strMessageId = "MS_DBM_ERR_0418";
            return 0;
        }
    }
    return 1;
}

int CQVXDbmApi::CreateDb(const std::string& path, unsigned int size, const char* const* saiList,
                         tagKTAERRORINFO* error) {
    // No SAI list means an empty file is wanted; opening with modeCreate makes it, and the library
    // is not called.
    if (!saiList) {
        try {
            platform::fs::File file(path, platform::fs::File::modeCreate | platform::fs::File::modeWrite |
                                              platform::fs::File::shareExclusive);
            file.Close();
        } catch (const platform::FileException&) {
            m_strMessageId = "MS_DBM_ERR_0415";
            return 0;
        }
        return 1;
    }
    tagKTAERRORINFO local{};
    // The caller may pass no error record; the local one then takes the codes the checks below
    // need.
    tagKTAERRORINFO& e = error ? *error : local;
    std::memset(&e, 0, sizeof e);
    const int result = KTACreateDB(size, path.c_str(), saiList);
    GetLastAPIError(&e);
    // Here the reason is in the error record, and the message id is left as it was.
    if (AnyCode(e)) return 0;
    if (!result) {
        // Refused without a reason given: no database was made.
        m_strMessageId = "MS_DBM_ERR_0423";
        return 0;
    }
    return 1;
}

int CQVXDbmApi::DeleteDb(const std::string& path, tagKTAERRORINFO* error) {
    if (m_bEmptyFile) {
        if (!RemoveIfThere(path)) {
            m_strMessageId = "MS_DBM_ERR_0416";
            return 0;
        }
        return 1;
    }
    tagKTAERRORINFO local{};
    tagKTAERRORINFO& e = error ? *error : local;
    std::memset(&e, 0, sizeof e);
    const int result = KTADeleteDB(path.c_str());
    GetLastAPIError(&e);
    // A missing companion does not make the deletion fail: the record is cleared so that the
    // caller sees no error, and the companion path is removed in case a file is there.
    if (e.oType == KTA_OTYPE_COMPANION && e.oCode == KTA_OCODE_MISSING) {
        std::memset(&e, 0, sizeof e);
        if (!RemoveIfThere(CompanionPath(path))) {
            m_strMessageId = "MS_DBM_ERR_0416";
            return 0;
        }
        return 1;
    }
    if (AnyCode(e)) return 0;
    if (!result) {
        m_strMessageId = "MS_DBM_ERR_0416";
        return 0;
    }
    return 1;
}

// Size tells the two layouts apart: a placeholder must have 0 bytes, a real database more than 0
// and a companion beside it.
int CQVXDbmApi::ExistDb(const std::string& path) {
    if (!platform::fs::IsFile(path)) return 0;
    const std::optional<uint64_t> size = platform::fs::FileSize(path);
    if (!size) return 0;
    if (m_bEmptyFile) return *size == 0 ? 1 : 0;
    return *size > 0 && platform::fs::IsFile(CompanionPath(path)) ? 1 : 0;
}
