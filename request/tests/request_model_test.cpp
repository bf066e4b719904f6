// Behaviour of the request's lists, tables and settings.
#include <gtest/gtest.h>

#include "request/CQVXOOpOutDocInfForm.h"
#include "request/CQVXOOpOutDocInfLay.h"
#include "request/CQVXOOpOutDocInfRecLay.h"
#include "request_fixture.h"

// Add returns the index where the keyword ended up. With true, an equal identifier in any case is
// replaced in place; with false, the keyword goes to the end, so the list finishes as ID, Other,
// ID.
TEST(KeywordArray, AddReplacesByIdentifierIgnoringCase) {
    CQVXOOpKeywordArray list;
    EXPECT_EQ(list.Add(CQVXOOpKeyword("Id", "n", "a", "1"), true), 0);
    EXPECT_EQ(list.Add(CQVXOOpKeyword("Other", "n", "a", "2"), true), 1);
    EXPECT_EQ(list.Add(CQVXOOpKeyword("ID", "n", "a", "3"), true), 0);
    EXPECT_EQ(list.GetAt(0).GetKeywordValue(), "3");
    EXPECT_EQ(list.Add(CQVXOOpKeyword("ID", "n", "a", "4"), false), 2);
    EXPECT_EQ(list.Find("n", 3, 2), -1);
    EXPECT_EQ(list.Find("n", 1, 2), 1);
    EXPECT_EQ(list.Find("N", 0, 2), -1);
    EXPECT_EQ(list.FindNoCase("N", 0, 2), 0);
    // A range that runs past the three entries gives -1 although index 0 would match. A negative
    // start throws instead.
    EXPECT_EQ(list.Find("n", 0, 5), -1);
    EXPECT_THROW(list.Find("n", -1, 1), platform::InvalidArgException);
    EXPECT_THROW(list.GetAt(3), platform::InvalidArgException);
    EXPECT_THROW(list.SetAt(3, CQVXOOpKeyword()), platform::InvalidArgException);
    // The result is no count of added keywords: an empty list adds nothing and still gives 3, the
    // present size.
    EXPECT_EQ(list.Append(CQVXOOpKeywordArray()), 3);
    EXPECT_EQ(list.Append(list), 0);  // every identifier is there already
    EXPECT_EQ(list.GetSize(), 3);
}

TEST(KeywordArray, Comparison) {
    CQVXOOpKeyword a("i", "n", "a", "v"), b = a;
    b.SetKeywordFrom(5);
    b.SetKeywordStatus(1);
    EXPECT_TRUE(a == b);  // origin and status play no part
    CQVXOOpKeywordArray x, y;
    x.Add(a, false);
    x.Add(a, false);
    y.Add(a, false);
    // The first entries are equal, so the differing sizes alone decide.
    EXPECT_FALSE(x == y);
    b.SetKeywordAlias("other");
    y.Add(b, false);
    EXPECT_FALSE(x == y);
    // Only the case of the alias at index 1 now differs, which separates Compare from
    // CompareNoCase.
    b.SetKeywordAlias("A");
    y.SetAt(1, b);
    EXPECT_FALSE(x.Compare(y));
    EXPECT_TRUE(x.CompareNoCase(y));
}

// Program, identifier and sub-program together form the key, compared without case. The rows build
// on one another in one list, so their order matters to the expected indexes.
TEST(IdentiferArray, AddWithReplace) {
    struct Case {
        const char *prog, *ident, *sub;
        int index;
    } cases[] = {
        {"P", "I", "S", 0},  // empty list: appended
        {"p", "i", "s", 0},  // same entry in another case: replaced
        {"P", "I", "T", 1},  // another sub-program: appended
        {"Q", "I", "S", 2},  // another program: appended
        {"P", "J", "S", 3},  // another identifier: appended
    };
    CQVXOOpIdentiferArray list;
    for (const Case& c : cases)
        EXPECT_EQ(list.Add(CQVXOOpIdentifer(c.prog, c.ident, c.sub), true), c.index) << c.prog;
    // The replacement brings its own spelling with it: "P" has become "p".
    EXPECT_EQ(list.GetAt(0).GetProgramName(), "p");
    EXPECT_EQ(list.Add(CQVXOOpIdentifer("P", "I", "S"), false), 4);
    // Find does not match on the sub-program name, though entries with "S" are in the list.
    EXPECT_EQ(list.Find("S", 0, 4), -1);
}

TEST(DocTableMap, Groups) {
    CQVXOOpDocTableMap t;
    t.AddDocumentKind(5, CQVXOOpDocArray{510010, 510010});
    EXPECT_EQ(t.GetDocumentCount(5), 2);  // a new group takes the list as it is
    t.AddDocumentKind(5, 510010);
    EXPECT_EQ(t.GetDocumentCount(5), 2);
    // An existing group takes only kinds it lacks: 510020 goes in at index 2 and 510010 is
    // dropped, so the count goes from 2 to 3.
    t.AddDocumentKind(5, CQVXOOpDocArray{510020, 510010});
    EXPECT_EQ(t.GetDocumentCount(5), 3);
    EXPECT_EQ(t.GetDocumentKind(5, 2), 510020u);
    EXPECT_EQ(t.GetDocumentKind(5, 3), 0u);
    EXPECT_EQ(t.GetDocumentKind(6, 0), 0u);
    EXPECT_THROW(t.GetDocumentKind(5, -1), platform::InvalidArgException);
    EXPECT_TRUE(t.IsRegistDocument(5, 510020));
    EXPECT_FALSE(t.IsRegistDocument(6, 510020));
    // The entry put in beforehand shows that asking for an unknown group leaves the caller's list
    // as it was.
    CQVXOOpDocArray out{1};
    EXPECT_EQ(t.GetDocumentKind(6, out), 0);
    EXPECT_EQ(out.GetSize(), 1);
    t.SetDocumentKind(5, 520010);
    EXPECT_EQ(t.GetDocumentCount(5), 1);

    // Both tables have two groups with the same kinds, and only the group numbers 3 and 4 differ,
    // so a comparison of counts and kinds alone would wrongly find them equal.
    CQVXOOpDocTableMap a, b;
    a.AddDocumentKind(2, 210010);
    a.AddDocumentKind(3, 310010);
    b.AddDocumentKind(2, 210010);
    b.AddDocumentKind(4, 310010);
    EXPECT_FALSE(a == b);
    CQVXOOpDocTableMap c(a);
    EXPECT_TRUE(c == a);
    // Removing a group from the copy must not reach the table it was copied from.
    c.RemoveCategory(3);
    EXPECT_FALSE(c == a);
    EXPECT_EQ(a.GetCategoryCount(), 2);
}

TEST(ConvertJPInf, RulesAndEmptySlots) {
    CQVXOOpConvertJPInf jp;
    EXPECT_FALSE(jp.IsOutput());
    jp.SetOutputType(2);
    EXPECT_TRUE(jp.IsOutput());
    jp.SetRecLayOutputType(4);
    EXPECT_EQ(jp.GetOutputType(), 2);
    jp.AddConvTarget(1);
    jp.AddConvTarget(4);
    EXPECT_EQ(jp.GetConvTarget(), 5u);
    // With no names at all, any index such as 7 reads as empty. Once the list has an entry, an
    // index past its end throws.
    EXPECT_EQ(jp.GetDicName(7), "");
    EXPECT_EQ(jp.GetDicType(7), 0);
    jp.AddDicName("d");
    EXPECT_THROW(jp.GetDicName(1), platform::InvalidArgException);

    CQVXOOpConvertJPRule r;
    r.SetTargetKind(8);
    // Setting slot 3 of an empty list grows it to four, with null in slots 0 to 2. Callers of
    // GetAtRule must therefore expect null inside the list as well as past its end.
    jp.SetAtRule(3, &r);
    EXPECT_EQ(jp.GetRuleSize(), 4);
    EXPECT_EQ(jp.GetAtRule(0), nullptr);
    EXPECT_EQ(jp.GetAtRule(4), nullptr);
    EXPECT_THROW(jp.GetAtRule(-1), platform::InvalidArgException);
    EXPECT_EQ(jp.GetRule(8)->GetTargetKind(), 8u);
    EXPECT_EQ(jp.GetRule(0), nullptr);  // empty slots are skipped
    CQVXOOpConvertJPInf copy(jp);
    EXPECT_TRUE(copy == jp);
    // The slot itself goes, so the size drops from 4 to 3. The original still finds its rule, so
    // the copy has rules of its own.
    copy.RemoveRule(8);
    EXPECT_EQ(copy.GetRuleSize(), 3);
    EXPECT_NE(jp.GetRule(8), nullptr);
    EXPECT_FALSE(copy == jp);
}

TEST(CommentInf, KeywordsOfAnOrigin) {
    CQVXOOpCommentInf c;
    CQVXOOpKeywordArray all;
    // A and C share origin 5, so asking for that origin must give two of the three keywords.
    for (auto [id, from] : {std::pair{"A", 5}, {"B", 3}, {"C", 5}}) {
        CQVXOOpKeyword k(id, "", "", "");
        k.SetKeywordFrom(from);
        all.Add(k, false);
    }
    c.SetCommentKeyword(all);
    EXPECT_EQ(c.GetCommentKeyword(5).GetSize(), 2);
    EXPECT_EQ(c.GetHFCommentRule(2), "");
    c.SetHFCommentRule("x", 2);
    EXPECT_EQ(c.GetHFCommentRule(0), "");
}

// Here the first spelling stays and a later one in another case is dropped, unlike the keyword
// list, where the later entry replaces the earlier.
TEST(ExtractInf, AppendIgnoresCase) {
    CQVXOOpExtractInf e;
    e.AppendMainProgram("Main");
    e.AppendMainProgram("Sub");
    e.AppendMainProgram("MAIN");
    e.AppendMainProgram("sub");
    CQVXStringArray out;
    e.GetMainProgram(out);
    EXPECT_EQ(out, (CQVXStringArray{"Main", "Sub"}));
    e.AddResource(CQVXStringArray{"a.cbl", "A.CBL"});
    e.GetResource(out);
    EXPECT_EQ(out, CQVXStringArray{"a.cbl"});

    CQVXOOpExtractInf f;
    // The programs are in another order and another case than in e, and the objects still compare
    // equal.
    f.AddMainProgram(CQVXStringArray{"SUB", "main"});
    f.AddResource(CQVXStringArray{"a.cbl"});
    EXPECT_TRUE(e == f);
    // Everything else is equal by now, so this shows that the database file name is compared with
    // case.
    f.SetDBFileName("X");
    e.SetDBFileName("x");
    EXPECT_FALSE(e == f);
}

TEST(OutCrossInf, VariantsAndDefaults) {
    CQVXOOpOutCrossInf c;
    EXPECT_EQ(c.GetOutLineNumOp(1), 0);
    EXPECT_EQ(c.GetMaxLine(), -1);
    EXPECT_EQ(c.GetMaxColumn(), -1);
    EXPECT_EQ(c.IsPrtHeader(), 1);
    // Variant numbers 0 and 2 reach the same value, while variant 1 keeps its own, still 0 at the
    // end. The condition read with 7 comes from variant 2 too.
    c.SetOutFileNameOp(0, 7);
    EXPECT_EQ(c.GetOutFileNameOp(2), 7);
    c.SetOutFileNameOp(2, 8);
    EXPECT_EQ(c.GetOutFileNameOp(0), 8);
    EXPECT_EQ(c.GetOutFileNameOp(1), 0);
    c.SetCondition(2, CQVXStringArray{"x"});
    EXPECT_EQ(c.GetCondition(7).GetSize(), 1);
    CQVXOOpOutCommonInf oc;
    oc.GetIdentiferObject()->Add(CQVXOOpIdentifer("PROG", "ID", "SUB"), false);
    EXPECT_EQ(oc.GetSubPrgName("PROG", "ID"), "SUB");
    // The lookup needs the exact case of both names, unlike the replacing Add of the identifier
    // list.
    EXPECT_EQ(oc.GetSubPrgName("prog", "id"), "");
    EXPECT_EQ(oc.GetSubPrgName("", "ID"), "");
}

TEST(OutDocInf, PolymorphicCopiesAndMap) {
    CQVXOOpOutDocInfRecLay rec;
    rec.SetPageStep(4);
    CQVXOOpOutDocInfArray list;
    // The list takes a base pointer but keeps the object's real class and values, as the next two
    // checks show.
    EXPECT_EQ(list.Add(&rec), 0);
    EXPECT_STREQ(list.GetAt(0).GetRuntimeClass()->GetClassName(), "CQVXOOpOutDocInfRecLay");
    EXPECT_TRUE(list.GetAt(0).CompareItem(rec));
    EXPECT_THROW(list.SetAt(1, &rec), platform::InvalidArgException);

    CQVXOOpOutDocInfMap map;
    // AddDocInf returns how many settings the kind has now, whereas GetDataCount counts kinds.
    // SetDocInf then puts a single setting in place of both.
    EXPECT_EQ(map.AddDocInf(510020, &rec), 1);
    EXPECT_EQ(map.AddDocInf(510020, &rec), 2);
    EXPECT_EQ(map.GetDataCount(), 1);
    EXPECT_EQ(map.SetDocInf(510020, &rec), 1);
    EXPECT_EQ(map.GetDocInf(999), nullptr);
    map.RemoveIt(999);
    EXPECT_EQ(map.GetDataCount(), 1);

    // Template paths are compared without case, but the title's alias counts in the comparison.
    CQVXOOpOutDocInf a, b;
    a.SetTemplate("/T/X.DOT");
    b.SetTemplate("/t/x.dot");
    EXPECT_TRUE(a == b);
    CQVXOOpKeyword k("T", "n", "alias", "title");
    a.SetTitleKeyword(k);
    k.SetKeywordAlias("other");
    b.SetTitleKeyword(k);
    EXPECT_FALSE(a == b);

    CQVXOOpOutDocInfLay l1, l2;
    l1.SetMediaFile("m.dat");
    l2.SetMediaFile("M.DAT");
    EXPECT_FALSE(l1 == l2);

    CQVXOOpOutDocInfForm form, copy;
    form.SetOutComProcedure(1);
    form.SetOutAllControl(1);
    form.SetTemplate("f.dot");
    copy.CopyItem(&form);
    EXPECT_TRUE(copy == form);
    // A setting of another class is never taken as equal.
    EXPECT_FALSE(form.CompareItem(rec));
}

// The second argument of AddSubSystem decides about the processes when the name, compared without
// case, is already there: 0 keeps the present ones, 1 takes those of the given node. The other
// settings are updated with 0 too, so the kind becomes 2.
TEST(SystemStruct, BuildingTheTree) {
    CQVXOOpOutSystemStructInf s;
    CQVXOOpOutSystemStruct sub, proc;
    sub.SetName("SUB");
    proc.SetName("P");
    sub.AddChild(proc);
    s.AddSubSystem(sub, 1);
    EXPECT_EQ(s.GetProcessCount(0), 1);
    CQVXOOpOutSystemStruct update;
    update.SetName("sub");
    update.SetStructKind(2);
    update.AddFolder("/f/");
    s.AddSubSystem(update, 0);
    EXPECT_EQ(s.GetSubSystemCount(), 1);
    EXPECT_EQ(s.GetProcessCount(0), 1);  // processes kept
    EXPECT_EQ(s.GetSubSystem(0).GetStructKind(), 2);
    s.AddSubSystem(update, 1);
    EXPECT_EQ(s.GetProcessCount(0), 0);  // replaced by those of the node
    EXPECT_EQ(s.AddProcess("X", proc), 0);
    EXPECT_EQ(s.AddProcess("SUB", proc), 1);
    // A process of the same name does not go in twice, so the count stays at 1.
    EXPECT_EQ(s.AddProcess("SUB", proc), 1);
    EXPECT_EQ(s.GetProcessCount(0), 1);
    // A process index past the end gives null, but a negative index throws.
    EXPECT_EQ(s.GetProcessObject(0, 5), nullptr);
    EXPECT_THROW(s.GetProcessObject(-1, 0), platform::InvalidArgException);
    EXPECT_EQ(s.GetProcessObject("sub", "p")->GetName(), "P");
    EXPECT_EQ(s.FindProcess(3, "P"), -1);

    EXPECT_EQ(s.GetSubSystem(0).FindFolder("/f"), 1);
    CQVXOOpOutSystemStruct plain;
    plain.AddFolder("/f");
    EXPECT_EQ(plain.FindFolder("/f/"), 0);

    CQVXOOpOutSystemStruct x, y;
    x.SetName("Name");
    x.AddFolder("/Src");
    y.SetName("NAME");
    y.AddFolder("/src");
    EXPECT_TRUE(x == y);
    CQVXOOpKeywordArray kx, ky;
    kx.Add(CQVXOOpKeyword("K", "", "", "v"), false);
    ky.Add(CQVXOOpKeyword("K", "", "", "V"), false);
    x.SetKeywords(kx);
    y.SetKeywords(ky);
    // Names and folders ignore case in the comparison; keyword values do not.
    EXPECT_FALSE(x == y);

    // The request is a temporary, so its tree is copied into a local before it is stored.
    CQVXOOpOutSystemStructInf full = reqtest::FullRequest().GetOutputInf().GetSystemStructInf();
    CQVXOOpOutSystemStructInf back;
    reqtest::Load(back, reqtest::Store(full));
    EXPECT_TRUE(back == full);
    EXPECT_EQ(back.GetProcessCount(0), 2);
}
