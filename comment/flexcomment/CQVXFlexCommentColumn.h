// One text column of a flexible-comment line.
#pragma once

#include <cstdint>
#include <string>

#include "comment/flexcomment/QVXInlineVersion.h"
#include "platform/archive/archive.h"

// Holds one text of a line, set by the constructor or by Serialize and handed out as a copy, so
// callers cannot change the column through it.
class CQVXFlexCommentColumn : public platform::archive::Object, public QVXInlineVersion<1> {
    QVX_DECLARE_SERIAL(CQVXFlexCommentColumn, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    CQVXFlexCommentColumn() = default;
    // Null becomes an empty column; other text is copied up to its first zero byte.
    explicit CQVXFlexCommentColumn(const char* text) : m_strText(text ? text : "") {}

    std::string GetString() const { return m_strText; }

    void Serialize(platform::archive::Archive& ar) override;
    void AssertValid() const {}

private:
    std::string m_strText;
};
