// The database tree on a system whose program database and copy-library
// database were built from the payroll sample: the tree as the reader sees
// it (against hand-checked files), the reduced edition, select, regenerate
// and the enabling of the commands with the context menu.
#include "apps/sysadmin/trees/tests/dbtree_fixture.h"

namespace sysadmintest {
namespace {

// Checks the database tree's items, images, commands and stored results at three levels. The first
// tests start the whole program and run commands through the main frame, so a change to the
// fixture's system has to be written with WriteSmf before Start, and the file is read back after
// Stop. The later command tests drive a tree without a frame, whose dialogs and structure links
// are replaced by recorders. The last test uses the plain tree class with its real dialogs,
// answered by handlers. Results are read from the tree, from the system it works on and from the
// files on disk.
TEST_F(DbTreeTest, TreeOfThePayrollSystem) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(Frame().GetPane(0), &Tree());
    EXPECT_EQ(Dump(), Golden("dbtree_payroll.txt"));
    EXPECT_EQ(Tree().GetDatabaseCount(), 3);
    // The selected database is current.
    EXPECT_EQ(Tree().currentItem(), Top(0));
    // Compares pointers: the tree has to hand out the entry held by the frame's own system, not an
    // equal copy.
    EXPECT_EQ(Tree().GetCurrentDatabase(), Frame().GetSysManage()->GetDb(ProgramDb()));
    // The built dictionary stand-in answers from the installation.
    EXPECT_EQ(app->m_bOutsideDicUsable, 1);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(DbTreeTest, ReducedEditionShowsNoCommentItems) {
    // The seed has to come before Start, because the items, the menu and the dictionary probe
    // checked below are settled by the running program's edition.
    SeedMachine(4);
    ASSERT_TRUE(Start());
    EXPECT_EQ(Dump(), Golden("dbtree_payroll_trellis.txt"));
    // No probe of the dictionary library in this edition.
    EXPECT_EQ(app->m_bOutsideDicUsable, 0);
    std::unique_ptr<QMenu> menu(Tree().BuildContextMenu());
    std::vector<std::string> texts;
    // Separators become "-", so the comparison covers the grouping and order of the menu as well
    // as its texts. This edition has 8 entries, where the other tests find 11.
    for (QAction* a : menu->actions()) texts.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    EXPECT_EQ(texts, (std::vector<std::string>{"選択(&S)...", "-", "再生成(&R)...", "移動(&M)...",
                                               "変更(&C)...", "削除(&D)...", "-", "移出(&O)..."}));
}

// The extraction state as the system file keeps it: an interrupted
// extraction (8) among the others; a value of none of them shows no state.
TEST_F(DbTreeTest, EachExtractionStateHasItsLabel) {
    // The state is matched as a whole value, not bit by bit: 3 has the bits of both 1 and 2, yet
    // it gives the bare label, just as 0 does.
    const std::pair<uint32_t, const char*> states[] = {
        {1, "コメント抽出状況：未抽出"},   {2, "コメント抽出状況：未抽出資産あり"},
        {4, "コメント抽出状況：抽出済み"}, {8, "コメント抽出状況：抽出中断あり"},
        {0, "コメント抽出状況："},         {3, "コメント抽出状況："},
    };
    for (const auto& [flag, label] : states) {
        SCOPED_TRACE(flag);
        sys.GetDb(ProgramDb())->SetCommentExtractFlag(flag);
        WriteSmf(SmfPath(), sys);
        ASSERT_TRUE(Start());
        // The start value equals no expected label, so a missing state item fails the comparison
        // instead of passing for an empty state.
        std::string shown = "?";
        QTreeWidgetItem* top = Top(0);
        for (int i = 0; top && i < top->childCount(); ++i)
            if (top->child(i)->data(0, CQVXTreView1::kDataRole).toInt() == CQVXTreView1::KIND_EXTRACT_STATE)
                shown = platform::text::ToUtf8(FromQString(top->child(i)->text(0)));
        EXPECT_EQ(shown, label);
        // The program is ended and dropped in each round, so that the next Start reads the flag
        // just written.
        Stop();
        app.reset();
    }
}

TEST_F(DbTreeTest, ADictionaryLibraryThatCannotBeLoadedIsReported) {
    dialogs.Clear();
    // A text file under the library's name makes the load itself fail, which is a different case
    // from a library that is not there.
    qvtest::WriteFile(nowhere.file("libqvdictlib.so"), "not a library");
    ASSERT_TRUE(Start());
    EXPECT_EQ(Shown(), Messages({"MS_COM_ERR_0325"}));
    EXPECT_EQ(app->m_bOutsideDicUsable, 0);
    EXPECT_FALSE(Frame().GetTopMenu(5)->menuAction()->isEnabled());
    std::unique_ptr<QMenu> menu(Tree().BuildContextMenu());
    ASSERT_EQ(menu->actions().size(), 11);
    EXPECT_EQ(menu->actions()[9]->text().toStdString(), "コメント利用(&T)");
    // The two last items depend on different conditions: the failed load disables this one and the
    // top menu at index 5, while the comment item before it stays enabled.
    EXPECT_EQ(menu->actions()[10]->text().toStdString(), "日本語名標の利用(&J)");
    EXPECT_FALSE(menu->actions()[10]->isEnabled());
    EXPECT_TRUE(menu->actions()[9]->isEnabled());
}

TEST_F(DbTreeTest, SelectMarksTheCurrentDatabase) {
    // Clears the stored selection, so that the current item and the selected database can be told
    // apart below.
    sys.SetSelectDb("");
    WriteSmf(SmfPath(), sys);
    ASSERT_TRUE(Start());
    // Without a selected database the first is current and none is marked.
    EXPECT_EQ(Tree().currentItem(), Top(0));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(CQVXTreView1::ItemImage(Top(i)), CQVXTreView1::IMG_CLOSED);

    // Makes the second database current. Being current does not select it; that takes the command
    // and a confirmed question.
    Tree().setCurrentItem(Top(1));
    // The refused question comes first: the stored name has to stay empty and the image unmarked.
    Script({Answer(platform::ui::IDCANCEL)});
    ASSERT_TRUE(platform::ui::TriggerCommand(&Frame(), ID_DB_SELECT));
    EXPECT_EQ(asked, (std::vector<std::string>{Asked("MS_ADM_0011", CopyDb())}));
    EXPECT_EQ(Frame().GetSysManage()->GetSelectDbName(), "");
    EXPECT_EQ(CQVXTreView1::ItemImage(Top(1)), CQVXTreView1::IMG_CLOSED);

    // The first database is expanded before the selection, so the checks cover an open unselected
    // image next to a closed selected one. Expansion and selection together give four images, and
    // selecting must not close or mark the other items.
    Top(0)->setExpanded(true);
    Script({Answer(platform::ui::IDOK)});
    ASSERT_TRUE(platform::ui::TriggerCommand(&Frame(), ID_DB_SELECT));
    EXPECT_EQ(Frame().GetSysManage()->GetSelectDbName(), CopyDb());
    EXPECT_EQ(Tree().GetSelectedPath(), CopyDb());
    EXPECT_EQ(CQVXTreView1::ItemImage(Top(0)), CQVXTreView1::IMG_OPEN);
    EXPECT_EQ(CQVXTreView1::ItemImage(Top(1)), CQVXTreView1::IMG_SELECTED_CLOSED);
    EXPECT_EQ(CQVXTreView1::ItemImage(Top(2)), CQVXTreView1::IMG_CLOSED);
    // Expanding the selected database opens its selected image.
    Top(1)->setExpanded(true);
    EXPECT_EQ(CQVXTreView1::ItemImage(Top(1)), CQVXTreView1::IMG_SELECTED_OPEN);
    Top(1)->setExpanded(false);
    EXPECT_EQ(CQVXTreView1::ItemImage(Top(1)), CQVXTreView1::IMG_SELECTED_CLOSED);

    // The choice reaches the system file at the end.
    Stop();
    EXPECT_EQ(ReadSmf(SmfPath()).GetSelectDbName(), CopyDb());
}

TEST_F(DbTreeTest, RegenerateRebuildsTheProgramDatabase) {
    ASSERT_TRUE(Start());
    // The pointer is kept over the whole test, to show later that regeneration updates this entry
    // in place instead of putting a new one in the system.
    CQVXDatabase* db = Frame().GetSysManage()->GetDb(ProgramDb());
    ASSERT_NE(db, nullptr);
    const std::string before = Dump();
    int pages = 0;
    // Refusing the question has to leave the database as it was, so the creation time is still
    // kBuilt afterwards.
    Script({Answer(platform::ui::IDCANCEL)});
    ASSERT_TRUE(platform::ui::TriggerCommand(&Frame(), ID_DB_REBUILD));
    EXPECT_EQ(asked, (std::vector<std::string>{Asked("MS_ADM_0012", ProgramDb())}));
    EXPECT_EQ(db->GetUpdate(), kBuilt);

    // Drops the question of the refused run, since the check below expects exactly one.
    asked.clear();
    Script({Answer(platform::ui::IDOK), [&](Dialog& d) {
                // Answers are used in order: the first confirms the question, so the dialog
                // arriving here is the wizard, and the cast relies on that.
                auto& sheet = static_cast<PropertySheet&>(d);
                // Start, sources, name, final; a page that refuses stops here.
                for (int i = 0; i < 3; ++i) {
                    // The page is remembered because a refused step leaves the same page active.
                    // Three accepted steps lead from the first page to the last and give pages =
                    // 3; a refusal at the second would leave 1 and fail the check below.
                    platform::ui::PropertyPage* page = sheet.GetActivePage();
                    if (!sheet.PressButton(platform::ui::PSBTN_NEXT) || sheet.GetActivePage() == page) break;
                    ++pages;
                }
                sheet.PressButton(platform::ui::PSBTN_FINISH);
            }});
    // Taken just before the command and compared with "not less than", because a rebuild that ends
    // within the same second gives an equal time.
    const std::time_t start = std::time(nullptr);
    ASSERT_TRUE(platform::ui::TriggerCommand(&Frame(), ID_DB_REBUILD));
    EXPECT_EQ(asked, (std::vector<std::string>{Asked("MS_ADM_0012", ProgramDb())}));
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(Frame().GetSysManage()->GetDb(ProgramDb()), db) << "the entry stays the tree's";
    EXPECT_GE(db->GetUpdate(), start);
    // Only the creation time changes in the tree.
    const std::string created =
        platform::text::ToUtf8(CQVXTreView1::ChildText(CQVXTreView1::KIND_CREATED, *db));
    const std::string after = Dump();
    EXPECT_NE(after.find("    4 " + created + "\n"), std::string::npos) << after;
    // Puts the old time back in place of the new one and compares the whole dump, so a change in
    // any other item shows up as well.
    EXPECT_EQ(Replace(after, created, "生成日時：2023/11/14 22:13"), before);
    EXPECT_TRUE(fs::exists(ProgramDb()));
}

// Who may run which command, by the current item.
TEST_F(DbTreeTest, EnablingOfTheCommands) {
    ASSERT_TRUE(Start());
    struct Row {
        const char* what;
        std::function<void()> make;
        // The expected state of the six commands. Two names differ from their commands because
        // delete and export are C++ keywords.
        bool select, rebuild, move, change, remove, exportTo;
    };
    // Moving is the one command that tells the database kinds apart: the copy-library database
    // refuses it. A child item counts as no database, so it disables the same commands as having
    // no current item.
    const Row rows[] = {
        {"program database", [&] { Tree().setCurrentItem(Top(0)); }, true, true, true, true, true, true},
        {"copy-library database", [&] { Tree().setCurrentItem(Top(1)); }, true, true, false, true, true,
         true},
        {"program database without comments", [&] { Tree().setCurrentItem(Top(2)); }, true, true, true, true,
         true, true},
        {"a property", [&] { Tree().setCurrentItem(Top(1)->child(0)); }, false, false, false, false, false,
         false},
        {"nothing", [&] { Tree().setCurrentItem(nullptr); }, false, false, false, false, false, false},
    };
    for (const Row& r : rows) {
        r.make();
        const std::pair<int, bool> states[] = {{ID_DB_SELECT, r.select}, {ID_DB_REBUILD, r.rebuild},
                                               {ID_DB_MOVE, r.move},     {ID_DB_CHANGE, r.change},
                                               {ID_DB_DELETE, r.remove}, {ID_DB_EXPORT, r.exportTo}};
        // Built anew for each row after the current item is set, so the item states belong to that
        // row. The frame and the menu are then checked separately and have to agree.
        std::unique_ptr<QMenu> menu(Tree().BuildContextMenu());
        for (const auto& [id, on] : states) {
            EXPECT_EQ(platform::ui::IsCommandEnabled(&Frame(), id), on) << r.what << " " << id;
            // Stays null when the menu lacks the command; the ASSERT below then stops the test
            // before the pointer is used.
            QAction* item = nullptr;
            for (QAction* a : menu->actions())
                if (platform::ui::CommandId(a) == id) item = a;
            ASSERT_NE(item, nullptr) << id;
            EXPECT_EQ(item->isEnabled(), on) << r.what << " menu " << id;
        }
    }
}

TEST_F(DbTreeTest, NoDatabaseNoCommands) {
    CQVXSysManage empty = sys;
    for (const char* path : {"PAYROLL.dbm", "COPYLIB.dbm", "PLAIN.dbm"}) empty.DelDb(dbs.file(path));
    // The selection is cleared too, so that the file does not name a database it no longer holds.
    empty.SetSelectDb("");
    empty.SetPlatForm(2);
    WriteSmf(SmfPath(), empty);
    ASSERT_TRUE(Start());
    EXPECT_EQ(Tree().topLevelItemCount(), 0);
    EXPECT_EQ(Tree().GetDatabaseCount(), 0);
    for (int id : {ID_DB_SELECT, ID_DB_REBUILD, ID_DB_MOVE, ID_DB_CHANGE, ID_DB_DELETE, ID_DB_EXPORT})
        EXPECT_FALSE(platform::ui::IsCommandEnabled(&Frame(), id)) << id;
    // A Linux system has no comment functions.
    std::unique_ptr<QMenu> menu(Tree().BuildContextMenu());
    // The comment items are disabled here but still present, unlike in the reduced edition, where
    // the menu is shorter.
    ASSERT_EQ(menu->actions().size(), 11);
    EXPECT_FALSE(menu->actions()[9]->isEnabled());
}

}  // namespace
}  // namespace sysadmintest

namespace sysadmintest {
namespace {

// The tree with its dialogs answered by the test and the structure tree's
// calls recorded.
class ScriptedTree : public CQVXTreView1 {
public:
    // One answer serves all four dialogs, and a test may change it between commands.
    int answer = platform::ui::IDOK;
    // What the change and move dialogs hand back; set them before running the command.
    std::string comment, folder;
    // Dialogs and link calls share one list, so a test can check their order, such as the
    // confirmation before the links are dropped.
    std::vector<std::string> calls;

protected:
    // The new comment is handed out even when the answer is cancel, so a tree that ignored the
    // answer would store it and fail the test.
    int RunChangeDialog(const std::string& file, const std::string& in, const std::string& old,
                        std::string& out) override {
        calls.push_back("change " + file + " " + in + " " + old);
        out = comment;
        return answer;
    }
    int RunDeleteDialog(const std::string& file, const std::string& in) override {
        calls.push_back("delete " + file + " " + in);
        return answer;
    }
    // Only the folder changes: the file name is returned as it came in, so the new path is the
    // given folder with the old name.
    int RunMoveDialog(const std::string& file, const std::string& in, const std::string&, CQVXSysManage*,
                      CQVXDatabase*, std::string& newFolder, std::string& newFile) override {
        calls.push_back("move " + file + " " + in);
        newFolder = folder;
        newFile = file;
        return answer;
    }
    int RunExportDialog(const std::string& file, CQVXSysManage*, CQVXDatabase*) override {
        calls.push_back("export " + file);
        return answer;
    }
    // This and the next override only record the call; no structure tree is needed and no links
    // are changed.
    void DropStructureLinks(const std::string& path) override { calls.push_back("drop " + path); }
    void ReplaceStructureLinks(const std::string& from, const std::string& to) override {
        calls.push_back("replace " + from + " " + to);
    }
};

class DbTreeCommandTest : public DbTreeTest {
protected:
    DbTreeCommandTest() {
        app = MakeApp();
        app->m_strProgramFolder = nowhere.str();
        app->ReadProductSettings();
        EXPECT_TRUE(app->LoadCatalogues());
        dialogs.Clear();
        system = std::make_unique<CQVXSysManage>(ReadSmf(SmfPath()));
        // The tree borrows the system, which the test class keeps owning. It is set before the
        // initial update, so that the items exist when a test begins.
        tree.SetSysManage(system.get());
        tree.OnInitialUpdate();
    }
    QTreeWidgetItem* Item(int i) { return tree.topLevelItem(i); }
    // Looks the child up by kind rather than position, so added or reordered items do not disturb
    // it. The index must name an existing top item, as it is not checked; a missing kind gives
    // "(none)".
    std::string Child(int i, int kind) {
        QTreeWidgetItem* top = Item(i);
        for (int c = 0; c < top->childCount(); ++c)
            if (top->child(c)->data(0, CQVXTreView1::kDataRole).toInt() == kind)
                return FromQString(top->child(c)->text(0));
        return "(none)";
    }

    // Hides the inherited folder of the same name, which the fixture's own helpers go on using.
    std::unique_ptr<CQVXSysManage> system;
    // Declared after the system, so it is destroyed first and does not outlive the object it
    // points to.
    ScriptedTree tree;
};

// No item is set here: the selected program database is current from the start, and the command
// works on it.
TEST_F(DbTreeCommandTest, ChangeStoresTheNewComment) {
    tree.comment = sjis("新しいコメント");
    tree.answer = platform::ui::IDCANCEL;
    tree.OnCommand(ID_DB_CHANGE);
    EXPECT_EQ(system->GetDb(ProgramDb())->GetComment(), sjis("給与サンプル"));
    tree.answer = platform::ui::IDOK;
    tree.OnCommand(ID_DB_CHANGE);
    EXPECT_EQ(system->GetDb(ProgramDb())->GetComment(), sjis("新しいコメント"));
    EXPECT_EQ(Child(0, CQVXTreView1::KIND_COMMENT), sjis("コメント：新しいコメント"));
    // The first record comes from the cancelled run; it shows that the dialog is offered the old
    // comment along with the file name and folder.
    EXPECT_EQ(tree.calls[0], "change PAYROLL.dbm " + dbs.str() + " " + sjis("給与サンプル"));
}

TEST_F(DbTreeCommandTest, DeletingTheSelectedDatabaseLeavesNoneSelected) {
    // Makes sure these files exist beforehand, or their absence after the command would prove
    // nothing.
    for (const char* ext : {".mpr", ".prg"})
        ASSERT_TRUE(fs::exists(platform::fs::ReplaceExtension(ProgramDb(), ext)));
    tree.OnCommand(ID_DB_DELETE);
    // The exact list also fixes the order: first the confirmation, then the removal of the
    // structure links.
    EXPECT_EQ(tree.calls,
              (std::vector<std::string>{"delete PAYROLL.dbm " + dbs.str(), "drop " + ProgramDb()}));
    EXPECT_EQ(system->GetDb(ProgramDb()), nullptr);
    EXPECT_EQ(system->GetSelectDbName(), "");
    EXPECT_EQ(tree.GetSelectedPath(), "");
    EXPECT_EQ(tree.GetDatabaseCount(), 2);
    // An ASSERT, because the next line uses the first item. The copy library was at index 1 and
    // moves up to 0.
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    EXPECT_EQ(FromQString(Item(0)->text(0)), CopyDb());
    for (const char* ext : {".dbm", ".mpr", ".prg", ".pps", ".cps"})
        EXPECT_FALSE(fs::exists(platform::fs::ReplaceExtension(ProgramDb(), ext))) << ext;
    EXPECT_TRUE(fs::exists(CopyDb()));
}

TEST_F(DbTreeCommandTest, MovingTheSelectedDatabaseKeepsItSelected) {
    tree.folder = work.str();
    const std::string moved = work.file("PAYROLL.dbm");
    tree.OnCommand(ID_DB_MOVE);
    // The links are redirected from the old full path to the new one rather than dropped, so the
    // structure keeps its database.
    EXPECT_EQ(tree.calls, (std::vector<std::string>{"move PAYROLL.dbm " + dbs.str(),
                                                    "replace " + ProgramDb() + " " + moved}));
    EXPECT_EQ(system->GetSelectDbName(), moved);
    EXPECT_EQ(tree.GetSelectedPath(), moved);
    // The moved database keeps its place in the tree and shows its new path.
    EXPECT_EQ(FromQString(Item(0)->text(0)), moved);
    EXPECT_NE(system->GetDb(moved), nullptr);
}

TEST_F(DbTreeCommandTest, ADatabaseThatCannotBeCheckedIsNotMoved) {
    // With the file gone the check before the move fails. No call is recorded, so the check comes
    // before the dialog, and the entry stays under its old path.
    fs::remove(ProgramDb());
    tree.OnCommand(ID_DB_MOVE);
    EXPECT_TRUE(tree.calls.empty());
    EXPECT_EQ(Shown(), Messages({"MS_ADM_ERR_0225"}));
    EXPECT_EQ(FromQString(Item(0)->text(0)), ProgramDb());
}

TEST_F(DbTreeCommandTest, ExportLeavesTheFilesWhereTheyAre) {
    // Picks a database other than the selected one, so the export has to leave the selection
    // alone.
    tree.setCurrentItem(Item(1));
    tree.OnCommand(ID_DB_EXPORT);
    // The scripted dialog passes nothing on to another system, so this test covers the giving
    // side: the entry and its links go, the files stay.
    EXPECT_EQ(tree.calls, (std::vector<std::string>{"export COPYLIB.dbm", "drop " + CopyDb()}));
    EXPECT_EQ(system->GetDb(CopyDb()), nullptr);
    EXPECT_EQ(system->GetSelectDbName(), ProgramDb());
    EXPECT_EQ(tree.GetDatabaseCount(), 2);
    EXPECT_TRUE(fs::exists(CopyDb()));
}

// The tree's own dialogs: the comment dialog gives the new comment and the
// delete confirmation lets the tree delete the files.
class DbTreeDialogTest : public DbTreeTest {
protected:
    DbTreeDialogTest() {
        app = MakeApp();
        app->m_strProgramFolder = nowhere.str();
        app->ReadProductSettings();
        EXPECT_TRUE(app->LoadCatalogues());
        dialogs.Clear();
        system = std::make_unique<CQVXSysManage>(ReadSmf(SmfPath()));
        tree.SetSysManage(system.get());
        tree.OnInitialUpdate();
    }
    std::unique_ptr<CQVXSysManage> system;
    // The plain class, without overrides, so its commands open the real dialogs.
    CQVXTreView1 tree;
};

TEST_F(DbTreeDialogTest, TheCommentAndDeleteDialogsOfTheTree) {
    // The handler has to be in place before the command, which returns only after the dialog has
    // closed.
    dialogs.OnDialog(CQVXSmdb42Dlg::IDD, [](platform::ui::Dialog& d) {
        d.GetDlgItemAs<QLineEdit>(CQVXSmdb42Dlg::IDC_COMMENT)
            ->setText(platform::ui::ToQString(sjis("新しいコメント")));
        platform::ui::ClickControl(&d, platform::ui::IDOK);
    });
    tree.OnCommand(ID_DB_CHANGE);
    EXPECT_EQ(system->GetDb(ProgramDb())->GetComment(), sjis("新しいコメント"));

    int confirmations = 0;
    dialogs.OnDialog(CQVXSmdb43Dlg::IDD, [&](platform::ui::Dialog& d) {
        ++confirmations;
        platform::ui::ClickControl(&d, platform::ui::IDOK);
    });
    tree.OnCommand(ID_DB_DELETE);
    // Exactly one: deleting without asking would give 0, asking twice would give 2.
    EXPECT_EQ(confirmations, 1);
    EXPECT_EQ(system->GetDb(ProgramDb()), nullptr);
    for (const char* ext : {".dbm", ".mpr", ".prg"})
        EXPECT_FALSE(fs::exists(platform::fs::ReplaceExtension(ProgramDb(), ext))) << ext;
    EXPECT_TRUE(fs::exists(CopyDb()));
}

}  // namespace
}  // namespace sysadmintest
