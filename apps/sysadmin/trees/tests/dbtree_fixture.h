// The database tree's test fixture: a system whose program database and
// copy-library database were built from the payroll sample by the real
// compiler and analysis library, with a third entry without comments, and a
// text dump of the tree as the reader sees it.
#pragma once

#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <algorithm>
#include <ctime>

#include "apps/sysadmin/app/QVSysAdminResource.h"
#include "apps/sysadmin/app/tests/sysadmin_fixture.h"
#include "apps/sysadmin/dialogs/CQVXSmdb42Dlg.h"
#include "apps/sysadmin/dialogs/CQVXSmdb43Dlg.h"
#include "apps/sysadmin/trees/CQVXTreView1.h"
#include "apps/testsupport/real_run.h"
#include "dbgen/dbbuild/CQVXDbPropSheet.h"
#include "dbgen/devlink/QVXDevLink.h"
#include "foundation/message/CQVXDLGMessageBox.h"
#include "platform/fs/path.h"
#include "platform/process/process.h"
#include "platform/ui/command_id.h"
#include "platform/ui/property_sheet.h"

namespace sysadmintest {

using platform::ui::Dialog;
using platform::ui::FromQString;
using platform::ui::PropertySheet;

// 2023/11/14 22:13:20 and 2023/11/15 09:00:00 in UTC.
constexpr int64_t kBuilt = 1700000000;
// 38800 seconds (10 h 46 min 40 s) after kBuilt, so the two times differ in both day and clock
// time and cannot be mistaken for one another.
constexpr int64_t kExtracted = 1700038800;

// The search resumes behind the inserted text, so a replacement that itself contains the pattern
// is not expanded again: "a%s" with "%s" replaced by "%s!" gives "a%s!" and stops. The pattern
// must not be empty, because an empty one matches at every position and the loop would never end.
inline std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

// Each test gets freshly built databases, since the constructor runs the whole chain of compiling,
// building and shaping. Tests then script the dialogs, act on the tree, and compare Dump() with
// Golden() and the collected messages with Asked().
class DbTreeTest : public SysAdminTest {
protected:
    // The times the tree shows are local times.
    qvtest::ScopedEnv m_tz{"TZ", "UTC"};

    // The build steps are void methods because the ASSERT macros return from the function they
    // stand in. A failed one ends only its own step, and the constructor still goes on to the
    // next.
    DbTreeTest() {
        // The C library keeps its own copy of the time zone. m_tz has already changed TZ, as
        // members are constructed before this body runs, and this call makes the change take
        // effect.
        tzset();
        qvapptest::PrepareProduct(product.path(), "\"CurrentVersion\"=\"V72L10\"\n");
        CQVXSysOpSourceExt* ext = sys.GetSysOption()->GetSysOpSourceExt();
        // The quotation marks are part of the stored extension values.
        ext->SetCobolFileExt("\"cob\"");
        ext->SetClassFileExt("\"cls\"");
        ext->SetMethodFileExt("\"mtd\"");
        ext->SetCobolCopyExt("\"cbl\"");
        ext->SetFileDefExt("\"fdd\"");
        ext->SetDisplayDefExt("\"smd\"");
        ext->SetPrintDefExt("\"pmd\"");
        sys.GetSysOption()->GetSysOpEnvironment()->SetWorkFolder(work.str());
        // Copy-library databases are built for Windows systems only.
        sys.SetPlatForm(0);
        RegisterSystem("PAY");
        platform::ui::ClearDialogScripts();
        BuildProgramDb();
        BuildCopyDb();
        // If BuildCopyDb stops early, its scripted answers may still be queued; dropped here, they
        // cannot answer a dialog of the test itself.
        platform::ui::ClearDialogScripts();
        // Must come last: it looks up both databases in the system file and stops if either is
        // absent.
        ShapeSystem();
    }

    // The sample's programs compiled with its copy libraries.
    std::vector<std::string> CompileSample() {
        fs::create_directories(src.path());
        const std::string cbi = work.file("payroll.cbi");
        qvtest::WriteFile(
            cbi, "SAI=YES\r\nLIB=\"" + CopyFolder() + "\"\r\nCOB_LIB_SUFFIX=cbl,cob\r\nSRF=FIX,FIX\r\n");
        std::vector<std::string> sais;
        for (const auto& e : fs::directory_iterator(Sample() / "src")) {
            if (e.path().extension() != ".cob") continue;
            // The compiler works on a copy, so its output lands in the temporary folder and not
            // among the samples. X.cob there yields the list entry X.sai beside it.
            const std::string source = src.file(e.path().filename().string());
            fs::copy_file(e.path(), source, fs::copy_options::overwrite_existing);
            const auto r = platform::process::Run({qvtest::BuildBinDir() + "/kcobolc", "-i", cbi, source});
            // EXPECT and not ASSERT, as this function returns a value. A program that fails to
            // compile is reported, but its path still goes into the list.
            EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
            sais.push_back(platform::fs::ReplaceExtension(source, ".sai"));
        }
        // Directory iteration has no defined order; sorting keeps the target list the same from
        // run to run.
        std::sort(sais.begin(), sais.end());
        return sais;
    }
    static fs::path Sample() { return fs::path(qvtest::SourceDir()) / "samples" / "payroll"; }
    static std::string CopyFolder() { return (Sample() / "copy").string(); }

    // Writes a first line "e" and then one path per line, with CRLF ends. The counter gives every
    // call its own file, target1.txt and then target2.txt, so a later list does not overwrite an
    // earlier one.
    std::string TargetList(const std::vector<std::string>& paths) {
        std::string text = "e\r\n";
        for (const std::string& p : paths) text += p + "\r\n";
        const std::string path = work.file("target" + std::to_string(++m_lists) + ".txt");
        qvtest::WriteFile(path, text);
        return path;
    }

    // The program database, built as the unattended generation builds it.
    void BuildProgramDb() {
        auto sheet = std::make_unique<CQVXDbPropSheet>();
        sheet->m_nDbKind = 0;
        sheet->m_byProductType = 1;
        sheet->m_strTargetList = TargetList(CompileSample());
        sheet->m_bQuiet = 1;
        sheet->m_bHideProgress = 1;
        ASSERT_EQ(sheet->InitialDbase(), 1) << sheet->m_strLastMessage;
        sheet->m_strDefaultFolder = product.file("Default");
        sheet->m_strWorkFolder = work.str() + "/";
        CQVXEntInterface* ent = sheet->m_pOwnInterface;
        ASSERT_NE(ent, nullptr);
        // Cleared before the expansion so that the loops below do not meet entries from before it.
        ent->m_EntryFiles.clear();
        ent->m_nMode = 0;
        ASSERT_NE(ent->ExpandAllSources(0), nullptr) << ent->m_strMessage;
        sheet->m_pWorkInterface = sheet->m_pExpInterface = ent;
        // No wizard page is run here, so the state of each entry is set by hand.
        for (auto& e : ent->m_EntryFiles) {
            e->m_byMark = 0;
            e->m_bySection = 3;
        }
        // The name page and the database must carry the same path; ShapeSystem later finds the
        // entry by it.
        sheet->m_pNamePage->m_strDbPath = ProgramDb();
        CQVXDatabase& db = *ent->m_pDatabase;
        for (const auto& e : ent->m_EntryFiles)
            if (e->m_bySourceType == 1 || e->m_bySourceType == 2) db.AddDbSource(e->ToCopySource(1).get());
        db.SetDatabase(ProgramDb());
        // ShapeSystem checks for this value, and for 2 on the copy-library database.
        db.SetCreate(1);
        ASSERT_EQ(sheet->CreateDbase(), 1) << sheet->m_strLastMessage;
        ASSERT_EQ(sheet->SaveSmf(), 1) << sheet->m_strLastMessage;
    }

    // The copy-library database of the sample's members, through the
    // compiler, as the unattended copy-library generation builds it.
    void BuildCopyDb() {
        std::vector<std::string> members;
        for (const auto& e : fs::directory_iterator(Sample() / "copy")) members.push_back(e.path().string());
        std::sort(members.begin(), members.end());
        auto sheet = std::make_unique<CQVXDbPropSheet>();
        sheet->m_nDbKind = 1;
        sheet->m_byProductType = 1;
        sheet->m_strTargetList = TargetList(members);
        sheet->m_bAutomatic = 1;
        sheet->m_bHideProgress = 1;
        ASSERT_EQ(sheet->InitialDbase(), 1) << sheet->m_strLastMessage;
        sheet->m_strDefaultFolder = product.file("Default");
        sheet->m_strWorkFolder = work.str() + "/";
        CQVXEntInterface* ent = sheet->m_pOwnInterface;
        ASSERT_NE(ent, nullptr);
        ent->m_EntryFiles.clear();
        // Set before the expansion here, whereas BuildProgramDb sets its value only just before
        // creating the database.
        ent->m_pDatabase->SetCreate(2);
        ent->m_nMode = 1;
        ASSERT_NE(ent->ExpandAllSources(1), nullptr) << ent->m_strMessage;
        sheet->m_pWorkInterface = sheet->m_pExpInterface = ent;
        for (auto& e : ent->m_EntryFiles) {
            e->m_byMark = 0;
            e->m_bySection = 3;
        }
        sheet->RemovePage(0);
        sheet->m_pEntryPage->SetTitle(sjis("登録集展開指示"));
        sheet->AddPage(sheet->m_pEntryPage.get());
        // Both answers must be queued before DoModal, which does not return until the dialog has
        // ended. They are used in order: the first presses Next on the sheet, the second closes
        // the message.
        platform::ui::PushDialogScript(
            [](Dialog& d) { platform::ui::ClickControl(&d, platform::ui::ID_WIZNEXT); });
        // The compiler's closing message.
        platform::ui::PushDialogScript([](Dialog& d) { d.EndDialog(platform::ui::IDOK); });
        sheet->DoModal();
        // The result of DoModal is not looked at; a recorded compiled file is the sign that the
        // run got through.
        ASSERT_FALSE(sheet->m_strCompiledSai.empty()) << sheet->m_strLastMessage;
        sheet->m_pNamePage->m_strDbPath = CopyDb();
        // The marks were all set to 0 before the run, so an entry whose mark has changed since is
        // left out.
        for (const auto& e : ent->m_EntryFiles)
            if (e->m_bySourceType == 1 && e->m_byMark == 0)
                ent->m_pDatabase->AddDbSource(e->ToCopySource(1).get());
        ent->m_pDatabase->SetDatabase(CopyDb());
        ASSERT_EQ(sheet->CreateDbase(), 1) << sheet->m_strLastMessage;
        ASSERT_EQ(sheet->SaveSmf(), 1) << sheet->m_strLastMessage;
    }

    // What the user keeps of the built databases: their source folders as
    // the wizard records them, fixed times, the comment state of the program
    // database; and a third entry, a program database without comments.
    void ShapeSystem() {
        // Replaces the in-memory system with the saved one. The database pointers below point into
        // it, so they must be fetched after this line.
        sys = ReadSmf(SmfPath());
        CQVXDatabase* program = sys.GetDb(ProgramDb());
        CQVXDatabase* copy = sys.GetDb(CopyDb());
        ASSERT_NE(program, nullptr);
        ASSERT_NE(copy, nullptr);
        ASSERT_EQ(program->GetCreate(), 1);
        ASSERT_EQ(copy->GetCreate(), 2);
        // Folders as the source page adds them.
        CQVXDbSource folder;
        folder.SetAdd(1);
        folder.SetSourceType(QVX_SRC_FOLDER);
        folder.SetUpdate(kBuilt);
        program->RemoveAllDisplay();
        folder.SetSource(src.str());
        program->AddDisplay(&folder);
        // The copy-library entry gets two folders, first the sample's copy folder and then the
        // program sources; the program entry has the sources only.
        copy->RemoveAllDisplay();
        folder.SetSource(CopyFolder());
        copy->AddDisplay(&folder);
        folder.SetSource(src.str());
        copy->AddDisplay(&folder);
        for (CQVXDatabase* db : {program, copy}) db->SetUpdate(kBuilt);
        program->SetRuleFilename("PAYROLL.CRF");
        program->SetCommentExtractDate(kExtracted);
        program->SetCommentExtractFlag(4);
        program->SetCommentFolder(dbs.file("comment"));
        program->SetDicFilename("PAYROLL.DIC");
        program->SetComment(sjis("給与サンプル"));
        // Copied after all the settings above, so the third entry shares folders, times and file
        // names with the program entry and differs only in path, creation kind and comment.
        CQVXDatabase plain(*program);
        plain.SetDatabase(dbs.file("PLAIN.dbm"));
        plain.SetCreate(5);
        plain.SetComment("");
        sys.AddDb(&plain);
        sys.SetSelectDb(ProgramDb());
        // Until this write the changes exist in memory only.
        WriteSmf(SmfPath(), sys);
    }

    std::string ProgramDb() const { return dbs.file("PAYROLL.dbm"); }
    std::string CopyDb() const { return dbs.file("COPYLIB.dbm"); }

    CQVXTreView1& Tree() { return *Frame().GetTreView1(); }

    // The tree as a reader sees it: image and text of every item, the
    // children indented, in UTF-8 with the test's folders named.
    std::string Dump() {
        // Covers two levels; anything below a child is not shown. A top item "A" with image 3 and
        // a child "B" with image 5 give "3 A" and, indented by four spaces, "5 B".
        std::string out;
        CQVXTreView1& tree = Tree();
        for (int i = 0; i < tree.topLevelItemCount(); ++i) {
            QTreeWidgetItem* top = tree.topLevelItem(i);
            out += std::to_string(CQVXTreView1::ItemImage(top)) + " " + FromQString(top->text(0)) + "\n";
            for (int c = 0; c < top->childCount(); ++c)
                out += "    " + std::to_string(CQVXTreView1::ItemImage(top->child(c))) + " " +
                       FromQString(top->child(c)->text(0)) + "\n";
        }
        out = platform::text::ToUtf8(out);
        // Temporary folders change with every run and the sample folder with the checkout, so
        // fixed marks stand in for them and the text can be compared with a stored file.
        out = Replace(out, src.str(), "@SRC@");
        out = Replace(out, CopyFolder(), "@COPY@");
        return Replace(out, dbs.str(), "@DBS@");
    }
    static std::string Golden(const char* name) {
        return qvtest::ReadFile(std::string(QV_DBTREE_GOLDEN_DIR) + "/" + name);
    }

    // Answers the next modal runs in order; the message texts are kept.
    void Script(std::vector<std::function<void(Dialog&)>> steps) {
        // Answers left from an earlier script are discarded, so the first step meets the next
        // dialog.
        platform::ui::ClearDialogScripts();
        for (auto& step : steps) platform::ui::PushDialogScript(std::move(step));
    }
    // The returned function holds a pointer to this fixture and must not run after it is gone. A
    // dialog without the message field is recorded as "?", so asked still gains one entry per
    // answered dialog.
    std::function<void(Dialog&)> Answer(int answer) {
        return [this, answer](Dialog& d) {
            auto* text = d.GetDlgItemAs<QPlainTextEdit>(CQVXDLGMessageBox::IDC_EDIT_MESSAGE);
            asked.push_back(text ? LinesOf(FromQString(text->toPlainText())) : std::string("?"));
            d.EndDialog(answer);
        };
    }
    // Every "%s" in the message text is filled with the same path.
    std::string Asked(const char* id, const std::string& path) const { return Replace(Text(id), "%s", path); }

    // Null when the index is out of range.
    QTreeWidgetItem* Top(int index) { return Tree().topLevelItem(index); }

    qvtest::TempDir src;
    qvtest::TempDir dbs;
    qvtest::TempDir work;
    // Script() does not empty this, so texts accumulate over the whole test.
    std::vector<std::string> asked;

private:
    int m_lists = 0;
};

}  // namespace sysadmintest
