// Build-time generator of the default system's management file
// (Default/Default.SMF), which every new system starts as a copy of: the
// store's empty system with the document definitions of the suite's three
// families (design documents, lists, investigation documents) and the
// document keywords. Usage: qvmkdefaultsys OUTPUT
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "platform/fs/native_name.h"
#include "platform/text/sjis.h"
#include "sysstore/CQVXSmfAccess.h"
#include "sysstore/CQVXSysManage.h"

using platform::text::sjis;

namespace {

// The document keywords with their display labels, by keyword code.
const char* const kKeywords[][2] = {
    {"SYSTEM-ID", "システムID"},
    {"SYSTEM-NAME", "システム名"},
    {"SYSTEM-OUTLINE", "システム概要"},
    {"SUBSYSTEM-ID", "サブシステムID"},
    {"SUBSYSTEM-NAME", "サブシステム名"},
    {"SUBSYSTEM-OUTLINE", "サブシステム概要"},
    {"PROCESS-ID", "プロセスID"},
    {"PROCESS-NAME", "プロセス名"},
    {"PROCESS-OUTLINE", "プロセス概要"},
    {"DOCUMENT-TITLE", "タイトル"},
    {"DOCUMENT-CREATE-DATE", "作成日時"},
    {"NUMBER", "No."},
    {"COPYRIGHT", "著作権"},
    {"SYSTEM-MANAGER", "システム管理者"},
    {"PROGRAM-ID", "プログラムID"},
    {"PROGRAM-NAME", "プログラム名"},
    {"PROGRAM-OUTLINE", "プログラム概要"},
    {"PROGRAM-FILE-NAME", "プログラム定義ファイル名"},
    {"PROGRAM-CLASS", "種別"},
    {"PROGRAM-ATTRIBUTE", "属性"},
    {"PARENT-PROGRAM", "呼出し元"},
    {"PROGRAM-CALLED", "呼出し元"},
    {"CLASS-ID", "クラスID"},
    {"SUPER-CLASS-ID", "親クラスID"},
    {"CLASS-NAME", "クラス名"},
    {"CLASS-OUTLINE", "クラス概要"},
    {"CLASS-FILE-NAME", "クラス定義ファイル名"},
    {"SUPER-CLASS-FILE-NAME", "親クラス定義ファイル名"},
    {"METHOD-ID", "メソッドID"},
    {"METHOD-TYPE", "メソッド種別"},
    {"METHOD-NAME", "メソッド名"},
    {"METHOD-OUTLINE", "メソッド概要"},
    {"METHOD-FILE-NAME", "メソッド定義ファイル名"},
    {"SOURCE-STEP", "ステップ数"},
    {"SOURCE-CREATE-DATE", "作成日"},
    {"SOURCE-UPDATE-DATE", "更新日"},
    {"SOURCE-UPDATER", "更新者"},
    {"SOURCE-CREATER", "作成者"},
    {"DESCRIPTOR-NAME", "定義体名"},
    {"SCREEN-NAME", "画面名"},
    {"SCREEN-TYPE", "画面形式"},
    {"LAYA-SIA", "定義体版数"},
    {"SCREEN-SIZE", "画面サイズ"},
    {"FORMS-NAME", "帳票名"},
    {"FORMS-ORVERLAY-ID", "オーバレイID"},
    {"FORMS-TYPE", "帳票形式"},
    {"FORMS-SIZE", "帳票サイズ"},
    {"FORMS-FORM-SIZE", "用紙サイズ"},
    {"FILE-ID", "ファイル名"},
    {"FILE-NAME", "ファイル名"},
    {"FILE-RECORD-NAME", "レコード名"},
    {"FILE-COPY-NAME", "原文名"},
    {"FILE-RECORD-TYPE", "形式"},
    {"FILE-ORGANIZATION", "編成"},
    {"FILE-RECORD-SIZE", "レコード長"},
    {"FILE-BLOCK-SIZE", "ブロック長"},
    {"FILE-KEY", "キー情報"},
    {"FILE-ASSIGN", "外部名"},
    {"COPY-FILE-NAME", "登録集名"},
    {"LIBRARY-NAME", "登録集名"},
    {"SUBSCHEMA-ID", "サブスキーマID"},
    {"NOTE", "備考"},
    {"FILE-TYPE", "種別"},
    {"HLV-FORM-ID", "フォーム名"},
    {"HLV-FORM-CAPTION", "キャプション"},
    {"HLV-START-FORM", "起動フォーム指定"},
    {"HLV-COM-PROCEDURE-NO", "共通手続き数"},
    {"HLV-EVENT-PROCEDURE-NO", "イベント手続き数"},
    {"HLV-CONTROL-NO", "コントロール数"},
    {"HLV-FILE-NAME", "モジュール名"},
    {"HLV-FILE-TYPE", "種類"},
    {"HLV-FILE-VERSION", "バージュン"},
    {"HLV-FILE-DESCRIPTION", "説明"},
    {"HLV-NAME", "定義プロジェクト名"},
    {"HLV-TITLE", "タイトル"},
    {"HLV-SUBJECT", "表題"},
    {"HLV-AUTHOR", "作成者"},
    {"HLV-COMPANY-NAME", "会社名"},
};

struct DocDef {
    const char* name;
    uint32_t number;
    // A list's columns, in order; none for the other documents.
    std::initializer_list<const char*> columns = {};
    // The pass of a cover that makes it: 1 the system, 2 the sub-system.
    uint8_t create = 0xFF;
    // A template of its own; otherwise the family's.
    const char* templ = nullptr;
};

struct CategoryDef {
    const char* name;
    uint32_t number;  // the group part of its documents' numbers
    std::initializer_list<DocDef> documents;
    // Output methods: delivery and single format, or only the cover (8).
    uint8_t form = 0xFF;
};

const char* const kWordTemplate = "WORD_DEFAULT.DOT";
const char* const kExcelTemplate = "EXCEL_DEFAULT.XLT";

// Family 1: the design documents by category. The covers come first: a
// cover run takes the first category that fits the cover method, and no
// document tree offers a category that fits only that method.
const CategoryDef kDesign[] = {
    {"表紙関連",
     1,
     {{"表紙(システム用)", 110010, {}, 1, "WORD_COVER.DOT"},
      {"表紙(サブシステム用)", 110020, {}, 2, "WORD_SUBCOVER.DOT"}},
     0x08},
    {"プログラム関連",
     2,
     {{"モジュール構造図", 210040},
      {"モジュール定義", 210010},
      {"セクション構造図", 210020},
      {"インタフェース定義", 210030}}},
    {"画面関連", 3, {{"画面レイアウト", 310010}, {"画面項目定義", 310020}, {"画面項目群定義", 310030}}},
    {"帳票関連", 4, {{"帳票レイアウト", 410010}, {"帳票項目定義", 410020}, {"帳票項目群定義", 410030}}},
    {"ファイル関連", 5, {{"ファイル領域定義", 510010}, {"ファイルレイアウト", 510020}}},
    {"クラス関連", 6, {{"クラス定義", 610010}, {"メソッドインタフェース定義", 610020}}},
    {"クライアント関連", 10, {{"フォーム定義", 1010010}}},
    {"共通モジュール関連",
     7,
     {{"モジュール定義", 710010}, {"セクション構造図", 710020}, {"インタフェース定義", 710030}}},
    {"共通領域関連", 8, {{"データ領域定義", 810010}, {"データレイアウト", 810020}}},
    {"登録集関連", 9, {{"データ領域定義", 910010}, {"データレイアウト", 910020}}},
};

// Family 2: the lists by category, with their columns.
const CategoryDef kLists[] = {
    {"プログラム関連",
     2,
     {{"プログラム一覧", 220010, {"NUMBER", "PROGRAM-ID", "PROGRAM-FILE-NAME", "NOTE"}},
      {"モジュール一覧",
       220020,
       {"NUMBER", "PROGRAM-ID", "PROGRAM-FILE-NAME", "PROGRAM-CLASS", "PROGRAM-ATTRIBUTE", "PROGRAM-CALLED",
        "NOTE"}}}},
    {"画面関連",
     3,
     {{"画面一覧",
       320010,
       {"NUMBER", "DESCRIPTOR-NAME", "SCREEN-NAME", "SCREEN-TYPE", "SCREEN-SIZE", "NOTE"}}}},
    {"帳票関連",
     4,
     {{"帳票一覧",
       420010,
       {"NUMBER", "DESCRIPTOR-NAME", "FORMS-NAME", "FORMS-TYPE", "FORMS-FORM-SIZE", "FORMS-ORVERLAY-ID",
        "NOTE"}}}},
    {"ファイル関連",
     5,
     {{"ファイル一覧",
       520010,
       {"NUMBER", "FILE-ID", "FILE-ORGANIZATION", "FILE-RECORD-SIZE", "FILE-ASSIGN", "NOTE"}}}},
    {"クラス関連",
     6,
     {{"クラス一覧", 620010, {"NUMBER", "CLASS-ID", "SUPER-CLASS-ID", "CLASS-FILE-NAME", "NOTE"}}}},
    {"クライアント関連",
     10,
     {{"フォーム一覧", 1020010, {"NUMBER", "HLV-FORM-ID", "HLV-FORM-CAPTION", "HLV-FILE-NAME", "NOTE"}}}},
    {"共通モジュール関連",
     7,
     {{"共通モジュール一覧", 720010, {"NUMBER", "PROGRAM-ID", "PROGRAM-FILE-NAME", "NOTE"}}}},
    {"共通領域関連", 8, {{"共通領域一覧", 820010, {"NUMBER", "COPY-FILE-NAME", "LIBRARY-NAME", "NOTE"}}}},
    {"登録集関連",
     9,
     {{"登録集一覧", 920010, {"NUMBER", "COPY-FILE-NAME", "LIBRARY-NAME", "NOTE"}},
      {"サブスキーマ一覧", 920020, {"NUMBER", "SUBSCHEMA-ID", "NOTE"}}}},
};

// Family 3: the investigation documents by the kind of what they follow.
const CategoryDef kInvestigations[] = {
    {"プログラム関連",
     102,
     {{"データ項目対プログラム", 10230010},
      {"登録集対プログラム", 10230020},
      {"ファイル対プログラム", 10230030},
      {"副プログラム対プログラム", 10230040},
      {"サブスキーマ対プログラム", 10230050},
      {"クラス対プログラム", 10230060}}},
    {"クラス関連",
     106,
     {{"データ項目対クラス・メソッド", 10630010},
      {"登録集対クラス・メソッド", 10630020},
      {"ファイル対クラス・メソッド", 10630030},
      {"副プログラム対クラス・メソッド", 10630040},
      {"クラス対クラス", 10630050}}},
    {"登録集関連", 109, {{"プログラム対登録集", 10930010}, {"クラス・メソッド対登録集", 10930020}}},
};

// Categories and documents fit every output method, subject, asset kind,
// language and common source; the wizards then offer what the database has.
template <class T>
void FitsEverything(T& item) {
    item.SetForm(0xFF);
    item.SetCreate(0xFF);
    item.SetCreateType(0xFF);
    item.SetLanguage(0xFF);
    item.SetCommon(0);
}

void AddFamily(CQVXDataMap& map, unsigned family, const CategoryDef* begin, const CategoryDef* end,
               const char* templ) {
    CQVXDataLink root;
    root.SetKey(CQVXDataMap::CategoryKey(family));
    for (const CategoryDef* def = begin; def != end; ++def) {
        if (!map.GetDocCategory(sjis(def->name))) {
            CQVXDocCategory category;
            category.SetCategory(sjis(def->name));
            category.SetCategoryNo(def->number);
            FitsEverything(category);
            category.SetForm(def->form);
            map.AddDocCategory(&category);
        }
        CQVXDataLink categoryLink;
        categoryLink.SetKey(sjis(def->name));
        for (const DocDef& doc : def->documents) {
            // A name shared by two categories is one document with both
            // numbers and a link in each.
            if (CQVXDocument* known = map.GetDocument(sjis(doc.name))) {
                known->SetDocNo(doc.number);
            } else {
                CQVXDocument document;
                document.SetDoc(sjis(doc.name));
                document.SetDocNo(doc.number);
                FitsEverything(document);
                document.SetForm(def->form);
                document.SetCreate(doc.create);
                document.SetTemplate(doc.templ ? doc.templ : templ);
                map.AddDocument(&document);
            }
            CQVXDataLink node;
            node.SetKey(sjis(doc.name));
            node.SetKeyNo(doc.number);
            for (const char* column : doc.columns) {
                CQVXDataLink keyword;
                keyword.SetKey(column);
                node.AddLow(&keyword);
            }
            categoryLink.AddLow(&node);
        }
        root.AddLow(&categoryLink);
    }
    map.AddDocTypeLink(&root);
}

void BuildDefaultSystem(CQVXSysManage& sys) {
    sys.SetSystemId("Default");
    sys.SetPassWord("");
    sys.SetVersionLevel(CQVXSysManage::kCurrentVersionLevel);
    CQVXDataMap& map = *sys.GetDataMap();
    uint32_t number = 1;
    for (const auto& [id, label] : kKeywords) {
        CQVXDocKeyword keyword;
        keyword.SetKeywordNo(number++);
        keyword.SetKeywordId(id);
        keyword.SetKeyword(sjis(label));
        keyword.SetAlias("");
        keyword.SetGetType(0);
        map.AddDocKeyword(&keyword);
    }
    AddFamily(map, 1, std::begin(kDesign), std::end(kDesign), kWordTemplate);
    AddFamily(map, 2, std::begin(kLists), std::end(kLists), kExcelTemplate);
    AddFamily(map, 3, std::begin(kInvestigations), std::end(kInvestigations), "");
    // The newer Word and Excel formats, written without an office program.
    if (CQVXOutOpOfficeType* office = sys.GetOutOption()->GetOutOpCommon()->GetOutOpOfficeType())
        office->SetOfficeType(1);
    sys.GetSysStruct()->SetId("Default");
}

}  // namespace

int main(int argc, char** argv) {
    platform::fs::ArgumentsToSystem(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: qvmkdefaultsys OUTPUT\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(
        std::filesystem::path(platform::fs::NativePath(argv[1])).parent_path(), ec);
    std::filesystem::remove(platform::fs::NativePath(argv[1]), ec);
    CQVXSysManage sys;
    BuildDefaultSystem(sys);
    CQVXSmfAccess access;
    if (access.OpenSmf(argv[1], CQVXSmfAccess::modeCreate, 1) || access.WriteSmf(&sys) || access.CloseSmf()) {
        std::fprintf(stderr, "qvmkdefaultsys: cannot write %s (error %u)\n", argv[1], access.GetErrorCode());
        return 1;
    }
    return 0;
}
