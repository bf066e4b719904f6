// Tests of grammar files: loading with defaults and checks, saving in the
// file's key layout, and the grammar description.
#include "comment/grammar/FlxPattern.h"

#include <gtest/gtest.h>

#include <string>

#include "comment/grammar/FlxInfo.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

using platform::text::sjis;

namespace {

// Items of a pattern tree carry a FlxPatternNode in Data. The cast is unchecked, so the item must
// come from such a tree.
FlxPatternNode* Node(FlxTreeItem* item) {
    return static_cast<FlxPatternNode*>(item->Data);
}

// Each failure returns 0 with its own code: 1001 for a file that does not exist, 1000 for an
// extension that is not accepted, 2010 for an empty root name.
TEST(FlxPatternLoad, FileErrors) {
    qvtest::TempDir dir;
    FlxPattern p;
    FlxError err;
    EXPECT_EQ(p.Load(dir.file("none.txt").c_str(), "R", &err), 0);
    EXPECT_EQ(err.Code, 1001);
    qvtest::WriteFile(dir.file("g.txt"), "[R]\r\n");
    EXPECT_EQ(p.Load(dir.file("g.txt").c_str(), "R", &err), 0);
    EXPECT_EQ(err.Code, 1000);
    // The error also carries the path that was refused.
    EXPECT_EQ(err.Text, dir.file("g.txt"));
    qvtest::WriteFile(dir.file("g.ini"), "[R._DocType]\r\nPreComment=YES\r\n");
    EXPECT_EQ(p.Load(dir.file("g.ini").c_str(), "", &err), 0);
    EXPECT_EQ(err.Code, 2010);
    // A load that fails on the root name leaves PreComment empty instead of giving it the default
    // NO.
    EXPECT_TRUE(p.PreComment.empty());
}

TEST(FlxPatternLoad, DefaultsChecksAndContent) {
    qvtest::TempDir dir;
    // The mixed case shows that the extension is compared without regard to case.
    std::string file = dir.file("g.CrF");
    // Content is split at commas and nothing is trimmed: "A, B,,C" gives the four names "A", " B",
    // "" and "C". So the second child is read from the section "[R. B]" and the third from "[R.]".
    qvtest::WriteFile(
        file,
        "[R._DocType]\r\nPreComment=YES\r\n"
        "[R]\r\nContent=A, B,,C\r\nStartPatternType=STRING\r\nEndPatternType=STRING\r\n"
        "DeleteInfoNumber=1\r\n"
        "[R._Delete.01]\r\nDeleteType=ANYWHERE\r\nDeletePattern=\"a-]\"\r\nDeletePatternType=CHARSET\r\n"
        "[R.A]\r\nElementType=ITSELF\r\nStartPatternType=STRING\r\nStartPattern1=\"\\t\"\r\n"
        "[R. B]\r\nElementType=FIELDITEM\r\nTag=t\r\n"
        "[R.]\r\nElementType=STARTEND\r\nStartPatternType=REGEXP\r\nEndPatternType=REGEXP\r\n"
        "[R.C]\r\nElementType=STARTEND\r\nStartPatternType=STRING\r\nEndPatternType=STRING\r\n"
        "Field=PARENT\r\nFieldDelimiter=\"a-]\"\r\nFieldDelimiterType=CHARSET\r\nFieldSpaces=\"\"\r\n");
    FlxPattern p;
    FlxError err;
    // A missing key is reported but does not stop the load: the result is 1 while err.Code is not
    // 0. Callers have to look at both.
    ASSERT_EQ(p.Load(file.c_str(), "R", &err), 1);
    // R lacks ElementType: it loads as STARTEND; later nodes set no other code.
    EXPECT_EQ(err.Code, 2000);
    EXPECT_EQ(p.PreComment, "YES");
    // The file sets PreComment only; the missing key gets its default.
    EXPECT_EQ(p.PostComment, "NO");
    FlxTreeItem* root = p.GetTree()->GetRoot();
    ASSERT_EQ(root->Children.size(), 4u);
    std::string names;
    for (FlxTreeItem* c : root->Children) names += "[" + c->Text + "]";
    EXPECT_EQ(names, "[A][ B][][C]");
    FlxPatternNode* r = Node(root);
    EXPECT_EQ(r->ElementType, "STARTEND");
    EXPECT_EQ(r->Order, "NO");
    // R has no FieldSpaces key, so it gets the default set.
    EXPECT_EQ(r->FieldSpaces, FlxDefaultFieldSpaces());
    // The sections count from 01 and the array from 0, so _Delete.01 fills DeleteRule[0].
    ASSERT_NE(r->DeleteRule[0], nullptr);
    // The pattern is stored as written in the file, not in the rearranged form that
    // ChangeRuleString gives.
    EXPECT_EQ(r->DeleteRule[0]->DeletePattern, "a-]");
    FlxPatternNode* b = Node(p.GetTree()->GetChild(root, 1));
    EXPECT_EQ(b->ElementType, "FIELDITEM");
    EXPECT_EQ(b->Tag, "t");
    FlxPatternNode* c = Node(p.GetTree()->GetChild(root, 3));
    EXPECT_EQ(c->FieldSpaces, FlxDefaultFieldSpaces());
    EXPECT_EQ(p.Free(&err), 1);
    EXPECT_EQ(p.GetTree()->GetRoot(), nullptr);
}

// The error object has room for one code, so each failed check overwrites the one before and only
// the last can be seen. The load itself still succeeds.
TEST(FlxPatternLoad, LaterCheckReplacesEarlier) {
    qvtest::TempDir dir;
    std::string file = dir.file("g.ini");
    qvtest::WriteFile(file,
                      "[R]\r\nContent=A\r\nElementType=STARTEND\r\n[R.A]\r\nElementType=STARTEND\r\n"
                      "StartPatternType=STRING\r\nField=PARENT\r\n");
    FlxPattern p;
    FlxError err;
    ASSERT_EQ(p.Load(file.c_str(), "R", &err), 1);
    EXPECT_EQ(err.Code, 2004);  // 2011, 2002, 2002, 2003, 2004 in turn
    // The missing delimiter type is filled in as REGEXP even though its absence was reported.
    EXPECT_EQ(Node(p.GetTree()->GetChild(p.GetTree()->GetRoot(), 0))->FieldDelimiterType, "REGEXP");
}

// Escapes for tab, newline, return and backslash are replaced. An unknown one such as \x keeps its
// backslash.
TEST(FlxPattern, Escapes) {
    EXPECT_EQ(FlxPattern::ChangeEscString("a\\tb\\\\c\\n\\r\\x"), "a\tb\\c\n\r\\x");
    // The trail byte 0x5C of "表" followed by "n" is not an escape.
    std::string hyo = sjis("表");
    EXPECT_EQ(FlxPattern::ChangeEscString(hyo + "n"), hyo + "n");
}

// ChangeRuleString prepares a character set for use inside brackets. It returns 1 with the
// rearranged set in out, or 0 with the input unchanged in out and the code in p.Error.
TEST(FlxPattern, RuleStrings) {
    FlxPattern p;
    std::string out;
    EXPECT_EQ(p.ChangeRuleString(out, "a-]", "FieldDelimiter"), 1);
    // In a bracket expression "]" is literal only in first place and "-" is literal in last place,
    // so "a-]" turns into "]a-".
    EXPECT_EQ(out, "]a-");
    EXPECT_EQ(p.ChangeRuleString(out, ", ", "FieldDelimiter"), 1);
    EXPECT_EQ(out, ", ");
    // The set holds a "^" and is refused. The third argument decides the code: 2008 for
    // FieldDelimiter, 2009 for DeletePattern.
    EXPECT_EQ(p.ChangeRuleString(out, "a^", "FieldDelimiter"), 0);
    EXPECT_EQ(out, "a^");
    EXPECT_EQ(p.Error.Code, 2008);
    EXPECT_EQ(p.ChangeRuleString(out, "^", "DeletePattern"), 0);
    EXPECT_EQ(p.Error.Code, 2009);
    // "ソ" has the trail byte 0x5C, "ー" (81 5B) and "］" hold no sign bytes of their own.
    std::string so = sjis("ソ");
    EXPECT_EQ(p.ChangeRuleString(out, so + "-", "DeletePattern"), 1);
    // The two bytes of the character stay together, and the "-" already stands last, so nothing
    // moves.
    EXPECT_EQ(out, so + "-");
}

// With kSavedRootKeys this is the complete expected file. It is compared byte for byte, so the
// order of sections and keys counts as well as the values.
const char* kSavedLayout =
    "[R._DocType]\r\nPreComment=NO\r\nPostComment=NO\r\n"
    "[R]\r\nContent=A\r\nElementType=STARTEND\r\nDeleteInfoNumber=1\r\n";
// Patterns are written in quotes and types are not. The FIELDITEM section at the end has just two
// keys, whatever else was set on its node.
const char* kSavedRootKeys =
    "Order=NO\r\nStartPatternType=STRING\r\nStartPatternIncluded=NO\r\n"
    "StartPattern1=\"*\"\r\nStartPattern2=\"\"\r\nStartPattern3=\"\"\r\n"
    "EndPatternType=\r\nEndPatternIncluded=NO\r\n"
    "EndPattern1=\"\"\r\nEndPattern2=\"\"\r\nEndPattern3=\"\"\r\n"
    "Repeat=NO\r\nRepeatBreakCount=0\r\nRepeatBreak=NO\r\nRepeatBreakCondition=\"\"\r\n"
    "Field=NO\r\nFieldDelimiter=\"\"\r\nFieldDelimiterType=\r\nFieldChild=0\r\nTag=\r\n"
    "FieldSpaces=\"\"\r\nFixedName=NO\r\nComment=\r\n"
    "[R._Delete.01]\r\nDeleteType=HEAD\r\nDeletePattern=\" \"\r\nDeletePatternType=CHARSET\r\n"
    "[R.A]\r\nElementType=FIELDITEM\r\nDeleteInfoNumber=0\r\n";

// Builds a grammar in memory, compares the saved file, loads it again, then drops a child and
// saves over the same file.
TEST(FlxPatternSave, LayoutAndRoundTrip) {
    qvtest::TempDir dir;
    std::string file = dir.file("new.crf");
    FlxPattern p;
    FlxError err;
    // Gives a root with defaults and no file behind it: the test sets no ElementType, yet the file
    // must say STARTEND.
    ASSERT_EQ(p.MakeRootNode("R", &err), 1);
    FlxTreeItem* root = p.GetTree()->GetRoot();
    FlxPatternNode* r = Node(root);
    r->StartPatternType = "STRING";
    r->StartPattern[0] = "*";
    // The count goes with the filled slots of DeleteRule; the rule in slot 0 is written as section
    // _Delete.01.
    r->DeleteInfoNumber = 1;
    r->DeleteRule[0] = new FlxDelete;
    r->DeleteRule[0]->DeleteType = "HEAD";
    r->DeleteRule[0]->DeletePattern = " ";
    r->DeleteRule[0]->DeletePatternType = "CHARSET";
    // The typed null picks the overload that takes a sibling; without a sibling the item goes to
    // the end of the list.
    FlxTreeItem* a = p.GetTree()->InsertAfter("A", root, static_cast<FlxTreeItem*>(nullptr));
    // An insert leaves Data null, so the node has to be made and attached by hand.
    auto* an = new FlxPatternNode;
    an->Name = "A";
    an->ElementType = "FIELDITEM";
    // Tag and FixedName are set here and expected to be gone after the reload, since a FIELDITEM
    // does not save them.
    an->Tag = "lost";
    an->FixedName = "YES";
    a->Data = an;
    ASSERT_EQ(p.Save(file.c_str(), &err), 1) << err.Code;
    EXPECT_EQ(qvtest::ReadFile(file), std::string(kSavedLayout) + kSavedRootKeys);

    FlxPattern q;
    ASSERT_EQ(q.Load(file.c_str(), "R", &err), 1);
    EXPECT_EQ(err.Code, 2002);  // the root has no end pattern type
    FlxPatternNode* qr = Node(q.GetTree()->GetRoot());
    EXPECT_EQ(qr->StartPattern[0], "*");
    EXPECT_EQ(qr->FieldSpaces, FlxDefaultFieldSpaces());
    ASSERT_NE(qr->DeleteRule[0], nullptr);
    EXPECT_EQ(qr->DeleteRule[0]->DeletePattern, " ");
    FlxPatternNode* qa = Node(q.GetTree()->GetChild(q.GetTree()->GetRoot(), 0));
    EXPECT_EQ(qa->ElementType, "FIELDITEM");
    EXPECT_EQ(qa->Tag, "");
    EXPECT_EQ(qa->FixedName, "NO");

    // Saving again after the child was dropped keeps its section but not in Content.
    FlxTreeItem* qroot = q.GetTree()->GetRoot();
    FlxTreeItem* qchild = q.GetTree()->GetChild(qroot, 0);
    // Unlink first, while the item is still alive, because Remove reads its Parent. The tree
    // deletes nothing, so the node and then the item are deleted by hand.
    q.GetTree()->Remove(qchild);
    delete static_cast<FlxPatternNode*>(qchild->Data);
    delete qchild;
    // Supplies the type whose absence gave 2002 above, so that the last load can end with code 0.
    qr->EndPatternType = "STRING";
    ASSERT_EQ(q.Save(file.c_str(), &err), 1);
    std::string saved = qvtest::ReadFile(file);
    EXPECT_NE(saved.find("[R.A]"), std::string::npos);
    EXPECT_NE(saved.find("[R]\r\nContent=\r\n"), std::string::npos);
    FlxPattern again;
    ASSERT_EQ(again.Load(file.c_str(), "R", &err), 1);
    EXPECT_EQ(err.Code, 0);
    // The section [R.A] is still in the file, but children are loaded by the names in Content,
    // which is now empty.
    EXPECT_TRUE(again.GetTree()->GetRoot()->Children.empty());
}

TEST(FlxPatternSave, WrongExtensionCreatesEmptyFile) {
    qvtest::TempDir dir;
    FlxPattern p;
    FlxError err;
    ASSERT_EQ(p.MakeRootNode("R", &err), 1);
    EXPECT_EQ(p.Save(dir.file("g.txt").c_str(), &err), 0);
    EXPECT_EQ(err.Code, 1000);
    EXPECT_EQ(qvtest::ReadFile(dir.file("g.txt")), "");
    // The directory "no" does not exist, so the file cannot be created; this has its own code,
    // apart from the wrong extension.
    EXPECT_EQ(p.Save(dir.file("no/g.crf").c_str(), &err), 0);
    EXPECT_EQ(err.Code, 1004);
}

// Covers the error codes of FlxInfo::Load, which match those of FlxPattern::Load, then a save and
// reload, and a copy into a small buffer.
TEST(FlxInfo, DescriptionRoundTripAndCut) {
    qvtest::TempDir dir;
    FlxInfo info;
    FlxError err;
    EXPECT_EQ(info.Load(dir.file("none.crf").c_str(), &err), 0);
    EXPECT_EQ(err.Code, 1001);
    qvtest::WriteFile(dir.file("x.txt"), "");
    EXPECT_EQ(info.Load(dir.file("x.txt").c_str(), &err), 0);
    EXPECT_EQ(err.Code, 1000);
    // The blanks at both ends must survive the file; the reload below expects them back.
    info.SetDescription((" " + sjis("表ソ能") + " ").c_str());
    ASSERT_EQ(info.Save(dir.file("d.ini").c_str(), &err), 1);
    FlxInfo back;
    ASSERT_EQ(back.Load(dir.file("d.ini").c_str(), &err), 1);
    EXPECT_EQ(back.Description, " " + sjis("表ソ能") + " ");
    back.SetDescription(sjis("表ソ能").c_str());
    // The text is three double-byte characters, 6 bytes. Five bytes have room for two of them and
    // the terminator, 4 + 1, so the third is dropped whole.
    char buf[5];
    back.GetDescription(buf, sizeof buf);
    EXPECT_EQ(std::string(buf), sjis("表ソ"));
}

}  // namespace
