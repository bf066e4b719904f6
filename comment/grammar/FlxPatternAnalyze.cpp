// Analysis of a comment text against a loaded grammar into a result tree.
#include <cstring>
#include <memory>
#include <new>

#include "comment/grammar/FlxDocument.h"
#include "comment/grammar/FlxPattern.h"
#include "platform/text/sjis.h"

namespace txt = platform::text;

// Converts a byte count into a count of whole characters, because searches report character
// positions while offsets into the text are bytes. One double-byte character followed by "a" gives
// 2 for 3 bytes, 1 for 2 bytes and 0 for 1 byte. Null text, a negative count or a text that ends
// before the counted bytes gives -1.
int FlxPattern::ZelByteLenToLen(const char* text, int bytes) {
    if (!text || bytes < 0) return -1;
    int n = 0;
    for (int i = 0; i < bytes;) {
        if (text[i] == '\0') return -1;
        // A lead byte at the last counted byte is not a whole character.
        if (txt::IsLeadByte(text[i]) && text[i + 1] != '\0') {
            if (i + 1 >= bytes) break;
            i += 2;
        } else {
            ++i;
        }
        ++n;
    }
    return n;
}

// The reverse of ZelByteLenToLen: the byte offset behind the given number of characters. Asking
// for exactly as many characters as the text has is valid and yields its byte size; one more gives
// -1, which callers must test before using the result as an offset.
int FlxPattern::ZelLenToByteLen(const char* text, int chars) {
    if (!text || chars < 0) return -1;
    int i = 0;
    for (int n = 0; n < chars; ++n) {
        if (text[i] == '\0') return -1;
        i += (txt::IsLeadByte(text[i]) && text[i + 1] != '\0') ? 2 : 1;
    }
    return i;
}

// Copies the text into a new document and walks the grammar tree over it through SetDocumentTree.
// The caller receives the document; on failure it gets null and the code in err. Result nodes
// refer to this copy and to the pattern's own nodes, so the pattern has to stay loaded while the
// result is read. Null text is analysed as an empty one.
FlxDocument* FlxPattern::Analyze(const char* text, FlxError* err) {
    if (err) err->SetError(0, "");
    Error.SetError(0, "");
    const char* src = text ? text : "";
    auto* doc = new (std::nothrow) FlxDocument;
    size_t len = std::strlen(src);
    char* copy = doc ? new (std::nothrow) char[len + 1] : nullptr;
    // Either allocation failing ends here, since copy stays null when doc could not be created.
    if (!copy) {
        delete doc;
        GetErrorMessage(4000, "");
        if (err) *err = Error;
        return nullptr;
    }
    std::memcpy(copy, src, len + 1);
    doc->Text = copy;
    doc->Pattern = this;
    int ok = SetDocumentTree(doc);
    if (err) *err = Error;
    if (!ok) {
        doc->Free(nullptr);
        delete doc;
        return nullptr;
    }
    return doc;
}

int FlxPattern::SetDocumentTree(FlxDocument* doc) {
    FlxTreeItem* root = Tree.GetRoot();
    if (!root) {
        GetErrorMessage(3000, "");
        return 0;
    }
    // These three variables form a cursor passed by reference: each keyword consumes its part and
    // leaves the rest to its next sibling.
    const char* text = doc->Text;
    int offset = 0, length = static_cast<int>(std::strlen(doc->Text));
    return SetDocumentTraverse(doc, text, offset, length, nullptr, root);
}

// One half of a mutual recursion: SetFlxDocumentNode records the occurrences of a keyword and
// calls back here for each child it descends into.
int FlxPattern::SetDocumentTraverse(FlxDocument* doc, const char*& text, int& offset, int& length,
                                    FlxTreeItem* parent, FlxTreeItem* grammarItem) {
    auto* node = static_cast<FlxPatternNode*>(grammarItem->Data);
    if (!node) {
        GetErrorMessage(3000, "");
        return 0;
    }
    return SetFlxDocumentNode(doc, text, offset, length, parent, grammarItem, node);
}

// Turns a start match into the character position where the occurrence begins. For a match at 4 of
// length 2, "YES" gives 4, so the match belongs to the occurrence, and "NO" gives 6. Any other
// value leaves the position at 0.
int FlxPattern::StartPatternFindExec(tagZELFINDINFO* find, const char* text, const std::string& included,
                                     int* pos, int* len) {
    *pos = 0;
    *len = 0;
    if (!OnFindExec(find, text)) return 0;
    if (included == "YES") {
        *pos = find->nFoundPos;
        *len = find->nFoundLen;
    } else if (included == "NO") {
        *pos = find->nFoundPos + find->nFoundLen;
    }
    return 1;
}

// The mirror image for the end: a match at 4 of length 2 gives 6 with "YES" and 4 with "NO". Any
// other value leaves 0.
int FlxPattern::EndPatternFindExec(tagZELFINDINFO* find, const char* text, const std::string& included,
                                   int* pos, int* len) {
    *pos = 0;
    *len = 0;
    if (!OnFindExec(find, text)) return 0;
    if (included == "YES") {
        *pos = find->nFoundPos + find->nFoundLen;
    } else if (included == "NO") {
        *pos = find->nFoundPos;
        *len = find->nFoundLen;
    }
    return 1;
}

namespace {

// The line-end bytes among the last two bytes of a text, in order.
std::string LineEndTail(const std::string& s) {
    // Both bytes are tested separately, so "\r\n" is returned whole and a lone "\n" at the end as
    // itself.
    std::string out;
    size_t n = s.size();
    if (n >= 2 && (s[n - 2] == '\r' || s[n - 2] == '\n')) out += s[n - 2];
    if (n >= 1 && (s[n - 1] == '\r' || s[n - 1] == '\n')) out += s[n - 1];
    return out;
}

}  // namespace

// Applies one deletion rule to the node's current text, so several rules work on each other's
// results in order. HEAD only narrows Offset and Length; the other types build a new string in
// Value and set Changed. A rule that matches nothing leaves the node as it was, and the result is
// 1 in every case.
int FlxPattern::DeletePatternFindExec(FlxDelete* rule, FlxDocumentNode* node) {
    if (!rule || !node->Text) return 1;
    // The copy bounds the search to the node's window, and it stays valid when takeText overwrites
    // Value, into which node->Text may already point.
    const std::string t(node->Text + node->Offset, static_cast<size_t>(node->Length));
    const std::string& type = rule->DeleteType;
    tagZELFINDINFO* f = &rule->Find;
    auto bytesOf = [&](int chars) { return ZelLenToByteLen(t.c_str(), chars); };
    auto takeText = [&](std::string s) {
        node->Changed = 1;
        node->Value = std::move(s);
        node->Text = node->Value.c_str();
        node->Offset = 0;
        node->Length = static_cast<int>(node->Value.size());
    };

    if (type == "HEAD") {
        f->nStartPos = 0;
        f->nDirection = 0;
        // The search may also hit further on; only a match at position 0 counts as the head.
        if (OnFindExec(f, t.c_str()) && f->nFoundPos == 0) {
            int b = bytesOf(f->nFoundLen);
            if (b > 0) node->Offset += b, node->Length -= b;
        }
        return 1;
    }
    const bool tail = type == "TAIL";
    if (!tail && type != "LINEHEAD" && type != "LINETAIL" && type != "ANYWHERE") return 1;

    std::string out;
    int from = 0;  // character position behind the previous match
    int lastStart = -1, lastEnd = -1;
    for (;;) {
        f->nStartPos = from;
        f->nDirection = 0;
        if (!OnFindExec(f, t.c_str()) || f->nFoundLen <= 0) break;  // an empty match would never progress
        int start = f->nFoundPos, end = f->nFoundPos + f->nFoundLen;
        if (!tail) {
            // Keeps the text between the previous match and this one. Deleting "*" from "a*b*c"
            // appends "a", then "b", and the rest "c" follows after the loop.
            int a = bytesOf(from), b = bytesOf(start), c = bytesOf(end);
            out.append(t, static_cast<size_t>(a), static_cast<size_t>(b - a));
            // A match at a line's tail can include the line end; putting that back keeps the next
            // line from being joined on.
            if (type == "LINETAIL")
                out += LineEndTail(t.substr(static_cast<size_t>(b), static_cast<size_t>(c - b)));
        }
        lastStart = start;
        lastEnd = end;
        from = end;
    }
    if (lastEnd < 0) return 1;
    if (tail) {
        if (lastEnd != ZelByteLenToLen(t.c_str(), static_cast<int>(t.size()))) return 1;
        takeText(t.substr(0, static_cast<size_t>(bytesOf(lastStart))) + LineEndTail(t));
        return 1;
    }
    out.append(t, static_cast<size_t>(bytesOf(from)), std::string::npos);
    takeText(std::move(out));
    return 1;
}

// Finds the occurrences of one keyword inside the window, adds a result node for each and descends
// into the children. On return, offset and length describe what is left behind the last
// occurrence. Returns 0 only on an error; a keyword that is not found still gets an empty node and
// counts as success.
int FlxPattern::SetFlxDocumentNode(FlxDocument* doc, const char*& text, int& offset, int& length,
                                   FlxTreeItem* parent, FlxTreeItem* grammarItem, FlxPatternNode* pnode) {
    // Field items have no search of their own; CutFields fills them from their parent's text.
    if (pnode->ElementType == "FIELDITEM") return 1;
    FlxPatternNode node = *pnode;  // the start positions set below stay in the copy
    const char* const T = text;
    // The end of the window in bytes, exclusive. It stays fixed while the start moves forward with
    // each pass.
    const int E = offset + length;
    int winOff = offset, winLen = length;
    int occurrences = 0;
    int lastEnd = offset;
    const bool hasChildren = !grammarItem->Children.empty();

    for (int pass = 1;; ++pass) {
        // Searching a copy keeps matches from running past the window. Positions found in it count
        // characters from winOff, not from the start of T.
        const std::string wt(T + winOff, static_cast<size_t>(winLen));
        bool found = false;
        int startPos = 0, endPos = 0, dummy = 0;
        if (node.ElementType == "STARTEND") {
            if (node.StartPattern[0].empty()) {
                found = true;
            } else {
                // The alternatives are tried in order and the first that matches wins, even if a
                // later one would match earlier in the text. The first empty pattern ends the
                // list.
                for (int i = 0; i < 3 && !node.StartPattern[i].empty() && !found; ++i) {
                    node.StartFind[i].nStartPos = 0;
                    node.StartFind[i].nDirection = 0;
                    found = StartPatternFindExec(&node.StartFind[i], wt.c_str(), node.StartPatternIncluded,
                                                 &startPos, &dummy) != 0;
                }
            }
            if (found) {
                if (node.EndPattern[0].empty()) {
                    endPos = ZelByteLenToLen(wt.c_str(), static_cast<int>(wt.size()));
                } else {
                    bool endFound = false;
                    for (int i = 0; i < 3 && !node.EndPattern[i].empty() && !endFound; ++i) {
                        // The end is looked for from the start boundary onwards, so an end mark
                        // before the start is ignored.
                        node.EndFind[i].nStartPos = startPos;
                        node.EndFind[i].nDirection = 0;
                        endFound = EndPatternFindExec(&node.EndFind[i], wt.c_str(), node.EndPatternIncluded,
                                                      &endPos, &dummy) != 0;
                    }
                    found = endFound;
                }
            }
            // Prevents a negative length, for instance when EndPatternIncluded is neither "YES"
            // nor "NO" and endPos stays 0.
            if (found && endPos < startPos) found = false;
        } else if (node.ElementType == "ITSELF") {
            // Here the match itself is the occurrence; end patterns and the included settings play
            // no part.
            for (int i = 0; i < 3 && !node.StartPattern[i].empty() && !found; ++i) {
                node.StartFind[i].nStartPos = 0;
                node.StartFind[i].nDirection = 0;
                if (OnFindExec(&node.StartFind[i], wt.c_str())) {
                    found = true;
                    startPos = node.StartFind[i].nFoundPos;
                    endPos = startPos + node.StartFind[i].nFoundLen;
                }
            }
        }
        int occOff = winOff, occLen = 0;
        if (found) {
            int a = ZelLenToByteLen(wt.c_str(), startPos), b = ZelLenToByteLen(wt.c_str(), endPos);
            if (a < 0 || b < 0) {
                found = false;
            } else {
                occOff = winOff + a;
                occLen = b - a;
            }
        }

        // From the second pass on, a missing match simply ends the repetition, and the gap since
        // the previous occurrence decides whether the new one still belongs to it. Text before the
        // first occurrence is skipped without such a test.
        if (pass > 1) {
            if (!found) break;
            if (occOff != lastEnd) {
                bool stop = false;
                // "YES" stops at any gap, "TRUE" when the gap is exactly the break pattern, and
                // "FALSE" when it is anything else. Other values let the repetition jump over
                // gaps.
                if (node.RepeatBreak == "YES") {
                    stop = true;
                } else if (node.RepeatBreak == "TRUE" || node.RepeatBreak == "FALSE") {
                    node.BreakFind.nStartPos = ZelByteLenToLen(T, lastEnd);
                    node.BreakFind.nDirection = 0;
                    bool exact = false;
                    if (OnFindExec(&node.BreakFind, T)) {
                        int gapStart = ZelByteLenToLen(T, lastEnd);
                        int bytes = ZelLenToByteLen(T + lastEnd, node.BreakFind.nFoundLen);
                        // The match must start at the gap and cover it completely: with lastEnd 10
                        // and occOff 12, it has to begin at byte 10 and span 2 bytes.
                        exact = node.BreakFind.nFoundPos == gapStart && bytes == occOff - lastEnd;
                    }
                    stop = node.RepeatBreak == "TRUE" ? exact : !exact;
                }
                if (stop) {
                    // The occurrence that stops the repetition gets no node, but the cursor moves
                    // behind it.
                    lastEnd = occOff + occLen;
                    break;
                }
            }
        }

        // Record the occurrence (in pass 1 also when nothing was found).
        auto rn = std::unique_ptr<FlxDocumentNode>(new (std::nothrow) FlxDocumentNode);
        if (!rn) return GetErrorMessage(4000, ""), 0;
        rn->PatternNode = pnode;
        rn->Text = T;
        rn->Offset = occOff;
        rn->Length = occLen;
        for (int i = 0; i < node.DeleteInfoNumber && i < 4; ++i)
            DeletePatternFindExec(node.DeleteRule[i], rn.get());
        ++occurrences;

        const char* subText;
        int subOff, subLen;
        if (rn->Changed) {
            // A HEAD rule that runs after a rewriting rule leaves Offset inside Value, so the
            // remaining part is cut out again. Text is then cleared because it pointed into the
            // old buffer.
            rn->Value = std::string(rn->Text + rn->Offset, static_cast<size_t>(rn->Length));
            rn->Offset = 0;
            rn->Text = nullptr;
            if (!hasChildren) rn->HasValue = 1;
            subText = rn->Value.c_str();
            subOff = 0;
            subLen = rn->Length;
        } else {
            subText = rn->Text;
            subOff = rn->Offset;
            subLen = rn->Length;
            if (!hasChildren) {
                rn->Value = std::string(rn->Text + rn->Offset, static_cast<size_t>(rn->Length));
                rn->HasValue = 1;
            }
        }
        FlxTreeItem* item = doc->Tree.InsertAfter(node.Name, parent, static_cast<FlxTreeItem*>(nullptr));
        if (!item) return GetErrorMessage(4000, ""), 0;
        FlxDocumentNode* raw = rn.release();
        item->Data = raw;
        // Value's text may have moved with the release; take it afresh.
        if (raw->Changed) subText = raw->Value.c_str();

        if (hasChildren) {
            // CutFields may remove and free item together with its node, so neither may be used
            // after this call.
            if (node.Field == "PARENT") {
                if (!CutFields(doc, item, grammarItem, node,
                               std::string(subText + subOff, static_cast<size_t>(subLen))))
                    return 0;
            } else {
                const char* cText = subText;
                int cOff = subOff, cLen = subLen;
                for (FlxTreeItem* child : grammarItem->Children) {
                    auto* cn = static_cast<FlxPatternNode*>(child->Data);
                    if (!cn) return GetErrorMessage(3000, ""), 0;
                    if (cn->ElementType == "FIELDITEM") continue;
                    // The children share a cursor of their own and normally follow one another.
                    // Order "NO" sets it back to the whole occurrence, so that child may lie
                    // anywhere in it.
                    if (cn->Order == "NO") cText = subText, cOff = subOff, cLen = subLen;
                    if (!SetDocumentTraverse(doc, cText, cOff, cLen, item, child)) return 0;
                }
            }
        }

        if (!found) {
            // Nothing in pass 1: the window goes back unchanged.
            return 1;
        }
        const int passStart = winOff;
        // Uses the extent found before the deletion rules ran; they change the recorded text,
        // never the cursor.
        lastEnd = occOff + occLen;
        // A pass that consumed nothing would repeat itself forever.
        if (node.Repeat == "YES" && occurrences != node.RepeatBreakCount && lastEnd < E &&
            lastEnd > passStart) {
            winOff = lastEnd;
            winLen = E - lastEnd;
            continue;
        }
        break;
    }
    // For a window at 10 of length 30 whose last occurrence ends at 25, the next sibling gets
    // offset 25 and length 15.
    offset = lastEnd;
    length = E - lastEnd;
    return 1;
}

// Splits an occurrence into the field items below it. The first FieldChild - 1 fields end at a
// delimiter, the next takes the remainder and surplus ones stay empty. With "," as delimiter and
// FieldChild 3, "a,b,c,d" gives "a", "b" and "c,d". Positions p and q count characters.
int FlxPattern::CutFields(FlxDocument* doc, FlxTreeItem* resultItem, FlxTreeItem* grammarItem,
                          FlxPatternNode& node, const std::string& F) {
    const char* f = F.c_str();
    int p = 0;
    node.SpaceHeadFind.nStartPos = 0;
    node.SpaceHeadFind.nDirection = 0;
    // Only blanks at the very start are skipped, not those of a later line.
    if (OnFindExec(&node.SpaceHeadFind, f) && node.SpaceHeadFind.nFoundPos == 0)
        p = node.SpaceHeadFind.nFoundLen;

    auto addField = [&](FlxTreeItem* child, FlxPatternNode* cn, const std::string& value) -> int {
        auto rn = std::unique_ptr<FlxDocumentNode>(new (std::nothrow) FlxDocumentNode);
        if (!rn) return GetErrorMessage(4000, ""), 0;
        rn->PatternNode = cn;
        rn->HasValue = 1;
        rn->Value = value;
        // The deletion rules work on Text, Offset and Length, so these point at Value until the
        // rules are done.
        rn->Text = rn->Value.c_str();
        rn->Offset = 0;
        rn->Length = static_cast<int>(rn->Value.size());
        for (int i = 0; i < cn->DeleteInfoNumber && i < 4; ++i)
            DeletePatternFindExec(cn->DeleteRule[i], rn.get());
        // Copied out before Value is replaced, because Text usually points into Value itself.
        std::string result(rn->Text + rn->Offset, static_cast<size_t>(rn->Length));
        rn->Value = std::move(result);
        rn->Length = static_cast<int>(rn->Value.size());
        rn->Text = nullptr;
        rn->Offset = 0;
        FlxTreeItem* item =
            doc->Tree.InsertAfter(child->Text, resultItem, static_cast<FlxTreeItem*>(nullptr));
        if (!item) return GetErrorMessage(4000, ""), 0;
        item->Data = rn.release();
        return 1;
    };
    // Cuts a character range out of F; a negative toChar means up to the end, and a start beyond
    // the end gives an empty string.
    auto sub = [&](int fromChar, int toChar) {
        int a = ZelLenToByteLen(f, fromChar),
            b = toChar < 0 ? static_cast<int>(F.size()) : ZelLenToByteLen(f, toChar);
        if (a < 0) a = static_cast<int>(F.size());
        if (b < a) b = a;
        return F.substr(static_cast<size_t>(a), static_cast<size_t>(b - a));
    };

    int k = 0;
    bool lastDone = false;
    for (FlxTreeItem* child : grammarItem->Children) {
        auto* cn = static_cast<FlxPatternNode*>(child->Data);
        if (!cn) return GetErrorMessage(3000, ""), 0;
        // If a later delimiter is missing, control falls through and the remainder becomes the
        // last field. "a,b" with FieldChild 3 gives "a", "b" and an empty third field.
        if (!lastDone && k < node.FieldChild - 1) {
            node.DelimiterFind.nStartPos = p;
            node.DelimiterFind.nDirection = 0;
            if (OnFindExec(&node.DelimiterFind, f)) {
                int q = node.DelimiterFind.nFoundPos, l = node.DelimiterFind.nFoundLen;
                if (!addField(child, cn, sub(p, q))) return 0;
                p = q + l;
                ++k;
                continue;
            }
            if (k == 0) {
                // No delimiter at all: the occurrence goes, without fields.
                if (resultItem->Parent)
                    doc->Tree.Remove(resultItem);
                else
                    doc->Tree.Root = nullptr;
                // Freed only after it has been unlinked, so the tree keeps no pointer to it. The
                // missing delimiter is not an error, hence the 1.
                FlxDocument::FreeTraverse(resultItem);
                return 1;
            }
        }
        if (!lastDone && (k <= node.FieldChild - 1 || k < node.FieldChild)) {
            // The last field: up to trailing blanks, or to the end; never past a line end.
            std::string value;
            node.SpaceTailFind.nStartPos = p;
            node.SpaceTailFind.nDirection = 0;
            if (OnFindExec(&node.SpaceTailFind, f))
                value = sub(p, node.SpaceTailFind.nFoundPos);
            else if (!F.empty())
                value = sub(p, -1);
            // A remainder such as "x\r\ny" is reduced to "x".
            size_t br = value.find_first_of("\r\n");
            if (br != std::string::npos) value.resize(br);
            if (!addField(child, cn, value)) return 0;
            lastDone = true;
            ++k;
            continue;
        }
        // Surplus fields are empty.
        auto rn = std::unique_ptr<FlxDocumentNode>(new (std::nothrow) FlxDocumentNode);
        if (!rn) return GetErrorMessage(4000, ""), 0;
        rn->PatternNode = cn;
        // Marks the field as present with an empty value; no deletion rules are run on it.
        rn->HasValue = 1;
        FlxTreeItem* item =
            doc->Tree.InsertAfter(child->Text, resultItem, static_cast<FlxTreeItem*>(nullptr));
        if (!item) return GetErrorMessage(4000, ""), 0;
        item->Data = rn.release();
        ++k;
    }
    return 1;
}
