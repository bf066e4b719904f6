// Archive form of a flexible-comment column.
#include "comment/flexcomment/CQVXFlexCommentColumn.h"

#include "platform/except/exceptions.h"

// Archives a column as its class version followed by its text; on reading, a different version
// throws before the text is replaced.
void CQVXFlexCommentColumn::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        QVXWriteVersion(ar);
        ar << m_strText;
        return;
    }
    if (QVXReadVersion(ar) != QVXGetVersion())
        throw platform::ArchiveException(platform::ArchiveException::badSchema, ar.GetFileName());
    ar >> m_strText;
}
