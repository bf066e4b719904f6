// The fields and texts shared by the file area documents.
#include "docdata/progspec/QVXFileDocPart.h"

#include "docdata/progspec/QVXProgStrings.h"
#include "docdata/progspec/QVXProgText.h"
#include "outside/kcanalysis/include/kcanalysis.h"
#include "platform/text/sjis.h"
#include "request/CQVXRefOption.h"

using platform::text::Format;

// Holds one file's attributes with its comment and header keywords, saves and reloads them, and
// turns them into the cells of the file header table. SerializePart moves the same members that
// FileHeaderRow later formats, with FileOrgText supplying the organisation cell. Record type,
// organisation and file type stay raw codes in the members and become text only when a row is
// built.
QVXFileDocPart::QVXFileDocPart() = default;

QVXFileDocPart::~QVXFileDocPart() {
    Keywords.RemoveAll();
    FlexComment.Free();
}

// Reading has to follow the storing order exactly, or the values after the first mismatch come
// from the wrong bytes. A member added to one branch needs the same place in the other.
void QVXFileDocPart::SerializePart(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        ar << m_strFileName << m_strAssignName << m_byRecordType << m_dwFileOrg
           << static_cast<uint16_t>(m_nFileType) << m_dwDataSize << m_dwBlockLength << m_strFileNameJpn;
    } else {
        ar >> m_strFileName >> m_strAssignName >> m_byRecordType >> m_dwFileOrg;
        // The type was stored as 16 bits, so it is read as a word and widened to int. Reading a
        // full int here would eat into the data size that follows.
        m_nFileType = ar.ReadWord();
        ar >> m_dwDataSize >> m_dwBlockLength >> m_strFileNameJpn;
    }
    FlexComment.Serialize(ar);
    Keywords.Serialize(ar);
}

bool QVXFileDocPart::IsDeviceFile() const {
    return m_nFileType == typePrint || m_nFileType == typeDisplay || m_nFileType == typeReport;
}

std::string QVXFileDocPart::FileOrgText(uint32_t fileOrg, int targetResource) {
    const bool shortTexts = targetResource == 1;
    switch (fileOrg) {
        case 0x00001000: return QVXProgString(QVX_IDS_ORG_SORT_MERGE);  // the engine's sort-merge value
        case KTA_ORG_LINESEQUENTIAL: return QVXProgString(QVX_IDS_ORG_LINESEQ);
        case KTA_ORG_RDBINDEXED: return QVXProgString(QVX_IDS_ORG_RDB_IDX);
        case KTA_ORG_PRINTFORMAT: return QVXProgString(QVX_IDS_ORG_FORMAT_PRINT);
        case KTA_ORG_PRESENTATION: return QVXProgString(QVX_IDS_ORG_DISPLAY);
        case KTA_ORG_VSAMINDEXED:
            return QVXProgString(shortTexts ? QVX_IDS_ORG_IDX_SHORT : QVX_IDS_ORG_VSAM_IDX);
        case KTA_ORG_VSAMRELATIVE:
            return QVXProgString(shortTexts ? QVX_IDS_ORG_REL_SHORT : QVX_IDS_ORG_VSAM_REL);
        case KTA_ORG_SEQUENTIAL:
            return QVXProgString(shortTexts ? QVX_IDS_ORG_SEQ_SHORT : QVX_IDS_ORG_VSAM_SEQ);
        case KTA_ORG_INDEXED: return QVXProgString(QVX_IDS_ORG_INDEXED);
        // The switch compares the whole value, so these labels match one bit on its own and not a
        // combination of them.
        case 0x01000000:  // each bit of KTA_ORG_DIRECT
        case 0x02000000:
        case 0x04000000:
        case 0x08000000: return QVXProgString(QVX_IDS_ORG_DIRECT);
        case KTA_ORG_RELATIVE: return QVXProgString(QVX_IDS_ORG_RELATIVE);
        case KTA_ORG_BINARY: return QVXProgString(QVX_IDS_ORG_BINARY);
        case KTA_ORG_TAPE: return QVXProgString(QVX_IDS_ORG_TAPE);
        case KTA_ORG_PRINT: return QVXProgString(shortTexts ? QVX_IDS_ORG_PRINT : QVX_IDS_ORG_SEQ_PRINT);
        default: return QVXProgString(QVX_IDS_ORG_SEQ);
    }
}

std::vector<std::string> QVXFileDocPart::FileHeaderRow(CQVXRefOption* view, bool useComment,
                                                       bool convertJP) const {
    std::string kind;
    // The string ids are taken as consecutive in the order of the enum, so typePrint (3) gives
    // QVX_IDS_FILE_COBOL + 3. Any other type leaves the cell empty.
    if (m_nFileType >= typeCobol && m_nFileType <= typeReport)
        kind = QVXProgString(QVX_IDS_FILE_COBOL + m_nFileType);
    std::string format;
    switch (m_byRecordType) {
        case KTA_RECFMT_U: format = QVXProgString(QVX_IDS_REC_U); break;
        case KTA_RECFMT_VARIABLE: format = QVXProgString(QVX_IDS_REC_VARIABLE); break;
        case KTA_RECFMT_S: format = QVXProgString(QVX_IDS_REC_S); break;
        case KTA_RECFMT_NONE:
        case KTA_RECFMT_FIXED: format = QVXProgString(QVX_IDS_REC_FIXED); break;
        default: break;
    }
    return {QVXNameWithComment(QVXFileNameDisplay(m_strFileName, view->GetOutFileNameOpSpc()),
                               m_strFileNameJpn, useComment, convertJP),
            m_strAssignName,
            kind,
            FileOrgText(m_dwFileOrg, view->GetTargetResource()),
            format,
            Format("%u", m_dwDataSize),
            Format("%u", m_dwBlockLength)};
}

// Option 1 shows the copy name unchanged. Otherwise the file name option decides between the whole
// copy path and its last part, so "lib/A.cpy" may appear as "A.cpy".
std::string QVXFileDocPart::RecordCopyName(const CQVXFileAreaDef& record, CQVXRefOption* view) {
    if (view->GetOutCopyNameOpSpc() == 1) return record.GetCopyName();
    return QVXFileNameDisplay(record.GetCopyFileName(), view->GetOutFileNameOpSpc());
}
