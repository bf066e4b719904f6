// The database commands run from the main frame on the payroll system with
// a structure linked to its databases: after each command both trees, and
// after Exit the system file read back with the dump tool, are as the golden
// files say (the dump as its difference from the file before the run).
#include <QDir>
#include <QListWidget>
#include <QScreen>
#include <QSplitter>
#include <regex>

#include "apps/sysadmin/app/tests/smf_golden.h"
#include "apps/sysadmin/dialogs/CQVXSmdb47Dlg.h"
#include "apps/sysadmin/dialogs/CQVXSmdb48Dlg.h"
#include "apps/sysadmin/trees/tests/dbtree_fixture.h"
#include "apps/sysadmin/trees/tests/structtree_dump.h"
#include "platform/ui/testing/layout_check.h"

namespace sysadmintest {
namespace {

class DbTreeGoldenTest : public DbTreeTest {
protected:
    // The payroll structure: S01 linked to the program database, with an
    // asset folder on its process; S02 linked to the copy-library database.
    // PAY is a system a user made (so its structure can be edited) and
    // OTHER the system an export goes to.
    DbTreeGoldenTest() {
        CQVXSysStruct* root = sys.GetSysStruct();
        root->SetLevel(0);
        root->SetName(sjis("給与システム"));
        CQVXSysStruct s01;
        s01.SetLevel(1);
        s01.SetId("S01");
        s01.SetName(sjis("給与計算"));
        s01.SetLinkDb(ProgramDb());
        CQVXSysStruct p01;
        p01.SetLevel(2);
        p01.SetId("P01");
        p01.SetName(sjis("月次処理"));
        p01.SetLinkDbSource(src.str());
        s01.AddLow(&p01);
        CQVXSysStruct s02;
        s02.SetLevel(1);
        s02.SetId("S02");
        s02.SetName(sjis("登録集"));
        s02.SetLinkDb(CopyDb());
        root->AddLow(&s01);
        root->AddLow(&s02);
        sys.GetDb(ProgramDb())->SetSysStructType(1);
        sys.GetDb(CopyDb())->SetSysStructType(1);
        sys.SetPassWord("stored");
        WriteSmf(SmfPath(), sys);

        fs::create_directories(other.path());
        CQVXSysManage target;
        target.SetSystemId("OTHER");
        target.GetSysStruct()->SetId("OTHER");
        target.SetVersionLevel(CQVXSysManage::kCurrentVersionLevel);
        target.SetPassWord("stored-other");
        WriteSmf(other.file("OTHER.smf"), target);

        CQVXSystemList list;
        for (const auto& [id, folder, password] :
             {std::tuple{"PAY", system.str(), "stored"}, std::tuple{"OTHER", other.str(), "stored-other"}}) {
            CQVXEntrySystem entry;
            entry.SetSystemId(id);
            entry.SetFolder(folder);
            entry.SetEntryType(1);
            entry.SetPlatForm(0);
            entry.SetPassWord(password);
            list.AddEntrySystem(&entry);
        }
        list.SetActiveSystem("PAY");
        CQVXRegAccess reg;
        EXPECT_EQ(reg.WriteSystemList(&list), 0);
    }

    // The system file as the dump tool prints it: the run's folders named,
    // and times of this run (regenerated databases, compiled sources) as
    // "<now>".
    std::string SmfText(const std::string& path) {
        const std::string text = SmfDump(path, {{src.str(), "@SRC@"},
                                                {CopyFolder(), "@COPY@"},
                                                {dbs.str(), "@DBS@"},
                                                {moved.str(), "@MOVED@"},
                                                {work.str(), "@WORK@"},
                                                {system.str(), "@SYSTEM@"},
                                                {product.str(), "@PRODUCT@"}});
        // The copy-library compile names its analysis file by the time.
        static const std::regex compiled("TEMP[0-9]{6}\\.sai");
        return MaskRunTimes(std::regex_replace(text, compiled, "TEMP<hhmmss>.sai"));
    }
    static std::string MaskRunTimes(const std::string& text) {
        const long long since = static_cast<long long>(std::time(nullptr)) - 24 * 3600;
        static const std::regex number("= ([0-9]{10})$");
        std::string out;
        for (const std::string& line : DumpLines(text)) {
            std::smatch m;
            if (std::regex_search(line, m, number) && std::stoll(m[1].str()) >= since)
                out += line.substr(0, static_cast<size_t>(m.position(1))) + "<now>\n";
            else
                out += line + "\n";
        }
        return out;
    }

    // Both trees as the reader sees them: the creation times of this run
    // as "<now>".
    std::string Trees() {
        static const std::regex created(
            "生成日時：(?!2023/11/14 22:13)[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}");
        const std::string db =
            Replace(std::regex_replace(Dump(), created, "生成日時：<now>"), moved.str(), "@MOVED@");
        std::string structure = DumpStructTree(*Frame().GetStructTree());
        structure = Replace(structure, src.str(), "@SRC@");
        structure = Replace(structure, moved.str(), "@MOVED@");
        structure = Replace(structure, dbs.str(), "@DBS@");
        return "# database tree\n" + db + "# structure tree\n" + structure;
    }

    // Runs the command on the top item with the dialogs answered in order,
    // ends the program and compares the trees after the command and the
    // file after Exit with the golden file of the name.
    void RunCommand(const char* name, int command, int top, std::vector<std::function<void(Dialog&)>> steps) {
        const std::string before = SmfText(SmfPath());
        ASSERT_TRUE(Start());
        ASSERT_FALSE(Frame().GetStructTree()->IsReadOnly());
        Tree().setCurrentItem(Top(top));
        Script(std::move(steps));
        ASSERT_TRUE(platform::ui::TriggerCommand(&Frame(), command)) << name;
        dialogs.Clear();
        const std::string trees = Trees();
        EXPECT_TRUE(platform::ui::TriggerCommand(&Frame(), ID_APP_EXIT));
        Stop();
        app.reset();
        EXPECT_TRUE(Shown().empty()) << Shown().front();
        ExpectGoldenFile(trees + "# system file\n" + DumpDifference(before, SmfText(SmfPath()), scratch),
                         std::string(QV_DBTREE_GOLDEN_DIR) + "/" + name + ".txt");
    }

    // Both trees right after the start, against the golden file of the
    // name; the structure is read-only for the default system only.
    void ExpectStartTrees(const char* name, bool readOnly = false) {
        ASSERT_TRUE(Start());
        EXPECT_EQ(Frame().GetStructTree()->IsReadOnly(), readOnly);
        const std::string trees = Trees();
        Stop();
        app.reset();
        EXPECT_TRUE(Shown().empty()) << Shown().front();
        ExpectGoldenFile(trees, std::string(QV_DBTREE_GOLDEN_DIR) + "/" + name + ".txt");
    }

    static std::function<void(Dialog&)> Press(int id) {
        return [id](Dialog& d) {
            EXPECT_TRUE(platform::ui::ClickControl(&d, id)) << d.GetTemplateId();
            if (d.isVisible()) {
                ADD_FAILURE() << "dialog " << d.GetTemplateId() << " stayed open";
                d.EndDialog(platform::ui::IDCANCEL);
            }
        };
    }

    qvtest::TempDir other;
    qvtest::TempDir moved;
    qvtest::TempDir scratch;
};

TEST_F(DbTreeGoldenTest, BothTreesAtTheStart) {
    ExpectStartTrees("trees_payroll");
}

// The reduced edition: no comment or dictionary items in either tree.
TEST_F(DbTreeGoldenTest, BothTreesOfTheReducedEdition) {
    SeedMachine(4);
    ExpectStartTrees("trees_payroll_trellis");
}

// The installed default system holding the payroll databases: its
// structure is its own and read-only, its databases are shown as any
// system's.
TEST_F(DbTreeGoldenTest, BothTreesOfTheDefaultSystem) {
    const std::string file = product.file("Default/Default.SMF");
    fs::copy_file(qvtest::BuildBinDir() + "/../product/Default/Default.SMF", file,
                  fs::copy_options::overwrite_existing);
    CQVXSysManage installed = ReadSmf(file);
    for (const auto& db : *sys.GetAllDb()) installed.AddDb(db.get());
    installed.SetSelectDb(ProgramDb());
    WriteSmf(file, installed);
    ASSERT_EQ(qvapptest::WriteSystemList("Default", product.file("Default"), 0, "Default"), 0);
    ExpectStartTrees("trees_default", true);
}

// The payroll sample's system as its own program registers it, holding the
// built databases and the payroll structure: the main window shows both
// trees filled, the upper pane 2/5 and the lower 3/5 of the height, and no
// caption of its own cut off. With QVX_SHOT_DIR set the window is kept as a
// picture.
TEST_F(DbTreeGoldenTest, TheMainWindowOfTheSampleSystemShowsBothTrees) {
    fs::remove(SmfPath());
    const auto made = platform::process::Run({qvtest::BuildBinDir() + "/qvsamplesys", system.str(), "PAY",
                                              platform::text::ToUtf8(sjis("給与システム"))});
    ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
    CQVXSysManage sample = ReadSmf(SmfPath());
    for (const auto& db : *sys.GetAllDb()) sample.AddDb(db.get());
    sample.SetSelectDb(ProgramDb());
    for (const auto& node : *sys.GetSysStruct()->GetAllLow()) sample.GetSysStruct()->AddLow(node.get());
    WriteSmf(SmfPath(), sample);
    // This process holds the registry it read: the entry goes in as the
    // sample's program writes it.
    ASSERT_EQ(qvapptest::WriteSystemList("PAY", system.str(), 2, "PAY"), 0);

    ASSERT_TRUE(Start()) << (Shown().empty() ? std::string() : Shown().front());
    EXPECT_EQ(Tree().topLevelItemCount(), 3);
    CQVXTreView2* structure = Frame().GetStructTree();
    ASSERT_NE(structure, nullptr);
    QTreeWidgetItem* root = structure->GetRootItem();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(platform::text::ToUtf8(CQVXTreView2::GetItemText(root)), "PAY：給与システム：");
    structure->expandAll();
    Tree().expandAll();
    EXPECT_EQ(platform::ui::testing::ShownLayoutFaults(&Frame()), std::vector<std::string>{});
    // The window as the screen shows it.
    if (const char* dir = std::getenv("QVX_SHOT_DIR"))
        if (QScreen* screen = Frame().screen())
            screen->grabWindow(Frame().winId()).save(QDir(QString::fromUtf8(dir)).filePath("qvsysadmin.png"));
    const QList<int> sizes = Frame().GetSplitter()->sizes();
    ASSERT_EQ(sizes.size(), 2);
    EXPECT_NEAR(sizes[0] * 3.0 / sizes[1], 2.0, 0.05) << sizes[0] << " " << sizes[1];
    Stop();
    app.reset();
    EXPECT_TRUE(Shown().empty()) << Shown().front();
}

TEST_F(DbTreeGoldenTest, SelectMarksTheCopyLibraryDatabase) {
    RunCommand("dbcmd_select", ID_DB_SELECT, 1, {Answer(platform::ui::IDOK)});
    EXPECT_EQ(asked, (std::vector<std::string>{Asked("MS_ADM_0011", CopyDb())}));
}

// The database without comments is built again from its sources, which
// now give analysis information: it gains the comment items.
TEST_F(DbTreeGoldenTest, RegenerateAdjustsTheChildren) {
    RunCommand("dbcmd_regenerate", ID_DB_REBUILD, 2,
               {Answer(platform::ui::IDOK), [](Dialog& d) {
                    auto& sheet = static_cast<PropertySheet&>(d);
                    for (int i = 0; i < 3; ++i) {
                        platform::ui::PropertyPage* page = sheet.GetActivePage();
                        if (!sheet.PressButton(platform::ui::PSBTN_NEXT) || sheet.GetActivePage() == page)
                            break;
                    }
                    sheet.PressButton(platform::ui::PSBTN_FINISH);
                }});
    EXPECT_EQ(asked, (std::vector<std::string>{Asked("MS_ADM_0012", dbs.file("PLAIN.dbm"))}));
    EXPECT_TRUE(fs::exists(dbs.file("PLAIN.dbm")));
}

TEST_F(DbTreeGoldenTest, ChangeStoresTheComment) {
    RunCommand("dbcmd_change", ID_DB_CHANGE, 0, {[](Dialog& d) {
                   auto* edit = d.GetDlgItemAs<QLineEdit>(CQVXSmdb42Dlg::IDC_COMMENT);
                   ASSERT_NE(edit, nullptr);
                   EXPECT_EQ(FromQString(edit->text()), sjis("給与サンプル"));
                   edit->setText(platform::ui::ToQString(sjis("月次給与の保守用")));
                   Press(platform::ui::IDOK)(d);
               }});
}

TEST_F(DbTreeGoldenTest, DeleteRemovesFilesSideFilesAndLinks) {
    for (const char* ext : {".pps", ".cps"})
        qvtest::WriteFile(platform::fs::ReplaceExtension(ProgramDb(), ext), "side\r\n");
    for (const char* ext : {".dbm", ".mpr", ".prg", ".pps", ".cps"})
        ASSERT_TRUE(fs::exists(platform::fs::ReplaceExtension(ProgramDb(), ext))) << ext;
    RunCommand("dbcmd_delete", ID_DB_DELETE, 0, {Press(platform::ui::IDOK)});
    // Nothing of the database is left in its folder; the others stay.
    for (const auto& e : fs::directory_iterator(dbs.path()))
        EXPECT_EQ(e.path().filename().string().find("PAYROLL"), std::string::npos) << e.path();
    EXPECT_TRUE(fs::exists(CopyDb()));
}

TEST_F(DbTreeGoldenTest, MoveTakesTheDatabaseAndItsLinksToTheNewFolder) {
    RunCommand("dbcmd_move", ID_DB_MOVE, 0, {[this](Dialog& d) {
                   d.GetDlgItemAs<QLineEdit>(CQVXSmdb47Dlg::IDC_FOLDER)
                       ->setText(platform::ui::PathToQString(moved.str()));
                   Press(platform::ui::IDOK)(d);
               }});
    EXPECT_TRUE(fs::exists(moved.file("PAYROLL.dbm")));
    EXPECT_FALSE(fs::exists(ProgramDb()));
}

TEST_F(DbTreeGoldenTest, ExportHandsTheEntryToTheOtherSystem) {
    RunCommand("dbcmd_export", ID_DB_EXPORT, 1, {[](Dialog& d) {
                   auto* list = d.GetDlgItemAs<QListWidget>(CQVXSmdb48Dlg::IDC_SYSTEMS);
                   ASSERT_NE(list, nullptr);
                   ASSERT_EQ(list->count(), 1);
                   EXPECT_EQ(FromQString(list->item(0)->text()), "OTHER");
                   list->setCurrentRow(0);
                   Press(platform::ui::IDOK)(d);
               }});
    // The files stay; the other system names them with no structure link.
    EXPECT_TRUE(fs::exists(CopyDb()));
    CQVXSysManage target = ReadSmf(other.file("OTHER.smf"));
    const CQVXDatabase* exported = target.GetDb(CopyDb());
    ASSERT_NE(exported, nullptr);
    EXPECT_EQ(exported->GetSysStructType(), 0);
}

}  // namespace
}  // namespace sysadmintest
