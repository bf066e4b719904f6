// Object tree of the system management file: storage forms, copies,
// lookups, the map's user copies, the merge and the shape-up.
#include <gtest/gtest.h>

#include "platform/except/exceptions.h"
#include "platform/text/sjis.h"
#include "smf_fixture.h"

using platform::text::sjis;

// Builds object trees in memory, through smftest::FillSystem or by hand, and checks them after
// storing, loading, copying, searching, merging and shaping up. The storage tests pass a tree
// through smftest::Store to a byte string and back through smftest::Load, so two trees can be
// compared by their bytes. Failures show as a null, an empty string or a 1, and the reason is then
// read with GetErrorCode from the same object, before the next call on it. Several tests change a
// local after adding it and add it again, so they rely on the containers holding copies.
TEST(SysManage, FileStartsWithRootClassEntryAndVersionLevel) {
    CQVXSysManage root;
    root.SetSmfType(2);
    std::string bytes = smftest::Store(root);
    // The length is given because the literal holds a zero byte, at which a plain string
    // constructor would stop. It adds up as 6 tag bytes, 13 letters of class name, 1 byte of type
    // and 7 for the level, which is a length byte of 6 and its six characters. The tag's last two
    // bytes, 0D 00, are the 13 of the class name with the low byte first.
    std::string head(
        "\xFF\xFF\xA6\x13\x0D\x00"
        "CQVXSysManage\x02\x06V40L40",
        6 + 13 + 1 + 7);
    EXPECT_EQ(bytes.substr(0, head.size()), head);
}

// Equal bytes alone would not reveal a field that is left out on writing, since it would be absent
// both times. The getters therefore also compare loaded values with what the fixture put in.
TEST(SysManage, RoundTripRewritesTheSameBytes) {
    CQVXSysManage root;
    smftest::FillSystem(root);
    std::string first = smftest::Store(root);
    auto loaded = smftest::Load(first);
    EXPECT_EQ(smftest::Store(*loaded), first);
    EXPECT_EQ(loaded->GetSystemId(), "SYS01");
    EXPECT_EQ(loaded->GetApplyDicType(), 2);
    EXPECT_EQ(loaded->GetPlatForm(), 2);
    // An ASSERT, because the next lines dereference the selected database and would crash on a
    // null.
    ASSERT_NE(loaded->GetSelectDb(), nullptr);
    EXPECT_EQ(loaded->GetSelectDb()->GetComment(), sjis("給与計算データベース"));
    EXPECT_EQ(loaded->GetSelectDb()->GetAllDisplay()->front()->GetAllLow()->size(), 1u);
    EXPECT_EQ(loaded->GetSysOption()->GetSysOpEnvironment()->GetVkadFolder(), "/vkad");
    EXPECT_EQ(loaded->GetSysOption()->GetSysOpCommentOpt()->GetTabSize(), 8);
    EXPECT_EQ(loaded->GetDataMap()->GetDocument("DOC2")->GetEachOutOp()->GetFileListIntensive(), 7u);
    // The references of a read tree designate its own map.
    EXPECT_EQ(loaded->GetSysOption()->GetSysOpKeywordManage(), loaded->GetDataMap());
    EXPECT_EQ(loaded->GetOutOption()->GetOutOpCommon()->GetOutOpTemplate(), loaded->GetDataMap());
}

// One local is added twice under two names, so AddDb has to take its state at the time of each
// call. In the stored bytes the class name may appear once; the second database must point back to
// it.
TEST(SysManage, SecondDatabaseIsIntroducedByBackReference) {
    CQVXSysManage root;
    CQVXDatabase db;
    db.SetDatabase("A");
    root.AddDb(&db);
    db.SetDatabase("B");
    root.AddDb(&db);
    std::string bytes = smftest::Store(root);
    // The root's class entry takes index 1, the first database's class entry 2.
    std::string name = "CQVXDatabase";
    size_t first = bytes.find(name);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(bytes.find(name, first + 1), std::string::npos);
    // Read with the low byte first this is 0x8002: the high bit marks a reference to a known
    // class, and the 2 is the index of the database's class entry.
    std::string backRef("\x02\x80", 2);
    // A stored string is a length byte and its characters. The literal is split because B is a
    // hexadecimal digit and would otherwise be taken into the escape, giving the single byte 0x1B.
    std::string bName(
        "\x01"
        "B",
        2);
    // The search relies on no earlier part of the file holding a one-letter string B.
    size_t b = bytes.find(bName);
    ASSERT_NE(b, std::string::npos);
    // The back reference comes right before the B database's empty start list,
    // StartType and name.
    EXPECT_EQ(bytes.substr(b - 5, 2), backRef);
}

// Storing writes V40L40 unless the tree already has that level in some letter case, so v40l40
// keeps its spelling while V30L10 and an empty level are replaced. The replacement goes to the
// file only: a writer that put it into the member first would fail the check on root.
TEST(SysManage, VersionLevelIsStampedButKeptInMemory) {
    struct Case {
        const char* level;
        const char* written;
    } cases[] = {{"v40l40", "v40l40"}, {"V40L40", "V40L40"}, {"V30L10", "V40L40"}, {"", "V40L40"}};
    for (const Case& c : cases) {
        CQVXSysManage root;
        root.SetVersionLevel(c.level);
        auto loaded = smftest::Load(smftest::Store(root));
        EXPECT_EQ(loaded->GetVersionLevel(), c.written) << c.level;
        EXPECT_EQ(root.GetVersionLevel(), c.level);
        EXPECT_EQ(loaded->IsCurrentVersionLevel(), 1);
    }
}

// The options hold pointers to the data map. A copy that took them over unchanged would still
// point into the source's map, so both assignment and the copy constructor must link them to the
// map of the new tree.
TEST(SysManage, CopyIsDeepAndLinksItsOwnMap) {
    CQVXSysManage a;
    smftest::FillSystem(a);
    CQVXSysManage b;
    b = a;
    EXPECT_EQ(smftest::Store(b), smftest::Store(a));
    EXPECT_EQ(b.GetSysOption()->GetSysOpKeywordManage(), b.GetDataMap());
    EXPECT_EQ(b.GetOutOption()->GetOutOpCommon()->GetOutOpDocument(), b.GetDataMap());
    // Changing the source after the copy shows whether the two trees share a database object.
    a.GetDb("DB0")->SetComment("changed");
    EXPECT_NE(b.GetDb("DB0")->GetComment(), "changed");
    // The copy constructor is checked apart from the assignment, as each has to do the linking
    // itself or pass it on.
    CQVXSysManage c(a);
    EXPECT_EQ(c.GetOutOption()->GetOutOpCommon()->GetOutOpDocument(), c.GetDataMap());
}

TEST(SysManage, DatabaseLookups) {
    CQVXSysManage root;
    smftest::FillSystem(root);
    // An empty name is a bad argument and gives 24, while a name that is not found gives 25. The
    // lookup respects letter case, so db0 does not find DB0.
    EXPECT_EQ(root.GetDb(""), nullptr);
    EXPECT_EQ(root.GetErrorCode(), 24u);
    EXPECT_EQ(root.GetDb("db0"), nullptr);
    EXPECT_EQ(root.GetErrorCode(), 25u);
    // Selecting an empty name leaves nothing selected, and GetSelectDb reports this as 25, not as
    // the 24 that GetDb gives for an empty name.
    root.SetSelectDb("");
    EXPECT_EQ(root.GetSelectDb(), nullptr);
    EXPECT_EQ(root.GetErrorCode(), 25u);
    // Linked at the root and at a child; a grandchild link is not found.
    EXPECT_EQ(root.GetSysStructDb("DB0"), root.GetSysStruct());
    EXPECT_EQ(root.GetSysStructDb("DB1")->GetId(), "SUB1");
    root.GetSysStruct()->GetLow("SUB1")->GetLow("P1")->SetLinkDb("DB9");
    EXPECT_EQ(root.GetSysStructDb("DB9"), nullptr);
    EXPECT_EQ(root.GetErrorCode(), 25u);
    // The second deletion finds nothing left and fails, which shows that the first one removed the
    // entry.
    EXPECT_EQ(root.DelDb("DB1"), 0);
    EXPECT_EQ(root.DelDb("DB1"), 1);
    EXPECT_EQ(root.GetErrorCode(), 25u);
}

TEST(SysManage, SearchSpecialDb) {
    CQVXSysManage root;
    auto add = [&](const std::string& name, uint8_t type, uint8_t createType,
                   std::vector<std::string> start) {
        // A new database for each call, because SetStart appends to the start list and a shared
        // one would carry entries over from the call before.
        CQVXDatabase db;
        db.SetDatabase(name);
        db.SetStartType(type);
        db.SetCreateType(createType);
        for (const auto& s : start) db.SetStart(s);
        root.AddDb(&db);
    };
    add("P1", 1, 2, {"a.prj", "x"});
    add("P1tmp", 1, 1, {"a.prj"});
    add("F1", 3, 2, {"host", "user", "/src/pay"});
    // P1 and P1tmp both have start type 1 and begin with a.prj; the answer must be P1, the one
    // with create type 2. Its further entry x, which the probe lacks, does not prevent the match.
    CQVXDatabase probe;
    probe.SetStartType(1);
    probe.SetStart("a.prj");
    EXPECT_EQ(root.SearchSpecialDb(&probe, 0)->GetDatabase(), "P1");
    // For start type 3 the folders need not be equal: /src/pay/sub lies below F1's /src/pay and is
    // matched with a second argument of 0.
    CQVXDatabase folder;
    folder.SetStartType(3);
    for (const char* s : {"host", "user", "/src/pay/sub"}) folder.SetStart(s);
    EXPECT_EQ(root.SearchSpecialDb(&folder, 0)->GetDatabase(), "F1");
    // The reverse case: /src lies above F1's folder. It is matched when the second argument is 1,
    // and with 0 the search ends in 25.
    CQVXDatabase parent;
    parent.SetStartType(3);
    for (const char* s : {"host", "user", "/src"}) parent.SetStart(s);
    EXPECT_EQ(root.SearchSpecialDb(&parent, 0), nullptr);
    EXPECT_EQ(root.GetErrorCode(), 25u);
    EXPECT_EQ(root.SearchSpecialDb(&parent, 1)->GetDatabase(), "F1");
    // Start type 2 is refused as an argument with 24, even though a.prj is the first start entry
    // of two databases.
    CQVXDatabase other;
    other.SetStartType(2);
    other.SetStart("a.prj");
    EXPECT_EQ(root.SearchSpecialDb(&other, 0), nullptr);
    EXPECT_EQ(root.GetErrorCode(), 24u);
}

namespace {

// The user value decides which name a map lists the document under. With 0 it is the document's
// own name, whatever the new name says; with 1 or 8 it is the new name. So A, 1, B is found as B,
// and B, 0, X is found as B too.
CQVXDocument MakeDoc(const std::string& doc, uint8_t user, const std::string& newDoc) {
    CQVXDocument d;
    d.SetDoc(doc);
    d.SetUser(user);
    d.SetNewDoc(newDoc);
    return d;
}

// The defaults make a supplied node: user 0 and no old key. The tests use user 1 with an old key
// for a renamed node and user 8 for a copy made by the user.
CQVXDataLink MakeLink(const std::string& key, uint8_t user = 0, const std::string& oldKey = {}) {
    CQVXDataLink l;
    l.SetKey(key);
    l.SetUser(user);
    l.SetOldKey(oldKey);
    return l;
}

}  // namespace

TEST(DataMap, SetDocumentKeysByEffectiveName) {
    CQVXDataMap map;
    CQVXDocument a = MakeDoc("A", 0, "");
    map.AddDocument(&a);
    CQVXDocument renamed = MakeDoc("A", 1, "B");
    // The key passed in names the entry to replace, not the place of the new one. As the new
    // document's effective name is B, the entry under A has to go.
    EXPECT_EQ(map.SetDocument("A", &renamed), 0);
    EXPECT_EQ(map.GetAllDocument()->count("A"), 0u);
    ASSERT_NE(map.GetDocument("B"), nullptr);
    // An entry of the map itself may be passed.
    CQVXDocument back = MakeDoc("B", 0, "ignored");
    back.SetDoc("B");
    // The argument here is the very entry being replaced, so it must be copied before the old one
    // is dropped.
    EXPECT_EQ(map.SetDocument("B", map.GetDocument("B")), 0);
    // With user 0 the new name X has no meaning, and SetDocument empties it as well as ignoring it
    // for the key.
    CQVXDocument plain = MakeDoc("B", 0, "X");
    EXPECT_EQ(map.SetDocument("B", &plain), 0);
    EXPECT_EQ(map.GetDocument("B")->GetNewDoc(), "");
    // SetDocument does not add: a key that the map lacks is an error, 25.
    EXPECT_EQ(map.SetDocument("Z", &plain), 1);
    EXPECT_EQ(map.GetErrorCode(), 25u);
}

TEST(DataMap, LookupsByNumberAndTypeLink) {
    CQVXSysManage root;
    smftest::FillSystem(root);
    CQVXDataMap& map = *root.GetDataMap();
    // The explicit type picks the overload that searches by number. A bare 0 could also be taken
    // as a null character pointer and so as a name.
    EXPECT_EQ(map.GetDocument(uint32_t{220001})->GetDoc(), "DOC2");
    EXPECT_EQ(map.GetDocument(uint32_t{0}), nullptr);
    EXPECT_EQ(map.GetErrorCode(), 24u);
    EXPECT_EQ(map.GetDocCategory(uint32_t{3})->GetCategory(), sjis("調査用資料"));
    // 4 is no valid type and gives 24. A valid type whose node is absent gives 25, which the
    // erasure below brings about by taking out the second node, that of type 2.
    EXPECT_EQ(map.GetDocTypeLink(4), nullptr);
    EXPECT_EQ(map.GetErrorCode(), 24u);
    EXPECT_EQ(map.GetDocTypeLink(2)->GetKey(), sjis("一覧表"));
    map.GetAllDocTypeLink()->erase(map.GetAllDocTypeLink()->begin() + 1);
    EXPECT_EQ(map.GetDocTypeLink(2), nullptr);
    EXPECT_EQ(map.GetErrorCode(), 25u);
    EXPECT_EQ(map.GetDocTitleKeyword()->GetAlias(), "TITLE");
    EXPECT_EQ(map.GetDocDateKeyword(), nullptr);
    EXPECT_EQ(map.GetErrorCode(), 25u);
}

// DOC1 takes its template from the first folder and DOC2 from the second. A slash is put in only
// where the folder does not end in one, and an empty folder gives the bare file name without a
// leading slash. Both failures return an empty string, so the error code alone tells an empty
// document name, 24, from an unknown one, 25.
TEST(DataMap, TemplatePath) {
    CQVXSysManage root;
    smftest::FillSystem(root);
    CQVXDataMap& map = *root.GetDataMap();
    EXPECT_EQ(map.GetDocTemplatePath("DOC1", "/t1", "/t2"), "/t1/T1.DOT");
    EXPECT_EQ(map.GetDocTemplatePath("DOC1", "/t1/", "/t2"), "/t1/T1.DOT");
    EXPECT_EQ(map.GetDocTemplatePath("DOC2", "/t1", "/t2"), "/t2/T2.DOT");
    EXPECT_EQ(map.GetDocTemplatePath("DOC1", "", ""), "T1.DOT");
    EXPECT_EQ(map.GetDocTemplatePath("", "/t1", ""), "");
    EXPECT_EQ(map.GetErrorCode(), 24u);
    EXPECT_EQ(map.GetDocTemplatePath("NONE", "/t1", ""), "");
    EXPECT_EQ(map.GetErrorCode(), 25u);
}

TEST(DocType, IsTypeTable) {
    struct Case {
        // The six arguments are the type asked for, then form, create, create type, language and
        // common. Rows 1 to 3 show form 8 counting as type 1 for a category but not for a
        // document, which matches as type 2. In rows 4 and 5 an own common value of 0 accepts the
        // 4 asked for, and 2 does not. Rows 8 and 9 show type 3 matching on language although
        // form, create and create type differ. Types 0 and 4 match nothing, even with every bit
        // set in those four fields.
        bool document;
        uint8_t form, create, createType, language, common;
        uint8_t args[6];
        int expected;
    } cases[] = {
        {false, 8, 0, 0, 0, 0, {1, 8, 0, 0, 0, 0}, 1},
        {true, 8, 0, 0, 0, 0, {1, 8, 0, 0, 0, 0}, 0},
        {true, 8, 2, 0, 0, 0, {2, 8, 2, 0, 0, 0}, 1},
        {false, 1, 0, 0, 1, 0, {1, 1, 0, 0, 1, 4}, 1},
        {false, 1, 0, 0, 1, 2, {1, 1, 0, 0, 1, 4}, 0},
        {false, 2, 1, 1, 1, 0, {2, 2, 1, 1, 1, 0}, 1},
        {false, 2, 1, 0, 1, 0, {2, 2, 1, 1, 1, 0}, 0},
        {false, 0, 0, 0, 2, 0, {3, 1, 1, 1, 2, 0}, 1},
        {false, 0, 0, 0, 2, 0, {3, 1, 1, 1, 1, 0}, 0},
        {false, 0xFF, 0xFF, 0xFF, 0xFF, 0, {0, 1, 1, 1, 1, 1}, 0},
        {false, 0xFF, 0xFF, 0xFF, 0xFF, 0, {4, 1, 1, 1, 1, 1}, 0},
    };
    int i = 0;
    for (const Case& c : cases) {
        CQVXDocCategory cat;
        CQVXDocument doc;
        cat.SetForm(c.form), doc.SetForm(c.form);
        cat.SetCreate(c.create), doc.SetCreate(c.create);
        cat.SetCreateType(c.createType), doc.SetCreateType(c.createType);
        cat.SetLanguage(c.language), doc.SetLanguage(c.language);
        cat.SetCommon(c.common), doc.SetCommon(c.common);
        const uint8_t* a = c.args;
        // Both objects are filled alike, but the row decides which one is asked, since categories
        // and documents can answer differently.
        int got = c.document ? doc.IsType(a[0], a[1], a[2], a[3], a[4], a[5])
                             : cat.IsType(a[0], a[1], a[2], a[3], a[4], a[5]);
        EXPECT_EQ(got, c.expected) << "case " << i;
        ++i;
    }
}

TEST(DataLink, ShiftsAndShapeup) {
    CQVXDataLink node;
    CQVXDataLink one = MakeLink("A");
    node.AddLow(&one);
    // A single child cannot be moved either way, and this is reported as 27. Once there are two,
    // moving the first up or the last down is an index error, 24.
    EXPECT_EQ(node.ShiftUpLow(0), 1);
    EXPECT_EQ(node.GetErrorCode(), 27u);
    EXPECT_EQ(node.ShiftDownLow(0), 1);
    EXPECT_EQ(node.GetErrorCode(), 27u);
    CQVXDataLink two = MakeLink("B", 1, "X");
    node.AddLow(&two);
    EXPECT_EQ(node.ShiftUpLow(0), 1);
    EXPECT_EQ(node.GetErrorCode(), 24u);
    EXPECT_EQ(node.ShiftDownLow(1), 1);
    EXPECT_EQ(node.GetErrorCode(), 24u);
    // Moves B in front of A, so the list is B, A when it is shaped up. A has user 0 and is
    // dropped; B, a renamed node, stays, and the result 1 says that something is left.
    EXPECT_EQ(node.ShiftUpLow(1), 0);
    EXPECT_EQ(node.GetAllLow()->front()->GetKey(), "B");
    EXPECT_EQ(node.ShapeupLow(), 1);
    ASSERT_EQ(node.GetAllLow()->size(), 1u);
    EXPECT_EQ(node.GetAllLow()->front()->GetKey(), "B");

    // Here both children are supplied ones, so nothing is left and the result is 0. For ShapeupLow
    // this is an answer, not a success code.
    CQVXDataLink group;
    CQVXDataLink s1 = MakeLink("S1"), s2 = MakeLink("S2");
    group.AddLow(&s1);
    group.AddLow(&s2);
    EXPECT_EQ(group.ShapeupLow(), 0);
    EXPECT_TRUE(group.GetAllLow()->empty());
}

// Ours is G with A; theirs is G with A2, formerly A, and C, and a second group H. Groups of the
// same key are merged child by child: A2 takes A's place at index 0 through its old key, C is
// added behind it, and H comes in as a new group, which gives two groups at the top.
TEST(DataLink, MergeReplacesSuppliedNodeByRenamedOne) {
    CQVXDataLink ours, theirs;
    CQVXDataLink g = MakeLink("G");
    CQVXDataLink a = MakeLink("A");
    g.AddLow(&a);
    ours.AddLow(&g);
    CQVXDataLink tg = MakeLink("G");
    CQVXDataLink renamed = MakeLink("A2", 1, "A");
    CQVXDataLink fresh = MakeLink("C");
    tg.AddLow(&renamed);
    tg.AddLow(&fresh);
    theirs.AddLow(&tg);
    CQVXDataLink h = MakeLink("H");
    theirs.AddLow(&h);
    EXPECT_EQ(ours.MergeLow(&theirs), 0);
    ASSERT_EQ(ours.GetAllLow()->size(), 2u);
    CQVXDataLink* og = ours.GetLow("G");
    ASSERT_EQ(og->GetAllLow()->size(), 2u);
    EXPECT_EQ(og->GetAllLow()->at(0)->GetKey(), "A2");
    EXPECT_EQ(og->GetAllLow()->at(1)->GetKey(), "C");
}

TEST(DataMap, DivertDocuments) {
    CQVXSysManage root;
    smftest::FillSystem(root);
    CQVXDataMap& map = *root.GetDataMap();
    // With user 8 the document is copied, not renamed: the map gets a second entry listed as
    // DOC1COPY whose own name is still DOC1, and the new link goes into G1, the group that holds
    // DOC1.
    CQVXDataLink node = MakeLink("DOC1COPY", 8);
    EXPECT_EQ(map.AddDivertDoc(1, "DOC1", &node), 0);
    CQVXDocument* copy = map.GetDocument("DOC1COPY");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetDoc(), "DOC1");
    EXPECT_EQ(copy->GetUser(), 8);
    // This pointer is used again after the calls below, so they have to change the group in place
    // and not put another in its stead.
    CQVXDataLink* group = map.GetDocTypeLink(1)->GetLow("G1");
    ASSERT_EQ(group->GetAllLow()->size(), 2u);
    EXPECT_EQ(group->GetAllLow()->at(1)->GetOldKey(), "DOC1");
    EXPECT_EQ(group->GetAllLow()->at(1)->GetKeyNo(), 100u);

    // With user 1 the document itself moves from DOC1 to DOC1NEW. The group still has two links,
    // with the renamed one at index 1, so the copy now stands at 0. The old key keeps the supplied
    // name.
    CQVXDataLink rename = MakeLink("DOC1NEW", 1);
    EXPECT_EQ(map.ChangeDivertDoc(1, "DOC1", &rename), 0);
    EXPECT_EQ(map.GetAllDocument()->count("DOC1"), 0u);
    EXPECT_EQ(map.GetDocument("DOC1NEW")->GetNewDoc(), "DOC1NEW");
    ASSERT_EQ(group->GetAllLow()->size(), 2u);
    EXPECT_EQ(group->GetAllLow()->at(1)->GetKey(), "DOC1NEW");
    EXPECT_EQ(group->GetAllLow()->at(1)->GetOldKey(), "DOC1");

    // The copy is deleted by the name it is listed under, since its own document name is DOC1.
    EXPECT_EQ(map.DelDivertDoc(1, "DOC1COPY"), 0);
    EXPECT_EQ(group->GetAllLow()->size(), 1u);
    EXPECT_EQ(map.AddDivertDoc(1, "NONE", &node), 1);
    EXPECT_EQ(map.GetErrorCode(), 25u);
    // DOC2 is still in the map, but without the type nodes there is nowhere to put its link. That
    // is 27, unlike the 25 for an unknown document.
    map.GetAllDocTypeLink()->clear();
    EXPECT_EQ(map.AddDivertDoc(1, "DOC2", &node), 1);
    EXPECT_EQ(map.GetErrorCode(), 27u);
}

TEST(SysManage, MergeDataMapWithBaseInformation) {
    CQVXSysManage root;
    CQVXDataMap& ours = *root.GetDataMap();
    // Our side has one supplied document and one user copy. The merge may replace the first but
    // must keep the second, which is listed as MYCOPY.
    CQVXDocument a = MakeDoc("A", 0, "");
    CQVXDocument mine = MakeDoc("M", 8, "MYCOPY");
    ours.AddDocument(&a);
    ours.AddDocument(&mine);
    CQVXDocKeyword k1, k2;
    k1.SetKeywordId("SYSTEM-NAME");
    k1.SetKeyword("old");
    k2.SetKeywordId("DOCUMENT-TITLE");
    k2.SetKeyword("user");
    // User 8 marks this keyword as the user's own, so the base's entry of the same id must not
    // overwrite it. The other keyword has no such mark and takes the base's value.
    k2.SetUser(8);
    ours.AddDocKeyword(&k1);
    ours.AddDocKeyword(&k2);

    CQVXDataMap base;
    CQVXDocCategory cat;
    cat.SetCategory("C1");
    base.AddDocCategory(&cat);
    // The base knows A under the new name B. The merge must remove our A as well as add B, or the
    // document would be listed twice.
    CQVXDocument renamed = MakeDoc("A", 1, "B");
    CQVXDocument fresh = MakeDoc("N", 0, "");
    base.AddDocument(&renamed);
    base.AddDocument(&fresh);
    // The copies are taken after k1 and k2 are complete, so they carry the same ids. b2 also
    // carries user 8 and has to be set back to 0 to pass for a supplied keyword.
    CQVXDocKeyword b1 = k1, b2 = k2, b3;
    b1.SetKeyword("new");
    b2.SetKeyword("base");
    b2.SetUser(0);
    b3.SetKeywordId("PROCESS-ID");
    base.AddDocKeyword(&b1);
    base.AddDocKeyword(&b2);
    base.AddDocKeyword(&b3);
    CQVXTemplate t;
    t.SetTemplateFile("X.DOT");
    base.AddTemplate(&t);
    CQVXDataLink link = MakeLink(CQVXDataMap::CategoryKey(2));
    base.AddDocTypeLink(&link);

    EXPECT_EQ(root.MergeDataMap(&base), 0);
    EXPECT_EQ(root.GetErrorCode(), 0u);
    EXPECT_EQ(ours.GetAllDocument()->count("A"), 0u);
    ASSERT_NE(ours.GetDocument("B"), nullptr);
    EXPECT_EQ(ours.GetDocument("B")->GetUser(), 1);
    EXPECT_NE(ours.GetDocument("N"), nullptr);
    EXPECT_NE(ours.GetDocument("MYCOPY"), nullptr);
    EXPECT_EQ(ours.GetDocKeyword("SYSTEM-NAME")->GetKeyword(), "new");
    EXPECT_EQ(ours.GetDocKeyword("DOCUMENT-TITLE")->GetKeyword(), "user");
    EXPECT_NE(ours.GetDocKeyword("PROCESS-ID"), nullptr);
    EXPECT_NE(ours.GetTemplate("X.DOT"), nullptr);
    EXPECT_NE(ours.GetDocCategory("C1"), nullptr);
    EXPECT_NE(ours.GetDocTypeLink(2), nullptr);
    // A null map is refused as a bad argument, and the code replaces the 0 left by the merge
    // before.
    EXPECT_EQ(root.MergeDataMap(nullptr), 1);
    EXPECT_EQ(root.GetErrorCode(), 24u);
}

TEST(SysManage, ShapeupKeepsOnlyUserDefinitions) {
    CQVXSysManage root;
    smftest::FillSystem(root);
    CQVXDataMap& map = *root.GetDataMap();
    // This adds a user document under type 3. After the shape-up it is the one document left, and
    // its type node the one node left; supplied documents go, and type nodes without a user
    // definition go with them.
    CQVXDataLink copy = MakeLink("DOC3COPY", 8);
    map.AddDivertDoc(3, "DOC3", &copy);
    root.ShapeupDataMap();
    // Categories and templates are emptied altogether, whereas documents, keywords and links are
    // sorted by their user value.
    EXPECT_TRUE(map.GetAllDocCategory()->empty());
    EXPECT_TRUE(map.GetAllTemplate()->empty());
    ASSERT_EQ(map.GetAllDocument()->size(), 1u);
    EXPECT_NE(map.GetDocument("DOC3COPY"), nullptr);
    EXPECT_NE(map.GetDocKeyword("DOCUMENT-TITLE"), nullptr);  // User 8
    ASSERT_EQ(map.GetAllDocTypeLink()->size(), 1u);
    EXPECT_EQ(map.GetAllDocTypeLink()->front()->GetKey(), CQVXDataMap::CategoryKey(3));
}

// AB with C and A with BC both join to ABC. In memory the key must keep the border between the
// parts, or the second entry would collide with the first.
TEST(OutOpCommon, IdentifierPairsThatJoinAlikeStayApart) {
    CQVXSysManage root;
    CQVXOutOpCommon& common = *root.GetOutOption()->GetOutOpCommon();
    for (auto [prog, ident, sub] : {std::tuple{"AB", "C", "S1"}, std::tuple{"A", "BC", "S2"}}) {
        CQVXIdentiferOutOp id;
        id.SetKeyName(prog, ident);
        // The two names are set besides the key because the stored key is just ABC for both
        // entries; the separate names still tell where it divides.
        id.SetProgramName(prog);
        id.SetIdentName(ident);
        id.SetSubPrgName(sub);
        common.AddIdentifer(&id);
    }
    ASSERT_EQ(common.GetAllIdentifer()->size(), 2u);
    std::string bytes = smftest::Store(root);
    // The file keeps the joined form of both keys.
    std::string joined(
        "\x03"
        "ABC");
    // The leading 3 is the length byte of the stored string. It stands in a literal of its own
    // because A, B and C are hexadecimal digits and would run into the escape.
    size_t first = bytes.find(joined);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(bytes.find(joined, first + 1), std::string::npos);
    auto loaded = smftest::Load(bytes);
    CQVXOutOpCommon& back = *loaded->GetOutOption()->GetOutOpCommon();
    ASSERT_EQ(back.GetAllIdentifer()->size(), 2u);
    EXPECT_EQ(back.GetIdentifer(CQVXIdentiferOutOp::MakeKeyName("AB", "C"))->GetSubPrgName(), "S1");
    EXPECT_EQ(back.GetIdentifer(CQVXIdentiferOutOp::MakeKeyName("A", "BC"))->GetSubPrgName(), "S2");
    CQVXIdentiferOutOp empty;
    // With an empty identifier the stored key is the program name alone, with no separator behind
    // it.
    empty.SetKeyName("PROG", "");
    EXPECT_EQ(empty.GetStoredKeyName(), "PROG");
}

TEST(SysStruct, ChildrenAndKeywords) {
    CQVXSysStruct root;
    CQVXSysStruct child;
    child.SetLevel(1);
    child.SetId("S1");
    EXPECT_EQ(root.AddLow(&child), 0);
    // A second child with the same id is refused with 26 and the list stays at one.
    EXPECT_EQ(root.AddLow(&child), 1);
    EXPECT_EQ(root.GetErrorCode(), 26u);
    EXPECT_EQ(root.GetAllLow()->size(), 1u);
    EXPECT_EQ(root.GetAllLow()->front()->GetNameKeyword(), "SUBSYSTEM-NAME");
    CQVXSysStruct odd;
    // Level 3 has no id keyword. The getter returns an empty string, so the code 27 is what marks
    // it as an error.
    odd.SetLevel(3);
    EXPECT_EQ(odd.GetIdKeyword(), "");
    EXPECT_EQ(odd.GetErrorCode(), 27u);
    CQVXSysUserInfo i1, i2;
    i1.SetDocKeyword("K");
    i1.SetValue("first");
    i2.SetDocKeyword("K");
    i2.SetValue("second");
    // Both entries have the keyword K, and the lookup returns the one added first.
    root.AddSysUserInfo(&i1);
    root.AddSysUserInfo(&i2);
    EXPECT_EQ(root.GetSysUserInfo("K")->GetValue(), "first");
}

TEST(SysOption, DefaultsAndCopies) {
    CQVXSysOption opt;
    // A new option already has its five environment entries, each under its name. The work folder
    // is thus present with an empty path, so an entry being there does not mean that a folder was
    // set.
    EXPECT_EQ(opt.GetSysOpEnvironment()->size(), 5u);
    EXPECT_EQ(opt.GetSysOpEnvironment()->count(sjis("作業")), 1u);
    EXPECT_EQ(opt.GetSysOpEnvironment()->GetWorkFolder(), "");
    EXPECT_EQ(opt.GetSysOpSourceExt()->size(), 7u);
    EXPECT_EQ(opt.GetSysOpCommonSource()->GetComModuleSource()->GetExtractFlag(), 1);
    EXPECT_EQ(opt.GetSysOpItemDicOpt()->GetComType(), 1);
    // The source is on the heap so that it can be destroyed before the target is read. If the
    // assignment shared its rules, the lookups below would reach freed memory.
    auto source = std::make_unique<CQVXSysOpItemDicOpt>();
    CQVXOpConvertRule rule;
    rule.SetObjType(5);
    source->AddOpConvertRule(&rule);
    CQVXSysOpItemDicOpt target;
    target = *source;
    source.reset();
    ASSERT_NE(target.GetOpConvertRule(5), nullptr);
    EXPECT_EQ(target.GetOpConvertRule(6), nullptr);
    // The rule comes from new and is not deleted here, so the test leaves it to the target,
    // whereas AddOpConvertRule was given the address of a local. The 5 passed along names the rule
    // to replace.
    auto* replacement = new CQVXOpConvertRule;
    replacement->SetObjType(5);
    replacement->SetDelimChar("#");
    target.SetOpConvertRule(replacement, 5);
    EXPECT_EQ(target.GetOpConvertRule(5)->GetDelimChar(), "#");
}

TEST(Database, ExtractedCommentAndDisplaySources) {
    CQVXDatabase db;
    EXPECT_EQ(db.IsExtractedComment(), 0);
    // Either flag by itself is enough to count as extracted.
    for (uint32_t flag : {2u, 4u}) {
        db.SetCommentExtractFlag(flag);
        EXPECT_EQ(db.IsExtractedComment(), 1);
    }
    // With no displayed source there is nothing to judge, so the answer 0 comes with 27. The 0
    // further down, for a mixed list, is a real answer and leaves the code at 0.
    EXPECT_EQ(db.IsDisplayHvnSource(), 0);
    EXPECT_EQ(db.GetErrorCode(), 27u);
    CQVXDbSource s;
    s.SetSource("a.hlv");
    s.SetSourceType(6);
    db.AddDisplay(&s);
    EXPECT_EQ(db.IsDisplayHvnSource(), 1);
    // The type 6 source is still in the list; one source of type 3 beside it is enough to turn the
    // answer to 0.
    s.SetSource("b.cob");
    s.SetSourceType(3);
    db.AddDisplay(&s);
    EXPECT_EQ(db.IsDisplayHvnSource(), 0);
    EXPECT_EQ(db.GetErrorCode(), 0u);
    // C is stored below P, and GetDbSource looks through the top level only, so it is not found.
    CQVXDbSource parent;
    parent.SetSource("P");
    CQVXDbSource child;
    child.SetSource("C");
    parent.AddLow(&child);
    db.AddDbSource(&parent);
    EXPECT_EQ(db.GetDbSource("C"), nullptr);
    EXPECT_EQ(db.GetErrorCode(), 25u);
}
