// Lines of a flexible comment and their archive form.
#include "comment/flexcomment/CQVXFlexCommentLine.h"

#include "platform/archive/collections.h"
#include "platform/except/exceptions.h"
#include "platform/text/sjis.h"

// Strips a trailing line break from texts, stores them as the columns of a line, and archives the
// line. Numbers take the same path as decimal text, so 12 becomes the column "12". The archive
// holds version, kind and columns, and reading depends on that order.
std::string QVXStripLineBreak(const std::string& text) {
    // Stepping back by characters keeps a trail byte from being taken for a
    // line feed.
    size_t end = text.size();
    if (end == 0) return text;
    size_t last = platform::text::PrevChar(text, end);
    if (text[last] != '\n') return text;
    end = last;
    // A lone line feed leaves nothing to step back over. For "a" CR LF, end is 2 here and before
    // is 1, so "a" remains.
    if (end > 0) {
        size_t before = platform::text::PrevChar(text, end);
        if (text[before] == '\r') end = before;
    }
    return text.substr(0, end);
}

void CQVXFlexCommentLine::AddColumn(const std::string& text) {
    m_columns.push_back(std::make_unique<CQVXFlexCommentColumn>(QVXStripLineBreak(text).c_str()));
}

void CQVXFlexCommentLine::AddColumn(int number) {
    AddColumn(std::to_string(number));
}

void CQVXFlexCommentLine::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        QVXWriteVersion(ar);
        ar << m_nKind;
    } else {
        if (QVXReadVersion(ar) != QVXGetVersion())
            throw platform::ArchiveException(platform::ArchiveException::badSchema, ar.GetFileName());
        ar >> m_nKind;
    }
    platform::archive::SerializeObjectList(ar, m_columns);
}
