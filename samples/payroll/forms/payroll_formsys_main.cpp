// payroll-formsys: readies a registered system for the documentation of the
// sample's screens and print forms: the screen and form definition folder,
// the definition extensions "smd" and "pmd", the design documents of screens
// and forms, and the screen and form lists with their columns.
// usage: payroll-formsys SYSTEM-MANAGEMENT-FILE DEFINITION-FOLDER
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/fs/native_name.h"
#include "platform/text/sjis.h"
#include "sysstore/CQVXSmfAccess.h"
#include "sysstore/CQVXSysManage.h"

using platform::text::sjis;

namespace {

// Opens an existing system management file, enters the categories, documents and list columns that
// screens and print forms need, and saves it in place. main fetches two roots from the data map,
// design documents and lists, and hands each to AddCategory. That function records a name twice:
// as a definition in the map, shared by both roots, and as a link node in the tree below the root.
// Nothing reaches the file before WriteSmf, so the early error exits leave it unwritten.
struct DocDef {
    const char* name;
    uint32_t number;
    // The columns of a list: keyword ids with their headings.
    std::initializer_list<std::pair<const char*, const char*>> columns = {};
};

// Serves categories and documents alike, since it asks of T only these five setters.
template <class T>
void Open(T& entry) {
    entry.SetForm(0xFF);
    entry.SetCreate(0xFF);
    entry.SetCreateType(0xFF);
    entry.SetLanguage(0xFF);
    entry.SetCommon(0);
}

// Adds a category with its documents under a family's root unless the root
// has it already.
void AddCategory(CQVXDataMap& map, CQVXDataLink& root, const char* name, uint32_t number, const char* templ,
                 std::initializer_list<DocDef> documents) {
    // A category already linked here ends the call before its documents are looked at. A second
    // run on the same file thus adds no duplicates, but a document added to a call in main reaches
    // only systems without that category.
    if (root.GetLow(sjis(name))) return;
    // The design call for 画面関連 defines the category; the later list call finds it in the map and
    // only links it below its own root.
    if (!map.GetDocCategory(sjis(name))) {
        CQVXDocCategory cat;
        cat.SetCategory(sjis(name));
        cat.SetCategoryNo(number);
        Open(cat);
        map.AddDocCategory(&cat);
    }
    CQVXDataLink category;
    category.SetKey(sjis(name));
    for (const DocDef& def : documents) {
        if (!map.GetDocument(sjis(def.name))) {
            CQVXDocument doc;
            doc.SetDoc(sjis(def.name));
            doc.SetDocNo(def.number);
            Open(doc);
            doc.SetTemplate(templ);
            map.AddDocument(&doc);
        }
        CQVXDataLink node;
        node.SetKey(sjis(def.name));
        node.SetKeyNo(def.number);
        // Design documents have no columns and skip this loop. Both lists use NUMBER,
        // DESCRIPTOR-NAME and NOTE, so the second list finds these keywords defined and only links
        // them.
        for (const auto& [id, heading] : def.columns) {
            if (!map.GetDocKeyword(id)) {
                CQVXDocKeyword kw;
                kw.SetKeywordId(id);
                kw.SetKeyword(sjis(heading));
                kw.SetAlias("");
                kw.SetGetType(0);
                map.AddDocKeyword(&kw);
            }
            CQVXDataLink column;
            column.SetKey(id);
            node.AddLow(&column);
        }
        // The tree grows from the leaves up: a node has its columns before it joins the category,
        // and the category its documents before it joins the root.
        category.AddLow(&node);
    }
    root.AddLow(&category);
}

}  // namespace

int main(int argc, char** argv) {
    platform::fs::ArgumentsToSystem(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: payroll-formsys SYSTEM-MANAGEMENT-FILE DEFINITION-FOLDER\n");
        return 2;
    }
    CQVXSmfAccess access;
    if (access.OpenSmf(argv[1], CQVXSmfAccess::modeReadWrite, 0) != 0) {
        std::fprintf(stderr, "payroll-formsys: cannot open %s\n", argv[1]);
        return 1;
    }
    CQVXSysManage* sys = access.ReadSmf(nullptr);
    // A failed read leaves both roots null, so it ends in the same error branch as a system
    // without these families.
    CQVXDataLink* design = sys ? sys->GetDataMap()->GetDocTypeLink(1) : nullptr;
    CQVXDataLink* lists = sys ? sys->GetDataMap()->GetDocTypeLink(2) : nullptr;
    if (!design || !lists) {
        access.CloseSmf();
        std::fprintf(stderr, "payroll-formsys: %s holds no design documents or lists\n", argv[1]);
        return 1;
    }
    CQVXDataMap& map = *sys->GetDataMap();
    AddCategory(map, *design, "画面関連", 3, "WORD_DEFAULT.DOT",
                {{"画面レイアウト", 310010}, {"画面項目定義", 310020}, {"画面項目群定義", 310030}});
    AddCategory(map, *design, "帳票関連", 4, "WORD_DEFAULT.DOT",
                {{"帳票レイアウト", 410010}, {"帳票項目定義", 410020}, {"帳票項目群定義", 410030}});
    // The two lists are documents of the list family.
    AddCategory(map, *lists, "画面関連", 3, "EXCEL_DEFAULT.XLT",
                {{"画面一覧",
                  320010,
                  {{"NUMBER", "No."},
                   {"DESCRIPTOR-NAME", "定義体名"},
                   {"SCREEN-NAME", "画面名"},
                   {"SCREEN-TYPE", "画面形式"},
                   {"SCREEN-SIZE", "画面サイズ"},
                   {"NOTE", "備考"}}}});
    AddCategory(map, *lists, "帳票関連", 4, "EXCEL_DEFAULT.XLT",
                {{"帳票一覧",
                  420010,
                  {{"NUMBER", "No."},
                   {"DESCRIPTOR-NAME", "定義体名"},
                   {"FORMS-NAME", "帳票名"},
                   {"FORMS-TYPE", "帳票形式"},
                   {"FORMS-FORM-SIZE", "用紙サイズ"},
                   {"FORMS-ORVERLAY-ID", "オーバレイID"},
                   {"NOTE", "備考"}}}});
    CQVXSysOption* option = sys->GetSysOption();
    option->GetSysOpEnvironment()->SetVkadFolder(argv[2]);
    // The inner quotes belong to the stored value: five characters, "smd" with its quotes.
    option->GetSysOpSourceExt()->SetDisplayDefExt("\"smd\"");
    option->GetSysOpSourceExt()->SetPrintDefExt("\"pmd\"");
    // The result is kept so that the file is closed on success and failure alike before the exit
    // code is chosen.
    const int written = access.WriteSmf(sys);
    access.CloseSmf();
    if (written != 0) {
        std::fprintf(stderr, "payroll-formsys: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
