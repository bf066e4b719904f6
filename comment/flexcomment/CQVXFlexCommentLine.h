// One line of a flexible comment: its kind, which chooses how writers lay it
// out, and its text columns.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "comment/flexcomment/CQVXFlexCommentColumn.h"
#include "comment/flexcomment/QVXInlineVersion.h"
#include "platform/archive/archive.h"

class CQVXFlexCommentLine : public platform::archive::Object, public QVXInlineVersion<1> {
    QVX_DECLARE_SERIAL(CQVXFlexCommentLine, platform::archive::Object,
                       1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    enum Kind : int32_t { TITLE = 1, SIMPLE = 2, TITLEWITHNUM = 3, ELEMENTWITHNUM = 4 };
    using ColumnList = std::vector<std::unique_ptr<CQVXFlexCommentColumn>>;

    // The kind is read from an archive.
    CQVXFlexCommentLine() = default;
    explicit CQVXFlexCommentLine(int kind) : m_nKind(kind) {}

    // Appends a copy of the text less one trailing line break (CR LF or LF).
    void AddColumn(const std::string& text);
    void AddColumn(int number);

    int GetKind() const { return m_nKind; }
    ColumnList& GetColumnList() { return m_columns; }
    const ColumnList& GetColumnList() const { return m_columns; }

    void Serialize(platform::archive::Archive& ar) override;
    void AssertValid() const {}

private:
    ColumnList m_columns;
    int32_t m_nKind = 0;
};

// The text without one trailing CR LF or LF.
std::string QVXStripLineBreak(const std::string& text);
