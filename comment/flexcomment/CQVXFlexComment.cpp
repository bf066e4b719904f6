// Conversion of a comment analysis result into lines and columns, the dump
// and the archive form of a flexible comment.
#include "comment/flexcomment/CQVXFlexComment.h"

#include <cstdio>
#include <string>

#include "comment/grammar/FlxDocument.h"
#include "comment/grammar/FlxPatternNode.h"
#include "comment/grammar/FlxTree.h"
#include "platform/archive/collections.h"
#include "platform/except/exceptions.h"

namespace {

// Turns the result tree of a comment analysis into an ordered list of lines, and dumps or archives
// that list. Create starts at the root, and CreateChild walks the children, choosing the kind of
// line by whether an item is fixed, repeated, has children or has a value. Repeated keywords
// become a numbered table: the first of a run writes the heading and later ones of the same name
// add rows. Create appends to the lines already there, so Free must come first if those are not
// wanted.
FlxDocumentNode* NodeOf(FlxTreeItem* item) {
    return static_cast<FlxDocumentNode*>(item->Data);
}

bool IsYes(const std::string& s) {
    return s == "YES";
}

// A result item whose keyword node is missing counts as a plain keyword.
bool IsFixed(FlxTreeItem* item) {
    FlxDocumentNode* n = NodeOf(item);
    return n && n->PatternNode && IsYes(n->PatternNode->FixedName);
}
bool IsRepeat(FlxTreeItem* item) {
    FlxDocumentNode* n = NodeOf(item);
    return n && n->PatternNode && IsYes(n->PatternNode->Repeat);
}
bool HasValue(FlxTreeItem* item) {
    FlxDocumentNode* n = NodeOf(item);
    // This is a flag of its own, not a test for empty text: an unrepeated leaf whose value is
    // empty still gets a SIMPLE line, with an empty second column.
    return n && n->HasValue;
}
std::string ValueOf(FlxTreeItem* item) {
    FlxDocumentNode* n = NodeOf(item);
    return n ? n->Value : std::string();
}

}  // namespace

int CQVXFlexComment::Free() {
    m_lines.clear();
    return 0;
}

void CQVXFlexComment::AddHead(CQVXFlexCommentLine* line) {
    m_lines.insert(m_lines.begin(), std::unique_ptr<CQVXFlexCommentLine>(line));
}

int CQVXFlexComment::Create(FlxDocument* doc, int) {
    if (!doc) return 0;
    FlxTree* tree = doc->GetTree();
    // A document without a root adds no lines. The return value is 0 on either path and tells the
    // caller nothing.
    if (tree->GetRoot()) CreateChild(tree, tree->GetRoot());
    return 0;
}

void CQVXFlexComment::CreateChild(FlxTree* tree, FlxTreeItem* item) {
    // Both variables belong to one level of the tree, so a repeated keyword inside a titled group
    // is numbered from 1 on its own.
    std::string previous;
    int counter = 0;
    for (FlxTreeItem* child : item->Children) {
        const std::string& name = child->Text;
        // Skips the item with its children and without touching previous, so a fixed item between
        // two repetitions does not break their run.
        if (IsFixed(child)) continue;
        const bool hasChildren = !child->Children.empty();
        if (!IsRepeat(child)) {
            if (hasChildren) {
                auto line = std::make_unique<CQVXFlexCommentLine>(CQVXFlexCommentLine::TITLE);
                line->AddColumn(name);
                Append(std::move(line));
                // The title has to be appended before this call, or the group's lines would come
                // above their own heading.
                CreateChild(tree, child);
            } else if (!HasValue(child)) {
                auto line = std::make_unique<CQVXFlexCommentLine>(CQVXFlexCommentLine::TITLE);
                line->AddColumn(name);
                Append(std::move(line));
            } else {
                auto line = std::make_unique<CQVXFlexCommentLine>(CQVXFlexCommentLine::SIMPLE);
                line->AddColumn(name);
                line->AddColumn(ValueOf(child));
                Append(std::move(line));
            }
        } else if (hasChildren) {
            // Makes one row from one repetition: the number, then the field values. The header
            // below leaves out fixed fields by the same test, which keeps values under their
            // captions; change both together.
            auto row = [&](int number) {
                auto line = std::make_unique<CQVXFlexCommentLine>(CQVXFlexCommentLine::ELEMENTWITHNUM);
                line->AddColumn(number);
                for (FlxTreeItem* field : child->Children)
                    if (!IsFixed(field)) line->AddColumn(ValueOf(field));
                Append(std::move(line));
            };
            // A change of name starts a new run. Items A, A, B give A's headings with rows 1 and
            // 2, then B's headings with row 1.
            if (name != previous) {
                counter = 0;
                auto title = std::make_unique<CQVXFlexCommentLine>(CQVXFlexCommentLine::TITLE);
                title->AddColumn(name);
                Append(std::move(title));
                auto header = std::make_unique<CQVXFlexCommentLine>(CQVXFlexCommentLine::TITLEWITHNUM);
                header->AddColumn(std::string("No."));
                for (FlxTreeItem* field : child->Children)
                    if (!IsFixed(field)) header->AddColumn(field->Text);
                Append(std::move(header));
                // The headings are written even for a keyword that occurs zero times; only row 1
                // is left out.
                if (!IsRepeatChildZeroTimes(tree, child)) row(counter = 1);
            } else {
                row(++counter);
            }
        } else if (!HasValue(child)) {
            auto line = std::make_unique<CQVXFlexCommentLine>(CQVXFlexCommentLine::TITLE);
            line->AddColumn(name);
            Append(std::move(line));
        } else {
            auto row = [&](int number) {
                auto line = std::make_unique<CQVXFlexCommentLine>(CQVXFlexCommentLine::ELEMENTWITHNUM);
                line->AddColumn(number);
                line->AddColumn(ValueOf(child));
                Append(std::move(line));
            };
            if (name != previous) {
                counter = 0;
                auto header = std::make_unique<CQVXFlexCommentLine>(CQVXFlexCommentLine::TITLEWITHNUM);
                header->AddColumn(std::string("No."));
                header->AddColumn(name);
                Append(std::move(header));
                // Here the keyword itself is the caption of the only value column, so no separate
                // title line is needed before the rows.
                if (!IsRepeatOwnZeroTimes(tree, child)) row(counter = 1);
            } else {
                row(++counter);
            }
        }
        // Set for unrepeated items too, so a keyword standing between two runs of the same name
        // makes the headings appear again.
        previous = name;
    }
}

bool CQVXFlexComment::IsRepeatChildZeroTimes(FlxTree* tree, FlxTreeItem* item) const {
    // Looks at fixed fields as well, so text in one of them keeps the row although the row does
    // not show it.
    for (FlxTreeItem* field : item->Children)
        if (!ValueOf(field).empty()) return false;
    FlxTreeItem* next = tree->GetNextSibling(item);
    return !next || next->Text != item->Text;
}

bool CQVXFlexComment::IsRepeatOwnZeroTimes(FlxTree* tree, FlxTreeItem* item) const {
    FlxTreeItem* next = tree->GetNextSibling(item);
    const bool empty = ValueOf(item).empty();
    // An empty item counts as zero occurrences only if no item of the same name follows. Values ""
    // and "v2" give an empty row 1 and row 2, while a lone "" gives the header only.
    if (!next) return empty;
    return empty && next->Text != item->Text;
}

void CQVXFlexComment::Dump() const {
    static const char* const kNames[] = {"", "TITLE/", "SIMPLE/", "TITLEWITHNUM/", "ELEMENTWITHNUM/"};
    std::string out = "Flex comment : " + std::to_string(m_lines.size()) + " lines.\n";
    int n = 0;
    for (const auto& line : m_lines) {
        const int kind = line->GetKind();
        out += "[" + std::to_string(++n) + "]";
        // The range test guards the name table, since a kind read from an archive can be any
        // number. A SIMPLE line with columns A and B prints as [1]SIMPLE/2, a tab, then =A / B.
        out += kind >= 1 && kind <= 4 ? kNames[kind] : "";
        const auto& cols = line->GetColumnList();
        out += std::to_string(cols.size()) + "\t=";
        for (size_t i = 0; i < cols.size(); ++i) {
            if (i) out += " / ";
            out += cols[i]->GetString();
        }
        if (!cols.empty()) out += "\n";
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}

void CQVXFlexComment::Serialize(platform::archive::Archive& ar) {
    if (ar.IsStoring()) {
        QVXWriteVersion(ar);
    } else if (QVXReadVersion(ar) != QVXGetVersion()) {
        // Thrown before the list is read, so a version mismatch leaves the present lines as they
        // are.
        throw platform::ArchiveException(platform::ArchiveException::badSchema, ar.GetFileName());
    }
    platform::archive::SerializeObjectList(ar, m_lines);
}
