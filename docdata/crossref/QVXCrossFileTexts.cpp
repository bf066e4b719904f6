// The file kind and organisation texts of the file cross-references.
#include "docdata/crossref/QVXCrossFileTexts.h"

#include "docdata/base/QVXDocStrings.h"
#include "docdata/crossref/QVXCrossStrings.h"

std::string QVXCrossFileKindText(int32_t fileType, bool& needsAllFiles) {
    static const int kKinds[] = {
        QVX_IDS_CRS_FILE_COBOL, QVX_IDS_CRS_FILE_BTRIEVE, QVX_IDS_CRS_FILE_TQX,
        QVX_IDS_CRS_FILE_PRINT, QVX_IDS_CRS_FILE_DISPLAY, QVX_IDS_CRS_FILE_REPORT,
    };
    needsAllFiles = fileType >= 3 && fileType <= 5;
    if (fileType < 0 || fileType > 5) return std::string();
    return QVXDocString(kKinds[fileType]);
}

std::string QVXCrossFileOrganizationText(uint32_t fileOrg, bool vsamNames) {
    struct Flag {
        uint32_t mask;
        int text;
        int vsamText;  // the text under the target resource 2, when it differs
    };
    static const Flag kFlags[] = {
        {0x80000000, QVX_IDS_CRS_ORG_PRINT, QVX_IDS_CRS_ORG_PHYSICAL},
        {0x40000000, QVX_IDS_CRS_ORG_TAPE, 0},
        {0x20000000, QVX_IDS_CRS_ORG_BINARY, 0},
        {0x10000000, QVX_IDS_CRS_ORG_RELATIVE, 0},
        // Any of the four direct organisations gives the text once.
        {0x0F000000, QVX_IDS_CRS_ORG_DIRECT, 0},
        {0x00800000, QVX_IDS_CRS_ORG_INDEXED, 0},
        {0x00400000, QVX_IDS_CRS_ORG_SEQ, QVX_IDS_CRS_ORG_VSAM_SEQ},
        {0x00200000, QVX_IDS_CRS_ORG_REL, QVX_IDS_CRS_ORG_VSAM_REL},
        {0x00100000, QVX_IDS_CRS_ORG_KEY, QVX_IDS_CRS_ORG_VSAM_KEY},
        {0x00004000, QVX_IDS_CRS_ORG_RDB_KEY, 0},
        {0x00002000, QVX_IDS_CRS_ORG_LINE_SEQ, 0},
        {0x00020000, QVX_IDS_CRS_ORG_DISPLAY, 0},
        {0x00010000, QVX_IDS_CRS_ORG_FORMAT_PRINT, 0},
        {0x00001000, QVX_IDS_CRS_ORG_SORT_MERGE, 0},
    };
    std::string text;
    for (const Flag& flag : kFlags) {
        if (!(fileOrg & flag.mask)) continue;
        if (!text.empty()) text += ' ';
        text += QVXDocString(vsamNames && flag.vsamText ? flag.vsamText : flag.text);
    }
    return text.empty() ? QVXDocString(QVX_IDS_CRS_ORG_NONE) : text;
}
