// qvsamplesys: registers a system for unattended documentation runs of a
// sample application: its management file with the document definitions of
// the program documents that document generation makes, made the active
// system of the registry. Usage: qvsamplesys <system folder> <system id>
#include <cstdio>
#include <string>

#include "foundation/registry/CQVXRegAccess.h"
#include "platform/fs/files.h"
#include "platform/text/sjis.h"
#include "sysstore/CQVXSmfAccess.h"
#include "sysstore/CQVXSysManage.h"

using platform::text::sjis;

namespace {

struct DocDef {
    const char* name;
    uint32_t number;
    const char* templ;
};

void AddCategory(CQVXDataMap& map, CQVXDataLink& root, const char* name, uint32_t number,
                 std::initializer_list<DocDef> documents) {
    if (!map.GetDocCategory(sjis(name))) {
        CQVXDocCategory cat;
        cat.SetCategory(sjis(name));
        cat.SetCategoryNo(number);
        cat.SetForm(0xFF);
        cat.SetCreate(0xFF);
        cat.SetCreateType(0xFF);
        cat.SetLanguage(0xFF);
        cat.SetCommon(0);
        map.AddDocCategory(&cat);
    }
    CQVXDataLink category;
    category.SetKey(sjis(name));
    for (const DocDef& def : documents) {
        CQVXDocument doc;
        doc.SetDoc(sjis(def.name));
        doc.SetDocNo(def.number);
        doc.SetForm(0xFF);
        doc.SetCreate(0xFF);
        doc.SetCreateType(0xFF);
        doc.SetLanguage(0xFF);
        doc.SetCommon(0);
        doc.SetTemplate(def.templ);
        map.AddDocument(&doc);
        CQVXDataLink node;
        node.SetKey(sjis(def.name));
        node.SetKeyNo(def.number);
        category.AddLow(&node);
    }
    root.AddLow(&category);
}

void AddKeyword(CQVXDataMap& map, const char* id, const char* name) {
    CQVXDocKeyword kw;
    kw.SetKeywordId(id);
    kw.SetKeyword(sjis(name));
    kw.SetAlias("");
    kw.SetGetType(0);
    map.AddDocKeyword(&kw);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: qvsamplesys <system folder> <system id>\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::string id = argv[2];
    platform::fs::MakeFolders(folder);

    CQVXSysManage sys;
    sys.SetSystemId(id);
    sys.SetVersionLevel(CQVXSysManage::kCurrentVersionLevel);
    sys.SetPlatForm(2);
    CQVXDataMap& map = *sys.GetDataMap();
    for (auto [key, name] : std::initializer_list<std::pair<const char*, const char*>>{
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
             {"NUMBER", "No."},
             {"PROGRAM-ID", "プログラムID"},
             {"PROGRAM-FILE-NAME", "プログラム定義ファイル名"},
             {"PROGRAM-CLASS", "種別"},
             {"PROGRAM-ATTRIBUTE", "属性"},
             {"PROGRAM-CALLED", "呼出し元"},
             {"NOTE", "備考"},
         })
        AddKeyword(map, key, name);
    // Document generation knows the documents by their numbers and their
    // category by the group part of those numbers: 2 for the program
    // documents and lists, 102 for the investigations against programs.
    CQVXDataLink design, lists, cross;
    design.SetKey(CQVXDataMap::CategoryKey(1));
    lists.SetKey(CQVXDataMap::CategoryKey(2));
    cross.SetKey(CQVXDataMap::CategoryKey(3));
    AddCategory(map, design, "プログラム関連", 2,
                {{"モジュール構造図", 210040, "WORD_DEFAULT.DOT"},
                 {"モジュール定義", 210010, "WORD_DEFAULT.DOT"},
                 {"セクション構造図", 210020, "WORD_DEFAULT.DOT"},
                 {"インタフェース定義", 210030, "WORD_DEFAULT.DOT"}});
    // A list's columns are its keywords, in order: those its rows fill.
    CQVXDataLink programLists;
    programLists.SetKey(sjis("プログラム関連"));
    struct ListDef {
        DocDef doc;
        std::initializer_list<const char*> columns;
    };
    for (const ListDef& def : {ListDef{{"プログラム一覧", 220010, "EXCEL_DEFAULT.XLT"},
                                       {"NUMBER", "PROGRAM-ID", "PROGRAM-FILE-NAME", "NOTE"}},
                               ListDef{{"モジュール一覧", 220020, "EXCEL_DEFAULT.XLT"},
                                       {"NUMBER", "PROGRAM-ID", "PROGRAM-FILE-NAME", "PROGRAM-CLASS",
                                        "PROGRAM-ATTRIBUTE", "PROGRAM-CALLED", "NOTE"}}}) {
        CQVXDocument doc;
        doc.SetDoc(sjis(def.doc.name));
        doc.SetDocNo(def.doc.number);
        doc.SetForm(0xFF);
        doc.SetCreate(0xFF);
        doc.SetCreateType(0xFF);
        doc.SetLanguage(0xFF);
        doc.SetCommon(0);
        doc.SetTemplate(def.doc.templ);
        map.AddDocument(&doc);
        CQVXDataLink node;
        node.SetKey(sjis(def.doc.name));
        node.SetKeyNo(def.doc.number);
        for (const char* column : def.columns) {
            CQVXDataLink keyword;
            keyword.SetKey(column);
            node.AddLow(&keyword);
        }
        programLists.AddLow(&node);
    }
    lists.AddLow(&programLists);
    AddCategory(map, cross, "影響調査", 102,
                {{"データ項目対プログラム", 10230010, ""}, {"登録集対プログラム", 10230020, ""}});
    map.AddDocTypeLink(&design);
    map.AddDocTypeLink(&lists);
    map.AddDocTypeLink(&cross);

    CQVXSysOption* option = sys.GetSysOption();
    option->GetSysOpSourceExt()->SetCobolFileExt("\"cob\"");
    option->GetSysOpSourceExt()->SetCobolCopyExt("\"cbl\"");
    option->GetSysOpEnvironment()->SetWorkFolder(folder);
    option->GetSysOpEnvironment()->SetTemplateFolder("");
    sys.GetOutOption()->GetOutOpCommon()->GetOutOpLanguage()->SetCobolFlag(1);
    // The newer Word and Excel formats: written without an office program.
    if (CQVXOutOpOfficeType* office = sys.GetOutOption()->GetOutOpCommon()->GetOutOpOfficeType())
        office->SetOfficeType(1);
    sys.GetSysStruct()->SetId(id);

    CQVXEntrySystem entry;
    entry.SetSystemId(id);
    entry.SetFolder(folder);
    entry.SetEntryType(0);
    entry.SetPlatForm(2);
    CQVXSmfAccess access;
    if (access.OpenSmf(entry.GetFolderPath().c_str(), CQVXSmfAccess::modeCreate, 0) != 0 ||
        access.WriteSmf(&sys) != 0) {
        std::fprintf(stderr, "qvsamplesys: cannot write %s\n", entry.GetFolderPath().c_str());
        return 1;
    }
    access.CloseSmf();

    CQVXRegAccess reg;
    CQVXSystemList* read = reg.ReadSystemList();
    CQVXSystemList list = read ? *read : CQVXSystemList();
    if (list.GetEntrySystem(id)) list.DelEntrySystem(id);
    list.AddEntrySystem(&entry);
    list.SetActiveSystem(id);
    if (reg.WriteSystemList(&list) != 0) {
        std::fprintf(stderr, "qvsamplesys: cannot write the system list\n");
        return 1;
    }
    std::printf("%s\n", entry.GetFolderPath().c_str());
    return 0;
}
