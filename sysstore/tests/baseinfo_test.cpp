// The generated base-information file reads and merges into a system.
#include <gtest/gtest.h>

#include <algorithm>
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
    ASSERT_NE(map.GetDocCategory(platform::text::sjis("一覧表")), nullptr);
    EXPECT_EQ(map.GetDocCategory(platform::text::sjis("一覧表"))->GetCategoryNo(), 2u);
}

// Every document a batch option file can name (family, category, document,
// number) is defined in the base information, so that every system read
// with it offers them.
TEST(BaseInfo, DefinesEveryDocumentOfTheBatchCodes) {
    struct Code {
        unsigned family;
        const char* category;
        const char* document;
        uint32_t number;
    };
    const Code codes[] = {
        {1, "プログラム関連", "モジュール構造図", 210040},
        {1, "プログラム関連", "モジュール定義", 210010},
        {1, "プログラム関連", "セクション構造図", 210020},
        {1, "プログラム関連", "インタフェース定義", 210030},
        {1, "プログラム関連", "プログラム一覧", 220010},
        {1, "プログラム関連", "モジュール一覧", 220020},
        {1, "画面関連", "画面レイアウト", 310010},
        {1, "画面関連", "画面項目定義", 310020},
        {1, "画面関連", "画面項目群定義", 310030},
        {1, "画面関連", "画面一覧", 320010},
        {1, "帳票関連", "帳票レイアウト", 410010},
        {1, "帳票関連", "帳票項目定義", 410020},
        {1, "帳票関連", "帳票項目群定義", 410030},
        {1, "帳票関連", "帳票一覧", 420010},
        {1, "ファイル関連", "ファイル領域定義", 510010},
        {1, "ファイル関連", "ファイルレイアウト", 510020},
        {1, "ファイル関連", "ファイル一覧", 520010},
        {1, "クラス関連", "クラス定義", 610010},
        {1, "クラス関連", "メソッドインタフェース定義", 610020},
        {1, "クラス関連", "クラス一覧", 620010},
        {1, "クライアント関連", "フォーム定義", 1010010},
        {1, "クライアント関連", "フォーム一覧", 1020010},
        {1, "共通モジュール関連", "モジュール定義", 710010},
        {1, "共通モジュール関連", "セクション構造図", 710020},
        {1, "共通モジュール関連", "インタフェース定義", 710030},
        {1, "共通モジュール関連", "共通モジュール一覧", 720010},
        {1, "共通領域関連", "データ領域定義", 810010},
        {1, "共通領域関連", "データレイアウト", 810020},
        {1, "共通領域関連", "共通領域一覧", 820010},
        {1, "登録集関連", "データ領域定義", 910010},
        {1, "登録集関連", "データレイアウト", 910020},
        {1, "登録集関連", "登録集一覧", 920010},
        {1, "登録集関連", "サブスキーマ一覧", 920020},
        {2, "プログラム関連", "プログラム一覧", 220010},
        {2, "プログラム関連", "モジュール一覧", 220020},
        {2, "画面関連", "画面一覧", 320010},
        {2, "帳票関連", "帳票一覧", 420010},
        {2, "ファイル関連", "ファイル一覧", 520010},
        {2, "クラス関連", "クラス一覧", 620010},
        {2, "クライアント関連", "クライアント一覧", 1020010},
        {2, "共通モジュール関連", "共通モジュール一覧", 720010},
        {2, "共通領域関連", "共通領域一覧", 820010},
        {2, "登録集関連", "登録集一覧", 920010},
        {2, "登録集関連", "サブスキーマ一覧", 920020},
    };
    qvtest::TempDir dir;
    CQVXSmfAccess base;
    ASSERT_EQ(base.OpenSmf(BaseCopy(dir).c_str(), CQVXSmfAccess::modeRead, 0), 0) << base.GetErrorCode();
    CQVXSysManage* info = base.ReadSmf(nullptr);
    ASSERT_NE(info, nullptr);
    CQVXDataMap& map = *info->GetDataMap();
    for (const Code& c : codes) {
        CQVXDataLink* root = map.GetDocTypeLink(static_cast<unsigned char>(c.family));
        ASSERT_NE(root, nullptr);
        CQVXDataLink* category = root->GetLow(platform::text::sjis(c.category));
        ASSERT_NE(category, nullptr) << c.category;
        ASSERT_NE(map.GetDocCategory(platform::text::sjis(c.category)), nullptr) << c.category;
        CQVXDataLink* node = category->GetLow(platform::text::sjis(c.document));
        ASSERT_NE(node, nullptr) << c.category << " " << c.document;
        EXPECT_EQ(node->GetKeyNo(), c.number) << c.document;
        CQVXDocument* doc = map.GetDocument(platform::text::sjis(c.document));
        ASSERT_NE(doc, nullptr) << c.document;
        EXPECT_NE(std::find(doc->DocNos().begin(), doc->DocNos().end(), c.number), doc->DocNos().end())
            << c.document;
        // A list names its columns.
        if (c.family == 2) {
            EXPECT_FALSE(node->GetAllLow()->empty()) << c.document;
        }
    }
    // The investigations by the place the codes count on: for a COBOL
    // system (language 1) CA1 to CA5 are documents 0 to 4 of category 0 and
    // CC1 document 0 of category 1; with classes (language 3) CA6 is 4, CA5 5.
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
    base.CloseSmf();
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
