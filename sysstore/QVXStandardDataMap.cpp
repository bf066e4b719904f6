// The supplied document definitions, the one map of the base information
// and of the default system: the categories and documents of the design
// documents, lists and investigation documents, named as the batch option
// file's document keys name them, with their numbers, kind flags,
// templates, list columns and the document keywords.
#include "sysstore/QVXStandardDataMap.h"

#include <cstdint>
#include <initializer_list>

#include "foundation/common/QVXKeyword.h"
#include "platform/text/sjis.h"
#include "sysstore/CQVXDataMap.h"

using platform::text::sjis;

namespace {

// Languages of the documents (CQVXDocument::IsType): COBOL programs,
// object-oriented COBOL classes, the forms of GUI-COBOL projects (read from
// the database definition, which only a run over projects has), any.
constexpr uint8_t kCobol = 0x01;
constexpr uint8_t kClasses = 0x02;
constexpr uint8_t kGuiForms = 0x04;
constexpr uint8_t kAny = 0xFF;
// The highest number of the document keyword table.
constexpr int kLastKeywordNumber = 144;
// Common sources: common modules, common areas.
constexpr uint8_t kCommonModules = 0x01;
constexpr uint8_t kCommonAreas = 0x02;
// Output method of the cover documents (CQVXDocument::IsType): neither
// delivery (1) nor single format (2), so that no document tree offers them.
constexpr uint8_t kCoverOnly = 0x08;

// Bytes per row and rows per page of the record layout drawings: a page of
// two rows of fifty bytes is as wide as it is high in the proportion of the
// design documents' text area (A4 landscape), so that it fills the text
// width at a legible size; with more rows it would shrink to the height.
constexpr uint16_t kLayoutBytes = 50;
constexpr uint16_t kLayoutRows = 2;
// Clause information on the last row of the drawing.
constexpr uint32_t kClausesLast = 0x20202;

struct DocumentDef {
    const char* name;
    uint32_t number;
    uint8_t language = kAny;
    // The columns of a list: keyword ids.
    std::initializer_list<const char*> columns = {};
    // The pass of a cover that makes it: 1 the system, 2 the sub-system.
    uint8_t create = kAny;
    // A template of its own; otherwise the family's.
    const char* templ = nullptr;
};

struct CategoryDef {
    const char* name;
    uint32_t number;
    uint8_t language;
    uint8_t common;
    std::initializer_list<DocumentDef> documents;
    // Output methods: delivery and single format, or only the cover.
    uint8_t form = kAny;
};

const std::initializer_list<const char*> kProgramListColumns = {"NUMBER", "PROGRAM-ID", "PROGRAM-FILE-NAME",
                                                                "NOTE"};
const std::initializer_list<const char*> kModuleListColumns = {
    "NUMBER",         "PROGRAM-ID", "PROGRAM-FILE-NAME", "PROGRAM-CLASS", "PROGRAM-ATTRIBUTE",
    "PROGRAM-CALLED", "NOTE"};
const std::initializer_list<const char*> kScreenListColumns = {
    "NUMBER", "DESCRIPTOR-NAME", "SCREEN-NAME", "SCREEN-TYPE", "SCREEN-SIZE", "NOTE"};
const std::initializer_list<const char*> kFormListColumns = {
    "NUMBER", "DESCRIPTOR-NAME", "FORMS-NAME", "FORMS-TYPE", "FORMS-FORM-SIZE", "FORMS-ORVERLAY-ID", "NOTE"};
const std::initializer_list<const char*> kFileListColumns = {
    "NUMBER",    "FILE-ID",          "FILE-ASSIGN",       "FILE-RECORD-NAME", "FILE-COPY-NAME",
    "FILE-TYPE", "FILE-RECORD-TYPE", "FILE-ORGANIZATION", "FILE-RECORD-SIZE", "FILE-BLOCK-SIZE",
    "NOTE"};
const std::initializer_list<const char*> kClassListColumns = {
    "NUMBER", "CLASS-ID", "CLASS-FILE-NAME", "SUPER-CLASS-ID", "SUPER-CLASS-FILE-NAME", "NOTE"};
const std::initializer_list<const char*> kCopyListColumns = {"NUMBER", "LIBRARY-NAME", "NOTE"};
const std::initializer_list<const char*> kSubschemaListColumns = {"NUMBER", "SUBSCHEMA-ID",
                                                                  "FILE-RECORD-NAME", "NOTE"};
const std::initializer_list<const char*> kGuiFormListColumns = {"NUMBER",
                                                                "HLV-FORM-ID",
                                                                "HLV-FORM-CAPTION",
                                                                "HLV-START-FORM",
                                                                "HLV-COM-PROCEDURE-NO",
                                                                "HLV-EVENT-PROCEDURE-NO",
                                                                "HLV-CONTROL-NO",
                                                                "HLV-FILE-NAME",
                                                                "HLV-FILE-TYPE",
                                                                "HLV-FILE-VERSION",
                                                                "HLV-NAME",
                                                                "NOTE"};

// Design documents, in the order of the batch codes' second letters. The
// covers come first: a cover run takes the first category that fits the
// cover method, and only the covers fit it alone. The lists are the list
// family's: the delivery format adds them to the design group of the same
// name.
const CategoryDef kDesign[] = {
    {"表紙関連",
     1,
     kAny,
     0,
     {{"表紙(システム用)", 110010, kAny, {}, 1, "WORD_COVER.DOT"},
      {"表紙(サブシステム用)", 110020, kAny, {}, 2, "WORD_SUBCOVER.DOT"}},
     kCoverOnly},
    {"プログラム関連",
     2,
     kAny,
     0,
     {{"モジュール構造図", 210040},
      {"モジュール定義", 210010},
      {"セクション構造図", 210020},
      {"インタフェース定義", 210030}}},
    {"画面関連",
     3,
     kAny,
     0,
     {{"画面レイアウト", 310010}, {"画面項目定義", 310020}, {"画面項目群定義", 310030}}},
    {"帳票関連",
     4,
     kAny,
     0,
     {{"帳票レイアウト", 410010}, {"帳票項目定義", 410020}, {"帳票項目群定義", 410030}}},
    {"ファイル関連", 5, kAny, 0, {{"ファイル領域定義", 510010}, {"ファイルレイアウト", 510020}}},
    {"クラス関連", 6, kClasses, 0, {{"クラス定義", 610010}, {"メソッドインタフェース定義", 610020}}},
    {"フォーム関連", 10, kGuiForms, 0, {{"フォーム定義", 1010010, kGuiForms}}},
    {"共通モジュール関連",
     7,
     kAny,
     kCommonModules,
     {{"モジュール定義", 710010}, {"セクション構造図", 710020}, {"インタフェース定義", 710030}}},
    {"共通領域関連", 8, kAny, kCommonAreas, {{"データ領域定義", 810010}, {"データレイアウト", 810020}}},
    {"登録集関連", 9, kAny, 0, {{"データ領域定義", 910010}, {"データレイアウト", 910020}}},
};

// Lists with their columns, in the groups of the design family.
const CategoryDef kLists[] = {
    {"プログラム関連",
     2,
     kAny,
     0,
     {{"プログラム一覧", 220010, kAny, kProgramListColumns},
      {"モジュール一覧", 220020, kAny, kModuleListColumns}}},
    {"画面関連", 3, kAny, 0, {{"画面一覧", 320010, kAny, kScreenListColumns}}},
    {"帳票関連", 4, kAny, 0, {{"帳票一覧", 420010, kAny, kFormListColumns}}},
    {"ファイル関連", 5, kAny, 0, {{"ファイル一覧", 520010, kAny, kFileListColumns}}},
    {"クラス関連", 6, kClasses, 0, {{"クラス一覧", 620010, kAny, kClassListColumns}}},
    {"フォーム関連", 10, kGuiForms, 0, {{"フォーム一覧", 1020010, kGuiForms, kGuiFormListColumns}}},
    {"共通モジュール関連",
     7,
     kAny,
     kCommonModules,
     {{"共通モジュール一覧", 720010, kAny, kProgramListColumns}}},
    {"共通領域関連", 8, kAny, kCommonAreas, {{"共通領域一覧", 820010, kAny, kCopyListColumns}}},
    {"登録集関連",
     9,
     kAny,
     0,
     {{"登録集一覧", 920010, kAny, kCopyListColumns},
      {"サブスキーマ一覧", 920020, kAny, kSubschemaListColumns}}},
};

// Investigation documents. The codes count categories and documents by
// their place among those the system's languages offer: against programs
// the class document stands before the subschema one, so that a COBOL
// system (which leaves it out) and one with classes both find theirs.
const CategoryDef kInvestigations[] = {
    {"調査用資料[プログラム]関連",
     102,
     kAny,
     0,
     {{"データ項目対プログラム", 10230010, kCobol},
      {"登録集対プログラム", 10230020, kCobol},
      {"ファイル対プログラム", 10230030, kCobol},
      {"副プログラム対プログラム", 10230040, kCobol},
      {"クラス対プログラム", 10230060, kClasses},
      {"サブスキーマ対プログラム", 10230050, kCobol}}},
    {"調査用資料[クラス]関連",
     106,
     kClasses,
     0,
     {{"データ項目対クラス・メソッド", 10630010, kClasses},
      {"登録集対クラス・メソッド", 10630020, kClasses},
      {"ファイル対クラス・メソッド", 10630030, kClasses},
      {"副プログラム対クラス・メソッド", 10630040, kClasses},
      {"クラス対クラス", 10630050, kClasses}}},
    {"調査用資料[登録集]関連",
     109,
     kAny,
     0,
     {{"プログラム対登録集", 10930010, kCobol}, {"クラス・メソッド対登録集", 10930020, kClasses}}},
};

bool IsLayout(uint32_t number) {
    return number == 510020 || number == 810020 || number == 910020;
}

const char* TemplateOf(uint32_t number) {
    const uint32_t kind = number / 10000 % 10;
    if (kind == 3) return "";
    return kind == 2 ? "EXCEL_DEFAULT.XLT" : "WORD_DEFAULT.DOT";
}

void AddFamily(CQVXDataMap& map, unsigned family, const CategoryDef* begin, const CategoryDef* end) {
    CQVXDataLink* root = map.GetDocTypeLink(static_cast<unsigned char>(family));
    if (!root) {
        CQVXDataLink fresh;
        fresh.SetKey(CQVXDataMap::CategoryKey(family));
        map.AddDocTypeLink(&fresh);
        root = map.GetDocTypeLink(static_cast<unsigned char>(family));
        if (!root) return;
    }
    for (const CategoryDef* cat = begin; cat != end; ++cat) {
        const std::string name = sjis(cat->name);
        if (!map.GetDocCategory(name)) {
            CQVXDocCategory category;
            category.SetCategory(name);
            category.SetCategoryNo(cat->number);
            category.SetForm(cat->form);
            category.SetCreate(kAny);
            category.SetCreateType(kAny);
            category.SetLanguage(cat->language);
            category.SetCommon(cat->common);
            map.AddDocCategory(&category);
        }
        if (!root->GetLow(name)) {
            CQVXDataLink node;
            node.SetKey(name);
            root->AddLow(&node);
        }
        CQVXDataLink* group = root->GetLow(name);
        if (!group) continue;
        for (const DocumentDef& def : cat->documents) {
            const std::string docName = sjis(def.name);
            if (CQVXDocument* known = map.GetDocument(docName)) {
                // One definition serves the documents of that name in every
                // category (module definition of programs and of common
                // modules): it carries all their numbers.
                std::vector<uint32_t>& numbers = *known->GetDocNo();
                bool has = false;
                for (uint32_t n : numbers) has = has || n == def.number;
                if (!has && known->GetUser() == 0) known->SetDocNo(def.number);
            } else {
                CQVXDocument doc;
                doc.SetDoc(docName);
                doc.SetDocNo(def.number);
                doc.SetForm(cat->form);
                doc.SetCreate(def.create);
                doc.SetCreateType(kAny);
                doc.SetLanguage(def.language);
                doc.SetCommon(0);
                doc.SetTemplate(def.templ ? def.templ : TemplateOf(def.number));
                if (IsLayout(def.number)) {
                    CQVXEachOutOp* each = doc.GetEachOutOp();
                    each->SetNumbyte(kLayoutBytes);
                    each->SetNumstep(kLayoutRows);
                    each->SetOutput(kClausesLast);
                }
                map.AddDocument(&doc);
            }
            if (group->GetLow(docName)) continue;
            CQVXDataLink node;
            node.SetKey(docName);
            node.SetKeyNo(def.number);
            for (const char* column : def.columns) {
                CQVXDataLink keyword;
                keyword.SetKey(column);
                node.AddLow(&keyword);
            }
            group->AddLow(&node);
        }
    }
}

}  // namespace

int QVXAddStandardDocuments(CQVXDataMap& map) {
    // The document keywords of the common table, by their numbers.
    for (int number = 1; number <= kLastKeywordNumber; ++number) {
        std::string id, label;
        if (!GetKeywordName(number, id, label) || map.GetDocKeyword(id)) continue;
        CQVXDocKeyword keyword;
        keyword.SetKeywordNo(static_cast<uint32_t>(number));
        keyword.SetKeywordId(id);
        keyword.SetKeyword(label);
        keyword.SetAlias("");
        keyword.SetGetType(0);
        map.AddDocKeyword(&keyword);
    }
    AddFamily(map, 1, std::begin(kDesign), std::end(kDesign));
    AddFamily(map, 2, std::begin(kLists), std::end(kLists));
    AddFamily(map, 3, std::begin(kInvestigations), std::end(kInvestigations));
    return 0;
}
