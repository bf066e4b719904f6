// Entry files: classification by extension, SAI paths and the database
// source made from an entry.
#include "dbgen/devlink/CQVXEntEntryFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dbgen/devlink/CQVXEntInterface.h"
#include "platform/fs/files.h"
#include "platform/fs/native_name.h"
#include "platform/text/sjis.h"
#include "platform/ui/dialog.h"

namespace {

// Opens the file for reading to test it; a folder does not count.
bool CanOpenForReading(const std::string& path) {
    // The descriptor is closed again at once; O_CLOEXEC keeps it out of a program started in the
    // meantime.
    const int fd = ::open(platform::fs::NativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    // Opening a folder for reading succeeds on POSIX systems, so the file type has to be checked
    // as well.
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

}  // namespace

// Classifies first and takes over origin and path only once the extension is accepted. Kind and
// source type may already have changed when 0 is returned, so a refused entry should not be used
// further.
int CQVXEntEntryFiles::AddEntryFiles(CQVXEntInterface* owner, CQVXDbSource* origin, const char* path,
                                     const std::string& saiFolder, int expandMode) {
    if (!owner || !path) return 0;
    const std::string strPath(path);
    // An entry already typed as a folder by the caller keeps its type and kind and skips the
    // extension checks.
    if (m_bySourceType != QVX_SRC_FOLDER) {
        const std::string ext = QVXGetExtensionText(strPath);
        m_nKind = 0;
        if (platform::text::EqualsNoCase(ext, "prj")) {
            m_nKind = QVX_KIND_PROJECT;
            m_bySourceType = QVX_SRC_PROJECT;
        } else if (platform::text::EqualsNoCase(ext, "sai")) {
            m_nKind = QVX_KIND_PROJECT;
            m_bySourceType = QVX_SRC_SAI;
        } else if (platform::text::EqualsNoCase(ext, "hlv")) {
            m_nKind = QVX_KIND_HLV;
            m_bySourceType = QVX_SRC_HLV;
        }
        const struct {
            const std::string& list;
            int kind;
        } lists[] = {
            {owner->m_strProgramExt, QVX_KIND_PROGRAM}, {owner->m_strClassExt, QVX_KIND_CLASS},
            {owner->m_strMethodExt, QVX_KIND_CLASS},    {owner->m_strCopyExt, QVX_KIND_COPY},
            {owner->m_strFileDefExt, QVX_KIND_FILEDEF}, {owner->m_strScreenDefExt, QVX_KIND_FORM},
            {owner->m_strFormDefExt, QVX_KIND_FORM},
        };
        // The loop does not stop at a match, because one extension may stand in several lists: one
        // listed for programs and for copy libraries gets both kind bits. A match also replaces a
        // source type set above.
        for (const auto& l : lists) {
            if (MatchExtension(l.list, ext)) {
                m_nKind |= l.kind;
                m_bySourceType = QVX_SRC_PROGRAM;
            }
        }
        if (m_nKind == 0) {
            if (expandMode < 2) {
                owner->ReportMessage("MS_DBM_ERR_0242", ext, {}, 1);
                return 0;
            }
            if (owner->m_bAskUnknown) {
                const int answer = owner->ReportMessage("MS_DBM_ERR_0243", ext, {}, 1);
                // The file is refused whatever the answer is; the answer only decides whether the
                // owner asks again for later files. Quiet mode leaves the setting alone, as nobody
                // answered.
                if (!owner->m_bQuiet && answer != platform::ui::IDYES) owner->m_bAskUnknown = 0;
                return 0;
            }
        }
    }
    m_pOrigin = origin;
    m_strPath = strPath;
    // A SAI file is its own SAI path, so no name is derived and saiFolder is not used.
    if (m_bySourceType == QVX_SRC_SAI) {
        m_strSaiPath = strPath;
        return 1;
    }
    // Only mode 0 insists on a readable SAI file. ConvertSuffix stores the path it tried before
    // failing, so the message can name it.
    if (expandMode == 0) {
        if (!ConvertSuffix(saiFolder.c_str(), 0)) {
            owner->ReportMessage("MS_DBM_ERR_0212", m_strPath, m_strSaiPath, 2);
            return 0;
        }
        return 1;
    }
    // A nonzero mode goes in as noCheck, so this fills the name and folder and returns 1.
    return ConvertSuffix(saiFolder.c_str(), expandMode);
}

// For /w/src/PAY.cob the folder becomes /w/src and the name PAY.cob. With saiFolder /w/sai the SAI
// path is /w/sai/PAY.sai, without one /w/src/PAY.sai.
int CQVXEntEntryFiles::ConvertSuffix(const char* saiFolder, int noCheck) {
    const size_t slash = m_strPath.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : m_strPath.substr(0, slash + 1);
    m_strFileName = m_strPath.substr(dir.size());
    // A file directly under the root keeps "/" as its folder, which would otherwise become empty.
    m_strFolder = dir.size() > 1 ? dir.substr(0, dir.size() - 1) : dir;
    // Only the last extension is cut off: A.B.cob gives A.B.sai.
    const size_t dot = m_strFileName.rfind('.');
    const std::string name = dot == std::string::npos ? m_strFileName : m_strFileName.substr(0, dot);
    // m_strSaiPath is left as it was on this way out.
    if (noCheck || m_bySourceType >= QVX_SRC_FOLDER) return 1;

    const std::string folder = saiFolder ? saiFolder : "";
    if (!folder.empty())
        m_strSaiPath = folder + (folder.back() == '/' ? "" : "/") + name + ".sai";
    else
        m_strSaiPath = dir + name + ".sai";
    // The compiler may have spelt the extension in another case.
    const std::string found = platform::fs::ResolveCaseInsensitive(m_strSaiPath);
    if (!CanOpenForReading(found)) return 0;
    m_strSaiPath = found;
    return 1;
}

// The caller owns the new source, which gets no link to the origin and no exclusion mark. With
// usePath 0 the SAI path must have been filled before.
std::unique_ptr<CQVXDbSource> CQVXEntEntryFiles::ToCopySource(int usePath) const {
    auto source = std::make_unique<CQVXDbSource>();
    source->SetAdd(1);
    source->SetSourceType(m_bySourceType);
    source->SetSource(usePath ? m_strPath : m_strSaiPath);
    source->SetSection(m_bySection);
    source->SetQuotation(m_byQuotation);
    source->SetRecord(m_strRecord);
    source->SetReplace(m_strReplace);
    return source;
}
