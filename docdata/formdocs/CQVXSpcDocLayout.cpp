// The base of the layout documents.
#include "docdata/formdocs/CQVXSpcDocLayout.h"

#include "writers/CQVXOutputProc.h"

// Stores the definition-wide layout settings behind the base document's fields and hands the
// rendered layout picture to a writer.
CQVXSpcDocLayout::CQVXSpcDocLayout() = default;
CQVXSpcDocLayout::CQVXSpcDocLayout(const CQVXSpcDocLayout& other) = default;
CQVXSpcDocLayout& CQVXSpcDocLayout::operator=(const CQVXSpcDocLayout& other) = default;
CQVXSpcDocLayout::~CQVXSpcDocLayout() = default;

void CQVXSpcDocLayout::Serialize(platform::archive::Archive& ar) {
    CQVXSpcFormDocData::Serialize(ar);
    QVXSerializeVersion(ar, *this, {1}, ar.GetFileName());
    QVXSerializeFields(ar, SizeLines, SizeColumns, DefSize, ItemControl, CodeKind, DecimalPoint,
                       SeparatorChar, Resident, DefForm, ProgNameForm, StoreSizeExt, BodyStartLine, BodyLines,
                       BodyRepeat, strMetaLayout);
}

int CQVXSpcDocLayout::SetLayoutImage(CQVXOutputProc* writer, uint16_t sizeCode) const {
    // A missing picture counts as success and is tested before the writer, so an empty path gives
    // 1 even with a null writer; with a path set, a null writer gives 0.
    if (strMetaLayout.empty()) return 1;
    if (!writer) return 0;
    return writer->WriteImage(CQVXOutputProc::captionLayout, strMetaLayout, sizeCode, 1) ? 1 : 0;
}
