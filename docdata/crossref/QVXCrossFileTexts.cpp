// The file kind and organisation texts of the file cross-references.
#include "docdata/crossref/QVXCrossFileTexts.h"

#include "docdata/base/QVXDocStrings.h"
#include "docdata/crossref/QVXCrossStrings.h"
#include "outside/kcanalysis/include/kcanalysis.h"

// Turns the numeric type and organisation flags of a file into display texts from the string
// table. The kind is one lookup by index, while the organisation walks a flag table and joins the
// text of every match.
std::string QVXCrossFileKindText(int32_t fileType, bool& needsAllFiles) {
    static const int kKinds[] = {
        QVX_IDS_CRS_FILE_COBOL, QVX_IDS_CRS_FILE_BTRIEVE, QVX_IDS_CRS_FILE_TQX,
        QVX_IDS_CRS_FILE_PRINT, QVX_IDS_CRS_FILE_DISPLAY, QVX_IDS_CRS_FILE_REPORT,
    };
    // Set before the range check, so the caller gets a defined value even for a type without a
    // text: 7 gives false and an empty string.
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
    // Row order is the order of the texts in the result.
    static const Flag kFlags[] = {
        {KTA_ORG_PRINT, QVX_IDS_CRS_ORG_PRINT, QVX_IDS_CRS_ORG_PHYSICAL},
        {KTA_ORG_TAPE, QVX_IDS_CRS_ORG_TAPE, 0},
        {KTA_ORG_BINARY, QVX_IDS_CRS_ORG_BINARY, 0},
        {KTA_ORG_RELATIVE, QVX_IDS_CRS_ORG_RELATIVE, 0},
        // Any of the four direct organisations gives the text once.
        {KTA_ORG_DIRECT, QVX_IDS_CRS_ORG_DIRECT, 0},
        {KTA_ORG_INDEXED, QVX_IDS_CRS_ORG_INDEXED, 0},
        {KTA_ORG_SEQUENTIAL, QVX_IDS_CRS_ORG_SEQ, QVX_IDS_CRS_ORG_VSAM_SEQ},
        {KTA_ORG_VSAMRELATIVE, QVX_IDS_CRS_ORG_REL, QVX_IDS_CRS_ORG_VSAM_REL},
        {KTA_ORG_VSAMINDEXED, QVX_IDS_CRS_ORG_KEY, QVX_IDS_CRS_ORG_VSAM_KEY},
        {KTA_ORG_RDBINDEXED, QVX_IDS_CRS_ORG_RDB_KEY, 0},
        {KTA_ORG_LINESEQUENTIAL, QVX_IDS_CRS_ORG_LINE_SEQ, 0},
        {KTA_ORG_PRESENTATION, QVX_IDS_CRS_ORG_DISPLAY, 0},
        {KTA_ORG_PRINTFORMAT, QVX_IDS_CRS_ORG_FORMAT_PRINT, 0},
        {0x00001000, QVX_IDS_CRS_ORG_SORT_MERGE, 0},  // the engine's value of a sort-merge file
    };
    std::string text;
    for (const Flag& flag : kFlags) {
        // One common bit is enough, so a mask of several bits still adds its text once.
        if (!(fileOrg & flag.mask)) continue;
        if (!text.empty()) text += ' ';
        // A vsamText of 0 means there is no separate name, and the plain text serves both
        // settings.
        text += QVXDocString(vsamNames && flag.vsamText ? flag.vsamText : flag.text);
    }
    // Also reached when fileOrg has only bits that no row covers, not just when it is 0.
    return text.empty() ? QVXDocString(QVX_IDS_CRS_ORG_NONE) : text;
}
