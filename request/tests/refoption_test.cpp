// The engine's view of a request: binding, copies and the queries.
#include <gtest/gtest.h>

#include "platform/testing/qvtest.h"
#include "request/CQVXOOpOutDocInfFile.h"
#include "request/CQVXOOpOutDocInfLay.h"
#include "request/CQVXOOpOutDocInfRecLay.h"
#include "request/CQVXRefOption.h"
#include "request_fixture.h"

TEST(RefOption, PassesValuesThrough) {
    CQVXOOpOption r = reqtest::FullRequest();
    CQVXRefOption v;
    v.SetOption(&r);
    EXPECT_EQ(v.GetWorkFolder(), "/tmp/work");
    EXPECT_EQ(v.GetDBType(), 2);
    EXPECT_EQ(v.GetOutputStyle(), 1);
    EXPECT_TRUE(v.GetCommentFlag());
    EXPECT_EQ(v.GetCommentRuleFilename(2), "");
    EXPECT_EQ(v.GetCommentKeyword(5).GetSize(), 1);
    EXPECT_TRUE(v.IsConvertJPTarget(4));
    EXPECT_FALSE(v.IsConvertJPTarget(2));
    // Rules are found by their target kind, here 192, and not by their place in the list.
    EXPECT_EQ(v.GetConvertJPRule(192)->GetCommonLen(), 3);
    EXPECT_EQ(v.GetDocumentKind(5, 1), 510020u);
    EXPECT_TRUE(v.IsRegistDocument(102, 10230010));
    EXPECT_EQ(v.GetSubPrgName("PROG", "IDENT"), "SUBPRG");
    EXPECT_EQ(v.GetOutFileNameOpCrs(0), 2);
    EXPECT_EQ(v.GetOutFileNameOpCrs(2), 2);
    EXPECT_EQ(v.GetOutFileNameOpCrs(1), 1);
    EXPECT_EQ(v.GetConditionCrs(3).GetSize(), 2);
    EXPECT_EQ(v.GetSystemName(), "SYS");
    EXPECT_EQ(v.GetSubSystemStruct(1).GetName(), "SUB2");
    CQVXOOpKeywordArray k;
    v.GetProcessKeywords("SUB1", "P2", k);
    EXPECT_EQ(k.GetAt(0).GetKeywordValue(), "P2");
    // k still holds P2 from the call before; an unknown process empties it instead of leaving it
    // as it was.
    v.GetProcessKeywords("SUB1", "NONE", k);
    EXPECT_EQ(k.GetSize(), 0);

    CQVXErrorInf e;
    e.SetErrorInfo(2, 'e', 1, 2, 3, 4);
    // Setters of the view write into the bound request, which is why the results are read back
    // from r. Of two resource paths that differ in case only, the first spelling is kept.
    v.SetErrorInf(&e);
    EXPECT_EQ(r.GetErrorInf().GetErrorDocument(), 3u);
    v.SetResource(CQVXStringArray{"/x.cbl", "/X.CBL"});
    CQVXStringArray res;
    r.GetExtractInf().GetResource(res);
    EXPECT_EQ(res, CQVXStringArray{"/x.cbl"});

    CQVXRefOption detached;
    EXPECT_THROW(detached.GetStorage(), platform::InvalidArgException);
}

TEST(RefOption, CopyOwnsADeepCopy) {
    CQVXOOpOption r = reqtest::FullRequest();
    auto* v = new CQVXRefOption;
    v->SetOption(&r);
    // Copying the view copies the request behind it. The change to r below does not reach the
    // copy, which owns its request, whereas v merely points at r.
    CQVXRefOption copy(*v);
    r.GetCommonInfObject()->SetWorkFolder("/changed");
    EXPECT_EQ(copy.GetWorkFolder(), "/tmp/work");
    delete v;  // the caller's request is not the view's
    EXPECT_EQ(r.GetCommonInf().GetWorkFolder(), "/changed");
    CQVXRefOption assigned;
    assigned = copy;
    // Self-assignment must not release the owned request before it has been copied, or the work
    // folder would be read from freed memory.
    assigned = assigned;
    EXPECT_EQ(assigned.GetWorkFolder(), "/tmp/work");
}

TEST(RefOption, OptionsOfAKind) {
    CQVXOOpOption r = reqtest::FullRequest();
    CQVXRefOption v;
    v.SetOption(&r);
    EXPECT_EQ(v.GetOptionCount(510020), 2);
    // Settings are numbered from 0, so with two of them index 2 is one past the end and gives
    // null, while a negative index counts as a wrong argument.
    EXPECT_EQ(v.GetOption(510020, 2), nullptr);
    EXPECT_EQ(v.GetOptionCount(999), 0);
    EXPECT_THROW(v.GetOption(510020, -1), platform::InvalidArgException);
    EXPECT_EQ(v.GetTitle(410011, 0), "lay");  // from the settings of 410010
    EXPECT_EQ(v.GetTitle(999, 0), "");

    // got is worked out while the table is built, so each query in it has run before the settings
    // are changed further down.
    struct Case {
        const char* query;
        uint32_t kind;
        long got, want;
    } cases[] = {
        {"CollectSameSection", 210020, v.IsCollectSameSection(210020), 1},
        {"CollectSameSection other kind", 710020, v.IsCollectSameSection(710020), 0},
        {"CallCondition", 210020, v.IsOutputCallCondition(210020), 1},
        {"CommonModule", 210040, v.IsOutputCommonModule(210040), 1},
        {"CommonModule no settings", 220020, v.IsOutputCommonModule(220020), 0},
        {"OnlyMainProg", 220010, v.IsOutputOnlyMainProg(220010), 1},
        {"EditedImage 410011", 410011, v.IsOutputEditedImage(410011), 1},
        {"FixedLiteral", 310020, v.IsOutputFixedLiteral(310020), 1},
        {"AllFiles file", 510010, v.IsOutputAllFiles(510010), 1},
        {"AllFiles reclay", 510020, v.IsOutputAllFiles(510020), 1},
        {"AllFiles filecross", 10230030, v.IsOutputAllFiles(10230030), 1},
        {"NoIntensive file", 510010, v.IsNoIntensive(510010), 1},
        {"OutsideIntensive reclay", 510020, v.IsOutsideIntensive(510020), 1},
        {"FileIntensive reclay", 510020, v.IsFileIntensive(510020), 0},
        {"PageStep", 510020, v.GetRecLayPageStep(510020), 3},
        {"StepLen", 510020, v.GetRecLayStepLen(510020), 10},
        {"OmitSameStep", 510020, v.IsRecLayOmitSameStep(510020), 1},
        {"DoubleLayout", 510020, static_cast<long>(v.GetRecLayDoubleLayoutType(510020)), 0x10101},
        {"DoubleLayout other kind", 520010, static_cast<long>(v.GetRecLayDoubleLayoutType(520010)), 0x20202},
        {"DoubleLayout no settings", 810020, static_cast<long>(v.GetRecLayDoubleLayoutType(810020)), 0x20202},
        {"KRBASE", 610010, v.IsOutputKRBASE(610010), 1},
        {"ComProcedure", 1010010, v.IsOutComProcedure(1010010), 1},
        {"AllControl", 1010010, v.IsOutAllControl(1010010), 1},
        {"HvnOrZent", 1010010, v.IsOutHvnOrZent(1010010), 0},
        {"CommonArea", 920010, v.IsOutputCommonArea(920010), 1},
        {"ExtractItemType", 10230010, v.GetExtractItemType(10230010), 3},
        {"CopyKind", 10230020, v.GetCopyKind(10230020), 2},
        {"CollectType dataitem", 10230010, v.GetCollectType(10230010), 2},
        {"CollectType file", 10230030, v.GetCollectType(10230030), 1},
        {"CollectType other", 10230020, v.GetCollectType(10230020), 0},
    };
    // Queries on a kind they do not apply to give a default instead of failing: 0 for
    // CollectSameSection and the collect type, 0x20202 for the double layout, as kinds 520010 and
    // 810020 show.
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.query;
    EXPECT_EQ(v.GetMediaFile(410010), "media.dat");
    EXPECT_EQ(v.GetOvLayExtension(410011), "OVD");
    EXPECT_TRUE(v.GetOvLayFolder(310010).empty());
    EXPECT_EQ(v.GetOvLayFolder(410010).GetSize(), 2);

    // An empty settings list is the caller's fault; a setting of another
    // class than the kind calls for gives the default.
    r.GetOutputInfObject()->GetDocInfMap().GetDocInf(510020)->RemoveAll();
    EXPECT_THROW(v.IsRecLayOmitSameStep(510020), platform::InvalidArgException);
    // plain is of the base class, while 510010 needs the file settings to answer. The flag was 1
    // in the table, so the 0 below comes from the change of class.
    CQVXOOpOutDocInf plain;
    CQVXOOpOutDocInfMap map = r.GetOutputInf().GetDocInfMap();
    map.SetDocInf(510010, &plain);
    r.GetOutputInfObject()->SetDocInfMap(map);
    EXPECT_EQ(v.IsOutputAllFiles(510010), 0);
}

TEST(RefOption, DocumentKeywordCache) {
    CQVXOOpOption r = reqtest::FullRequest();
    CQVXRefOption v;
    v.SetOption(&r);
    // GetDocKeyword gives null until SaveDocKeyword has stored the keywords of that kind, here
    // from its setting 0. The store is kept per kind: saving 210020 leaves 210040 null.
    EXPECT_EQ(v.GetDocKeyword(210020), nullptr);
    EXPECT_FALSE(v.SaveDocKeyword(999, 0));
    ASSERT_TRUE(v.SaveDocKeyword(210020, 0));
    ASSERT_NE(v.GetDocKeyword(210020), nullptr);
    EXPECT_EQ(v.GetDocKeyword(210020)->GetAt(0).GetKeywordID(), "K1");
    EXPECT_EQ(v.GetDocKeyword(210040), nullptr);
}

TEST(RefOption, BelongSystem) {
    CQVXOOpOption r = reqtest::FullRequest();
    CQVXOOpOutSystemStructInf ss = r.GetOutputInf().GetSystemStructInf();
    CQVXRefOption v;
    v.SetOption(&r);
    // Folders are matched without regard to case and by whole path parts, so p1x does not count as
    // p1. Link kind 1 looks through the subsystems and empties both results when none fits. Link
    // kind 2 stays with SUB1 and fills the process only if the file lies in one of its folders.
    struct Case {
        int linkKind;
        const char* path;
        const char *sub, *proc;
    } cases[] = {
        {1, "/src/sub1/p1/a.cbl", "SUB1", "P1"},
        {1, "/SRC/SUB1/P2/deep/a.cbl", "SUB1", "P2"},
        {1, "/src/sub1/x.cbl", "SUB1", ""},
        {1, "/src/sub1/p1x/a.cbl", "SUB1", ""},  // a sibling whose name begins with p1
        {1, "/src/sub2/p3/a.cbl", "SUB2", "P3"},
        {1, "/other/a.cbl", "", ""},
        {2, "/src/sub2/p3/a.cbl", "SUB1", ""},  // linked to SUB1: always SUB1
        {2, "/src/sub1/p2/a.cbl", "SUB1", "P2"},
    };
    for (const Case& c : cases) {
        ss.SetDBLinkKind(c.linkKind);
        r.GetOutputInfObject()->SetSystemStructInf(ss);
        std::string sub = "old", proc = "old";
        v.GetBelongSystem(c.path, sub, proc);
        EXPECT_EQ(sub, c.sub) << c.path;
        EXPECT_EQ(proc, c.proc) << c.path;
    }
    std::string sub = "keep", proc = "keep";
    // An empty path leaves both results untouched, unlike a path that matches nothing, which
    // empties them.
    v.GetBelongSystem("", sub, proc);
    EXPECT_EQ(sub + proc, "keepkeep");
}

TEST(RefOption, CommonModulesAndCopies) {
    CQVXOOpOption r = reqtest::FullRequest();
    CQVXRefOption v;
    v.SetOption(&r);
    // Program names and copy folders are compared without regard to case. A copy folder covers its
    // subfolders, but not a folder whose name merely begins the same way, as commonx does.
    EXPECT_TRUE(v.IsCommonProgram("common1"));
    EXPECT_FALSE(v.IsCommonProgram("MAIN"));
    EXPECT_FALSE(v.IsModCommonFolder("/COM/x.cbl"));  // modules are given by pattern
    EXPECT_TRUE(v.IsCpyCommonFolder("/Copy/Common/a.cpy"));
    EXPECT_TRUE(v.IsCpyCommonFolder("/copy/common/sub/a.cpy"));
    EXPECT_FALSE(v.IsCpyCommonFolder("/copy/commonx/a.cpy"));
    EXPECT_FALSE(v.IsCommonCopy("anything"));
}

TEST(RefOption, UseCommentIsCachedPerView) {
    qvtest::TempDir dir;
    std::string rule = dir.file("r0.rul");
    qvtest::WriteFile(rule, "x");
    CQVXOOpOption r = reqtest::FullRequest();
    r.GetCommentInfObject()->SetHFCommentRule(rule, 0);
    CQVXRefOption v;
    v.SetOption(&r);
    EXPECT_TRUE(v.IsUseComment(0));
    EXPECT_FALSE(v.IsUseComment(1));  // its file does not exist
    EXPECT_FALSE(v.IsUseComment(2));
    std::filesystem::remove(rule);
    EXPECT_TRUE(v.IsUseComment(0));  // the first answer holds for this view

    CQVXRefOption other;  // another view works it out for itself
    other.SetOption(&r);
    EXPECT_FALSE(other.IsUseComment(0));
    // The file is put back so that a fresh look would find it again. The false below then has to
    // come from the comment flag, and the cached true has to be gone.
    qvtest::WriteFile(rule, "x");
    CQVXOOpOption off = r;
    off.GetCommentInfObject()->SetCommentFlag(0);
    v.SetOption(&off);  // and so does a view given another request
    EXPECT_FALSE(v.IsUseComment(0));
}
