// The generated base-information file reads and merges into a system.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

#include "platform/fs/files.h"
#include "platform/process/process.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "sysstore/CQVXSmfAccess.h"

namespace {

// The build's base-information file is read by tests running at the same
// time; an exclusive open of it is made on a copy.
std::string BaseCopy(const qvtest::TempDir& dir) {
    const std::string copy = dir.file("baseinfo.smf");
    EXPECT_TRUE(platform::fs::CopyFile(QV_BASEINFO_FILE, copy, true));
    return copy;
}

}  // namespace

TEST(BaseInfo, GeneratedFileMergesIntoANewSystem) {
    qvtest::TempDir dir;
    CQVXSmfAccess base;
    ASSERT_EQ(base.OpenSmf(BaseCopy(dir).c_str(), CQVXSmfAccess::modeRead, 0), 0) << base.GetErrorCode();
    CQVXSysManage* info = base.ReadSmf(nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetSystemId(), "Default");
    EXPECT_EQ(info->GetApplyDicType(), 1);
    ASSERT_NE(info->GetDataMap()->GetDocTypeLink(3), nullptr);
    EXPECT_NE(info->GetDataMap()->GetDocTitleKeyword(), nullptr);
    base.CloseSmf();

    std::string path = dir.file("NEW.smf");
    CQVXSysManage system;
    system.SetSystemId("NEW");
    CQVXSmfAccess access;
    ASSERT_EQ(access.OpenSmf(path.c_str(), CQVXSmfAccess::modeCreate, 1), 0);
    ASSERT_EQ(access.WriteSmf(&system), 0);
    CQVXSmfAccess reader;
    access.CloseSmf();
    ASSERT_EQ(reader.OpenSmf(path.c_str(), CQVXSmfAccess::modeRead, 1), 0);
    CQVXSysManage* merged = reader.ReadSmf(QV_BASEINFO_FILE);
    ASSERT_NE(merged, nullptr);
    CQVXDataMap& map = *merged->GetDataMap();
    for (const char* id :
         {"SYSTEM-ID", "DOCUMENT-TITLE", "DOCUMENT-CREATE-DATE", "NUMBER", "FILE-ID", "NOTE"})
        EXPECT_NE(map.GetDocKeyword(id), nullptr) << id;
    ASSERT_NE(map.GetDocTypeLink(2), nullptr);
    EXPECT_NE(map.GetDocTypeLink(2)->GetLow(platform::text::sjis("プログラム関連")), nullptr);
}

namespace {

// The map of a system file as text: categories, documents, keywords and
// the type-link trees, each with every stored field.
std::string MapText(CQVXDataMap& map) {
    std::ostringstream out;
    for (const auto& [key, c] : *map.GetAllDocCategory())
        out << "category " << key << " " << c->GetCategoryNo() << " " << int(c->GetForm()) << " "
            << int(c->GetCreate()) << " " << int(c->GetCreateType()) << " " << int(c->GetLanguage()) << " "
            << int(c->GetCommon()) << "\n";
    for (const auto& [key, d] : *map.GetAllDocument()) {
        out << "document " << key << " " << d->GetDoc() << " " << int(d->GetForm()) << " "
            << int(d->GetCreate()) << " " << int(d->GetCreateType()) << " " << int(d->GetLanguage()) << " "
            << int(d->GetCommon()) << " " << d->GetNewDoc() << " " << int(d->GetUser()) << " "
            << d->GetTemplate() << " " << int(d->GetTemplateFlag());
        for (uint32_t n : d->DocNos()) out << " " << n;
        const CQVXEachOutOp& e = *d->GetEachOutOp();
        out << " | " << e.GetFolder() << " " << e.GetExt() << " " << e.GetFile() << " " << e.GetOutputFlag()
            << " " << e.GetOutput() << " " << e.GetTogetherFlag() << " " << e.GetOccursFlag() << " "
            << e.GetNumstep() << " " << e.GetNumbyte() << "\n";
    }
    for (const auto& [key, k] : *map.GetAllDocKeyword())
        out << "keyword " << key << " " << k->GetKeywordNo() << " " << k->GetKeyword() << " " << k->GetAlias()
            << " " << int(k->GetGetType()) << " " << int(k->GetUser()) << "\n";
    std::function<void(const CQVXDataLink&, int)> tree = [&](const CQVXDataLink& node, int depth) {
        out << std::string(depth * 2, ' ') << node.GetKey() << " " << node.GetOldKey() << " "
            << node.GetKeyNo() << " " << node.GetParam() << " " << int(node.GetUser()) << "\n";
        for (const auto& low : *const_cast<CQVXDataLink&>(node).GetAllLow())
            if (low) tree(*low, depth + 1);
    };
    for (const auto& root : *map.GetAllDocTypeLink())
        if (root) tree(*root, 0);
    return out.str();
}

// The tree of a copy of a system file of the build.
std::unique_ptr<CQVXSysManage> ReadCopy(const std::string& file, const qvtest::TempDir& dir) {
    const std::string copy = dir.file("copy-" + std::to_string(std::hash<std::string>()(file)) + ".smf");
    EXPECT_TRUE(platform::fs::CopyFile(file, copy, true));
    CQVXSmfAccess access;
    EXPECT_EQ(access.OpenSmf(copy.c_str(), CQVXSmfAccess::modeRead, 0), 0) << access.GetErrorCode();
    CQVXSysManage* read = access.ReadSmf(nullptr);
    std::unique_ptr<CQVXSysManage> tree = read ? std::make_unique<CQVXSysManage>(*read) : nullptr;
    access.CloseSmf();
    return tree;
}

}  // namespace

// A system's map is merged with the base information's on every read: the
// default system that new systems copy holds the very same map, so that a
// new system's document trees show each group and document once.
TEST(BaseInfo, TheDefaultSystemHoldsTheMapOfTheBaseInformation) {
    qvtest::TempDir dir;
    auto base = ReadCopy(QV_BASEINFO_FILE, dir);
    auto fresh = ReadCopy(qvtest::BuildBinDir() + "/../product/Default/Default.SMF", dir);
    ASSERT_NE(base, nullptr);
    ASSERT_NE(fresh, nullptr);
    const std::string text = MapText(*base->GetDataMap());
    EXPECT_EQ(MapText(*fresh->GetDataMap()), text);
    // Merged into a copy of itself, nothing is added.
    CQVXSysManage merged(*fresh);
    ASSERT_EQ(merged.MergeDataMap(base->GetDataMap()), 0);
    EXPECT_EQ(MapText(*merged.GetDataMap()), text);
}

// Every key of the batch option file's document code table (category word,
// group, document) names a group and document of the map: a design key
// one of the design family, or of the list family's group of the same name
// (the delivery format adds those to the design group); a list key one of
// the list family; an investigation key one of the investigation family.
// The design family holds no list itself.
TEST(BaseInfo, EveryKeyOfTheBatchCodesNamesADocumentOfTheMap) {
    using platform::text::sjis;
    struct Key {
        const char* group;
        const char* document;
        uint32_t number;
    };
    const Key design[] = {
        {"プログラム関連", "モジュール構造図", 210040},
        {"プログラム関連", "モジュール定義", 210010},
        {"プログラム関連", "セクション構造図", 210020},
        {"プログラム関連", "インタフェース定義", 210030},
        {"プログラム関連", "プログラム一覧", 220010},
        {"プログラム関連", "モジュール一覧", 220020},
        {"画面関連", "画面レイアウト", 310010},
        {"画面関連", "画面項目定義", 310020},
        {"画面関連", "画面項目群定義", 310030},
        {"画面関連", "画面一覧", 320010},
        {"帳票関連", "帳票レイアウト", 410010},
        {"帳票関連", "帳票項目定義", 410020},
        {"帳票関連", "帳票項目群定義", 410030},
        {"帳票関連", "帳票一覧", 420010},
        {"ファイル関連", "ファイル領域定義", 510010},
        {"ファイル関連", "ファイルレイアウト", 510020},
        {"ファイル関連", "ファイル一覧", 520010},
        {"クラス関連", "クラス定義", 610010},
        {"クラス関連", "メソッドインタフェース定義", 610020},
        {"クラス関連", "クラス一覧", 620010},
        {"フォーム関連", "フォーム定義", 1010010},
        {"フォーム関連", "フォーム一覧", 1020010},
        {"共通モジュール関連", "モジュール定義", 710010},
        {"共通モジュール関連", "セクション構造図", 710020},
        {"共通モジュール関連", "インタフェース定義", 710030},
        {"共通モジュール関連", "共通モジュール一覧", 720010},
        {"共通領域関連", "データ領域定義", 810010},
        {"共通領域関連", "データレイアウト", 810020},
        {"共通領域関連", "共通領域一覧", 820010},
        {"登録集関連", "データ領域定義", 910010},
        {"登録集関連", "データレイアウト", 910020},
        {"登録集関連", "登録集一覧", 920010},
        {"登録集関連", "サブスキーマ一覧", 920020},
    };
    const Key lists[] = {
        {"プログラム関連", "プログラム一覧", 220010},
        {"プログラム関連", "モジュール一覧", 220020},
        {"画面関連", "画面一覧", 320010},
        {"帳票関連", "帳票一覧", 420010},
        {"ファイル関連", "ファイル一覧", 520010},
        {"クラス関連", "クラス一覧", 620010},
        {"フォーム関連", "フォーム一覧", 1020010},
        {"共通モジュール関連", "共通モジュール一覧", 720010},
        {"共通領域関連", "共通領域一覧", 820010},
        {"登録集関連", "登録集一覧", 920010},
        {"登録集関連", "サブスキーマ一覧", 920020},
    };
    const Key investigations[] = {
        {"調査用資料[プログラム]関連", "データ項目対プログラム", 10230010},
        {"調査用資料[プログラム]関連", "登録集対プログラム", 10230020},
        {"調査用資料[プログラム]関連", "ファイル対プログラム", 10230030},
        {"調査用資料[プログラム]関連", "副プログラム対プログラム", 10230040},
        {"調査用資料[プログラム]関連", "サブスキーマ対プログラム", 10230050},
        {"調査用資料[プログラム]関連", "クラス対プログラム", 10230060},
        {"調査用資料[クラス]関連", "データ項目対クラス・メソッド", 10630010},
        {"調査用資料[クラス]関連", "登録集対クラス・メソッド", 10630020},
        {"調査用資料[クラス]関連", "ファイル対クラス・メソッド", 10630030},
        {"調査用資料[クラス]関連", "副プログラム対クラス・メソッド", 10630040},
        {"調査用資料[クラス]関連", "クラス対クラス", 10630050},
        {"調査用資料[登録集]関連", "プログラム対登録集", 10930010},
        {"調査用資料[登録集]関連", "クラス・メソッド対登録集", 10930020},
    };
    qvtest::TempDir dir;
    auto info = ReadCopy(QV_BASEINFO_FILE, dir);
    ASSERT_NE(info, nullptr);
    CQVXDataMap& map = *info->GetDataMap();
    // The node of the document in the family's group of that name, or null.
    auto node = [&](unsigned family, const Key& k) -> CQVXDataLink* {
        CQVXDataLink* root = map.GetDocTypeLink(static_cast<unsigned char>(family));
        CQVXDataLink* group = root ? root->GetLow(sjis(k.group)) : nullptr;
        return group && map.GetDocCategory(sjis(k.group)) ? group->GetLow(sjis(k.document)) : nullptr;
    };
    auto expectDocument = [&](unsigned family, const Key& k) {
        CQVXDataLink* n = node(family, k);
        ASSERT_NE(n, nullptr) << family << " " << k.group << " " << k.document;
        EXPECT_EQ(n->GetKeyNo(), k.number) << k.document;
        CQVXDocument* doc = map.GetDocument(sjis(k.document));
        ASSERT_NE(doc, nullptr) << k.document;
        EXPECT_NE(std::find(doc->DocNos().begin(), doc->DocNos().end(), k.number), doc->DocNos().end())
            << k.document;
        // A list names its columns.
        if (family == 2) {
            EXPECT_FALSE(n->GetAllLow()->empty()) << k.document;
        }
    };
    for (const Key& k : design) {
        const bool list = k.number / 10000 % 10 == 2;
        expectDocument(list ? 2 : 1, k);
        if (list) {
            EXPECT_EQ(node(1, k), nullptr) << "the design family holds the list " << k.document;
        }
    }
    for (const Key& k : lists) expectDocument(2, k);
    for (const Key& k : investigations) expectDocument(3, k);
}

// The investigations by the place the batch codes count on: for a COBOL
// system (language 1) CA1 to CA5 are documents 0 to 4 of category 0 and CC1
// document 0 of category 1; with classes (language 3) CA6 is 4, CA5 5; with
// classes only (language 2) CA6 is document 0 and CC2 document 0 of
// category 2.
TEST(BaseInfo, TheInvestigationsStandWhereTheBatchCodesCountThem) {
    qvtest::TempDir dir;
    auto info = ReadCopy(QV_BASEINFO_FILE, dir);
    ASSERT_NE(info, nullptr);
    CQVXDataMap& map = *info->GetDataMap();
    CQVXDataLink* cross = map.GetDocTypeLink(3);
    ASSERT_NE(cross, nullptr);
    auto offered = [&](uint8_t language) {
        std::vector<std::vector<uint32_t>> out;
        for (const auto& cat : *cross->GetAllLow()) {
            CQVXDocCategory* def = map.GetDocCategory(cat->GetKey());
            if (!def || !def->IsType(3, 0, 0, 0, language, 0)) continue;
            out.emplace_back();
            for (const auto& docNode : *cat->GetAllLow())
                if (CQVXDocument* d = map.GetDocument(docNode->GetKey());
                    d && d->IsType(3, 0, 0, 0, language, 0))
                    out.back().push_back(docNode->GetKeyNo());
        }
        return out;
    };
    const auto cobol = offered(1);
    ASSERT_EQ(cobol.size(), 2u);
    EXPECT_EQ(cobol[0], (std::vector<uint32_t>{10230010, 10230020, 10230030, 10230040, 10230050}));
    EXPECT_EQ(cobol[1], (std::vector<uint32_t>{10930010}));
    const auto both = offered(3);
    ASSERT_EQ(both.size(), 3u);
    EXPECT_EQ(both[0], (std::vector<uint32_t>{10230010, 10230020, 10230030, 10230040, 10230060, 10230050}));
    EXPECT_EQ(both[1], (std::vector<uint32_t>{10630010, 10630020, 10630030, 10630040, 10630050}));
    EXPECT_EQ(both[2], (std::vector<uint32_t>{10930010, 10930020}));
    const auto classes = offered(2);
    ASSERT_EQ(classes.size(), 3u);
    EXPECT_EQ(classes[0], (std::vector<uint32_t>{10230060}));
    EXPECT_EQ(classes[2], (std::vector<uint32_t>{10930020}));
    // A record layout draws rows of its bytes, not one byte a row.
    CQVXDocument* layout = map.GetDocument(platform::text::sjis("ファイルレイアウト"));
    ASSERT_NE(layout, nullptr);
    EXPECT_GE(layout->GetEachOutOp()->GetNumbyte(), 10);
    EXPECT_GE(layout->GetEachOutOp()->GetNumstep(), 1);
}

// The tool says what failed in words: here the output names a folder.
TEST(BaseInfo, ToolFailureIsReportedInWords) {
    qvtest::TempDir dir;
    const auto r = platform::process::Run({QVMKBASEINFO_BIN, dir.str()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "qvmkbaseinfo: " + dir.str() + ": access is denied (error 7)\n");
}

// The supplied definitions, in the base information and in the default
// system that new systems copy: the cover category stands first among the
// design categories, so that a cover run takes it; each cover fits the
// cover method (8) in its own pass only, and neither fits the delivery (1)
// or single (2) format that the document trees and wizards ask for.
TEST(BaseInfo, TheCoversStandFirstAndFitOnlyTheCoverMethodOfTheirPass) {
    using platform::text::sjis;
    for (const std::string& file :
         {std::string(QV_BASEINFO_FILE), qvtest::BuildBinDir() + "/../product/Default/Default.SMF"}) {
        SCOPED_TRACE(file);
        qvtest::TempDir dir;
        const std::string copy = dir.file("copy.smf");
        ASSERT_TRUE(platform::fs::CopyFile(file, copy, true));
        CQVXSmfAccess access;
        ASSERT_EQ(access.OpenSmf(copy.c_str(), CQVXSmfAccess::modeRead, 0), 0) << access.GetErrorCode();
        CQVXSysManage* sys = access.ReadSmf(nullptr);
        ASSERT_NE(sys, nullptr);
        CQVXDataMap& map = *sys->GetDataMap();
        CQVXDataLink* design = map.GetDocTypeLink(1);
        ASSERT_NE(design, nullptr);
        ASSERT_FALSE(design->GetAllLow()->empty());
        CQVXDataLink& first = *design->GetAllLow()->front();
        EXPECT_EQ(first.GetKey(), sjis("表紙関連"));
        CQVXDocCategory* cover = map.GetDocCategory(sjis("表紙関連"));
        ASSERT_NE(cover, nullptr);
        EXPECT_EQ(cover->GetCategoryNo(), 1u);
        EXPECT_EQ(cover->IsType(1, 8, 1, 1, 1, 0), 1);
        EXPECT_EQ(cover->IsType(1, 1, 1, 1, 1, 0), 0);
        EXPECT_EQ(cover->IsType(1, 2, 1, 1, 1, 0), 0);
        ASSERT_EQ(first.GetAllLow()->size(), 2u);
        const struct {
            const char* name;
            uint32_t number;
            int pass;
            const char* templ;
        } covers[] = {
            {"表紙(システム用)", 110010, 1, "WORD_COVER.DOT"},
            {"表紙(サブシステム用)", 110020, 2, "WORD_SUBCOVER.DOT"},
        };
        for (size_t i = 0; i < 2; ++i) {
            const auto& c = covers[i];
            SCOPED_TRACE(c.number);
            const CQVXDataLink& node = *(*first.GetAllLow())[i];
            EXPECT_EQ(node.GetKey(), sjis(c.name));
            EXPECT_EQ(node.GetKeyNo(), c.number);
            CQVXDocument* doc = map.GetDocument(sjis(c.name));
            ASSERT_NE(doc, nullptr);
            EXPECT_EQ(doc->GetTemplate(), c.templ);
            for (uint8_t pass : {1, 2})
                EXPECT_EQ(doc->IsType(1, 8, pass, 1, 1, 0), pass == c.pass ? 1 : 0) << int(pass);
            for (uint8_t form : {1, 2}) EXPECT_EQ(doc->IsType(1, form, 1, 1, 1, 0), 0) << int(form);
        }
        access.CloseSmf();
    }
}
