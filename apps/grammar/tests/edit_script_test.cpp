// A whole editing session through the form's control ids: the saved grammar
// matches its golden file, reopens to the same tree, and analyses a sample
// comment as expected.
#include <QComboBox>
#include <QListWidget>
#include <QTabWidget>

#include "apps/grammar/CFlxDelPtnDlg.h"
#include "apps/grammar/tests/fixture_grammar.h"
#include "apps/grammar/tests/grammar_fixture.h"
#include "comment/grammar/FlxDocument.h"
#include "comment/grammar/FlxPattern.h"

namespace grammartest {
namespace {

std::string Golden() {
    return std::string(QVGRAMMAR_FIXTURES) + "/edited.crf";
}

// "name = value" for results with a value, then the children in braces.
std::string ResultDump(FlxTreeItem* item) {
    auto* n = static_cast<FlxDocumentNode*>(item->Data);
    std::string s = platform::text::ToUtf8(item->Text);
    if (n && n->HasValue) s += "=" + platform::text::ToUtf8(n->Value);
    if (!item->Children.empty()) {
        s += "{";
        bool first = true;
        for (FlxTreeItem* c : item->Children) {
            s += (first ? "" : " ") + ResultDump(c);
            first = false;
        }
        s += "}";
    }
    return s;
}

std::string PatternDump(FlxTreeItem* item) {
    std::string s = platform::text::ToUtf8(item->Text);
    if (!item->Children.empty()) {
        s += "{";
        bool first = true;
        for (FlxTreeItem* c : item->Children) {
            s += (first ? "" : " ") + PatternDump(c);
            first = false;
        }
        s += "}";
    }
    return s;
}

class EditScriptTest : public GrammarTest {};

TEST_F(EditScriptTest, ASessionSavesTheGoldenGrammar) {
    const std::string path = dir.file("sales.crf");
    WriteFixtureGrammar(path);
    ASSERT_TRUE(Start({path, path}));
    ASSERT_TRUE(Shown().empty());
    auto* tab = Ctl<QTabWidget>(1004);

    // Two adds right after opening.
    Select(Item({0}));
    Click(1049);
    Click(1049);
    EXPECT_EQ(
        TreeDump(),
        "sales{PROGRAM{機能 作成者 履歴{日付 内容} 新しいコメントキーワード{新しいコメントキーワード（2）}} "
        "DATA{項目説明}}");

    // Renaming: a name of the same kind is refused, a bad name too.
    TypeAndLeave(1005, sjis("機能"));
    TypeAndLeave(1005, sjis("担当 者"));
    EXPECT_EQ(Shown(), (Messages{"MS_GRM_ERR_0009", "MS_GRM_ERR_0008"}));
    TypeAndLeave(1005, sjis("担当者"));
    EXPECT_TRUE(Shown().empty());

    // Moves: 担当者 up a level, then before the other new keyword; into the
    // field-split 履歴 is refused.
    Click(1057);
    EXPECT_EQ(SelectedText(), sjis("担当者"));
    Click(1047);
    Click(1047);
    EXPECT_EQ(TreeDump(),
              "sales{PROGRAM{機能 作成者 担当者 履歴{日付 内容} 新しいコメントキーワード} DATA{項目説明}}");
    Click(1058);
    EXPECT_EQ(Shown(), Messages{"MS_GRM_ERR_0014"});
    EXPECT_EQ(TreeDump(),
              "sales{PROGRAM{機能 作成者 担当者 履歴{日付 内容} 新しいコメントキーワード} DATA{項目説明}}");

    // Delete with children: asked, refused; then the child and the keyword.
    Select(Item({0, 4}));
    Click(1049);
    Select(Item({0, 4}));
    answers = {"yes"};
    Click(1050);
    EXPECT_EQ(Shown(), (Messages{"MS_GRM_0001", "MS_GRM_ERR_0012"}));
    Select(Item({0, 4, 0}));
    answers = {"yes"};
    Click(1050);
    Select(Item({0, 4}));
    answers = {"yes"};
    Click(1050);
    EXPECT_EQ(Shown(), (Messages{"MS_GRM_0001", "MS_GRM_0001"}));
    EXPECT_EQ(TreeDump(), "sales{PROGRAM{機能 作成者 担当者 履歴{日付 内容}} DATA{項目説明}}");

    // Range page of 機能: keep the order.
    Select(Item({0, 0}));
    tab->setCurrentIndex(0);
    Click(1009);

    // Pattern page of 担当者: start and end strings.
    Select(Item({0, 2}));
    tab->setCurrentIndex(1);
    TypeAndLeave(1042, sjis("担当："));
    TypeAndLeave(1045, "\\r\\n");
    // Removal rules: rows 1 and 3.
    drivers.push_back([](platform::ui::Dialog& d) {
        d.GetDlgItemAs<QComboBox>(CFlxDelPtnDlg::kPlaceIds[0])->setCurrentIndex(2);  // TAIL
        d.GetDlgItemAs<QComboBox>(CFlxDelPtnDlg::kTypeIds[0])->setCurrentIndex(0);   // CHARSET
        d.GetDlgItemAs<QLineEdit>(CFlxDelPtnDlg::kPatternIds[0])->setText(QString::fromUtf8("。"));
        d.GetDlgItemAs<QComboBox>(CFlxDelPtnDlg::kPlaceIds[2])->setCurrentIndex(0);  // HEAD
        d.GetDlgItemAs<QComboBox>(CFlxDelPtnDlg::kTypeIds[2])->setCurrentIndex(0);
        d.GetDlgItemAs<QLineEdit>(CFlxDelPtnDlg::kPatternIds[2])->setText(QString::fromUtf8(" 　"));
        platform::ui::ClickControl(&d, platform::ui::IDOK);
    });
    Click(1003);

    // Repeat page of a new keyword below 担当者, started by the builder.
    Click(1049);
    TypeAndLeave(1005, sjis("備考"));
    tab->setCurrentIndex(0);
    Click(1008);
    tab->setCurrentIndex(1);
    Click(1013);
    Type(1042, sjis("備考"));
    drivers.push_back([](platform::ui::Dialog& d) {
        auto* list = d.GetDlgItemAs<QTreeWidget>(1072);
        list->setCurrentItem(list->topLevelItem(28));  // [0-9]+
        platform::ui::ClickControl(&d, 1003);
        platform::ui::ClickControl(&d, platform::ui::IDOK);
    });
    Click(1062);
    Leave(1042);
    EXPECT_EQ(Text(1042), sjis("備考") + "[0-9]+");
    tab->setCurrentIndex(2);
    Click(1025);
    TypeAndLeave(1027, "3");
    Click(1029);
    EXPECT_TRUE(Shown().empty());

    // Field page of 履歴: off and on again, with its delimiter.
    Select(Item({0, 3}));
    tab->setCurrentIndex(3);
    Click(1036);
    EXPECT_FALSE(Checked(1036));
    Click(1036);
    EXPECT_TRUE(Checked(1036));
    Click(1040);
    TypeAndLeave(1038, ",");
    EXPECT_EQ(Ctl<QListWidget>(1001)->count(), 2);

    // The comment-position box of DATA, and the description.
    Select(Item({1}));
    Click(1052);
    TypeAndLeave(1056, sjis("販売管理の文法（改訂）"));
    Select(Item({1, 0}));
    EXPECT_TRUE(Shown().empty());

    Click(32771);
    EXPECT_TRUE(Shown().empty());
    ASSERT_TRUE(Doc()->IsClosed());

    const std::string saved = qvtest::ReadFile(path);
    if (std::getenv("QVGRAMMAR_WRITE_GOLDEN")) qvtest::WriteFile(Golden(), saved);
    EXPECT_EQ(saved, qvtest::ReadFile(Golden()));

    // The saved grammar reopens to the same tree and analyses a comment.
    FlxPattern program, data;
    FlxError err;
    ASSERT_EQ(program.Load(path.c_str(), "PROGRAM", &err), 1);
    EXPECT_EQ(err.Code, 0);
    ASSERT_EQ(data.Load(path.c_str(), "DATA", &err), 1);
    EXPECT_EQ(PatternDump(program.GetTree()->GetRoot()), "PROGRAM{機能 作成者 担当者{備考} 履歴{日付 内容}}");
    EXPECT_EQ(PatternDump(data.GetTree()->GetRoot()), "DATA{項目説明}");
    EXPECT_EQ(data.PostComment, "NO");
    EXPECT_EQ(data.PreComment, "NOTAVAILABLE");
    const std::string comment = platform::text::FromUtf8(
        "機能：売上集計\r\n作成者：山田\r\n担当： 鈴木 備考12。\r\n履歴：2024/01/01,新規作成\r\n");
    FlxDocument* doc = program.Analyze(comment.c_str(), &err);
    ASSERT_NE(doc, nullptr) << err.Code;
    EXPECT_EQ(ResultDump(doc->GetTree()->GetRoot()),
              "PROGRAM{機能=売上集計 作成者=山田 担当者{備考=備考12} 履歴{日付=2024/01/01 内容=新規作成}}");
    doc->Free(&err);
    delete doc;
    program.Free(&err);
    data.Free(&err);
}

}  // namespace
}  // namespace grammartest
