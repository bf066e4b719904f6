// A system for the request assembly tests: document definitions of the
// three families (with a cover category and lists of the design
// categories' names), keywords, a system structure and system options,
// and a dump of the assembled request through qvdump.
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>

#include "apps/filelink/app/tests/filelink_fixture.h"
#include "apps/filelink/wizards/CQVXDocumentLastPage.h"
#include "apps/filelink/wizards/CQVXDocumentSelectPage.h"
#include "platform/archive/archive.h"
#include "platform/archive/byte_stream.h"

namespace filelinktest {

// One document definition in short form. The kind becomes the document's number as well as its
// node's key number, and what a row leaves out keeps its default: {"表紙", 100010, 8, 1} sets form 8
// and create 1 and leaves user at 0.
struct DocDef {
    const char* name;
    uint32_t kind;
    uint8_t form = 0xFF;
    uint8_t create = 0xFF;
    uint8_t user = 0;
};

// Registers a document in two places: its definition in the map and a node under the category. The
// two belong together by the Shift-JIS name, so both must be given the same one. The user value is
// set on the node alone. Documents are offered in the order of these calls, which the tests rely
// on when they use indexes.
inline void AddDocument(CQVXDataMap& map, CQVXDataLink& category, const DocDef& def,
                        const std::string& templ = "") {
    CQVXDocument doc;
    doc.SetDoc(sjis(def.name));
    doc.SetDocNo(def.kind);
    doc.SetForm(def.form);
    doc.SetCreate(def.create);
    doc.SetCreateType(0xFF);
    doc.SetLanguage(0xFF);
    doc.SetCommon(0);
    doc.SetTemplate(templ);
    map.AddDocument(&doc);
    CQVXDataLink node;
    node.SetKey(sjis(def.name));
    node.SetKeyNo(def.kind);
    node.SetUser(def.user);
    category.AddLow(&node);
}

inline void AddCategory(CQVXDataMap& map, const char* name, uint32_t number, uint8_t form = 0xFF) {
    // The first registration of a name wins. A second call changes nothing, neither the number nor
    // the form.
    if (map.GetDocCategory(sjis(name))) return;
    CQVXDocCategory cat;
    cat.SetCategory(sjis(name));
    cat.SetCategoryNo(number);
    cat.SetForm(form);
    cat.SetCreate(0xFF);
    cat.SetCreateType(0xFF);
    cat.SetLanguage(0xFF);
    cat.SetCommon(0);
    map.AddDocCategory(&cat);
}

// The name is converted to Shift-JIS, while id and alias are passed on as they are and are given
// in plain ASCII here.
inline void AddKeyword(CQVXDataMap& map, const char* id, const char* name, const char* alias,
                       uint8_t getType) {
    CQVXDocKeyword kw;
    kw.SetKeywordId(id);
    kw.SetKeyword(sjis(name));
    kw.SetAlias(alias);
    kw.SetGetType(getType);
    map.AddDocKeyword(&kw);
}

// Builds one link tree for each family, with the family key at the top, then categories, then
// documents. Each tree is filled from the bottom up, a category getting its documents before it is
// added to its parent and the family being handed to the map last. The options of single documents
// follow at the end, since they need the documents in the map.
inline void BuildDocumentDefinitions(CQVXSysManage& sys) {
    CQVXDataMap& map = *sys.GetDataMap();
    for (auto [id, name] : std::initializer_list<std::pair<const char*, const char*>>{
             {"SYSTEM-ID", "システムID"},
             {"SYSTEM-NAME", "システム名"},
             {"SYSTEM-OUTLINE", "システム概要"},
             {"SUBSYSTEM-ID", "サブシステムID"},
             {"SUBSYSTEM-NAME", "サブシステム名"},
             {"SUBSYSTEM-OUTLINE", "サブシステム概要"},
             {"PROCESS-ID", "プロセスID"},
             {"PROCESS-NAME", "プロセス名"},
             {"PROCESS-OUTLINE", "プロセス概要"},
             {"DOCUMENT-TITLE", "ドキュメント名"},
             {"DOCUMENT-CREATE-DATE", "作成日"},
             {"AUTHOR", "作成者"},
         })
        AddKeyword(map, id, name, "", 0);
    AddKeyword(map, "PROGRAM-PURPOSE", "目的", "PURPOSE", 5);
    AddKeyword(map, "PROGRAM-HISTORY", "履歴", "HISTORY", 8);
    // The first four columns of the program list, which is linked to these ids further down.
    for (auto [id, name] : std::initializer_list<std::pair<const char*, const char*>>{
             {"NUMBER", "No."},
             {"PROGRAM-ID", "プログラムID"},
             {"PROGRAM-FILE-NAME", "プログラム定義ファイル名"},
             {"NOTE", "備考"},
         })
        AddKeyword(map, id, name, "", 0);

    // Design documents: a cover category and two categories.
    CQVXDataLink design;
    design.SetKey(CQVXDataMap::CategoryKey(1));
    // Form 8 keeps this category out of the single format, so a single run is offered two design
    // categories, not three.
    AddCategory(map, "表紙関連", 100, 8);
    CQVXDataLink cover;
    cover.SetKey(sjis("表紙関連"));
    AddDocument(map, cover, {"表紙", 100010, 8, 1}, "COVER.dot");
    AddDocument(map, cover, {"目次", 100020, 8, 2}, "INDEX.dot");
    design.AddLow(&cover);
    AddCategory(map, "プログラム設計書", 2);
    CQVXDataLink program;
    program.SetKey(sjis("プログラム設計書"));
    AddDocument(map, program, {"プログラム概要", 210010}, "PRGOUT.dot");
    AddDocument(map, program, {"セクション構造図", 210020}, "SECT.dot");
    AddDocument(map, program, {"モジュール構造図", 210040});
    // The document with user value 8 is the one that the delivery format offers unchecked.
    AddDocument(map, program, {"利用者プログラム概要", 210090, 0xFF, 0xFF, 8});
    design.AddLow(&program);
    AddCategory(map, "画面設計書", 3);
    CQVXDataLink screen;
    screen.SetKey(sjis("画面設計書"));
    AddDocument(map, screen, {"画面レイアウト", 310010});
    // Form 1 limits the document to the delivery format; in single format its category is left
    // with the layout alone.
    AddDocument(map, screen, {"画面項目定義", 310020, 1});
    design.AddLow(&screen);
    map.AddDocTypeLink(&design);

    // Lists: one category named as a design category, one not.
    CQVXDataLink lists;
    lists.SetKey(CQVXDataMap::CategoryKey(2));
    CQVXDataLink plists;
    // No AddCategory is needed, because the design family has registered this name already. The
    // equal name is also what brings the two lists into the design category in a delivery run.
    plists.SetKey(sjis("プログラム設計書"));
    AddDocument(map, plists, {"プログラム一覧", 220010}, "PRGLIST.xlt");
    AddDocument(map, plists, {"モジュール一覧", 220020});
    // The program list's columns: the keywords its rows fill.
    for (const char* id : {"NUMBER", "PROGRAM-ID", "PROGRAM-FILE-NAME", "NOTE"}) {
        CQVXDataLink kw;
        kw.SetKey(id);
        // Looks the node up by name below the category, so the list must have been added to plists
        // first.
        plists.GetLow(sjis("プログラム一覧"))->AddLow(&kw);
    }
    lists.AddLow(&plists);
    AddCategory(map, "ファイル関連", 5);
    CQVXDataLink flists;
    flists.SetKey(sjis("ファイル関連"));
    AddDocument(map, flists, {"ファイル一覧", 520010});
    AddDocument(map, flists, {"登録集一覧", 920010});
    lists.AddLow(&flists);
    map.AddDocTypeLink(&lists);

    // Investigation documents.
    CQVXDataLink cross;
    cross.SetKey(CQVXDataMap::CategoryKey(3));
    AddCategory(map, "影響調査", 102);
    CQVXDataLink impact;
    impact.SetKey(sjis("影響調査"));
    AddDocument(map, impact, {"データ項目対プログラム", 10230010});
    AddDocument(map, impact, {"登録集対プログラム", 10230020});
    cross.AddLow(&impact);
    map.AddDocTypeLink(&cross);

    // Per-document options.
    CQVXDocument* sect = map.GetDocument(sjis("セクション構造図"));
    sect->GetEachOutOp()->SetOutputFlag(1);
    sect->GetEachOutOp()->SetTogetherFlag(1);
    map.GetDocument(sjis("モジュール構造図"))->GetEachOutOp()->SetOutputFlag(1);
    CQVXEachOutOp* lay = map.GetDocument(sjis("画面レイアウト"))->GetEachOutOp();
    lay->SetFolder("\"/sys/ovl1\"\"/sys/ovl2\"");
    lay->SetExt("OVD");
    lay->SetOutputFlag(1);
}

// Builds a structure of three levels, PAY over SUB1 over P01, and the system options. The database
// is linked at the middle level, so a record with dbPath belongs to SUB1, while a test with
// another path shows the fallback to PAY.
inline void BuildStructureAndOptions(CQVXSysManage& sys, const std::string& dbPath) {
    sys.SetPlatForm(2);
    CQVXSysStruct* root = sys.GetSysStruct();
    root->SetLevel(0);
    root->SetId("PAY");
    root->SetName(sjis("給与システム"));
    root->SetOutline(sjis("給与計算"));
    root->SetLinkDbSource("\"/src/pay\"\"/src/common\"");
    CQVXSysUserInfo user;
    user.SetDocKeyword("AUTHOR");
    user.SetValue(sjis("山田"));
    root->AddSysUserInfo(&user);
    CQVXSysStruct sub;
    sub.SetLevel(1);
    sub.SetId("SUB1");
    sub.SetName(sjis("月次"));
    sub.SetLinkDb(dbPath);
    sub.SetLinkDbSource("/src/pay/monthly");
    CQVXSysStruct proc;
    proc.SetLevel(2);
    proc.SetId("P01");
    proc.SetName(sjis("集計"));
    sub.AddLow(&proc);
    root->AddLow(&sub);

    CQVXSysOption* opt = sys.GetSysOption();
    opt->GetSysOpEnvironment()->SetWorkFolder("/qv/work");
    opt->GetSysOpEnvironment()->SetTemplateFolder("/qv/templates");
    opt->GetSysOpEnvironment()->SetVkadFolder("/qv/vkad");
    // UTF32 is a marker, not an extension: what stands after it, here PMU, is the list of UTF-32
    // extensions.
    opt->GetSysOpSourceExt()->SetPrintDefExt("PMD SMD UTF32 PMU");
    std::vector<std::string> mains = {"/src/pay/MAIN1.cob", "/src/pay/MAIN2.cob"};
    opt->GetSysOpMainProgram()->SetMainSource(&mains);
}

// Replaces every occurrence of from by to.
inline std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // An empty search text would be found at every position, and the loop below would never end.
    if (from.empty()) return text;
    // The search goes on behind the inserted text, so a replacement that contains the search text
    // is not replaced again: "a" to "aa" turns "aba" into "aabaa".
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

class RequestTest : public FileLinkTest {
protected:
    // The system is filled before the record is pointed at it. The record gets a plain pointer to
    // the fixture's own sys object, so changes a test makes to sys later are seen by the pages.
    RequestTest() {
        BuildDocumentDefinitions(sys);
        BuildStructureAndOptions(sys, dbPath);
        CQVFILELINKApp& a = NewApp();
        a.m_OutInfo.m_pSysManage = &sys;
        a.m_OutInfo.m_strDatabase = dbPath;
        a.m_OutInfo.m_nLanguage = 1;
        a.m_OutInfo.m_strStorageFolder = "/out/docs";
    }
    CQVXOutInfomation& Info() { return app->m_OutInfo; }

    // The selection page's offer for the record, and the named documents
    // chosen from it (the page's own marks when no document is named).
    void Choose(const std::vector<std::pair<const char*, std::vector<const char*>>>& choice) {
        CQVXDocumentSelectPage page;
        page.m_pDataMap = sys.GetDataMap();
        page.SelectDocTypeLink();
        // Emptied first so that an earlier offer does not mix with the new one.
        Info().m_CategoryList->clear();
        // A failure here returns from Choose alone; the calling test goes on with an incomplete
        // choice.
        ASSERT_GT(page.MakeCategoryList(), 0);
        Info().m_OutputCatList->clear();
        for (const auto& [cat, docs] : choice) {
            for (const auto& rec : *Info().m_CategoryList) {
                // An empty document list skips the marking, so the page's own marks stay in force
                // for that category.
                if (rec->m_strName != sjis(cat) || docs.empty()) continue;
                for (const auto& d : rec->m_Documents) {
                    bool chosen = false;
                    for (const char* n : docs) chosen = chosen || d->m_strName == sjis(n);
                    // Documents of the category that are not named get unchecked, whatever the
                    // page had marked. A name that is not on offer therefore selects nothing.
                    d->m_bChecked = chosen ? 1 : 0;
                }
            }
            page.AddOutputCategory(sjis(cat));
        }
    }

    // The request as qvdump shows it, with the test's folders named.
    std::string Dump() {
        const std::string file = temp.file("request.bin");
        {
            // The inner block ends the archive and the stream before qvdump, a separate process,
            // opens the file.
            platform::archive::FileStream stream(file, platform::archive::FileStream::modeCreate);
            platform::archive::Archive ar(stream, platform::archive::Archive::store);
            app->m_OutputOption.Serialize(ar);
            ar.Close();
        }
        // Error output is merged into the result, so a failing qvdump shows its message in the
        // comparison. If the program cannot be started at all, the dump may be empty.
        const std::string command =
            "'" + qvtest::BuildBinDir() + "/qvdump' --class CQVXOOpOption '" + file + "' 2>&1";
        std::string out;
        if (FILE* p = ::popen(command.c_str(), "r")) {
            char buf[4096];
            size_t n;
            while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
            ::pclose(p);
        }
        // These folders differ from run to run, so they are replaced by fixed marks to keep the
        // golden files comparable.
        out = ReplaceAll(out, product.str(), "<PRODUCT>");
        out = ReplaceAll(out, temp.str(), "<TEMP>");
        out = ReplaceAll(out, dbs.str(), "<DBS>");
        return out;
    }

    // Compares the dump with its golden file (QV_UPDATE_GOLDEN writes it).
    void ExpectGolden(const std::string& name) {
        const std::string dump = Dump();
        const std::string path = std::string(QV_WIZARD_GOLDEN_DIR) + "/" + name + ".txt";
        // The variable counts as soon as it is set, even to an empty value. The file is then
        // rewritten and nothing is compared, so the new content has to be read by a person.
        if (std::getenv("QV_UPDATE_GOLDEN")) {
            std::ofstream(path, std::ios::binary) << dump;
            return;
        }
        std::ifstream in(path, std::ios::binary);
        // Tells a missing golden file apart from a differing one, before the text is read.
        ASSERT_TRUE(in) << "no golden file " << path;
        std::stringstream golden;
        golden << in.rdbuf();
        EXPECT_EQ(dump, golden.str()) << name;
    }
};

}  // namespace filelinktest
