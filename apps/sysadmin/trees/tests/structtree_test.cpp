// The system structure tree of the system management program, on a system
// read from its management file: the items and their texts, the link rules
// between nodes and databases, the commands and their limits, the default
// system's read-only tree, and the operations for the database tree.
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <functional>

#include "apps/sysadmin/app/QVSysAdminResource.h"
#include "apps/sysadmin/app/tests/sysadmin_fixture.h"
#include "apps/sysadmin/trees/CQVXTreView1.h"
#include "apps/sysadmin/trees/CQVXTreView2.h"
#include "apps/sysadmin/trees/tests/structtree_dump.h"
#include "platform/module/library.h"
#include "platform/ui/command_id.h"
#include "platform/ui/message_box.h"
#include "sysstore/CQVXDocKeyword.h"
#include "sysstore/CQVXSysOpCommentOpt.h"
#include "sysstore/CQVXSysOpItemDicOpt.h"
#include "sysstore/CQVXSysUserInfo.h"

namespace sysadmintest {
namespace {

using P = CQVXSmLparam;
using platform::text::ToUtf8;

// KYUYO is linked by subsystem S01 and SHOYO by S02. FREE is registered without a link, so that a
// test can link it and watch its flag change.
const char* const kKyuyo = "/qv/db/KYUYO.dbm";
const char* const kShoyo = "/qv/db/SHOYO.dbm";
const char* const kFree = "/qv/db/FREE.dbm";

// Registers one keyword of user information in the system's catalogue. The names go in as
// Shift-JIS through sjis(), while the id is plain ASCII. The function returns void because
// ASSERT_EQ needs it; a failure leaves only this function and the caller goes on.
void AddKeyword(CQVXDataMap* map, const char* id, const char* name, const char* alias) {
    CQVXDocKeyword keyword;
    keyword.SetKeywordId(id);
    keyword.SetKeyword(sjis(name));
    keyword.SetAlias(sjis(alias));
    keyword.SetGetType(2);
    keyword.SetUser(8);
    ASSERT_EQ(map->AddDocKeyword(&keyword), 0);
}

// The keyword id is not checked against the catalogue here. BuildPayroll relies on that to store
// KW99, which has no catalogue entry.
void AddInfo(CQVXSysStruct* node, const char* keyword, const char* value, uint8_t user) {
    CQVXSysUserInfo info;
    info.SetDocKeyword(keyword);
    info.SetValue(sjis(value));
    info.SetUser(user);
    node->AddSysUserInfo(&info);
}

// The level is given by the caller and has to match the depth at which the node is added: 1 for a
// subsystem, 2 for a process. The node comes back by value, so that links, user information and
// lower nodes can be set before it is added to its parent.
CQVXSysStruct MakeNode(uint8_t level, const char* id, const char* name, const char* outline) {
    CQVXSysStruct node;
    node.SetLevel(level);
    node.SetId(id);
    node.SetName(sjis(name));
    node.SetOutline(sjis(outline));
    return node;
}

// The structure type is the database's own mark that the structure tree links it, 1 for linked and
// 0 for free. Nothing here derives it from the nodes, so it must be kept in step with the
// SetLinkDb calls.
void AddDatabase(CQVXSysManage& sys, const char* path, uint8_t structType) {
    CQVXDatabase db;
    db.SetDatabase(path);
    db.SetCreate(1);
    db.SetSysStructType(structType);
    sys.AddDb(&db);
}

// The payroll system: two subsystems linked to databases (the first with
// two processes, one with an asset folder), one without link, user
// information with an alias, without one and of an unknown keyword.
void BuildPayroll(CQVXSysManage& sys) {
    // Keywords KW01 and KW03 have an empty alias and show their name; KW02 has one, and the tree
    // shows that instead of the name.
    CQVXDataMap* map = sys.GetDataMap();
    AddKeyword(map, "KW01", "作成者", "");
    AddKeyword(map, "KW02", "部署", "担当部署");
    AddKeyword(map, "KW03", "担当者", "");
    CQVXSysStruct* root = sys.GetSysStruct();
    root->SetLevel(0);
    root->SetId("PAY");
    root->SetName(sjis("給与システム"));
    // The line break matters: the tree shows CR and LF as one space each, so the label reads
    // 月次給与と, two spaces, 賞与の計算.
    root->SetOutline(sjis("月次給与と\r\n賞与の計算"));
    root->SetDicFilename("/qv/dic/PAYROLL.dic");
    root->SetDicType(1);
    // Stored as KW02 before KW01 on purpose of no order: the refresh test expects the tree to list
    // KW01 first.
    AddInfo(root, "KW02", "総務部", 8);
    AddInfo(root, "KW01", "山田", 0);
    AddInfo(root, "KW99", "不明", 1);

    CQVXSysStruct s01 = MakeNode(1, "S01", "給与計算", "");
    // The structure is built from the bottom up: a subsystem receives its link and its processes
    // before it goes into the root, so the whole branch is complete when it is handed over.
    s01.SetLinkDb(kKyuyo);
    CQVXSysStruct p01 = MakeNode(2, "P01", "月次処理", "毎月25日");
    // The quotation marks are part of the stored folder text, unlike the folders that the tests
    // enter through the dialog.
    p01.SetLinkDbSource("\"/src/kyuyo/monthly\"");
    CQVXSysStruct p02 = MakeNode(2, "P02", "年末調整", "");
    AddInfo(&p02, "KW03", "佐藤", 1);
    s01.AddLow(&p01);
    s01.AddLow(&p02);
    CQVXSysStruct s02 = MakeNode(1, "S02", "賞与", "夏冬\r\n年2回");
    s02.SetLinkDb(kShoyo);
    AddInfo(&s02, "KW01", "鈴木", 8);
    CQVXSysStruct s03 = MakeNode(1, "S03", "共通", "");
    CQVXSysStruct p31 = MakeNode(2, "P31", "日付", "");
    s03.AddLow(&p31);
    root->AddLow(&s01);
    root->AddLow(&s02);
    root->AddLow(&s03);

    // The grammar item of the tree shows the first of the two names only.
    sys.GetSysOption()->GetSysOpCommentOpt()->SetRuleFiles("STANDARD.CRF", "HEADER.CRF");
    // The flags repeat the links set above: S01 holds KYUYO and S02 holds SHOYO, so both carry 1.
    // Changing a link here means changing the flag as well.
    AddDatabase(sys, kKyuyo, 1);
    AddDatabase(sys, kShoyo, 1);
    AddDatabase(sys, kFree, 0);
}

// Kinds of the direct children in display order, which lets a test check presence and order in one
// comparison. The children must still have their parameters, so it cannot be used after
// FreeAllItemData.
std::vector<int> KindsOf(const QTreeWidgetItem* item) {
    std::vector<int> kinds;
    for (int i = 0; i < item->childCount(); ++i)
        kinds.push_back(CQVXTreView2::GetItemParam(item->child(i))->GetKind());
    return kinds;
}

// Fixture around one tree. The constructor fills sys, a test may alter sys, and Open() then writes
// it to a file, reads it back into opened and builds the tree on that. From there on the tree
// works on opened, so later changes to sys do not reach it. Dialogs are replaced by callbacks that
// record what the tree passed in, apply the test's answer and return the chosen result; message
// dialogs are answered by scripts queued with Answer().
class StructTreeTest : public SysAdminTest {
protected:
    StructTreeTest() {
        // This file answers every dialog itself.
        platform::ui::ClearDialogScripts();
        // Filled before the test body runs, so that a test can still change sys ahead of Open().
        BuildPayroll(sys);
    }
    ~StructTreeTest() override {
        // The tree goes first, while the system it points into and the members its dialog
        // callbacks capture through this still exist. Left to member destruction, the answers and
        // call lists declared after it would go before it.
        tree.reset();
        platform::ui::ClearMessageBoxScripts();
    }

    // The program object with its catalogues, as the start-up leaves it.
    void MakeProgram(int productType = 1) {
        // The machine is prepared before the program object reads its product settings, and the
        // catalogues are loaded last. Open() goes through here; a test that starts the whole
        // program with Start() does not.
        SeedMachine(productType);
        app = std::make_unique<CQVSYSADMINApp>();
        app->ReadProductSettings();
        ASSERT_TRUE(app->LoadCatalogues());
    }

    // The tree on the system read back from its file, with the dialogs of
    // this fixture.
    CQVXTreView2& Open(int productType = 1, bool readOnly = false) {
        // The program object has to exist before the tree, whose commands depend on the product
        // and on the program's state. Call this once in a test, after the last change to sys; it
        // replaces opened and tree.
        MakeProgram(productType);
        WriteSmf(SmfPath(), sys);
        // The system makes a round trip through its management file, so the tests see what the
        // file keeps and not merely what BuildPayroll set in memory.
        opened = std::make_unique<CQVXSysManage>(ReadSmf(SmfPath()));
        tree = std::make_unique<CQVXTreView2>();
        tree->SetSysManage(opened.get());
        tree->SetSysStruct(opened->GetSysStruct());
        tree->SetReadOnly(readOnly);
        tree->SetCurrentFolder("/work/current");
        // The values are copied into nodeCalls before nodeAnswer changes them. The list therefore
        // shows what the tree offered, not what the user entered: in LinkLevelRules the recorded
        // link is still KYUYO although the answer clears it. Without an answer the values go back
        // unchanged.
        tree->SetNodeDialog([this](QWidget*, QVXSmNodeDlgValues& values) {
            nodeCalls.push_back(values);
            if (nodeAnswer) nodeAnswer(values);
            return nodeResult;
        });
        // Works like the node dialog: record first, then answer, then return infoResult.
        tree->SetUserInfoDialog([this](QWidget*, QVXSmUserInfoDlgValues& values) {
            infoCalls.push_back(values);
            if (infoAnswer) infoAnswer(values);
            return infoResult;
        });
        tree->SetDicSetDialog([this](QWidget*, QVXSmDicSetDlgValues& values) {
            dicCalls.push_back(values);
            if (dicAnswer) dicAnswer(values);
            return dicResult;
        });
        // This fills the tree, so the system, the read-only state, the folder and the dialogs must
        // be set before it. The root item is there and selected afterwards.
        tree->OnInitialUpdate();
        return *tree;
    }

    // The next message dialog is answered with the result; its text is kept.
    void Answer(int result) {
        // Must be called before the action that opens the dialog, because the dialog runs inside
        // that action and the script answers it there. One call serves one dialog, so a test with
        // two questions needs two calls.
        platform::ui::PushDialogScript([this, result](platform::ui::Dialog& d) {
            // Only the product's message dialog leaves a text in shown. Another dialog would be
            // closed with the same result but would not appear in the list.
            if (d.GetTemplateId() == CQVXDLGMessageBox::IDD)
                shown.push_back(LinesOf(platform::ui::FromQString(
                    d.GetDlgItemAs<QPlainTextEdit>(CQVXDLGMessageBox::IDC_EDIT_MESSAGE)->toPlainText())));
            d.EndDialog(result);
        });
    }

    // The node item of a path of ids below the root ("" the root).
    QTreeWidgetItem* Item(const std::string& path) const {
        // Follows the path one id at a time. For "S01/P02" the first slash is at 3, so S01 is
        // looked up and from becomes 4; no slash follows, so P02 is looked up and from becomes 7,
        // the length, which ends the loop. An empty path never enters the loop and gives the root.
        // An unknown id gives nullptr.
        QTreeWidgetItem* at = tree->GetRootItem();
        size_t from = 0;
        while (at && from < path.size()) {
            const size_t slash = path.find('/', from);
            const std::string id =
                path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
            QTreeWidgetItem* next = nullptr;
            for (int i = 0; i < at->childCount() && !next; ++i) {
                const CQVXSmLparam* param = CQVXTreView2::GetItemParam(at->child(i));
                // IsNode() is asked before the structure is read, since folders, links and user
                // information are children of the same item and have to be passed over.
                if (param && param->IsNode() && param->GetSysStruct()->GetId() == id) next = at->child(i);
            }
            // A missing id sets this to null and so ends the loop, which lets tests check that a
            // node is gone.
            at = next;
            from = slash == std::string::npos ? path.size() : slash + 1;
        }
        return at;
    }
    // First direct child of the kind, or nullptr. A null item is accepted, so the result of Item()
    // can be passed straight in; the children themselves need their parameters.
    static QTreeWidgetItem* Child(QTreeWidgetItem* item, int kind) {
        for (int i = 0; item && i < item->childCount(); ++i)
            if (CQVXTreView2::GetItemParam(item->child(i))->GetKind() == kind) return item->child(i);
        return nullptr;
    }
    // Reaches the node through its tree item rather than through opened, so a result also shows
    // that the item refers to the node. It gives nullptr once the item has been removed.
    CQVXSysStruct* Node(const std::string& path) const {
        QTreeWidgetItem* item = Item(path);
        return item ? CQVXTreView2::GetItemParam(item)->GetSysStruct() : nullptr;
    }
    // The path has to be a database registered in opened, because the entry is read without a
    // check for null.
    uint8_t StructType(const char* path) const { return opened->GetDb(path)->GetSysStructType(); }

    // Holds the system that the tree edits. Declared before tree, which keeps plain pointers into
    // it and has to end first.
    std::unique_ptr<CQVXSysManage> opened;
    std::unique_ptr<CQVXTreView2> tree;
    // Texts of the message dialogs in the order they appeared, collected through the whole test
    // unless the test clears the list.
    std::vector<std::string> shown;
    // What the tree passed to the node dialog, before any answer. Its nLinkMode tells what the
    // node may link: 1 a database, 0 an asset folder, 2 neither.
    std::vector<QVXSmNodeDlgValues> nodeCalls;
    // Stays in force until it is replaced, so a later command in the same test gets the same
    // answer again.
    std::function<void(QVXSmNodeDlgValues&)> nodeAnswer;
    // Set to IDCANCEL when only the offered values matter and the tree must stay as it is.
    int nodeResult = platform::ui::IDOK;
    std::vector<QVXSmUserInfoDlgValues> infoCalls;
    std::function<void(QVXSmUserInfoDlgValues&)> infoAnswer;
    int infoResult = platform::ui::IDOK;
    std::vector<QVXSmDicSetDlgValues> dicCalls;
    std::function<void(QVXSmDicSetDlgValues&)> dicAnswer;
    int dicResult = platform::ui::IDOK;
};

// Compares the freshly filled tree with the stored text. On a difference the whole dump is
// printed, which makes it possible to see which item moved or changed.
TEST_F(StructTreeTest, FillMatchesTheGoldenDump) {
    CQVXTreView2& view = Open();
    const std::string golden = LinesOf(
        qvtest::ReadFile(qvtest::SourceDir() + "/apps/sysadmin/trees/tests/golden/structtree_payroll.txt"));
    EXPECT_EQ(DumpStructTree(view), golden) << DumpStructTree(view);
    // Two linked subsystems: the system links at the subsystems.
    EXPECT_EQ(view.GetLinkLevel(), 1);
    // S01 and S02 count; S03 has no link, and the asset folder of P01 is not a database link.
    EXPECT_EQ(view.GetLinkCount(), 2);
    EXPECT_EQ(view.GetSelectItem(), view.GetRootItem());
}

// Expanding and collapsing must change the image both ways for the four kinds of item that can
// open. The open image is the closed one plus one, as 7 and 8 for the system or 13 and 14 for a
// user information folder.
TEST_F(StructTreeTest, ExpandingSwitchesTheImages) {
    CQVXTreView2& view = Open();
    QTreeWidgetItem* folder = Child(view.GetRootItem(), P::kUserInfoFolder);
    for (auto [item, closed, open] : {std::tuple{view.GetRootItem(), 7, 8}, std::tuple{Item("S01"), 9, 10},
                                      std::tuple{Item("S01/P02"), 11, 12}, std::tuple{folder, 13, 14}}) {
        item->setExpanded(true);
        EXPECT_EQ(CQVXTreView2::GetItemImage(item), open);
        item->setExpanded(false);
        EXPECT_EQ(CQVXTreView2::GetItemImage(item), closed);
    }
}

// Product type 4 leaves out the grammar and dictionary items, and the dictionary command is
// missing from the menu instead of being grey: FindCommand returns nullptr for it while it still
// finds the add command.
TEST_F(StructTreeTest, TrellisHasNoGrammarNorDictionaryItems) {
    CQVXTreView2& view = Open(4);
    EXPECT_EQ(KindsOf(view.GetRootItem()),
              (std::vector<int>{P::kUserInfoFolder, P::kSubSystem, P::kSubSystem, P::kSubSystem}));
    std::unique_ptr<QMenu> menu = view.BuildContextMenu();
    EXPECT_EQ(platform::ui::FindCommand(menu.get(), ID_DIC_APPLY_SYSTEM), nullptr);
    EXPECT_NE(platform::ui::FindCommand(menu.get(), ID_STRUCT_ADD), nullptr);
}

// The selected item alone decides which commands are open. The tree's own answer is checked first,
// then the context menu built for the same selection, so that the two cannot drift apart for
// adding and for the dictionary.
TEST_F(StructTreeTest, CommandsFollowTheSelectedKind) {
    CQVXTreView2& view = Open();
    QTreeWidgetItem* root = view.GetRootItem();
    struct Row {
        QTreeWidgetItem* item;
        bool add, change, del, dic;
    };
    // The system can be changed but not deleted, and it alone takes a dictionary. A process cannot
    // be added to, as there is no level below it. A folder only takes new entries, and an entry
    // can be changed or deleted. Grammar, dictionary and link items offer nothing, because they
    // only display values kept elsewhere.
    const Row rows[] = {
        {root, true, true, false, true},
        {Child(root, P::kGrammar), false, false, false, false},
        {Child(root, P::kDictionary), false, false, false, false},
        {Child(root, P::kUserInfoFolder), true, false, false, false},
        {Child(root, P::kUserInfoFolder)->child(0), false, true, true, false},
        {Item("S01"), true, true, true, false},
        {Child(Item("S01"), P::kLinkDb), false, false, false, false},
        {Item("S01/P01"), false, true, true, false},
        {Child(Item("S01/P01"), P::kLinkDbSource), false, false, false, false},
    };
    for (const Row& row : rows) {
        view.SelectItem(row.item);
        const std::string text = ToUtf8(CQVXTreView2::GetItemText(row.item));
        EXPECT_EQ(view.IsCommandEnabled(ID_STRUCT_ADD), row.add) << text;
        EXPECT_EQ(view.IsCommandEnabled(ID_STRUCT_CHANGE), row.change) << text;
        EXPECT_EQ(view.IsCommandEnabled(ID_STRUCT_DELETE), row.del) << text;
        EXPECT_EQ(view.IsCommandEnabled(ID_DIC_APPLY_SYSTEM), row.dic) << text;
        std::unique_ptr<QMenu> menu = view.BuildContextMenu();
        EXPECT_EQ(platform::ui::IsCommandEnabled(menu.get(), ID_STRUCT_ADD), row.add) << text;
        EXPECT_EQ(platform::ui::IsCommandEnabled(menu.get(), ID_DIC_APPLY_SYSTEM), row.dic) << text;
    }
}

// The right button selects the item under the pointer and opens the menu
// of this tree's commands.
TEST_F(StructTreeTest, RightButtonSelectsAndOpensTheMenu) {
    CQVXTreView2& view = Open();
    // The size, the expansion and the shown state are needed for visualItemRect to give a real
    // rectangle; processEvents lets the layout happen before it is read.
    view.resize(400, 600);
    view.expandAll();
    view.show();
    QApplication::processEvents();
    QTreeWidgetItem* target = Item("S02");
    // This point is in viewport coordinates, which is why the event below goes to the viewport and
    // not to the tree widget.
    const QPoint at = view.visualItemRect(target).center();
    std::vector<int> offered;
    // Closes the menu as soon as it is up.
    QTimer closer;
    // The menu runs its own event loop inside sendEvent, so only something driven by that loop,
    // such as this timer, can read and close it. Without it the test would wait for ever.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // The timer may fire before the menu is up; it then simply tries again at the next turn of
        // the loop.
        if (!menu) return;
        for (QAction* action : menu->actions())
            if (action->isEnabled() && platform::ui::CommandId(action))
                offered.push_back(platform::ui::CommandId(action));
        // Stopped before closing, so that a further tick cannot add the same commands to the list
        // twice.
        closer.stop();
        menu->close();
    });
    closer.start(0);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
    QApplication::sendEvent(view.viewport(), &event);
    EXPECT_EQ(view.GetSelectItem(), target);
    // The dictionary command is absent because the selected item is a subsystem.
    EXPECT_EQ(offered, (std::vector<int>{ID_STRUCT_ADD, ID_STRUCT_CHANGE, ID_STRUCT_DELETE}));
}

// Uses items which, in an editable tree, would between them open each of the four commands.
TEST_F(StructTreeTest, ReadOnlyTreeRefusesEveryCommand) {
    CQVXTreView2& view = Open(1, true);
    for (QTreeWidgetItem* item :
         {view.GetRootItem(), Item("S01"), Item("S01/P02"), Child(view.GetRootItem(), P::kUserInfoFolder)}) {
        view.SelectItem(item);
        for (int id : {ID_STRUCT_ADD, ID_STRUCT_CHANGE, ID_STRUCT_DELETE, ID_DIC_APPLY_SYSTEM})
            EXPECT_FALSE(view.IsCommandEnabled(id)) << id;
    }
    // The methods are called directly, past the command state, to show that they refuse by
    // themselves. Neither the tree nor the list of opened dialogs may change.
    const std::string before = DumpStructTree(view);
    view.SelectItem(Item("S01"));
    view.OnDelete();
    view.OnChange();
    view.OnAdd();
    EXPECT_EQ(DumpStructTree(view), before);
    EXPECT_TRUE(nodeCalls.empty());
}

// The frame's lower pane: the default system opens read-only with the four
// commands grey; a system a user created can be edited, and an edit reaches
// the file when the program ends.
TEST_F(StructTreeTest, FramePaneOfTheDefaultAndOfAUserSystem) {
    RegisterSystem("PAY");
    ASSERT_TRUE(Start());
    CQVXTreView2* view = Frame().GetStructTree();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Frame().GetPane(1), view);
    EXPECT_TRUE(view->IsReadOnly());
    ASSERT_NE(view->GetRootItem(), nullptr);
    for (QTreeWidgetItem* item : {view->GetRootItem(), view->GetRootItem()->child(3)}) {
        view->SelectItem(item);
        // Asked of the frame, not of the tree: the frame's command state has to follow the
        // selection in its pane.
        for (int id : {ID_STRUCT_ADD, ID_STRUCT_CHANGE, ID_STRUCT_DELETE, ID_DIC_APPLY_SYSTEM})
            EXPECT_FALSE(platform::ui::IsCommandEnabled(&Frame(), id)) << id;
    }
    // The first run is ended and its program object released before the system is registered anew,
    // so that the second Start() begins from the changed registration.
    Stop();
    app.reset();

    // The system and its registration have to carry the same password for this second start.
    sys.SetPassWord("stored");
    RegisterSystem("PAY", true, "stored", 1);
    ASSERT_TRUE(Start());
    // Drops scripts that remain from the start-up, so that the question about deleting meets the
    // script of Answer().
    platform::ui::ClearDialogScripts();
    view = Frame().GetStructTree();
    EXPECT_FALSE(view->IsReadOnly());
    EXPECT_EQ(view->GetCurrentFolder(), Frame().GetCurrentFolder());
    view->SelectItem(view->GetRootItem());
    EXPECT_TRUE(platform::ui::IsCommandEnabled(&Frame(), ID_STRUCT_ADD));
    EXPECT_FALSE(platform::ui::IsCommandEnabled(&Frame(), ID_STRUCT_DELETE));
    // The subsystem S03 goes through the frame's command.
    QTreeWidgetItem* s03 = nullptr;
    // Searched by hand because Item() works on the fixture's own tree, which is empty here; this
    // tree belongs to the frame.
    for (int i = 0; i < view->GetRootItem()->childCount(); ++i) {
        const CQVXSmLparam* param = CQVXTreView2::GetItemParam(view->GetRootItem()->child(i));
        if (param->IsNode() && param->GetSysStruct()->GetId() == "S03") s03 = view->GetRootItem()->child(i);
    }
    ASSERT_NE(s03, nullptr);
    view->SelectItem(s03);
    EXPECT_TRUE(platform::ui::IsCommandEnabled(&Frame(), ID_STRUCT_DELETE));
    Answer(platform::ui::IDOK);
    EXPECT_TRUE(platform::ui::TriggerCommand(&Frame(), ID_STRUCT_DELETE));
    EXPECT_EQ(shown, Messages({"MS_ADM_0008"}));
    Stop();
    app.reset();
    // Read from the file again after the program has ended, so the check covers what was saved and
    // not the state in memory. S01 shows that only the chosen subsystem went.
    CQVXSysManage stored = ReadSmf(SmfPath());
    EXPECT_EQ(stored.GetSysStruct()->GetLow("S03"), nullptr);
    EXPECT_NE(stored.GetSysStruct()->GetLow("S01"), nullptr);
}

// The default system as the installation ships it: its structure tree in
// the frame, read-only, as the golden file says, and no databases.
TEST_F(StructTreeTest, FramePaneOfTheInstalledDefaultSystemMatchesTheGoldenDump) {
    // Takes the system file from the built product and puts it over the one in the test's product
    // folder, so the golden text is held against what is really delivered.
    fs::copy_file(qvtest::BuildBinDir() + "/../product/Default/Default.SMF",
                  product.file("Default/Default.SMF"), fs::copy_options::overwrite_existing);
    ASSERT_EQ(qvapptest::WriteSystemList("Default", product.file("Default"), 0, "Default"), 0);
    ASSERT_TRUE(Start());
    CQVXTreView2* view = Frame().GetStructTree();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsReadOnly());
    const std::string golden = LinesOf(
        qvtest::ReadFile(qvtest::SourceDir() + "/apps/sysadmin/trees/tests/golden/structtree_default.txt"));
    EXPECT_EQ(DumpStructTree(*view), golden) << DumpStructTree(*view);
    ASSERT_NE(Frame().GetTreView1(), nullptr);
    EXPECT_EQ(Frame().GetTreView1()->topLevelItemCount(), 0);
    Stop();
}

// P02 has one entry, KW03, so deleting it empties the folder. Cancelling keeps the entry,
// confirming removes it from tree and node alike, and both attempts ask the same question.
TEST_F(StructTreeTest, DeleteUserInformationAskedAndEmptiedFolderClosed) {
    CQVXTreView2& view = Open();
    QTreeWidgetItem* folder = Child(Item("S01/P02"), P::kUserInfoFolder);
    folder->setExpanded(true);
    view.SelectItem(folder->child(0));
    // No: nothing changes.
    Answer(platform::ui::IDCANCEL);
    view.OnDelete();
    EXPECT_EQ(folder->childCount(), 1);
    Answer(platform::ui::IDOK);
    view.OnDelete();
    EXPECT_EQ(shown, Messages({"MS_ADM_0010", "MS_ADM_0010"}));
    EXPECT_EQ(folder->childCount(), 0);
    // The folder was expanded before; with nothing left in it, it must fall back from the open
    // image 14 to the closed image 13.
    EXPECT_EQ(CQVXTreView2::GetItemImage(folder), 13);
    EXPECT_TRUE(Node("S01/P02")->GetAllSysUserInfo()->empty());
}

// Deletes from the leaf upwards. The messages differ by kind: MS_ADM_0009 asks about a process,
// MS_ADM_0008 about a subsystem.
TEST_F(StructTreeTest, DeleteProcessAndLinkedSubsystems) {
    CQVXTreView2& view = Open();
    view.SelectItem(Item("S01/P01"));
    Answer(platform::ui::IDOK);
    view.OnDelete();
    EXPECT_EQ(Item("S01/P01"), nullptr);
    EXPECT_EQ(Node("S01")->GetLow("P01"), nullptr);
    EXPECT_NE(Node("S01")->GetLow("P02"), nullptr);

    // Deleting a linked subsystem frees its database; the last one returns
    // the link level to nowhere, so that the system can link again.
    view.SelectItem(Item("S01"));
    Answer(platform::ui::IDOK);
    view.OnDelete();
    EXPECT_EQ(StructType(kKyuyo), 0);
    // The level stays at 1 because S02 still links SHOYO; only the last link to go resets it to
    // -1.
    EXPECT_EQ(view.GetLinkLevel(), 1);
    view.SelectItem(Item("S02"));
    Answer(platform::ui::IDOK);
    view.OnDelete();
    EXPECT_EQ(shown, Messages({"MS_ADM_0009", "MS_ADM_0008", "MS_ADM_0008"}));
    EXPECT_EQ(StructType(kShoyo), 0);
    EXPECT_EQ(view.GetLinkLevel(), -1);
    EXPECT_EQ(view.GetLinkCount(), 0);
    std::vector<std::string> left;
    for (const auto& low : *opened->GetSysStruct()->GetAllLow()) left.push_back(low->GetId());
    EXPECT_EQ(left, (std::vector<std::string>{"S03"}));
    view.SelectItem(view.GetRootItem());
    view.OnChange();
    ASSERT_EQ(nodeCalls.size(), 1u);
    // With no link left anywhere, the system itself is offered a database again.
    EXPECT_EQ(nodeCalls[0].nLinkMode, 1);
}

// The limit of 100 holds for the subsystems of the system and for the processes of one subsystem,
// each with a message of its own.
TEST_F(StructTreeTest, TheHundredAndFirstChildIsRefused) {
    CQVXSysStruct* root = sys.GetSysStruct();
    // Adds 97 nodes, S004 to S100, to the three of BuildPayroll, which makes 100. The three-digit
    // ids do not collide with S01 to S03.
    for (int i = 4; i <= 100; ++i) {
        CQVXSysStruct node = MakeNode(1, platform::text::Format("S%03d", i).c_str(), "", "");
        root->AddLow(&node);
    }
    CQVXSysStruct* s03 = root->GetLow("S03");
    // Adds 99 processes, P002 to P100; together with P31 that is 100.
    for (int i = 2; i <= 100; ++i) {
        CQVXSysStruct node = MakeNode(2, platform::text::Format("P%03d", i).c_str(), "", "");
        s03->AddLow(&node);
    }
    CQVXTreView2& view = Open();
    // 100 subsystems: the 101st is refused before the dialog.
    view.SelectItem(view.GetRootItem());
    Answer(platform::ui::IDOK);
    view.OnAdd();
    Answer(platform::ui::IDOK);
    view.SelectItem(Item("S03"));
    view.OnAdd();
    EXPECT_EQ(shown, (std::vector<std::string>{sjis("サブシステムは100個までしか登録できません。"),
                                               sjis("1つのサブシステムに登録できるのは100個までです。")}));
    EXPECT_TRUE(nodeCalls.empty());
    EXPECT_EQ(opened->GetSysStruct()->GetAllLow()->size(), 100u);

    // With 99 the 100th goes in.
    shown.clear();
    // Deleting S100 leaves 99, so SNEW is the 100th and is accepted. The only message is the
    // question about deleting.
    view.SelectItem(Item("S100"));
    Answer(platform::ui::IDOK);
    view.OnDelete();
    view.SelectItem(view.GetRootItem());
    nodeAnswer = [](QVXSmNodeDlgValues& v) { v.strId = "SNEW"; };
    view.OnAdd();
    EXPECT_EQ(shown, Messages({"MS_ADM_0008"}));
    EXPECT_EQ(opened->GetSysStruct()->GetAllLow()->size(), 100u);
    EXPECT_NE(Item("SNEW"), nullptr);
}

// Adds a node at both levels and checks the values offered, the items made and the flag of the
// database. Fields that the link mode does not allow are filled in too, to show that the tree
// disregards them.
TEST_F(StructTreeTest, AddSubsystemAndProcessWithTheirLinks) {
    CQVXTreView2& view = Open();
    view.SelectItem(view.GetRootItem());
    nodeAnswer = [](QVXSmNodeDlgValues& v) {
        v.strId = "S04";
        v.strName = sjis("年金");
        v.strOutline = sjis("一行目\r\n二行目");
        v.strLinkDb = kFree;
        v.strLinkDbSource = "/ignored";
    };
    view.OnAdd();
    ASSERT_EQ(nodeCalls.size(), 1u);
    // A reference into nodeCalls, to be used only before the next dialog: a further entry may move
    // the vector's contents.
    const QVXSmNodeDlgValues& given = nodeCalls[0];
    EXPECT_EQ(given.nMode, 0);
    EXPECT_EQ(given.nKind, P::kSubSystem);
    EXPECT_EQ(given.nLinkMode, 1);
    EXPECT_EQ(given.pSysManage, opened.get());
    EXPECT_EQ(given.pParent, opened->GetSysStruct());
    EXPECT_EQ(given.strPosition, "PAY");
    EXPECT_EQ(given.strCurrentFolder, "/work/current");
    QTreeWidgetItem* s04 = Item("S04");
    ASSERT_NE(s04, nullptr);
    // The CR and LF of the outline turn into two spaces, and the three parts are joined by a
    // full-width colon.
    EXPECT_EQ(ToUtf8(CQVXTreView2::GetItemText(s04)), "S04：年金：一行目  二行目");
    EXPECT_EQ(KindsOf(s04), (std::vector<int>{P::kLinkDb, P::kUserInfoFolder}));
    EXPECT_EQ(CQVXTreView2::GetItemText(Child(s04, P::kLinkDb)), kFree);
    EXPECT_EQ(Node("S04")->GetLevel(), 1);
    // The link mode was 1, so the folder entered as /ignored must not be stored.
    EXPECT_EQ(Node("S04")->GetLinkDbSource(), "");
    // Linking marks the database as used by the structure; before, FREE had 0.
    EXPECT_EQ(StructType(kFree), 1);
    EXPECT_EQ(view.GetLinkCount(), 3);
    EXPECT_EQ(view.GetLinkLevel(), 1);

    // A process under a linked subsystem gets an asset folder only.
    view.SelectItem(s04);
    nodeAnswer = [](QVXSmNodeDlgValues& v) {
        v.strId = "P41";
        v.strLinkDbSource = "/src/nenkin";
        v.strLinkDb = kFree;
    };
    view.OnAdd();
    ASSERT_EQ(nodeCalls.size(), 2u);
    EXPECT_EQ(nodeCalls[1].nKind, P::kProcess);
    EXPECT_EQ(nodeCalls[1].nLinkMode, 0);
    EXPECT_EQ(nodeCalls[1].strPosition, "PAY/S04");
    EXPECT_EQ(KindsOf(Item("S04/P41")), (std::vector<int>{P::kLinkDbSource, P::kUserInfoFolder}));
    EXPECT_EQ(Node("S04/P41")->GetLevel(), 2);
    // The mirror case of S04: the mode is 0, so the folder is taken and the database is not.
    EXPECT_EQ(Node("S04/P41")->GetLinkDb(), "");
    // Under a subsystem with neither, a process gets neither.
    view.SelectItem(Item("S03"));
    nodeResult = platform::ui::IDCANCEL;
    view.OnAdd();
    EXPECT_EQ(nodeCalls[2].nLinkMode, 2);
    // The cancelled dialog was recorded but added nothing: S03 still has its user information
    // folder and P31.
    EXPECT_EQ(Item("S03")->childCount(), 2);
}

// The position text is the path of ids from the system down. For user information it ends at the
// node that owns the folder, not at the folder or the entry.
TEST_F(StructTreeTest, PositionTextsOfTheDialogs) {
    CQVXTreView2& view = Open();
    view.SelectItem(Item("S01/P02"));
    view.OnChange();
    view.SelectItem(Child(Item("S01/P02"), P::kUserInfoFolder));
    view.OnAdd();
    view.SelectItem(Child(view.GetRootItem(), P::kUserInfoFolder)->child(0));
    view.OnChange();
    ASSERT_EQ(nodeCalls.size(), 1u);
    EXPECT_EQ(nodeCalls[0].strPosition, "PAY/S01/P02");
    ASSERT_EQ(infoCalls.size(), 2u);
    EXPECT_EQ(infoCalls[0].strPosition, "PAY/S01/P02");
    // The user information dialog gets 1 for adding and 0 for changing. The node dialog gets 0 for
    // adding, so the two modes must not be mixed up.
    EXPECT_EQ(infoCalls[0].nMode, 1);
    EXPECT_EQ(infoCalls[0].pSysStruct, Node("S01/P02"));
    EXPECT_EQ(infoCalls[1].strPosition, "PAY");
    EXPECT_EQ(infoCalls[1].nMode, 0);
}

// Linking the system makes subsystems take asset folders only; dropping
// that link clears every asset folder below the system and lets
// subsystems link again.
TEST_F(StructTreeTest, LinkLevelRules) {
    // A system whose subsystems link nothing: S03 only.
    sys.GetSysStruct()->DelLow("S01");
    sys.GetSysStruct()->DelLow("S02");
    // The nodes were removed straight from the structure, past the tree, so the flags of their
    // databases are brought in line by hand.
    sys.GetDb(kKyuyo)->SetSysStructType(0);
    sys.GetDb(kShoyo)->SetSysStructType(0);
    CQVXTreView2& view = Open();
    EXPECT_EQ(view.GetLinkLevel(), -1);
    view.SelectItem(view.GetRootItem());
    nodeAnswer = [](QVXSmNodeDlgValues& v) { v.strLinkDb = kKyuyo; };
    view.OnChange();
    EXPECT_EQ(nodeCalls.back().nLinkMode, 1);
    EXPECT_EQ(nodeCalls.back().pParent, nullptr);
    EXPECT_EQ(nodeCalls.back().strId, "PAY");
    // The link level names the depth that holds the databases: -1 for none, 0 for the system, 1
    // for the subsystems.
    EXPECT_EQ(view.GetLinkLevel(), 0);
    EXPECT_EQ(StructType(kKyuyo), 1);
    EXPECT_EQ(KindsOf(view.GetRootItem()).front(), P::kLinkDb);

    // Subsystems: asset folders only, when added and when changed.
    nodeAnswer = [](QVXSmNodeDlgValues& v) {
        v.strId = "S05";
        v.strLinkDbSource = "/src/s05";
    };
    // The system is still selected after the change, so this adds a subsystem.
    view.OnAdd();
    EXPECT_EQ(nodeCalls.back().nLinkMode, 0);
    view.SelectItem(Item("S03"));
    nodeAnswer = [](QVXSmNodeDlgValues& v) { v.strLinkDbSource = "/src/s03"; };
    view.OnChange();
    EXPECT_EQ(nodeCalls.back().nLinkMode, 0);
    EXPECT_EQ(KindsOf(Item("S03")).front(), P::kLinkDbSource);
    view.SelectItem(Item("S03/P31"));
    nodeAnswer = [](QVXSmNodeDlgValues& v) { v.strLinkDbSource = "/src/s03/p31"; };
    view.OnChange();
    EXPECT_EQ(nodeCalls.back().nLinkMode, 0);
    EXPECT_EQ(Node("S03/P31")->GetLinkDbSource(), "/src/s03/p31");
    // A subsystem's new folder clears its processes' folders.
    view.SelectItem(Item("S03"));
    nodeAnswer = [](QVXSmNodeDlgValues& v) { v.strLinkDbSource = "/src/other"; };
    view.OnChange();
    EXPECT_EQ(Node("S03/P31")->GetLinkDbSource(), "");
    EXPECT_EQ(KindsOf(Item("S03/P31")), (std::vector<int>{P::kUserInfoFolder}));
    EXPECT_EQ(CQVXTreView2::GetItemText(Child(Item("S03"), P::kLinkDbSource)), "/src/other");
    view.SelectItem(Item("S03/P31"));
    // Entered again so that the removal below has folders to clear at both levels, in S03 and S05
    // and in P31.
    nodeAnswer = [](QVXSmNodeDlgValues& v) { v.strLinkDbSource = "/src/other/p31"; };
    view.OnChange();

    // Removing the system's link.
    view.SelectItem(view.GetRootItem());
    nodeAnswer = [](QVXSmNodeDlgValues& v) { v.strLinkDb.clear(); };
    view.OnChange();
    // The recorded value is the one offered; the answer cleared the field only afterwards.
    EXPECT_EQ(nodeCalls.back().strLinkDb, kKyuyo);
    EXPECT_EQ(view.GetLinkLevel(), -1);
    EXPECT_EQ(StructType(kKyuyo), 0);
    EXPECT_EQ(opened->GetSysStruct()->GetLinkDb(), "");
    for (const char* path : {"S03", "S03/P31", "S05"}) {
        EXPECT_EQ(Node(path)->GetLinkDbSource(), "") << path;
        EXPECT_EQ(Child(Item(path), P::kLinkDbSource), nullptr) << path;
    }
    EXPECT_EQ(Child(view.GetRootItem(), P::kLinkDb), nullptr);

    // Subsystems link databases again; while one does, the system cannot.
    view.SelectItem(Item("S03"));
    nodeAnswer = [](QVXSmNodeDlgValues& v) { v.strLinkDb = kShoyo; };
    view.OnChange();
    EXPECT_EQ(nodeCalls.back().nLinkMode, 1);
    EXPECT_EQ(view.GetLinkLevel(), 1);
    EXPECT_EQ(StructType(kShoyo), 1);
    view.SelectItem(view.GetRootItem());
    nodeAnswer = nullptr;
    view.OnChange();
    // The system now gets neither, since S03 holds a database, while a new subsystem may still
    // link one of its own.
    EXPECT_EQ(nodeCalls.back().nLinkMode, 2);
    nodeResult = platform::ui::IDCANCEL;
    view.OnAdd();
    EXPECT_EQ(nodeCalls.back().nLinkMode, 1);
    nodeResult = platform::ui::IDOK;
    // Changing the link moves the database flags and relabels the item.
    view.SelectItem(Item("S03"));
    nodeAnswer = [](QVXSmNodeDlgValues& v) { v.strLinkDb = kFree; };
    view.OnChange();
    EXPECT_EQ(StructType(kShoyo), 0);
    EXPECT_EQ(StructType(kFree), 1);
    EXPECT_EQ(CQVXTreView2::GetItemText(Child(Item("S03"), P::kLinkDb)), kFree);
    // The link was exchanged, not added, so the count stays at 1 while the mark moves from SHOYO
    // to FREE.
    EXPECT_EQ(view.GetLinkCount(), 1);
}

// The dialog starts with the stored values, and the changed ones go to both the label and the
// data. Items are relabelled in place: the pointer info stays good over the change.
TEST_F(StructTreeTest, ChangeRelabelsNodeAndUserInformation) {
    CQVXTreView2& view = Open();
    view.SelectItem(Item("S02"));
    nodeAnswer = [](QVXSmNodeDlgValues& v) {
        v.strName = sjis("賞与計算");
        v.strOutline = "";
    };
    view.OnChange();
    EXPECT_EQ(nodeCalls[0].strLinkDb, kShoyo);
    EXPECT_EQ(nodeCalls[0].strName, sjis("賞与"));
    EXPECT_EQ(nodeCalls[0].strOutline, sjis("夏冬\r\n年2回"));
    EXPECT_EQ(nodeCalls[0].pParent, opened->GetSysStruct());
    // An empty outline keeps its separator, so the label ends with a colon.
    EXPECT_EQ(ToUtf8(CQVXTreView2::GetItemText(Item("S02"))), "S02：賞与計算：");
    // The link was left as it was, so the database must keep its mark.
    EXPECT_EQ(StructType(kShoyo), 1);

    QTreeWidgetItem* info = Child(Item("S02"), P::kUserInfoFolder)->child(0);
    view.SelectItem(info);
    infoAnswer = [](QVXSmUserInfoDlgValues& v) { v.strValue = sjis("高橋"); };
    view.OnChange();
    EXPECT_EQ(infoCalls[0].strKeyword, sjis("作成者"));
    EXPECT_EQ(infoCalls[0].strValue, sjis("鈴木"));
    EXPECT_EQ(ToUtf8(CQVXTreView2::GetItemText(info)), "作成者：高橋");
    EXPECT_EQ(Node("S02")->GetSysUserInfo("KW01")->GetValue(), sjis("高橋"));
}

// Starts from S01, whose folder is empty, and follows the new entry from the dialog to the item
// and the node.
TEST_F(StructTreeTest, AddUserInformationAppendsAUserEntry) {
    CQVXTreView2& view = Open();
    QTreeWidgetItem* folder = Child(Item("S01"), P::kUserInfoFolder);
    view.SelectItem(folder);
    infoAnswer = [](QVXSmUserInfoDlgValues& v) {
        v.strKeywordId = "KW02";
        v.strValue = sjis("人事部");
    };
    view.OnAdd();
    ASSERT_EQ(infoCalls.size(), 1u);
    EXPECT_EQ(infoCalls[0].pDataMap, opened->GetDataMap());
    ASSERT_EQ(folder->childCount(), 1);
    EXPECT_EQ(CQVXTreView2::GetItemParam(folder->child(0))->GetKind(), P::kUserInfoUser);
    // KW02 has the alias 担当部署, which is shown in place of its name 部署.
    EXPECT_EQ(ToUtf8(CQVXTreView2::GetItemText(folder->child(0))), "担当部署：人事部");
    const CQVXSysUserInfo* stored = Node("S01")->GetSysUserInfo("KW02");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetUser(), 8);
    // The item refers to the entry stored in the node itself, not to a copy, so a later change
    // through the item reaches the data.
    EXPECT_EQ(CQVXTreView2::GetItemParam(folder->child(0))->GetSysUserInfo(), stored);
}

// These are the calls by which a change to a database is passed on to the structure. They work
// from the path alone, whatever item is selected.
TEST_F(StructTreeTest, DropAndReplaceOfADatabaseLink) {
    CQVXTreView2& view = Open();
    // An unlinked database: nothing to drop.
    const std::string before = DumpStructTree(view);
    view.DropLinkDb(kFree);
    EXPECT_EQ(DumpStructTree(view), before);

    // Moved: the link follows.
    view.ReplaceLinkDb(kShoyo, "/qv/moved/SHOYO.dbm");
    EXPECT_EQ(Node("S02")->GetLinkDb(), "/qv/moved/SHOYO.dbm");
    EXPECT_EQ(CQVXTreView2::GetItemText(Child(Item("S02"), P::kLinkDb)), "/qv/moved/SHOYO.dbm");

    // Deleted: the link, its item and the asset folders below go.
    view.DropLinkDb(kKyuyo);
    EXPECT_EQ(Node("S01")->GetLinkDb(), "");
    EXPECT_EQ(Child(Item("S01"), P::kLinkDb), nullptr);
    EXPECT_EQ(Node("S01/P01")->GetLinkDbSource(), "");
    EXPECT_EQ(KindsOf(Item("S01/P01")), (std::vector<int>{P::kUserInfoFolder}));
    // S02 still has its link, so the level remains 1 and the count goes from 2 to 1.
    EXPECT_EQ(view.GetLinkLevel(), 1);
    EXPECT_EQ(view.GetLinkCount(), 1);
    // A path the system no longer holds is looked for as well.
    view.DropLinkDb("/qv/moved/SHOYO.dbm");
    EXPECT_EQ(Node("S02")->GetLinkDb(), "");
    EXPECT_EQ(view.GetLinkLevel(), -1);
    EXPECT_EQ(view.GetLinkCount(), 0);
}

// Here the system holds the link, so the folders at both levels below depend on it and have to go
// with it.
TEST_F(StructTreeTest, DropOfTheSystemsLinkClearsEveryAssetFolder) {
    CQVXSysStruct* root = sys.GetSysStruct();
    root->SetLinkDb(kFree);
    sys.GetDb(kFree)->SetSysStructType(1);
    // Links at the system and at subsystems exclude each other, so these are removed before the
    // system is read.
    for (const char* id : {"S01", "S02"}) root->GetLow(id)->SetLinkDb("");
    root->GetLow("S03")->SetLinkDbSource("/src/common");
    CQVXTreView2& view = Open();
    EXPECT_EQ(view.GetLinkLevel(), 0);
    EXPECT_EQ(KindsOf(Item("S03")).front(), P::kLinkDbSource);
    view.DropLinkDb(kFree);
    EXPECT_EQ(view.GetLinkLevel(), -1);
    EXPECT_EQ(opened->GetSysStruct()->GetLinkDb(), "");
    EXPECT_EQ(Child(view.GetRootItem(), P::kLinkDb), nullptr);
    // S03 is a subsystem and P01 a process, which covers both levels.
    for (const char* path : {"S03", "S01/P01"}) {
        EXPECT_EQ(Node(path)->GetLinkDbSource(), "") << path;
        EXPECT_EQ(Child(Item(path), P::kLinkDbSource), nullptr) << path;
    }
}

// A refresh compares the stored entries with the keyword catalogue. Entries whose keyword is gone
// are removed from the node as well as from the tree, and the rest are labelled anew.
TEST_F(StructTreeTest, RefreshDropsUserInformationOfDeletedKeywords) {
    CQVXTreView2& view = Open();
    CQVXDataMap* map = opened->GetDataMap();
    ASSERT_EQ(map->DelDocKeyword("KW03"), 0);
    // KW01 had no alias and showed its name 作成者; with the alias it must show 作成.
    map->GetDocKeyword("KW01")->SetAlias(sjis("作成"));
    view.RefreshUserInfo();
    QTreeWidgetItem* p02folder = Child(Item("S01/P02"), P::kUserInfoFolder);
    EXPECT_EQ(p02folder->childCount(), 0);
    EXPECT_EQ(CQVXTreView2::GetItemImage(p02folder), 13);
    EXPECT_TRUE(Node("S01/P02")->GetAllSysUserInfo()->empty());
    // The unknown keyword goes from the system's folder; the others take
    // their current names.
    QTreeWidgetItem* rootFolder = Child(view.GetRootItem(), P::kUserInfoFolder);
    std::vector<std::string> texts;
    for (int i = 0; i < rootFolder->childCount(); ++i)
        texts.push_back(ToUtf8(CQVXTreView2::GetItemText(rootFolder->child(i))));
    EXPECT_EQ(texts, (std::vector<std::string>{"作成：山田", "担当部署：総務部"}));
    // Three entries were stored; KW99 was never in the catalogue and is taken out of the data too.
    EXPECT_EQ(opened->GetSysStruct()->GetAllSysUserInfo()->size(), 2u);
}

// Changing the options does not touch the tree by itself; UpdateGrammarItem has to be called
// afterwards. Only the first of the two files appears in the label.
TEST_F(StructTreeTest, GrammarItemFollowsTheCommentOptions) {
    CQVXTreView2& view = Open();
    opened->GetSysOption()->GetSysOpCommentOpt()->SetRuleFiles("PAYROLL.CRF", "HEADER.CRF");
    view.UpdateGrammarItem();
    EXPECT_EQ(ToUtf8(CQVXTreView2::GetItemText(Child(view.GetRootItem(), P::kGrammar))),
              "適用コメント文法定義ファイル：PAYROLL.CRF");
}

// Runs the command twice: once with a name that counts as unchanged, once with a new one. The
// conversion rules are filled in at the first use, whether or not a dictionary is stored.
TEST_F(StructTreeTest, ApplyDictionaryOfTheBuiltInFunctions) {
    sys.SetApplyDicType(1);
    CQVXTreView2& view = Open();
    view.SelectItem(view.GetRootItem());
    // Only the letter case differs: nothing is stored.
    dicAnswer = [](QVXSmDicSetDlgValues& v) { v.strDicFilename = "/QV/DIC/PAYROLL.DIC"; };
    view.OnApplyDictionary();
    ASSERT_EQ(dicCalls.size(), 1u);
    EXPECT_EQ(dicCalls[0].nSystemTarget, 1);
    EXPECT_EQ(dicCalls[0].strDicFilename, "/qv/dic/PAYROLL.dic");
    // No dictionary folder is set in the options yet, so the dialog starts in the product's
    // Template folder.
    EXPECT_EQ(dicCalls[0].strDicFolder, product.str() + "/Template/");
    // The system item's text without its last four characters.
    EXPECT_EQ(ToUtf8(dicCalls[0].strTargetName), "PAY：給与システム：月次給与と  賞");
    EXPECT_EQ(opened->GetSysStruct()->GetDicFilename(), "/qv/dic/PAYROLL.dic");
    // The first use leaves the seven default conversion rules.
    const CQVXSysOpItemDicOpt* rules = opened->GetSysOption()->GetSysOpItemDicOpt();
    EXPECT_EQ(rules->GetItemConv(), 255u);
    std::vector<uint32_t> types;
    for (const auto& rule : rules->GetAllOpConvertRule()) types.push_back(rule->GetObjType());
    // The last rule joins two bits, 64 and 128. Together the seven values add up to 255, the same
    // as the conversion value above.
    EXPECT_EQ(types, (std::vector<uint32_t>{1, 2, 4, 8, 16, 32, 192}));

    opened->GetSysOption()->GetSysOpEnvironment()->SetItemDicFolder("/qv/dic");
    // Set to 0 so that the 1 expected below can only come from applying the dictionary.
    opened->GetSysStruct()->SetDicType(0);
    dicAnswer = [](QVXSmDicSetDlgValues& v) { v.strDicFilename = "/qv/dic/NEW.dic"; };
    view.OnApplyDictionary();
    EXPECT_EQ(dicCalls[1].strDicFolder, "/qv/dic");
    EXPECT_EQ(opened->GetSysStruct()->GetDicFilename(), "/qv/dic/NEW.dic");
    EXPECT_EQ(opened->GetSysStruct()->GetDicType(), 1);
    EXPECT_EQ(ToUtf8(CQVXTreView2::GetItemText(Child(view.GetRootItem(), P::kDictionary))),
              "適用項目ディクショナリ：/qv/dic/NEW.dic");
    // Still seven: the second use must not add the default rules again.
    EXPECT_EQ(rules->GetAllOpConvertRule().size(), 7u);
}

// Checks the two ways in which the outside library can be out of reach. In both the dictionary
// must stay as it was and the user gets a message.
TEST_F(StructTreeTest, ApplyDictionaryOfTheOutsideLibraryWhenMissing) {
    sys.SetApplyDicType(2);
    CQVXTreView2& view = Open();
    // Set after Open(), which creates the program object.
    app->m_bOutsideDicUsable = 0;
    std::vector<platform::ui::MessageBoxRequest> boxes;
    // This message comes through the plain message box and not the product's message dialog, so it
    // needs its own script and does not appear in shown.
    platform::ui::PushMessageBoxScript([&](const platform::ui::MessageBoxRequest& request) {
        boxes.push_back(request);
        return platform::ui::IDOK;
    });
    view.SelectItem(view.GetRootItem());
    view.OnApplyDictionary();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(ToUtf8(boxes[0].text),
              "Orrelがインストールされていないため使用できません\nOrrelをインストールするか、QV-"
              "MIRVEL固有機能を使用してください");
    EXPECT_EQ(ToUtf8(boxes[0].caption), "システム管理");
    EXPECT_TRUE(dicCalls.empty());
    // The default rules are there although the command was refused, so they are filled in before
    // the library is checked.
    EXPECT_EQ(opened->GetSysOption()->GetSysOpItemDicOpt()->GetAllOpConvertRule().size(), 7u);

    // Usable, but the product's comment library cannot be loaded (the
    // installed one is not taken in place of a broken product copy).
    qvtest::WriteFile(product.file(platform::module::MapLibraryName("QVCMTDLG.DLL")), "not a library");
    app->m_bOutsideDicUsable = 1;
    Answer(platform::ui::IDOK);
    view.OnApplyDictionary();
    EXPECT_EQ(shown, Messages({"MS_COM_ERR_0325"}));
    EXPECT_EQ(opened->GetSysStruct()->GetDicFilename(), "/qv/dic/PAYROLL.dic");
}

// After their data is freed the items are still in the tree and S01 is still selected, but without
// a parameter there is nothing to act on. The commands must go grey, and a direct call to delete
// must leave the system alone.
TEST_F(StructTreeTest, FreedItemsDisableTheCommands) {
    CQVXTreView2& view = Open();
    view.SelectItem(Item("S01"));
    view.FreeAllItemData();
    EXPECT_EQ(CQVXTreView2::GetItemParam(view.GetRootItem()), nullptr);
    EXPECT_FALSE(view.IsCommandEnabled(ID_STRUCT_DELETE));
    view.OnDelete();
    EXPECT_NE(opened->GetSysStruct()->GetLow("S01"), nullptr);
}

}  // namespace
}  // namespace sysadmintest
