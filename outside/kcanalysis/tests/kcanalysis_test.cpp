// The analysis library through the binding: building, opening, the queries
// the callers rely on, and damaged files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>

#include "foundation/apiload/CQVXCobolAPI.h"
#include "outside/kcanalysis/tests/fixture_db.h"
#include "platform/fs/files.h"

namespace fs = std::filesystem;

namespace {

// An error record counts as no error when all four numbers are zero: the o pair and the a pair.
// The message text isn't looked at, so a record that carries nothing but text still passes.
bool NoError(const tagKTAERRORINFO& e) {
    return !e.oType && !e.oCode && !e.aType && !e.aCode;
}

// Holds one folder, five .sai files and a loaded binding for one test; googletest builds a new
// object per test, so nothing carries over between them. SetUp stops short of building a database:
// a test either calls BuildAndOpen or calls Create and does the opening itself.
class KcAnalysis : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kcatest::PointAtLibrary());
        m_sais = kcatest::MakeSaiFiles(m_dir.str());
        // Later tests lean on these five: the first test counts two programs, two classes and one
        // method, which together make five modules. Another test uses the first file as its known
        // good input.
        ASSERT_EQ(m_sais.size(), 5u);
        ASSERT_EQ(m_api.Load(1), 1);
        m_db = m_dir.file("FIX.dbm");
    }
    // Gives back the error record instead of a return value, so callers judge a build by NoError
    // or by single codes. The pointer list stays in a local of this method and therefore lives
    // until KTACreateDB has returned. An empty vector is a legal input here and leads to an error
    // of aType KTA_ATYPE_LIST.
    tagKTAERRORINFO Create(const std::string& path, const std::vector<std::string>& sais) {
        auto list = kcatest::CList(sais);
        m_api.KTACreateDB(0, path.c_str(), list.data());
        tagKTAERRORINFO e{};
        m_api.GetLastAPIError(&e);
        return e;
    }
    // An ASSERT that fails leaves this helper, not the test that called it. The ASSERT macros also
    // need a void function, which is why Module, with its return value, uses EXPECT.
    void BuildAndOpen() {
        ASSERT_TRUE(NoError(Create(m_db, m_sais)));
        ASSERT_EQ(m_api.KTAOpenDB(m_db.c_str()), 1);
    }
    tagKTAERRORINFO Last() {
        tagKTAERRORINFO e{};
        m_api.GetLastAPIError(&e);
        return e;
    }
    // The module whose source file has this name, and its programs.
    tagKTAMODULENAMEINFO* Module(int kind, const std::string& file) {
        // Walks the whole list without stopping, so with two modules of one file name the later
        // one wins. The result is null when no name matches. Names are compared without their
        // folder, since the stored name may be a path.
        tagKTAMODULENAMEINFO* mods = nullptr;
        EXPECT_EQ(m_api.KTAGetModuleInDB(kind, &mods), 1);
        tagKTAMODULENAMEINFO* found = nullptr;
        for (auto* m = mods; m; m = m->pNext)
            if (fs::path(m->pszName).filename() == file) found = m;
        // The head of the list is kept, not the record found, because a list is given back by the
        // pointer that was handed out. The returned record is a node of that list and stays valid
        // until TearDown.
        m_keep.push_back({KTA_KIND_MODULE, mods});
        return found;
    }
    template <class T>
    T* Keep(int kind, T* list) {
        // The element type is lost in the void pointer, so the kind passed here must be the one
        // the list was fetched as; TearDown has nothing else to go by. A null list is stored too
        // and does no harm, as giving back null is expected to return 1.
        m_keep.push_back({kind, list});
        return list;
    }
    // Lists go back before the database is closed. Each must be accepted, so a list that a test
    // has already given back itself must not also be in m_keep: the second return would give 0 and
    // fail the test here.
    void TearDown() override {
        for (auto& [kind, list] : m_keep) EXPECT_EQ(m_api.KTADeleteInterface(kind, list), 1);
        if (m_api.IsDBOpen()) m_api.KTACloseDB();
    }

    // Members are destroyed in reverse order of declaration, so the binding goes before the folder
    // and the registry that it was loaded under. Keep m_api below both.
    qvtest::TempRegistry m_registry;
    qvtest::TempDir m_dir;
    std::vector<std::string> m_sais;
    std::string m_db;
    CQVXCobolAPI m_api;
    std::vector<std::pair<int, void*>> m_keep;
};

TEST_F(KcAnalysis, BuildsADatabaseOfVersion4WithItsCompanion) {
    BuildAndOpen();
    // The companion has the stem of the database and the extension .qfl: FIX.dbm goes with
    // FIX.qfl.
    EXPECT_TRUE(fs::exists(m_dir.file("FIX.qfl")));
    int version = 0;
    EXPECT_EQ(m_api.KTAGetDBVersion(&version), 1);
    EXPECT_EQ(version, 4);
    // Modules by kind: programs, classes, separately compiled methods.
    std::map<int, int> counts;
    for (int kind = 1; kind <= 3; ++kind) {
        tagKTAMODULENAMEINFO* mods = nullptr;
        ASSERT_EQ(m_api.KTAGetModuleInDB(kind, &mods), 1);
        for (auto* m = mods; m; m = m->pNext) ++counts[kind];
        // Given back inside the loop and not kept, because the records are needed for counting
        // alone. Adding a Keep as well would return the list twice.
        m_api.KTADeleteInterface(KTA_KIND_MODULE, mods);
    }
    EXPECT_EQ(counts[1], 2);
    EXPECT_EQ(counts[2], 2);
    EXPECT_EQ(counts[3], 1);
    tagKTAMODULENAMEINFO* none = nullptr;
    // Kind 4 is one past the last valid kind. The call itself returns 0, and the reason has to be
    // fetched through Last before another call replaces it.
    EXPECT_EQ(m_api.KTAGetModuleInDB(4, &none), 0);
    EXPECT_EQ(Last().aType, KTA_ATYPE_KIND);
}

TEST_F(KcAnalysis, NestedProgramsEntriesAndRecursiveCalls) {
    BuildAndOpen();
    auto* mod = Module(1, "ORDSUB.cob");
    ASSERT_NE(mod, nullptr);
    tagKTAPROGRAMINFO* progs = nullptr;
    ASSERT_EQ(m_api.KTAGetProgInModule(mod, &progs), 1);
    Keep(KTA_KIND_PROGRAM, progs);
    // Outermost, its entry, then the nested program: told apart by level.
    std::vector<std::pair<std::string, int>> seen;
    for (auto* p = progs; p; p = p->pNext) seen.push_back({p->pszName, p->byLevel});
    // The order matters as well as the content: further down progs is used as the outermost
    // program and progs->pNext as its entry. The levels run 1, 3, 2 here, so the list isn't sorted
    // by level.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"ORDSUB", 1}, {"SUBENT", 3}, {"ORDNEST", 2}}));

    tagKTAPROGRAMINFO* nested = nullptr;
    // Asked for what lies inside ORDSUB, the query leaves out the entry SUBENT, although both
    // stand in the module's list. The single result is what the null pNext below confirms.
    ASSERT_EQ(m_api.KTAGetInternalProg(mod, progs, &nested), 1);
    Keep(KTA_KIND_PROGRAM, nested);
    ASSERT_NE(nested, nullptr);
    EXPECT_STREQ(nested->pszName, "ORDNEST");
    EXPECT_EQ(nested->byAttribute & 0x40, 0x40);  // COMMON
    EXPECT_EQ(nested->pNext, nullptr);

    // The entry's main program, and the entry's own USING list.
    tagKTAPROGRAMINFO* main = nullptr;
    ASSERT_EQ(m_api.KTAGetMainEntry(mod, progs->pNext, &main), 1);
    Keep(KTA_KIND_PROGRAM, main);
    ASSERT_NE(main, nullptr);
    EXPECT_STREQ(main->pszName, "ORDSUB");
    tagKTAPARAMETERINFO* params = nullptr;
    // An entry is passed with the same kind as a program; the record itself tells the library
    // which USING list is meant. Passing progs here would ask for the list of ORDSUB instead.
    ASSERT_EQ(m_api.KTAGetProcedureParameter(mod, progs->pNext, KTA_KIND_PROGRAM, 1, &params), 1);
    Keep(KTA_KIND_PARAMETER, params);
    ASSERT_NE(params, nullptr);
    ASSERT_NE(params->pItem, nullptr);
    EXPECT_STREQ(params->pItem->pszName, "LK-ENT");

    // A recursive program's CALL of itself resolves to itself.
    tagKTACALLNAMEINFO* calls = nullptr;
    ASSERT_EQ(m_api.KTAGetCallInfo(mod, progs, KTA_KIND_PROGRAM, &calls), 1);
    Keep(KTA_KIND_CALL, calls);
    ASSERT_NE(calls, nullptr);
    ASSERT_NE(calls->pProgram, nullptr);
    // The called program is identified by nId. Its record hangs off the list of calls and was not
    // taken from progs, so comparing the two pointers would be the wrong test.
    EXPECT_EQ(calls->pProgram->nId, progs->nId);
    ASSERT_NE(calls->pNext, nullptr);
    ASSERT_NE(calls->pNext->pProgram, nullptr);
    EXPECT_EQ(calls->pNext->pProgram->byLevel, KTA_PROG_NESTED);

    // A program without entries: success with no record.
    tagKTAPROGRAMINFO* none = reinterpret_cast<tagKTAPROGRAMINFO*>(1);
    // The pointer starts as 1, not null, so the check below proves that the call wrote null into
    // it. Had it started as null, a call that left its argument alone would pass too.
    ASSERT_EQ(m_api.KTAGetSubEntry(mod, nested, &none), 1);
    EXPECT_EQ(none, nullptr);
}

TEST_F(KcAnalysis, CallsOfEntriesAndIdentifiers) {
    BuildAndOpen();
    auto* mod = Module(1, "ORDMAIN.cob");
    ASSERT_NE(mod, nullptr);
    tagKTAPROGRAMINFO* progs = nullptr;
    ASSERT_EQ(m_api.KTAGetProgInModule(mod, &progs), 1);
    Keep(KTA_KIND_PROGRAM, progs);
    EXPECT_EQ(progs->byKind, 2);  // a main program: no USING
    tagKTACALLNAMEINFO* calls = nullptr;
    ASSERT_EQ(m_api.KTAGetCallInfo(mod, progs, KTA_KIND_PROGRAM, &calls), 1);
    Keep(KTA_KIND_CALL, calls);
    // One expected CALL. A level of 0 means that the call must have no program record; another
    // value is the byLevel of the program it resolves to.
    struct Want {
        const char* name;
        int kind, level;
    };
    // The list follows this order. ORDSUB resolves to an outermost program (level 1) and SUBENT to
    // an entry (level 3). WS-NAME is a call through an identifier, whose target isn't known from
    // the source, so its pProgram is null.
    const Want want[] = {{"ORDSUB", 2, 1}, {"SUBENT", 2, 3}, {"WS-NAME", 1, 0}};
    auto* c = calls;
    for (const Want& w : want) {
        ASSERT_NE(c, nullptr);
        EXPECT_STREQ(c->pszName, w.name);
        EXPECT_EQ(c->byCallKind, w.kind);
        if (w.level) {
            ASSERT_NE(c->pProgram, nullptr);
            EXPECT_EQ(c->pProgram->byLevel, w.level);
        } else {
            EXPECT_EQ(c->pProgram, nullptr);
        }
        c = c->pNext;
    }
    // Reaching null after three steps shows that there is no fourth call.
    EXPECT_EQ(c, nullptr);
}

TEST_F(KcAnalysis, InnermostCopyAndLinesInsideTheCopy) {
    BuildAndOpen();
    auto* mod = Module(1, "ORDMAIN.cob");
    tagKTAPROGRAMINFO* progs = nullptr;
    ASSERT_EQ(m_api.KTAGetProgInModule(mod, &progs), 1);
    Keep(KTA_KIND_PROGRAM, progs);
    tagKTASEARCHINFO key{};
    key.pModule = mod;
    key.pProgram = progs;
    tagKTADATAITEMINFO* recs = nullptr;
    ASSERT_EQ(m_api.KTAGetDefineItemInSection(mod, progs, KTA_KIND_PROGRAM, 2, &recs), 1);
    Keep(KTA_KIND_DATAITEM, recs);
    ASSERT_NE(recs, nullptr);
    EXPECT_STREQ(recs->pszName, "OR-REC");
    tagKTADATAITEMINFO* kids = nullptr;
    // Gives the direct children of the record, not the whole tree below it. The search key carries
    // the module and program that the item belongs to, as the item alone is not enough for this
    // call.
    ASSERT_EQ(m_api.KTAGetChildLevel(&key, recs, &kids), 1);
    Keep(KTA_KIND_DATAITEM, kids);
    auto* qty = kids;
    while (qty && std::strcmp(qty->pszName, "OR-QTY") != 0) qty = qty->pNext;
    ASSERT_NE(qty, nullptr);
    EXPECT_NE(qty->wInCopy, 0);
    EXPECT_EQ(qty->nLine, 1);  // the line inside ORDQTY.cpy
    tagKTACOPYINFO* copy = nullptr;
    // The kind tells the library what sort of record the pointer is: here a data item, further
    // down a copy. The same query thus climbs from an item to its copy and from that copy to the
    // one around it.
    ASSERT_EQ(m_api.KTAGetCopyNameOfData(&key, qty, KTA_KIND_DATAITEM, &copy), 1);
    Keep(KTA_KIND_COPY, copy);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->pszTextName, "ORDQTY");
    EXPECT_NE(copy->wNested, 0);
    EXPECT_EQ(copy->nLine, 4);  // the COPY statement inside ORDREC.cpy
    // Walking up the copies reaches the COPY line of the source.
    tagKTACOPYINFO* outer = nullptr;
    ASSERT_EQ(m_api.KTAGetCopyNameOfData(&key, copy, KTA_KIND_COPY, &outer), 1);
    Keep(KTA_KIND_COPY, outer);
    ASSERT_NE(outer, nullptr);
    EXPECT_STREQ(outer->pszTextName, "ORDREC");
    EXPECT_EQ(outer->wNested, 0);
    EXPECT_EQ(outer->nLine, 16);
    tagKTACOPYINFO* top = reinterpret_cast<tagKTACOPYINFO*>(1);
    ASSERT_EQ(m_api.KTAGetCopyNameOfData(&key, outer, KTA_KIND_COPY, &top), 1);
    EXPECT_EQ(top, nullptr);
    // The outer copy's first items include what its nested copy brings.
    tagKTADATAITEMINFO* first = nullptr;
    ASSERT_EQ(m_api.KTAGetFirstItemInCopyFile(&key, outer, &first), 1);
    Keep(KTA_KIND_DATAITEM, first);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->pszName, "OR-REC");
    // Items below OR-REC, including those from the nested copy, are reached through their parent
    // and are not listed beside it.
    EXPECT_EQ(first->pNext, nullptr);
}

TEST_F(KcAnalysis, RenamesThruAndRedefines) {
    BuildAndOpen();
    auto* mod = Module(1, "ORDMAIN.cob");
    tagKTAPROGRAMINFO* progs = nullptr;
    ASSERT_EQ(m_api.KTAGetProgInModule(mod, &progs), 1);
    Keep(KTA_KIND_PROGRAM, progs);
    tagKTASEARCHINFO key{mod, progs, nullptr, nullptr, {0, 0, 0}};
    tagKTADATAITEMINFO* ws = nullptr;
    ASSERT_EQ(m_api.KTAGetDefineItemInSection(mod, progs, KTA_KIND_PROGRAM, 3, &ws), 1);
    Keep(KTA_KIND_DATAITEM, ws);
    std::map<std::string, tagKTADATAITEMINFO*> byName;
    // Maps the records of section 3 by name, so that the checks below don't depend on their order.
    // The pointers belong to the kept list and stay usable to the end of the test.
    for (auto* i = ws; i; i = i->pNext) byName[i->pszName] = i;
    ASSERT_TRUE(byName.count("WS-AB"));
    tagKTADATAITEMINFO* ren = nullptr;
    // RENAMES with THRU comes back as a list: the first name renamed, then the THRU name in pNext.
    ASSERT_EQ(m_api.KTAGetRenamesOf(&key, byName["WS-AB"], &ren), 1);
    Keep(KTA_KIND_DATAITEM, ren);
    ASSERT_NE(ren, nullptr);
    EXPECT_STREQ(ren->pszName, "WS-A");
    ASSERT_NE(ren->pNext, nullptr);
    EXPECT_STREQ(ren->pNext->pszName, "WS-B");
    tagKTADATAITEMINFO* redef = nullptr;
    ASSERT_EQ(m_api.KTAGetRedefineOf(&key, byName["WS-ALT"], &redef), 1);
    Keep(KTA_KIND_DATAITEM, redef);
    ASSERT_NE(redef, nullptr);
    EXPECT_STREQ(redef->pszName, "WS-GRP");
    // VALUE 1 THRU 9, 11: the THRU relation on the second literal.
    tagKTALITERALINFO* vals = nullptr;
    ASSERT_EQ(m_api.KTAGetValue(&key, byName["WS-CODE"], &vals), 1);
    Keep(KTA_KIND_LITERAL, vals);
    // The range is flattened into three records. "1" and "11" carry relation 0, while "9" carries
    // 2 and so closes the range that began with the record before it.
    std::vector<std::pair<std::string, int>> lits;
    for (auto* v = vals; v; v = v->pNext) lits.push_back({v->pszText, v->byRelation});
    EXPECT_EQ(lits, (std::vector<std::pair<std::string, int>>{{"1", 0}, {"9", 2}, {"11", 0}}));
    // An item without OCCURS: success with no record.
    tagKTAOCCURSDATA* occ = reinterpret_cast<tagKTAOCCURSDATA*>(1);
    ASSERT_EQ(m_api.KTAGetOccurs(&key, byName["WS-STAT"], &occ), 1);
    EXPECT_EQ(occ, nullptr);
}

TEST_F(KcAnalysis, ClassesWithFactoryObjectAndSeparateMethods) {
    BuildAndOpen();
    auto* mod = Module(2, "ACCOUNT.cob");
    ASSERT_NE(mod, nullptr);
    tagKTACLASSINFO* cls = nullptr;
    ASSERT_EQ(m_api.KTAGetClassInModule(mod, &cls), 1);
    Keep(KTA_KIND_CLASS, cls);
    ASSERT_NE(cls, nullptr);
    EXPECT_STREQ(cls->pszName, "ACCOUNT");
    tagKTAOBJECTINFO* objs = nullptr;
    ASSERT_EQ(m_api.KTAGetObjectInClass(mod, cls, &objs), 1);
    Keep(KTA_KIND_OBJECT, objs);
    ASSERT_NE(objs, nullptr);
    EXPECT_EQ(objs->byKind, 1);
    ASSERT_NE(objs->pNext, nullptr);
    EXPECT_EQ(objs->pNext->byKind, 2);
    // The prototype stands for its separately compiled body.
    tagKTAMETHODINFO* methods = nullptr;
    ASSERT_EQ(m_api.KTAGetMethodInClass(mod, cls, &methods), 1);
    Keep(KTA_KIND_METHOD, methods);
    tagKTAMETHODINFO* audit = nullptr;
    for (auto* me = methods; me; me = me->pNext)
        if (std::strcmp(me->pszName, "AUDIT") == 0) audit = me;
    ASSERT_NE(audit, nullptr);
    // Both bits are masked but one is expected, so the check also demands that the prototype bit
    // is clear. The method found under the class is the compiled body, not its declaration.
    EXPECT_EQ(audit->byFlags & (KTA_METHOD_SEPARATE | KTA_METHOD_PROTOTYPE), KTA_METHOD_SEPARATE);
    tagKTAMODULENAMEINFO* own = nullptr;
    // Starting from a method listed under ACCOUNT.cob, the query leads to a different module,
    // AUDIT.cob. A caller must not assume that a method's source is that of the class module.
    ASSERT_EQ(m_api.KTAGetModuleOfSourceUnit(audit, KTA_KIND_METHOD, &own), 1);
    Keep(KTA_KIND_MODULE, own);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(fs::path(own->pszName).filename(), "AUDIT.cob");
    EXPECT_EQ(own->byKind, KTA_MODULE_METHOD);
    // INHERITS: the super class is in the database (kind 0).
    tagKTACLASSINFO* super = nullptr;
    ASSERT_EQ(m_api.KTAGetSuperClass(mod, cls, &super), 1);
    Keep(KTA_KIND_CLASS, super);
    ASSERT_NE(super, nullptr);
    EXPECT_STREQ(super->pszName, "BASEOBJ");
    EXPECT_EQ(super->byKind, 0);
    tagKTACLASSINFO* sub = nullptr;
    tagKTAMODULENAMEINFO* baseMod = Module(2, "BASEOBJ.cob");
    tagKTACLASSINFO* base = nullptr;
    ASSERT_EQ(m_api.KTAGetClassInModule(baseMod, &base), 1);
    Keep(KTA_KIND_CLASS, base);
    // The opposite direction of the query above: from BASEOBJ, fetched through its own module,
    // back down to ACCOUNT.
    ASSERT_EQ(m_api.KTAGetSubClass(baseMod, base, &sub), 1);
    Keep(KTA_KIND_CLASS, sub);
    ASSERT_NE(sub, nullptr);
    EXPECT_STREQ(sub->pszName, "ACCOUNT");
}

TEST_F(KcAnalysis, ArgumentsThatNameNothingGiveErrorRecords) {
    BuildAndOpen();
    tagKTAPROGRAMINFO* out = nullptr;
    EXPECT_EQ(m_api.KTAGetProgInModule(nullptr, &out), 0);
    EXPECT_EQ(Last().aType, KTA_ATYPE_ARGUMENT);
    auto* mod = Module(1, "ORDMAIN.cob");
    tagKTAPROGRAMINFO* progs = nullptr;
    ASSERT_EQ(m_api.KTAGetProgInModule(mod, &progs), 1);
    Keep(KTA_KIND_PROGRAM, progs);
    tagKTACALLNAMEINFO* calls = nullptr;
    EXPECT_EQ(m_api.KTAGetCallInfo(mod, progs, 99, &calls), 0);
    EXPECT_EQ(Last().aType, KTA_ATYPE_KIND);
    // Lists go back once; a pointer never handed out is refused.
    int local = 0;
    // The address of a local variable was never given out by the library. It is refused by its
    // value alone with a return of 0, whereas null on the next line is accepted.
    EXPECT_EQ(m_api.KTADeleteInterface(KTA_KIND_DATAITEM, &local), 0);
    EXPECT_EQ(m_api.KTADeleteInterface(KTA_KIND_DATAITEM, nullptr), 1);
    tagKTAMODULENAMEINFO* mods = nullptr;
    ASSERT_EQ(m_api.KTAGetModuleInDB(1, &mods), 1);
    // This list is not kept, as the test returns it twice on purpose: the first return gives 1,
    // the second 0.
    EXPECT_EQ(m_api.KTADeleteInterface(KTA_KIND_MODULE, mods), 1);
    EXPECT_EQ(m_api.KTADeleteInterface(KTA_KIND_MODULE, mods), 0);
}

TEST_F(KcAnalysis, StillValidAfterBothFilesAreCopiedElsewhere) {
    ASSERT_TRUE(NoError(Create(m_db, m_sais)));
    qvtest::TempDir other;
    // Both files get the same new stem along with the new folder, because the companion is
    // expected under the name of the database that is being opened.
    fs::copy_file(m_db, other.file("MOVED.dbm"));
    fs::copy_file(m_dir.file("FIX.qfl"), other.file("MOVED.qfl"));
    ASSERT_EQ(m_api.KTAOpenDB(other.file("MOVED.dbm").c_str()), 1);
    auto* mod = Module(1, "ORDMAIN.cob");
    EXPECT_NE(mod, nullptr);
}

TEST_F(KcAnalysis, MissingCompanionIsObjectType3Code176) {
    ASSERT_TRUE(NoError(Create(m_db, m_sais)));
    fs::remove(m_dir.file("FIX.qfl"));
    EXPECT_EQ(m_api.KTAOpenDB(m_db.c_str()), 0);
    // Opening fails and the record tells that the companion is at fault, not the database file.
    // The same two codes are checked as plain numbers after the delete, so a changed constant
    // would show up there.
    EXPECT_EQ(Last().oType, KTA_OTYPE_COMPANION);
    EXPECT_EQ(Last().oCode, KTA_OCODE_MISSING);
    // Deleting still removes the database and reports the missing companion.
    m_api.KTADeleteDB(m_db.c_str());
    EXPECT_EQ(Last().oType, 3);
    EXPECT_EQ(Last().oCode, 176);
    EXPECT_FALSE(fs::exists(m_db));
}

TEST_F(KcAnalysis, DeleteRemovesBothFiles) {
    ASSERT_TRUE(NoError(Create(m_db, m_sais)));
    m_api.KTADeleteDB(m_db.c_str());
    EXPECT_TRUE(NoError(Last()));
    EXPECT_FALSE(fs::exists(m_db));
    EXPECT_FALSE(fs::exists(m_dir.file("FIX.qfl")));
}

TEST_F(KcAnalysis, DamagedSaiFailsAndKeepsTheOldDatabase) {
    ASSERT_TRUE(NoError(Create(m_db, m_sais)));
    // Taken before the failing builds and compared after the last of them, to show that a failed
    // build leaves the old database byte for byte as it was.
    const std::string before = qvtest::ReadFile(m_db);
    struct Case {
        const char* name;
        std::string bytes;
        int code;
    };
    const std::string good = qvtest::ReadFile(m_sais[0]);
    std::string flipped = good;
    // XOR with a value other than zero changes the byte whatever it was, so this case differs from
    // the good file in exactly one place and keeps its length.
    flipped[flipped.size() / 2] ^= 0x5A;
    const Case cases[] = {{"truncated", good.substr(0, good.size() / 2), KTA_OCODE_DAMAGED},
                          {"flipped", flipped, KTA_OCODE_DAMAGED},
                          {"empty", std::string(), KTA_OCODE_DAMAGED},
                          {"text", "IDENTIFICATION DIVISION.\n", KTA_OCODE_DAMAGED}};
    for (const Case& c : cases) {
        const std::string bad = m_dir.file(std::string(c.name) + ".sai");
        qvtest::WriteFile(bad, c.bytes);
        // The good file comes first, so the build has accepted input before it meets the bad one.
        // That makes the check on the old database stronger than a failure on the first file
        // would.
        auto e = Create(m_db, {m_sais[0], bad});
        EXPECT_EQ(e.oType, KTA_OTYPE_SAIFILE) << c.name;
        EXPECT_EQ(e.oCode, c.code) << c.name;
        // The message is the bare file name without its folder, so a caller can show it as it is.
        EXPECT_STREQ(e.message, (std::string(c.name) + ".sai").c_str()) << c.name;
    }
    auto e = Create(m_db, {m_dir.file("NOSUCH.sai")});
    EXPECT_EQ(e.oCode, KTA_OCODE_NOTFOUND);
    e = Create(m_db, {});
    EXPECT_EQ(e.aType, KTA_ATYPE_LIST);
    EXPECT_EQ(qvtest::ReadFile(m_db), before);
    for (const auto& entry : fs::directory_iterator(m_dir.path()))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

// The build's work files are new files of unpredictable names beside the
// database, short enough beside a name of the whole 255 bytes; what a killed
// build left is removed by the next build of the same database, what a build
// still running holds is kept.
TEST_F(KcAnalysis, WorkFilesFitBesideALongNameAndAKilledBuildsAreRemoved) {
    // 251 letters and the four of ".dbm" make 255 bytes, the usual limit for one file name. A work
    // name made by adding a suffix to this one would not fit.
    const std::string longDb = m_dir.file(std::string(251, 'D') + ".dbm");
    ASSERT_TRUE(NoError(Create(longDb, m_sais)));
    EXPECT_TRUE(fs::exists(m_dir.file(std::string(251, 'D') + ".qfl")));

    std::string left, leftCompanion, live;
    for (std::string* path : {&left, &leftCompanion}) {
        // Creates a work file as a build would and gives back its descriptor, with the name put
        // into path. Closing it at once imitates a build that died: the file is still there but
        // nobody holds it. One is made beside the database and one beside the companion.
        const int fd = platform::fs::OpenTempBeside(path == &left ? m_db : m_dir.file("FIX.qfl"), *path);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    // This descriptor stays open across the build below, which makes its file look like that of a
    // running build. Closing it earlier would let the build remove the file.
    const int liveFd = platform::fs::OpenTempBeside(m_db, live);
    ASSERT_GE(liveFd, 0);
    ASSERT_TRUE(NoError(Create(m_db, m_sais)));
    EXPECT_FALSE(fs::exists(left));
    EXPECT_FALSE(fs::exists(leftCompanion));
    EXPECT_TRUE(fs::exists(live));
    ::close(liveFd);
    std::vector<std::string> hidden;
    for (const auto& entry : fs::directory_iterator(m_dir.path()))
        if (entry.path().filename().string()[0] == '.') hidden.push_back(entry.path().filename().string());
    // Work files have names that begin with a dot. Finding just the held one shows that both
    // builds of this test also cleared away their own.
    EXPECT_EQ(hidden, std::vector<std::string>{fs::path(live).filename().string()});
}

TEST_F(KcAnalysis, DamagedDatabaseGivesAnErrorRecord) {
    ASSERT_TRUE(NoError(Create(m_db, m_sais)));
    const std::string good = qvtest::ReadFile(m_db);
    std::string zeroed = good;
    // Fills bytes 4096 to 12287 with 0x77, or fewer if the file ends sooner. The first 4096 bytes
    // keep their content, so the file still begins like a proper SQLite database.
    for (size_t i = 4096; i < zeroed.size() && i < 3 * 4096; ++i) zeroed[i] = '\x77';
    // The third case cuts after 100 bytes, which is the length of the SQLite file header: the
    // header is whole but nothing follows it.
    const std::string cases[] = {std::string(), "not a database at all", good.substr(0, 100),
                                 good.substr(0, good.size() / 2), zeroed};
    int n = 0;
    for (const std::string& bytes : cases) {
        const std::string path = m_dir.file("BAD" + std::to_string(n++) + ".dbm");
        qvtest::WriteFile(path, bytes);
        // The counter was already raised above, hence n - 1: BAD0.dbm gets BAD0.qfl. With an
        // intact companion present, a refusal can be put down to the database itself, which the
        // check on oType relies on.
        fs::copy_file(m_dir.file("FIX.qfl"), m_dir.file("BAD" + std::to_string(n - 1) + ".qfl"));
        // Either outcome is accepted. A refused open must leave an error record, while an open
        // that succeeds is followed by one query that may fail but must not crash.
        if (m_api.KTAOpenDB(path.c_str())) {
            // A damage the open check let through must still fail cleanly.
            tagKTAMODULENAMEINFO* mods = nullptr;
            if (m_api.KTAGetModuleInDB(1, &mods)) m_api.KTADeleteInterface(KTA_KIND_MODULE, mods);
            m_api.KTACloseDB();
            continue;
        }
        const auto e = Last();
        EXPECT_EQ(e.oType, KTA_OTYPE_DATABASE) << n;
        EXPECT_FALSE(m_api.IsDBOpen());
    }
}

// An open checks a file once: one changed since its check, in place or by
// a file renamed over it, is checked again and refused when it is damaged.
TEST_F(KcAnalysis, ADatabaseChangedSinceItsCheckIsCheckedAgain) {
    // The last pages (of the indexes, made last) are read by no query of the open.
    auto damage = [](std::string bytes) {
        // Overwrites the last 8192 bytes and keeps the length, so the size of the file gives no
        // hint that it has changed.
        for (size_t i = bytes.size() - 2 * 4096; i < bytes.size(); ++i) bytes[i] = '\x77';
        return bytes;
    };
    struct Case {
        const char* how;
        bool inPlace;
    };
    for (const Case& c : {Case{"in place", true}, Case{"renamed over", false}}) {
        SCOPED_TRACE(c.how);
        ASSERT_TRUE(NoError(Create(m_db, m_sais)));
        const std::string damaged = damage(qvtest::ReadFile(m_db));
        ASSERT_GT(damaged.size(), 4u * 4096);
        // The damage is one the check finds.
        const std::string control = m_dir.file("CONTROL.dbm");
        qvtest::WriteFile(control, damaged);
        // The loop runs twice in one folder, so the second round finds CONTROL.qfl already there.
        // Without the overwrite option copy_file would throw.
        fs::copy_file(m_dir.file("FIX.qfl"), m_dir.file("CONTROL.qfl"), fs::copy_options::overwrite_existing);
        ASSERT_EQ(m_api.KTAOpenDB(control.c_str()), 0);
        ASSERT_EQ(Last().oCode, KTA_OCODE_DAMAGED);

        // Opened and closed twice while still good, so that the library has checked this file and
        // met it again unchanged. Without these opens the damaged file would be new to it, and the
        // final refusal would prove nothing about a second check.
        ASSERT_EQ(m_api.KTAOpenDB(m_db.c_str()), 1);
        ASSERT_EQ(m_api.KTACloseDB(), 1);
        ASSERT_EQ(m_api.KTAOpenDB(m_db.c_str()), 1);
        ASSERT_EQ(m_api.KTACloseDB(), 1);
        if (c.inPlace) {
            const int fd = ::open(m_db.c_str(), O_WRONLY);
            ASSERT_GE(fd, 0);
            const size_t from = damaged.size() - 2 * 4096;
            // Writes just the two damaged pages into the existing file, which stays the same file
            // on disk. The other case puts a different file under the same name by renaming.
            ASSERT_EQ(::pwrite(fd, damaged.data() + from, 2 * 4096, static_cast<off_t>(from)), 2 * 4096);
            // Times of their own, whatever the clock's grain.
            const timespec times[2] = {{1, 0}, {1, 0}};
            ASSERT_EQ(::futimens(fd, times), 0);
            ::close(fd);
        } else {
            qvtest::WriteFile(m_db + ".new", damaged);
            fs::rename(m_db + ".new", m_db);
        }
        EXPECT_EQ(m_api.KTAOpenDB(m_db.c_str()), 0);
        EXPECT_EQ(Last().oCode, KTA_OCODE_DAMAGED);
        EXPECT_FALSE(m_api.IsDBOpen());
    }
}

// A database whose tables are of another revision is refused at the open,
// as one of another version is, rather than failing query by query.
TEST_F(KcAnalysis, ADatabaseOfAnotherLayoutIsRefused) {
    ASSERT_TRUE(NoError(Create(m_db, m_sais)));
    // Revision 2 held codes of its own (USAGE 1 DISPLAY, open mode 1 INPUT, ...).
    for (const char* sql :
         {"UPDATE meta SET value = '1' WHERE key = 'layout'",
          "UPDATE meta SET value = '2' WHERE key = 'layout'", "DELETE FROM meta WHERE key = 'layout'"}) {
        // Built afresh for each statement, so every change is made to a valid database and not on
        // top of the one before.
        ASSERT_TRUE(NoError(Create(m_db, m_sais)));
        sqlite3* db = nullptr;
        // The table is changed through SQLite itself, as the binding is not used for it. The
        // handle is closed before KTAOpenDB so that the change is complete and no lock is left.
        ASSERT_EQ(sqlite3_open(m_db.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        EXPECT_EQ(m_api.KTAOpenDB(m_db.c_str()), 0) << sql;
        EXPECT_EQ(Last().oCode, KTA_OCODE_VERSION) << sql;
        EXPECT_EQ(Last().aType, KTA_ATYPE_VERSION) << sql;
        EXPECT_FALSE(m_api.IsDBOpen());
    }
}

// A .sai of version 1 names no calling conventions: its programs, entries
// and CALLs are COBOL in the database.
TEST_F(KcAnalysis, AVersion1SaiGivesCobolLinkage) {
    const std::string old = m_dir.file("OLDV1.sai");
    fs::copy_file(KCA_OLD_SAI, old);
    ASSERT_TRUE(NoError(Create(m_db, {old})));
    ASSERT_EQ(m_api.KTAOpenDB(m_db.c_str()), 1);
    auto* mod = Module(1, "OLDV1.cob");
    ASSERT_NE(mod, nullptr);
    tagKTAPROGRAMINFO* progs = nullptr;
    ASSERT_EQ(m_api.KTAGetProgInModule(mod, &progs), 1);
    Keep(KTA_KIND_PROGRAM, progs);
    std::vector<std::pair<std::string, int>> links;
    for (auto* p = progs; p; p = p->pNext) {
        unsigned char link = 0;
        ASSERT_EQ(m_api.KTAGetProcedureLinkageType(mod, p, &link), 1);
        links.push_back({p->pszName, link});
    }
    // The entry OLDENT is listed next to its program and is asked for separately; both must report
    // 1.
    EXPECT_EQ(links, (std::vector<std::pair<std::string, int>>{{"OLDV1", 1}, {"OLDENT", 1}}));
    tagKTACALLNAMEINFO* calls = nullptr;
    ASSERT_EQ(m_api.KTAGetCallInfo(mod, progs, KTA_KIND_PROGRAM, &calls), 1);
    Keep(KTA_KIND_CALL, calls);
    ASSERT_NE(calls, nullptr);
    EXPECT_STREQ(calls->pszName, "SUBV1");
    EXPECT_EQ(calls->byLinkType, KTA_LINK_COBOL);
}

// A copy whose record its includer goes on filling after the COPY line:
// the copy's first items and their children show what the copy declares,
// groups as long as the copy's items make them (a table counted with all
// its occurrences); the program's own view keeps the whole record. A
// condition name the includer adds below the copy's last item changes
// nothing.
TEST_F(KcAnalysis, CopyItemsShowWhatTheCopyDeclares) {
    // HD-REC as declared here is 10 for HD-A, 3 times 2 for HD-TAB and 5 for HD-G, 21 in all. The
    // text keeps the fixed COBOL layout, with its leading blanks counting as columns.
    qvtest::WriteFile(m_dir.file("HDR.cpy"),
                      "       01  HD-REC.\n"
                      "           05  HD-A            PIC X(10).\n"
                      "           05  HD-TAB OCCURS 3.\n"
                      "               10  HD-T1       PIC X(2).\n"
                      "           05  HD-G.\n"
                      "               10  HD-G1       PIC X(5).\n");
    qvtest::WriteFile(m_dir.file("FLG.cpy"),
                      "       01  FL-REC.\n"
                      "           05  FL-F            PIC X.\n");
    // By their level numbers, HD-G2 goes on filling the group HD-G, and HD-B goes on filling
    // HD-REC, both opened inside the copy. The level 88 name attaches to FL-F and takes no
    // storage.
    qvtest::WriteFile(m_dir.file("HDUSE.cob"),
                      "       IDENTIFICATION DIVISION.\n"
                      "       PROGRAM-ID. HDUSE.\n"
                      "       DATA DIVISION.\n"
                      "       WORKING-STORAGE SECTION.\n"
                      "           COPY HDR.\n"
                      "               10  HD-G2       PIC X(7).\n"
                      "           05  HD-B            PIC X(20).\n"
                      "           COPY FLG.\n"
                      "               88  FL-ON       VALUE \"Y\".\n"
                      "       PROCEDURE DIVISION.\n"
                      "           STOP RUN.\n");
    outside::kcobolc::CompileOptions options;
    options.source = m_dir.file("HDUSE.cob");
    // Lets COPY HDR find HDR.cpy.
    options.search.copySuffixes = {"cpy"};
    outside::kcobolc::SaiData data;
    outside::kcobolc::Diagnostics diags;
    outside::kcobolc::Analyser::Run(options, data, diags);
    ASSERT_FALSE(diags.hasErrors()) << outside::kcobolc::Analyser::FormatDiagnostics(data, diags);
    std::string error;
    const std::string sai = outside::kcobolc::CompileOptions::SaiPathFor(options.source);
    ASSERT_TRUE(outside::kcobolc::SaiFileIO::Write(sai, data, error)) << error;
    ASSERT_TRUE(NoError(Create(m_db, {sai})));
    ASSERT_EQ(m_api.KTAOpenDB(m_db.c_str()), 1);
    auto* mod = Module(1, "HDUSE.cob");
    ASSERT_NE(mod, nullptr);
    tagKTAPROGRAMINFO* progs = nullptr;
    ASSERT_EQ(m_api.KTAGetProgInModule(mod, &progs), 1);
    Keep(KTA_KIND_PROGRAM, progs);
    tagKTASEARCHINFO key{mod, progs, nullptr, nullptr, {0, 0, 0}};
    // Each item below one, as "name length", in pre-order.
    auto tree = [&](tagKTADATAITEMINFO* top) {
        // The inner lambda gets itself as a parameter because a lambda cannot name itself. Each
        // level's list is kept, since the recursion still walks it while deeper ones are fetched.
        std::vector<std::string> out;
        auto walk = [&](auto& self, tagKTADATAITEMINFO* i) -> void {
            out.push_back(std::string(i->pszName) + " " + std::to_string(i->nLength));
            tagKTADATAITEMINFO* kids = nullptr;
            EXPECT_EQ(m_api.KTAGetChildLevel(&key, i, &kids), 1);
            Keep(KTA_KIND_DATAITEM, kids);
            for (auto* k = kids; k; k = k->pNext) self(self, k);
        };
        walk(walk, top);
        return out;
    };
    tagKTACOPYINFO* copies = nullptr;
    ASSERT_EQ(m_api.KTAGetCopyFileInSourceUnit(mod, progs, KTA_KIND_PROGRAM, KTA_COPY_COBOL, &copies), 1);
    Keep(KTA_KIND_COPY, copies);
    std::map<std::string, std::vector<std::string>> byCopy;
    for (auto* c = copies; c; c = c->pNext) {
        tagKTADATAITEMINFO* first = nullptr;
        ASSERT_EQ(m_api.KTAGetFirstItemInCopyFile(&key, c, &first), 1);
        Keep(KTA_KIND_DATAITEM, first);
        for (auto* i = first; i; i = i->pNext) {
            // The view travels with the item. The same key serves the copy's items and the
            // program's own, so nViewCopyId is what tells the two apart when children are asked
            // for; 0 further down marks the program's view.
            EXPECT_EQ(i->nViewCopyId, c->nId);
            for (const std::string& line : tree(i)) byCopy[c->pszTextName].push_back(line);
        }
    }
    EXPECT_EQ(byCopy["HDR"],
              (std::vector<std::string>{"HD-REC 21", "HD-A 10", "HD-TAB 2", "HD-T1 2", "HD-G 5", "HD-G1 5"}));
    EXPECT_EQ(byCopy["FLG"], (std::vector<std::string>{"FL-REC 1", "FL-F 1"}));
    tagKTADATAITEMINFO* ws = nullptr;
    ASSERT_EQ(m_api.KTAGetDefineItemInSection(mod, progs, KTA_KIND_PROGRAM, 3, &ws), 1);
    Keep(KTA_KIND_DATAITEM, ws);
    ASSERT_NE(ws, nullptr);
    EXPECT_EQ(ws->nViewCopyId, 0);
    // The whole record is 10 + 6 + 12 + 20 = 48, with HD-G grown from 5 to 12 by HD-G2. HD-TAB
    // shows 2, the length of one occurrence, though its parent counts three.
    EXPECT_EQ(tree(ws), (std::vector<std::string>{"HD-REC 48", "HD-A 10", "HD-TAB 2", "HD-T1 2", "HD-G 12",
                                                  "HD-G1 5", "HD-G2 7", "HD-B 20"}));
}

TEST_F(KcAnalysis, QueriesFailWithoutAnOpenDatabaseHandle) {
    ASSERT_TRUE(NoError(Create(m_db, m_sais)));
    tagKTAERRORINFO e{};
    KTAHANDLE h = 0;
    uint32_t ctx[5] = {};
    // Calls the library's plain functions, not the binding, because the test needs to hold the
    // handle itself and use it after the close.
    ASSERT_EQ(::KTAOpenDB(&e, &h, m_db.c_str(), ctx), 1);
    ASSERT_EQ(::KTACloseDB(&e, h, ctx), 1);
    tagKTAMODULENAMEINFO* mods = nullptr;
    EXPECT_EQ(::KTAGetModuleInDB(&e, h, 1, &mods, ctx), 0);
    EXPECT_EQ(e.aType, KTA_ATYPE_HANDLE);
    // The handle's value hasn't changed, but the library no longer knows it, so a second close is
    // refused like the query before it.
    EXPECT_EQ(::KTACloseDB(&e, h, ctx), 0);
}

}  // namespace
