// The analysed comment of one COBOL element laid out for printing: an ordered
// list of lines, built from the result tree of a comment analysis.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "comment/flexcomment/CQVXFlexCommentLine.h"
#include "comment/flexcomment/QVXInlineVersion.h"
#include "platform/archive/archive.h"

class FlxDocument;
class FlxTree;
class FlxTreeItem;

class CQVXFlexComment : public platform::archive::Object, public QVXInlineVersion<1> {
    QVX_DECLARE_SERIAL(CQVXFlexComment, platform::archive::Object, 1 | platform::archive::VERSIONABLE_SCHEMA)

public:
    using LineList = std::vector<std::unique_ptr<CQVXFlexCommentLine>>;

    CQVXFlexComment() = default;
    ~CQVXFlexComment() override { Free(); }
    CQVXFlexComment(const CQVXFlexComment&) = delete;
    CQVXFlexComment& operator=(const CQVXFlexComment&) = delete;

    int Free();
    LineList& GetLineList() { return m_lines; }
    const LineList& GetLineList() const { return m_lines; }
    // The comment owns the line from now on.
    void AddHead(CQVXFlexCommentLine* line);
    // Appends the lines made from the document's result tree; the integer
    // plays no part.
    int Create(FlxDocument* doc, int unused);
    void Dump() const;

    void Serialize(platform::archive::Archive& ar) override;
    void AssertValid() const {}

private:
    void CreateChild(FlxTree* tree, FlxTreeItem* item);
    bool IsRepeatChildZeroTimes(FlxTree* tree, FlxTreeItem* item) const;
    bool IsRepeatOwnZeroTimes(FlxTree* tree, FlxTreeItem* item) const;
    bool IsEmpty() const { return m_lines.empty(); }
    void Append(std::unique_ptr<CQVXFlexCommentLine> line) { m_lines.push_back(std::move(line)); }

    LineList m_lines;
};
