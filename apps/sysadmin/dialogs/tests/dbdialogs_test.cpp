// The database maintenance dialogs of the system management program on a
// database built from the payroll sample: comment, deletion, move and
// export, and the call-resolution entry.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/sysadmin/app/CQVSYSADMINApp.h"
#include "apps/sysadmin/dialogs/CQVXSmdb42Dlg.h"
#include "apps/sysadmin/dialogs/CQVXSmdb43Dlg.h"
#include "apps/sysadmin/dialogs/CQVXSmdb47Dlg.h"
#include "apps/sysadmin/dialogs/CQVXSmdb48Dlg.h"
#include "apps/sysadmin/dialogs/CQVXSmdb50Dlg.h"
#include "dbgen/dbbuild/CQVXDbPropSheet.h"
#include "foundation/message/CQVXDLGMessageBox.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/fs/path.h"
#include "platform/process/process.h"
#include "platform/registry/registry.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "platform/ui/dialog.h"
#include "platform/ui/folder_dialog.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/shell_open.h"
#include "sysstore/CQVXSmfAccess.h"

namespace {

namespace fs = std::filesystem;
using platform::ui::IDCANCEL;
using platform::ui::IDNO;
using platform::ui::IDOK;
using platform::ui::IDYES;

// Drives the database maintenance dialogs through scripted modal runs against real files, a
// temporary registry and real system files. The fixture lays out a product folder and the systems
// PAY and OTHER, then starts a program object over them. BuildDatabase generates a database from
// the compiled sample and returns PAY's tree as read back from disk. A test sets answers and
// handler, runs a dialog, and compares the recorded message texts and the files left behind. Arm
// has to be in effect before a dialog runs, since its scripts do the recording and answering.
std::string LinesOf(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '\r') out += c;
    return out;
}

// The files a database of the path consists of, with its module lists.
std::vector<std::string> DatabaseFiles(const std::string& db) {
    // For "/x/PAY.dbm" this gives eight paths: PAY.dbm, PAY.qfl, PAY.log, FileList(PAY).TXT, and
    // PAY with .mpr, .prg, .pps and .cps. Companions that need not exist, such as
    // CaiList(PAY).txt, are not in the list, so tests handle them by name.
    const std::string folder = fs::path(db).parent_path().string(), stem = fs::path(db).stem().string();
    std::vector<std::string> files = {db, platform::fs::ReplaceExtension(db, ".qfl"),
                                      platform::fs::ReplaceExtension(db, ".log"),
                                      folder + "/FileList(" + stem + ").TXT"};
    for (const char* ext : {".mpr", ".prg", ".pps", ".cps"})
        files.push_back(platform::fs::ReplaceExtension(db, ext));
    return files;
}

// The payroll sample's programs, compiled once for all tests.
class PayrollSai {
public:
    const std::vector<std::string>& Files() const { return m_files; }

    // Failures are reported with EXPECT because a fatal assertion cannot be used in a constructor;
    // a source that does not compile still leaves its .sai name in the list.
    PayrollSai() {
        const fs::path sample = fs::path(qvtest::SourceDir()) / "samples" / "payroll";
        const std::string cbi = m_dir.file("payroll.cbi");
        qvtest::WriteFile(cbi, "SAI=YES\r\nLIB=\"" + (sample / "copy").string() +
                                   "\"\r\nCOB_LIB_SUFFIX=cbl,cob\r\nSRF=FIX,FIX\r\n");
        for (const auto& e : fs::directory_iterator(sample / "src")) {
            // rfind with position 0 is a prefix test: only .cob files whose stem begins with
            // SALCOB are taken.
            if (e.path().extension() != ".cob" || e.path().stem().string().rfind("SALCOB", 0) != 0) continue;
            // The copy is compiled, not the sample itself, so the output lands in the temporary
            // folder and the source tree stays unchanged.
            const std::string source = m_dir.file(e.path().filename().string());
            fs::copy_file(e.path(), source);
            const auto r = platform::process::Run({qvtest::BuildBinDir() + "/kcobolc", "-i", cbi, source});
            EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
            m_files.push_back(platform::fs::ReplaceExtension(source, ".sai"));
        }
        // Directory iteration has no fixed order; sorting gives the target list the same order on
        // each run.
        std::sort(m_files.begin(), m_files.end());
    }

private:
    qvtest::TempDir m_dir;
    std::vector<std::string> m_files;
};

class DbDialogsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_pSample = new PayrollSai; }
    static void TearDownTestSuite() {
        delete s_pSample;
        s_pSample = nullptr;
    }
    static inline PayrollSai* s_pSample = nullptr;

    // The order matters: product files, registry values, system files and the system list are
    // written first, because the program object reads its settings and catalogues from them
    // further down.
    DbDialogsTest() {
        for (const char* name : {"MSGFILE.CSV", "HELPFILE.CSV"})
            fs::copy_file(fs::path(qvtest::SourceDir()) / "product" / name, product.path() / name);
        fs::create_directories(product.path() / "Default");
        for (const char* name : {"Default.cbi", "Copyprg.cob"})
            fs::copy_file(fs::path(qvtest::SourceDir()) / "product" / "Default" / name,
                          product.path() / "Default" / name);
        SeedMachine();
        WriteSmf(product.file("Default/baseinfo.smf"), CQVXSysManage());
        sys.SetSystemId("PAY");
        sys.SetVersionLevel(CQVXSysManage::kCurrentVersionLevel);
        // The password stored in the system file equals the one registered for PAY below. The
        // export test breaks the same pairing for OTHER to provoke a refusal.
        sys.SetPassWord("stored-pay");
        CQVXSysOpSourceExt* ext = sys.GetSysOption()->GetSysOpSourceExt();
        ext->SetCobolFileExt("\"cob\"");
        ext->SetCobolCopyExt("\"cbl\"");
        sys.GetSysOption()->GetSysOpEnvironment()->SetWorkFolder(work.str());
        WriteSmf(SmfPath("PAY"), sys);
        other.SetSystemId("OTHER");
        other.SetVersionLevel(CQVXSysManage::kCurrentVersionLevel);
        other.SetPassWord("stored-other");
        WriteSmf(SmfPath("OTHER"), other);
        Register({{"PAY", 1, "stored-pay"}, {"OTHER", 1, "stored-other"}, {"Default", 0, ""}});

        app = std::make_unique<CQVSYSADMINApp>();
        // An empty folder, so no product file can be found beside the program.
        app->m_strProgramFolder = nowhere.str();
        app->ReadProductSettings();
        EXPECT_TRUE(app->LoadCatalogues());
        // A second catalogue over the same message file. Expected texts are looked up here by id,
        // so the tests do not repeat the wording.
        catalogue =
            std::make_unique<CQVXMessageInformationMap>(product.str() + "/", product.file("MSGFILE.CSV"));
        Arm();
        fs::create_directories(product.path() / "help");
        for (const char* page : {"hp_adm_0401.html", "hp_adm_0402.html", "hp_adm_0440.html",
                                 "hp_adm_0441.html", "hp_adm_0462.html"})
            qvtest::WriteFile(product.file(std::string("help/") + page), "<html></html>");
        // Records what would be opened and reports success, so no browser starts during the tests.
        platform::ui::SetShellOpenHook([this](const std::string& target, const std::string&) {
            opened.push_back(target);
            return true;
        });
    }
    // The hook and the dialog scripts are held outside the fixture and capture this, so they are
    // cleared before the members they write to are destroyed.
    ~DbDialogsTest() override {
        platform::ui::SetShellOpenHook({});
        platform::ui::ClearFolderBrowseScripts();
        platform::ui::ClearDialogScripts();
        app.reset();
    }

    // A failed assertion here returns from this helper alone; the constructor goes on, and the
    // failure is still reported.
    void SeedMachine() {
        std::string text = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\";
        text += CQVXRegAccess::kProductKey;
        // The product folder ends with a slash here, as does the folder given to the fixture's own
        // catalogue.
        text += "]\n\"Product_Directory\"=\"" + product.str() + "/\"\n\"VersionLevel\"=\"V40L40\"\n";
        text += "\"ProductType\"=hex:01\n\n";
        text += "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvane\\COBOL]\n\"CurrentVersion\"=\"V72L10\"\n";
        text += "\"Product_Directory\"=\"" + qvtest::BuildLibDir() + "/\"\n";
        std::string error;
        ASSERT_EQ(platform::registry::ImportRegText(text, &error), 0) << error;
    }

    struct Entry {
        std::string id;
        uint8_t type;
        std::string password;
    };
    // The system list, PAY active; every system's file lies in its own
    // folder under systems.
    void Register(const std::vector<Entry>& entries) {
        // Writes a complete new list on each call, so a test can call it again with other
        // passwords. The folder registered for an id has to be the one SmfPath uses, systems/<id>,
        // or the dialogs would look elsewhere for the file.
        CQVXSystemList list;
        for (const Entry& e : entries) {
            CQVXEntrySystem entry;
            entry.SetSystemId(e.id);
            entry.SetFolder(systems.file(e.id));
            entry.SetEntryType(e.type);
            entry.SetPassWord(e.password);
            list.AddEntrySystem(&entry);
        }
        list.SetActiveSystem("PAY");
        CQVXRegAccess reg;
        ASSERT_EQ(reg.WriteSystemList(&list), 0);
    }
    std::string SmfPath(const std::string& id) {
        // Creating the folder is a side effect callers rely on: WriteSmf can create its file there
        // without further preparation.
        fs::create_directories(systems.path() / id);
        return systems.file(id + "/" + id + ".smf");
    }
    static void WriteSmf(const std::string& path, const CQVXSysManage& tree) {
        // WriteSmf of the access object takes a non-const tree, so a copy is written and the
        // caller's tree cannot change.
        CQVXSysManage copy(tree);
        // An earlier file is removed first; tests write the same system repeatedly, and each write
        // should start from nothing.
        fs::remove(path);
        CQVXSmfAccess access;
        ASSERT_EQ(access.OpenSmf(path.c_str(), CQVXSmfAccess::modeCreate, 0), 0);
        ASSERT_EQ(access.WriteSmf(&copy), 0);
        access.CloseSmf();
    }
    static std::unique_ptr<CQVXSysManage> ReadSmf(const std::string& path) {
        CQVXSmfAccess access;
        EXPECT_EQ(access.OpenSmf(path.c_str(), CQVXSmfAccess::modeRead, 0), 0);
        CQVXSysManage* tree = access.ReadSmf(nullptr);
        // The tree is copied before the access object is closed, so the result belongs to the
        // caller and does not depend on the open file. It is null when nothing could be read.
        auto copy = tree ? std::make_unique<CQVXSysManage>(*tree) : nullptr;
        access.CloseSmf();
        return copy;
    }

    // Builds a program database of the sample as the generation does and
    // records it in PAY; the system as its file now holds it.
    std::unique_ptr<CQVXSysManage> BuildDatabase(const std::string& dbPath) {
        // Goes through the property sheet's own steps: read the target list, expand the sources,
        // create the database, then save the system file. The tree returned at the end is read
        // from disk, so it holds what was really recorded. Entries that tests get from it with
        // GetDb belong to that tree, which must stay alive while they are used.
        const std::vector<std::string>& sai = s_pSample->Files();
        EXPECT_FALSE(sai.empty());
        // The target list is a line "e" followed by one .sai path per line, each ended by CR LF.
        std::string text = "e\r\n";
        for (const std::string& p : sai) text += p + "\r\n";
        const std::string listPath = temp.file("target.txt");
        qvtest::WriteFile(listPath, text);
        {
            // The generation runs without scripted dialogs; Arm below queues a full set again once
            // the sheet is gone.
            platform::ui::ClearDialogScripts();
            CQVXDbPropSheet sheet;
            sheet.m_nDbKind = 0;
            sheet.m_byProductType = 1;
            sheet.m_strTargetList = listPath;
            sheet.m_bQuiet = 1;
            sheet.m_bHideProgress = 1;
            EXPECT_EQ(sheet.InitialDbase(), 1) << sheet.m_strLastMessage;
            sheet.m_strDefaultFolder = product.file("Default");
            sheet.m_strWorkFolder = work.str() + "/";
            // Fetched after InitialDbase, and checked for null with a return, because the steps
            // below dereference it.
            CQVXEntInterface* ent = sheet.m_pOwnInterface;
            EXPECT_NE(ent, nullptr);
            if (!ent) return nullptr;
            // Entries left from before are dropped so that the expansion below determines the list
            // that is worked on.
            ent->m_EntryFiles.clear();
            ent->m_nMode = 0;
            EXPECT_NE(ent->ExpandAllSources(0), nullptr) << ent->m_strMessage;
            sheet.m_pWorkInterface = ent;
            sheet.m_pExpInterface = ent;
            for (auto& e : ent->m_EntryFiles) {
                e->m_byMark = 0;
                e->m_bySection = 3;
            }
            // The path is given twice, to the name page and to the database object, and the two
            // must agree for the saved entry to name the created files.
            sheet.m_pNamePage->m_strDbPath = dbPath;
            CQVXDatabase& db = *ent->m_pDatabase;
            // Entries of source type 1 or 2 are also recorded as the database's sources, each as a
            // converted copy; other types are passed over.
            for (const auto& e : ent->m_EntryFiles)
                if (e->m_bySourceType == 1 || e->m_bySourceType == 2)
                    db.AddDbSource(e->ToCopySource(1).get());
            db.SetDatabase(dbPath);
            db.SetCreate(1);
            EXPECT_EQ(sheet.CreateDbase(), 1) << sheet.m_strLastMessage;
            EXPECT_EQ(sheet.SaveSmf(), 1) << sheet.m_strLastMessage;
        }
        Arm();
        // Checks the whole file set at once, so later tests can read a missing file as the effect
        // of the dialog and not of the build.
        for (const std::string& f : DatabaseFiles(dbPath)) EXPECT_TRUE(fs::exists(f)) << f;
        return ReadSmf(SmfPath("PAY"));
    }

    // Every modal run: a message box is recorded and answered from answers
    // (OK when none is queued); the first other dialog goes to the handler.
    void Arm() {
        // Scripts still waiting from an earlier call are dropped, so the queue again holds exactly
        // 32. One script serves one modal run, and a message box raised inside a dialog uses up
        // the next one. A test with more runs than that has to call Arm again.
        platform::ui::ClearDialogScripts();
        for (int i = 0; i < 32; ++i)
            platform::ui::PushDialogScript([this](platform::ui::Dialog& d) {
                if (d.GetTemplateId() == CQVXDLGMessageBox::IDD) {
                    // Carriage returns are removed here and in Text, so the shown and the expected
                    // message compare equal whatever their line ends.
                    shown.push_back(LinesOf(platform::ui::FromQString(
                        d.GetDlgItemAs<QPlainTextEdit>(CQVXDLGMessageBox::IDC_EDIT_MESSAGE)->toPlainText())));
                    int answer = IDOK;
                    if (!answers.empty()) {
                        answer = answers.front();
                        answers.pop_front();
                    }
                    d.EndDialog(answer);
                    return;
                }
                templates.push_back(d.GetTemplateId());
                if (handler) {
                    // The handler is taken out and cleared before it runs, so it serves one dialog
                    // only. The explicit null is needed because a moved-from std::function has an
                    // unspecified state. Clearing it first also leaves alone a handler that the
                    // call itself might set.
                    auto run = std::move(handler);
                    handler = nullptr;
                    run(d);
                }
            });
    }

    std::string Text(const std::string& id) const { return LinesOf(catalogue->GetMessage(id)); }
    // Gives the expected texts in the order of the ids, so a comparison with shown checks the
    // order and number of messages as well as the wording.
    std::vector<std::string> Texts(std::initializer_list<const char*> ids) const {
        std::vector<std::string> out;
        for (const char* id : ids) out.push_back(Text(id));
        return out;
    }

    // The move dialog's folder typed and OK pressed; whether the dialog
    // stayed open, and where the focus was left.
    struct MoveRun {
        int result = 0;
        bool stayedOpen = false;
        bool focusOnFolder = false;
    };
    MoveRun Move(CQVXSysManage* tree, CQVXDatabase* db, const std::string& folder) {
        MoveRun run;
        // The lambda may capture locals by reference because it runs inside Execute, before this
        // function returns.
        handler = [&](platform::ui::Dialog& d) {
            d.GetDlgItemAs<QLineEdit>(CQVXSmdb47Dlg::IDC_FOLDER)
                ->setText(platform::ui::PathToQString(folder));
            platform::ui::ClickControl(&d, IDOK);
            // Read directly after the click: a refused OK leaves the dialog visible. The script
            // then ends without closing it, and the run comes back as IDCANCEL, which is why
            // refusals are expected with that result.
            run.stayedOpen = d.isVisible();
            run.focusOnFolder = d.focusWidget() == d.GetDlgItem(CQVXSmdb47Dlg::IDC_FOLDER);
        };
        run.result = CQVXSmdb47Dlg::Execute(nullptr, tree, db);
        return run;
    }

    int Export(CQVXSysManage* tree, CQVXDatabase* db, const std::string& id,
               std::vector<std::string>* listed = nullptr) {
        handler = [&](platform::ui::Dialog& d) {
            auto* list = d.GetDlgItemAs<QListWidget>(CQVXSmdb48Dlg::IDC_SYSTEMS);
            if (listed)
                for (int i = 0; i < list->count(); ++i)
                    listed->push_back(platform::ui::FromQString(list->item(i)->text()));
            // An id that is not listed leaves the selection untouched and OK is still pressed. The
            // test without a choice relies on this by passing "NONE".
            const auto found = list->findItems(platform::ui::ToQString(id), Qt::MatchExactly);
            if (!found.isEmpty()) list->setCurrentItem(found.front());
            platform::ui::ClickControl(&d, IDOK);
        };
        return CQVXSmdb48Dlg::Execute(nullptr, tree, db);
    }

    qvtest::TempRegistry registry;
    qvtest::TempDir product;
    qvtest::TempDir systems;
    qvtest::TempDir work;
    qvtest::TempDir dbs;
    qvtest::TempDir dest;
    qvtest::TempDir temp;
    qvtest::TempDir nowhere;
    // Built from temp, so temp must be declared before it. Members are destroyed in reverse order,
    // so the variable is restored before that folder is removed.
    qvtest::ScopedEnv tmpdir{"TMPDIR", temp.str()};
    CQVXSysManage sys;
    CQVXSysManage other;
    std::unique_ptr<CQVSYSADMINApp> app;
    std::unique_ptr<CQVXMessageInformationMap> catalogue;
    std::deque<int> answers;
    std::vector<std::string> shown;
    std::vector<int> templates;
    std::vector<std::string> opened;
    std::function<void(platform::ui::Dialog&)> handler;
};

// Runs the same move twice on one tree. The No run must leave the disk and the entry unchanged, or
// the Yes run would not start from the state it needs.
TEST_F(DbDialogsTest, MoveIntoAMissingFolderAsksAndCreatesItOnYesOnly) {
    const std::string db = dbs.file("PAY.dbm");
    auto tree = BuildDatabase(db);
    ASSERT_TRUE(tree);
    CQVXDatabase* entry = tree->GetDb(db);
    ASSERT_NE(entry, nullptr);
    // Two levels are missing, "new" and "new/place", so a Yes has to create the parent as well.
    const std::string folder = dest.file("new/place");

    answers = {IDNO};
    MoveRun no = Move(tree.get(), entry, folder);
    EXPECT_EQ(no.result, IDCANCEL);
    EXPECT_TRUE(no.stayedOpen);
    EXPECT_TRUE(no.focusOnFolder);
    EXPECT_EQ(shown, Texts({"MS_COM_0003"}));
    EXPECT_FALSE(fs::exists(folder));
    for (const std::string& f : DatabaseFiles(db)) EXPECT_TRUE(fs::exists(f)) << f;

    shown.clear();
    answers = {IDYES};
    // The trailing separator must not be doubled: the entry is expected to read new/place/PAY.dbm
    // under the destination.
    MoveRun yes = Move(tree.get(), entry, folder + "/");
    EXPECT_EQ(yes.result, IDOK);
    EXPECT_EQ(shown, Texts({"MS_COM_0003"}));
    const std::string moved = folder + "/PAY.dbm";
    EXPECT_EQ(entry->GetDatabase(), moved);
    for (const std::string& f : DatabaseFiles(moved)) EXPECT_TRUE(fs::exists(f)) << f;
    for (const std::string& f : DatabaseFiles(db)) EXPECT_FALSE(fs::exists(f)) << f;
}

TEST_F(DbDialogsTest, ADatabaseAtTheDestinationIsFoundBeforeAnythingIsCopied) {
    const std::string db = dbs.file("PAY.dbm");
    auto tree = BuildDatabase(db);
    ASSERT_TRUE(tree);
    CQVXDatabase* entry = tree->GetDb(db);
    ASSERT_NE(entry, nullptr);
    // PAY.dbp is refused too, although it is not among the files DatabaseFiles expects of a built
    // database.
    const struct {
        const char* name;
        const char* id;
    } cases[] = {
        // The database's own name is refused by the first look at the path.
        {"PAY.dbm", "MS_DBM_ERR_0214"},           {"PAY.log", "MS_ADM_ERR_0208"},
        {"PAY.qfl", "MS_ADM_ERR_0208"},           {"PAY.dbp", "MS_ADM_ERR_0208"},
        {"FileList(PAY).TXT", "MS_ADM_ERR_0208"}, {"PAY.cps", "MS_ADM_ERR_0208"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new target folder for each case, so each name has to cause the refusal by itself.
        qvtest::TempDir target;
        qvtest::WriteFile(target.file(c.name), "already here");
        shown.clear();
        MoveRun run = Move(tree.get(), entry, target.str());
        EXPECT_EQ(run.result, IDCANCEL);
        EXPECT_TRUE(run.stayedOpen);
        EXPECT_EQ(shown, Texts({c.id}));
        EXPECT_EQ(entry->GetDatabase(), db);
        for (const std::string& f : DatabaseFiles(db)) EXPECT_TRUE(fs::exists(f)) << f;
        // Exactly one entry in the target, the planted file, shows that the clash was found before
        // any copying. The next line shows that it was not overwritten.
        EXPECT_EQ(std::distance(fs::directory_iterator(target.path()), fs::directory_iterator()), 1);
        EXPECT_EQ(qvtest::ReadFile(target.file(c.name)), "already here");
    }
}

TEST_F(DbDialogsTest, FolderAndFileNameMayTogetherBe256Bytes) {
    const std::string db = dbs.file("PAY.dbm");
    auto tree = BuildDatabase(db);
    ASSERT_TRUE(tree);
    CQVXDatabase* entry = tree->GetDb(db);
    ASSERT_NE(entry, nullptr);
    // folder + "/" + "PAY.dbm"
    auto folderOf = [&](size_t total) {
        std::string folder = dest.str() + "/";
        // Without the separator and the 7 bytes of "PAY.dbm", a total of 256 leaves 248 bytes for
        // the folder and a total of 257 leaves 249. The padding puts in a slash wherever the
        // length is a multiple of 100, because one long component could exceed the file system's
        // limit for a name.
        const size_t want = total - 1 - std::string("PAY.dbm").size();
        while (folder.size() < want) folder += (folder.size() % 100 == 0) ? '/' : 'd';
        folder.resize(want);
        // A folder ending in a slash could lose it as a trailing separator and come out one byte
        // short, so the last byte is made a letter.
        if (folder.back() == '/') folder.back() = 'e';
        return folder;
    };
    shown.clear();
    // 257 bytes are refused before the question about the missing folder is asked: the length
    // message is the only one shown.
    MoveRun tooLong = Move(tree.get(), entry, folderOf(257));
    EXPECT_TRUE(tooLong.stayedOpen);
    EXPECT_EQ(shown, Texts({"MS_COM_0105"}));

    shown.clear();
    answers = {IDYES};
    const std::string folder = folderOf(256);
    MoveRun fits = Move(tree.get(), entry, folder);
    EXPECT_EQ(fits.result, IDOK);
    EXPECT_EQ(shown, Texts({"MS_COM_0003"}));
    // Confirms that the accepted path really sits on the limit and that folderOf counted
    // correctly.
    EXPECT_EQ(entry->GetDatabase().size(), 256u);
    for (const std::string& f : DatabaseFiles(folder + "/PAY.dbm")) EXPECT_TRUE(fs::exists(f)) << f;
}

TEST_F(DbDialogsTest, AFailedMoveLeavesEveryFileWhereItWas) {
    const std::string db = dbs.file("PAY.dbm");
    auto tree = BuildDatabase(db);
    ASSERT_TRUE(tree);
    CQVXDatabase* entry = tree->GetDb(db);
    ASSERT_NE(entry, nullptr);
    // The comment list goes with the database; a folder of its name at the
    // destination makes the database's move fail after the module lists
    // have gone ahead.
    qvtest::WriteFile(dbs.file("CaiList(PAY).txt"), "comments");
    fs::create_directories(dest.path() / "CaiList(PAY).txt");
    // Contents are kept, not just names, so that a file brought back incomplete or empty would be
    // noticed.
    std::vector<std::string> before;
    for (const std::string& f : DatabaseFiles(db)) before.push_back(qvtest::ReadFile(f));

    shown.clear();
    MoveRun run = Move(tree.get(), entry, dest.str());
    EXPECT_EQ(run.result, IDCANCEL);
    EXPECT_TRUE(run.stayedOpen);
    ASSERT_EQ(shown.size(), 1u);
    // The catalogue text is searched for within the message, which may carry more than that text.
    EXPECT_NE(shown[0].find(Text("MS_DBM_ERR_0418")), std::string::npos) << shown[0];
    EXPECT_EQ(entry->GetDatabase(), db);
    const std::vector<std::string> files = DatabaseFiles(db);
    for (size_t i = 0; i < files.size(); ++i) {
        ASSERT_TRUE(fs::exists(files[i])) << files[i];
        EXPECT_EQ(qvtest::ReadFile(files[i]), before[i]) << files[i];
    }
    EXPECT_TRUE(fs::exists(dbs.file("CaiList(PAY).txt")));
    // The folder planted as CaiList(PAY).txt is not among these names, so it does not disturb the
    // check that nothing stayed behind at the destination.
    for (const std::string& f : DatabaseFiles(dest.file("PAY.dbm"))) EXPECT_FALSE(fs::exists(f)) << f;
}

// A module list that cannot take its new name: a symbolic link to nothing
// holds the name at the destination, so the clash check passes and the move
// of that list fails. The lists moved before it come back and the database
// stays.
TEST_F(DbDialogsTest, AFailedModuleListMoveBringsTheMovedListsBack) {
    const std::string db = dbs.file("PAY.dbm");
    auto tree = BuildDatabase(db);
    ASSERT_TRUE(tree);
    CQVXDatabase* entry = tree->GetDb(db);
    ASSERT_NE(entry, nullptr);
    std::vector<std::string> before;
    for (const std::string& f : DatabaseFiles(db)) before.push_back(qvtest::ReadFile(f));

    // The lists move in the order .mpr, .prg, .pps, .cps.
    for (const char* taken : {".mpr", ".pps", ".cps"}) {
        SCOPED_TRACE(taken);
        // With .mpr taken, no list has moved yet; with .pps taken, .mpr and .prg have to come
        // back; with .cps taken, three lists have to.
        const fs::path link = dest.path() / (std::string("PAY") + taken);
        // exists follows a link, so one that points to nothing counts as absent, while its name is
        // still occupied.
        fs::create_symlink(dest.path() / "nowhere", link);
        shown.clear();
        MoveRun run = Move(tree.get(), entry, dest.str());
        EXPECT_EQ(run.result, IDCANCEL);
        EXPECT_TRUE(run.stayedOpen);
        EXPECT_EQ(shown, Texts({"MS_DBM_ERR_0418"}));
        EXPECT_EQ(entry->GetDatabase(), db);
        const std::vector<std::string> files = DatabaseFiles(db);
        for (size_t i = 0; i < files.size(); ++i) {
            ASSERT_TRUE(fs::exists(files[i])) << files[i];
            EXPECT_EQ(qvtest::ReadFile(files[i]), before[i]) << files[i];
        }
        EXPECT_TRUE(fs::is_symlink(link));
        // Had a list been written through the link, this file would now exist.
        EXPECT_FALSE(fs::exists(dest.path() / "nowhere"));
        // symlink_status looks at the name itself, so even a dangling link left behind would be
        // found. The planted link is left out of the check.
        for (const std::string& f : DatabaseFiles(dest.file("PAY.dbm")))
            if (f != link.string()) {
                EXPECT_FALSE(fs::exists(fs::symlink_status(f))) << f;
            }
        // Frees the name for the next round, which moves the same database from its unchanged
        // place.
        fs::remove(link);
    }
}

TEST_F(DbDialogsTest, ExportWritesTheEntryIntoTheOtherSystemOnly) {
    const std::string db = dbs.file("PAY.dbm");
    auto tree = BuildDatabase(db);
    ASSERT_TRUE(tree);
    CQVXDatabase* entry = tree->GetDb(db);
    ASSERT_NE(entry, nullptr);
    // Set to 1 so that the 0 expected in the exported copy shows a reset and not a value that was
    // 0 already.
    entry->SetSysStructType(1);
    entry->SetComment("payroll");

    std::vector<std::string> listed;
    shown.clear();
    EXPECT_EQ(Export(tree.get(), entry, "OTHER", &listed), IDOK);
    // The streamed part is evaluated only when the expectation fails, so front is not called on an
    // empty vector.
    EXPECT_TRUE(shown.empty()) << shown.front();
    EXPECT_EQ(listed, std::vector<std::string>{"OTHER"}) << "never the active or the default system";
    // Read back from disk, so the checks cover what was stored and not a tree still in memory.
    auto target = ReadSmf(SmfPath("OTHER"));
    ASSERT_TRUE(target);
    CQVXDatabase* exported = target->GetDb(db);
    ASSERT_NE(exported, nullptr);
    EXPECT_EQ(exported->GetComment(), "payroll");
    EXPECT_EQ(exported->GetSysStructType(), 0);
    // The target keeps its own password; the export adds an entry and does not carry PAY's
    // settings over.
    EXPECT_EQ(target->GetPassWord(), "stored-other");
    for (const std::string& f : DatabaseFiles(db)) EXPECT_TRUE(fs::exists(f)) << f;
    EXPECT_NE(ReadSmf(SmfPath("PAY"))->GetDb(db), nullptr) << "the tree drops this system's entry";
}

TEST_F(DbDialogsTest, ExportIsRefusedForTargetsThatCannotTakeTheDatabase) {
    const std::string db = dbs.file("PAY.dbm");
    auto tree = BuildDatabase(db);
    ASSERT_TRUE(tree);
    CQVXDatabase* entry = tree->GetDb(db);
    ASSERT_NE(entry, nullptr);
    // The start type and start list set here are the same ones withDb gives its database. That
    // common start is what links the two in the last three cases.
    entry->SetStartType(1);
    entry->GetStart()->assign({"/projects/pay.lst"});
    // Returns a change for a case: it adds to the target a database with the given path and create
    // type. Path and type are captured by value, since the lambda is called later from the table.
    auto withDb = [](const std::string& path, uint8_t createType) {
        return [path, createType](CQVXSysManage& t, std::vector<Entry>&) {
            CQVXDatabase d;
            d.SetDatabase(path);
            d.SetStartType(1);
            d.SetStart("/projects/pay.lst");
            d.SetCreate(2);
            d.SetCreateType(createType);
            t.AddDb(&d);
        };
    };
    const struct Case {
        const char* name;
        std::function<void(CQVXSysManage&, std::vector<Entry>&)> change;
        const char* id;
    } cases[] = {
        {"older version", [](CQVXSysManage& t, std::vector<Entry>&) { t.SetVersionLevel("V30L10"); },
         "MS_ADM_ERR_0209"},
        {"no registry password", [](CQVXSysManage&, std::vector<Entry>& e) { e[1].password.clear(); },
         "MS_COM_0108"},
        {"other password", [](CQVXSysManage&, std::vector<Entry>& e) { e[1].password = "stored-else"; },
         "MS_COM_0110"},
        {"same file name elsewhere", withDb(temp.file("elsewhere/PAY.dbm"), 1), "MS_ADM_0126"},
        {"program database linked", withDb(temp.file("P.dbm"), 2), "MS_DBM_ERR_0206"},
        {"copy-library database linked", withDb(temp.file("C.dbm"), 3), "MS_DBM_ERR_0209"},
        {"empty database linked", withDb(temp.file("E.dbm"), 4), "MS_DBM_ERR_0227"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from the unchanged OTHER system each time, so one case's change does not carry
        // into the next.
        CQVXSysManage target(other);
        // OTHER must stay second, because the password cases change e[1].
        std::vector<Entry> entries = {{"PAY", 1, "stored-pay"}, {"OTHER", 1, "stored-other"}};
        c.change(target, entries);
        WriteSmf(SmfPath("OTHER"), target);
        if (target.GetVersionLevel() != CQVXSysManage::kCurrentVersionLevel) {
            // Writing stamps the current level: a file of an older release
            // carries its own.
            std::string bytes = qvtest::ReadFile(SmfPath("OTHER"));
            const size_t at = bytes.find(CQVXSysManage::kCurrentVersionLevel);
            ASSERT_NE(at, std::string::npos);
            // Six bytes are replaced by the six of "V30L10", so the file keeps its length and what
            // follows does not shift.
            bytes.replace(at, 6, target.GetVersionLevel());
            qvtest::WriteFile(SmfPath("OTHER"), bytes);
        }
        Register(entries);
        // Taken after the case has been fully prepared; the comparison at the end then shows that
        // a refused export wrote nothing.
        const std::string bytes = qvtest::ReadFile(SmfPath("OTHER"));
        shown.clear();
        EXPECT_EQ(Export(tree.get(), entry, "OTHER"), IDCANCEL);
        EXPECT_EQ(shown, Texts({c.id}));
        EXPECT_EQ(qvtest::ReadFile(SmfPath("OTHER")), bytes);
    }

    // No choice made.
    WriteSmf(SmfPath("OTHER"), other);
    // The matching passwords are registered again, so the missing choice is the one remaining
    // reason to refuse.
    Register({{"PAY", 1, "stored-pay"}, {"OTHER", 1, "stored-other"}});
    shown.clear();
    EXPECT_EQ(Export(tree.get(), entry, "NONE"), IDCANCEL);
    EXPECT_EQ(shown, Texts({"MS_PIK_ERR_0202"}));
}

TEST_F(DbDialogsTest, TheDeletionIsConfirmedWithTheFileNameAndDeletesNothingItself) {
    const std::string db = dbs.file("PAY.dbm");
    auto tree = BuildDatabase(db);
    ASSERT_TRUE(tree);
    CQVXDatabase* entry = tree->GetDb(db);
    ASSERT_NE(entry, nullptr);
    // Both answers can run on one database because neither deletes a file: the dialog just returns
    // the decision, and acting on it is left to the caller.
    for (const int answer : {IDCANCEL, IDOK}) {
        handler = [answer](platform::ui::Dialog& d) {
            EXPECT_EQ(platform::ui::FromQString(d.GetDlgItemAs<QLabel>(CQVXSmdb43Dlg::IDC_FILENAME)->text()),
                      "PAY.dbm");
            // The same number serves as the button's control id and as the expected result of the
            // modal run.
            platform::ui::ClickControl(&d, answer);
        };
        CQVXSmdb43Dlg dialog(nullptr, tree.get(), entry);
        EXPECT_EQ(dialog.DoModal(), answer);
        for (const std::string& f : DatabaseFiles(db)) EXPECT_TRUE(fs::exists(f)) << f;
    }
}

TEST_F(DbDialogsTest, ACommentChangeIsStoredInTheEntryOnOkOnly) {
    const std::string db = dbs.file("PAY.dbm");
    auto tree = BuildDatabase(db);
    ASSERT_TRUE(tree);
    CQVXDatabase* entry = tree->GetDb(db);
    ASSERT_NE(entry, nullptr);
    entry->SetComment("old");
    // Japanese text in Shift_JIS, so the test also covers the conversion to the edit and back and
    // the trip through the system file.
    const std::string comment = platform::text::sjis("給与計算");

    handler = [&](platform::ui::Dialog& d) {
        auto* edit = d.GetDlgItemAs<QLineEdit>(CQVXSmdb42Dlg::IDC_COMMENT);
        EXPECT_EQ(platform::ui::FromQString(edit->text()), "old");
        edit->setText(platform::ui::ToQString(comment));
        // The edit is changed before Cancel is pressed; closing an untouched dialog would not show
        // that the change is dropped.
        platform::ui::ClickControl(&d, IDCANCEL);
    };
    EXPECT_EQ(CQVXSmdb42Dlg::Execute(nullptr, tree.get(), entry), IDCANCEL);
    EXPECT_EQ(entry->GetComment(), "old");

    handler = [&](platform::ui::Dialog& d) {
        d.GetDlgItemAs<QLineEdit>(CQVXSmdb42Dlg::IDC_COMMENT)->setText(platform::ui::ToQString(comment));
        platform::ui::ClickControl(&d, IDOK);
    };
    EXPECT_EQ(CQVXSmdb42Dlg::Execute(nullptr, tree.get(), entry), IDOK);
    EXPECT_EQ(entry->GetComment(), comment);
    // Writing the tree and reading it back shows that the entry belongs to the tree and that the
    // comment is saved with it.
    WriteSmf(SmfPath("PAY"), *tree);
    EXPECT_EQ(ReadSmf(SmfPath("PAY"))->GetDb(db)->GetComment(), comment);
}

TEST_F(DbDialogsTest, CallResolutionNeedsAllThreeNames) {
    CQVXSmdb50Dlg dialog;
    handler = [&](platform::ui::Dialog& d) {
        d.GetDlgItemAs<QLineEdit>(CQVXSmdb50Dlg::IDC_PROGRAM)->setText("PAYMAIN");
        d.GetDlgItemAs<QLineEdit>(CQVXSmdb50Dlg::IDC_SUBPROGRAM)->setText("PAYCALC");
        // The first OK comes with the identifier still empty: one message is shown, the dialog
        // stays open and the focus goes to the empty field. The second OK, with the field filled,
        // closes it.
        platform::ui::ClickControl(&d, IDOK);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.focusWidget(), d.GetDlgItem(CQVXSmdb50Dlg::IDC_IDENT));
        d.GetDlgItemAs<QLineEdit>(CQVXSmdb50Dlg::IDC_IDENT)->setText("WS-PROG");
        platform::ui::ClickControl(&d, IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // A single id is expected because message boxes are recorded in shown and not in templates.
    EXPECT_EQ(templates, std::vector<int>{158});
    EXPECT_EQ(shown, Texts({"MS_ADM_ERR_0230"}));
    EXPECT_EQ(dialog.GetIdentName(), "WS-PROG");
}

TEST_F(DbDialogsTest, HelpAndF1ShowEachDialogsTopic) {
    CQVXDatabase db;
    db.SetDatabase(dbs.file("PAY.dbm"));
    // Factories are used instead of finished dialogs, so each one is created within its own pass
    // of the loop. The database has just a path and no files, which is enough for showing help.
    const struct {
        std::function<std::unique_ptr<platform::ui::Dialog>()> make;
        int templateId;
        const char* page;
        const char* title;
    } cases[] = {
        {[&] { return std::make_unique<CQVXSmdb42Dlg>(nullptr, &sys, &db); }, 128, "hp_adm_0401.html",
         "保守用データベース（変更）"},
        {[&] { return std::make_unique<CQVXSmdb43Dlg>(nullptr, &sys, &db); }, 129, "hp_adm_0402.html",
         "保守用データベース（削除）"},
        {[&] { return std::make_unique<CQVXSmdb47Dlg>(nullptr, &sys, &db); }, 147, "hp_adm_0440.html",
         "保守用データベース（移動）"},
        {[&] { return std::make_unique<CQVXSmdb48Dlg>(nullptr, &sys, &db); }, 1006, "hp_adm_0441.html",
         "保守用データベース（移出）"},
        {[&] { return std::make_unique<CQVXSmdb50Dlg>(); }, 158, "hp_adm_0462.html",
         "一意名呼出しの解決指定"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        opened.clear();
        auto dialog = c.make();
        handler = [](platform::ui::Dialog& d) {
            platform::ui::ClickControl(&d, 616);
            QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
            // sendEvent delivers the key before it returns, so both openings are recorded while
            // the dialog is still up.
            QCoreApplication::sendEvent(&d, &f1);
        };
        EXPECT_EQ(dialog->DoModal(), IDCANCEL);
        EXPECT_EQ(dialog->GetTemplateId(), c.templateId);
        EXPECT_EQ(platform::ui::FromQString(dialog->windowTitle()), platform::text::sjis(c.title));
        // One opening comes from the Help button and one from F1.
        ASSERT_EQ(opened.size(), 2u);
        for (const std::string& page : opened) EXPECT_NE(page.find(c.page), std::string::npos) << page;
    }
}

TEST_F(DbDialogsTest, BrowseStartsInTheFolderAndRefusesTooLongAChoice) {
    CQVXDatabase db;
    db.SetDatabase(dbs.file("PAY.dbm"));
    std::vector<std::string> starts;
    // A slash and 256 letters make 257 bytes, too long even before a file name is added.
    const std::string tooLong = "/" + std::string(256, 'f');
    // The scripts are queued in this order: the first press of Browse gets the long folder and the
    // second the usable one.
    for (const std::string& choice : {tooLong, dest.str()})
        platform::ui::PushFolderBrowseScript([&starts, choice](const platform::ui::FolderBrowseRequest& r) {
            starts.push_back(r.startFolder);
            return std::optional<std::string>(choice);
        });
    std::vector<std::string> edits;
    handler = [&](platform::ui::Dialog& d) {
        auto* edit = d.GetDlgItemAs<QLineEdit>(CQVXSmdb47Dlg::IDC_FOLDER);
        platform::ui::ClickControl(&d, CQVXSmdb47Dlg::IDC_BROWSE);
        // After the refused choice the edit must still show the database's own folder, which is
        // the first value expected in edits.
        edits.push_back(platform::ui::PathFromQString(edit->text()));
        platform::ui::ClickControl(&d, CQVXSmdb47Dlg::IDC_BROWSE);
        edits.push_back(platform::ui::PathFromQString(edit->text()));
    };
    CQVXSmdb47Dlg dialog(nullptr, &sys, &db);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(shown, Texts({"MS_COM_0105"}));
    EXPECT_EQ(edits, (std::vector<std::string>{dbs.str(), dest.str()}));
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0], dbs.str());
}

TEST_F(DbDialogsTest, ExportReportsATargetFileThatIsMissingHeldOrUnreadable) {
    const std::string db = dbs.file("PAY.dbm");
    auto tree = BuildDatabase(db);
    ASSERT_TRUE(tree);
    CQVXDatabase* entry = tree->GetDb(db);
    ASSERT_NE(entry, nullptr);
    const std::string path = SmfPath("OTHER");

    {
        CQVXSmfAccess holder;
        // The file is held open while the export runs, which must then report it as in use. The
        // holder is closed before the following cases rewrite the file.
        ASSERT_EQ(holder.OpenSmf(path.c_str(), CQVXSmfAccess::modeReadWrite, 1), 0);
        shown.clear();
        EXPECT_EQ(Export(tree.get(), entry, "OTHER"), IDCANCEL);
        EXPECT_EQ(shown, Texts({"MS_COM_0109"}));
        holder.CloseSmf();
    }
    qvtest::WriteFile(path, "not a system");
    shown.clear();
    EXPECT_EQ(Export(tree.get(), entry, "OTHER"), IDCANCEL);
    EXPECT_EQ(shown, Texts({"MS_COM_ERR_0306"}));
    // An unreadable target is left as it was and not replaced with a new system.
    EXPECT_EQ(qvtest::ReadFile(path), "not a system");

    fs::remove(path);
    shown.clear();
    EXPECT_EQ(Export(tree.get(), entry, "OTHER"), IDCANCEL);
    EXPECT_EQ(shown, Texts({"MS_PIK_ERR_0203"}));
    // The refusal must not leave a newly created file where the missing one was expected.
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace
