// The copy-library database: the compiler option file and the copy program
// made from the templates, the compiler's command and run, and a whole
// build from chosen members through the compiler and the analysis library.
#include <sys/stat.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "dbgen/dbbuild/CQVXDbcompileDlg.h"
#include "dbgen/dbbuild/QVXDbBuild.h"
#include "dbgen/dbbuild/tests/dbbuild_fixture.h"
#include "foundation/apiload/CQVXCobolAPI.h"
#include "foundation/message/CQVXDLGMessageBox.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/qt_text.h"

namespace dbbuildtest {
namespace {

using platform::ui::Dialog;

// Fixture for the copy-library database. Its constructor writes two copy members, a screen and a
// file definition; CopySheet carries a sheet to the point where its expansion page can be used,
// and Rows fills that page. A test then edits rows, lets the page write the option file and the
// copy program into the work folder, and reads them back under the names the sheet holds.
// Templates and Answer stand in for the installed templates and the user.
class CopyLibTest : public DbBuildTest {
protected:
    CopyLibTest() {
        // The two copy members lie in different folders, so LIB must name two folders and the
        // order of the folders shows in the result.
        copyA = Write("copyA/EMPREC.cpy", kEmpRec);
        copyB = Write("copyB/EMPADDR.cpy", kEmpAddr);
        screen = Write("forms/SCR1.smd", "screen");
        fileDef = Write("files/EMPF.fdd", "file");
    }

    // A copy-library sheet prepared as the unattended run prepares it.
    std::unique_ptr<CQVXDbPropSheet> CopySheet(const std::vector<std::string>& members, int automatic = 0) {
        // Kind, product type and target list are set before InitialDbase, which reads the list.
        // The folders are replaced after it, so the templates come from the product folder of the
        // test and the written files land in its work folder.
        auto sheet = std::make_unique<CQVXDbPropSheet>();
        sheet->m_nDbKind = 1;
        sheet->m_byProductType = 1;
        sheet->m_strTargetList = TargetList(members);
        sheet->m_bAutomatic = automatic;
        sheet->m_bHideProgress = 1;
        EXPECT_EQ(sheet->InitialDbase(), 1) << sheet->m_strLastMessage;
        sheet->m_strDefaultFolder = product.file("Default");
        sheet->m_strWorkFolder = work.str() + "/";
        CQVXEntInterface* ent = sheet->m_pOwnInterface;
        // What InitialDbase collected is thrown away and expanded again under create kind 2 and
        // mode 1. The kind set here is the one the finished database still reports in the build
        // test at the end.
        ent->m_EntryFiles.clear();
        ent->m_pDatabase->SetCreate(2);
        ent->m_nMode = 1;
        EXPECT_NE(ent->ExpandAllSources(1), nullptr) << ent->m_strMessage;
        sheet->m_pWorkInterface = sheet->m_pExpInterface = ent;
        for (auto& e : ent->m_EntryFiles) {
            e->m_byMark = 0;
            // Section 3 is WORKING-STORAGE, so a row that a test leaves alone has its COPY line
            // written under that heading.
            e->m_bySection = 3;
        }
        return sheet;
    }

    // The page's controls have to exist before rows are loaded, hence the order. Rows may be
    // called more than once on one sheet.
    static CQVXDbentryPage& Rows(CQVXDbPropSheet& sheet) {
        sheet.m_pEntryPage->EnsureInitialised();
        sheet.m_pEntryPage->LoadRows();
        return *sheet.m_pEntryPage;
    }
    // Column 0 holds the bare file name with its extension, as in "EMPREC.cpy", and is compared
    // whole. A name not in the list records a failure and gives nullptr; Set writes through the
    // result at once, so pass a member the sheet was made with.
    static QTreeWidgetItem* Row(CQVXDbentryPage& page, const char* file) {
        for (int i = 0; i < page.m_List->topLevelItemCount(); ++i)
            if (page.m_List->topLevelItem(i)->text(0) == QString::fromLatin1(file))
                return page.m_List->topLevelItem(i);
        ADD_FAILURE() << "no row " << file;
        return nullptr;
    }
    // Writes the cells directly instead of going through the settings dialog. WriteCopyProgram
    // takes section, record and replacing text from these cells, so call Set before it.
    static void Set(QTreeWidgetItem* row, const char* section, const char* record, const char* replace) {
        row->setText(CQVXDbentryPage::COL_SECTION, QString::fromLatin1(section));
        row->setText(CQVXDbentryPage::COL_RECORD, QString::fromLatin1(record));
        row->setText(CQVXDbentryPage::COL_REPLACE, QString::fromLatin1(replace));
    }

    std::string OptionFile(const CQVXDbPropSheet& sheet) {
        // The sheet holds bare file names, which are joined to the work folder here. The name
        // exists once the page has written the file.
        return qvtest::ReadFile(work.file(sheet.m_strOptionFile));
    }
    std::string Program(const CQVXDbPropSheet& sheet) {
        return qvtest::ReadFile(work.file(sheet.m_strCopyProgram));
    }
    static std::string ProgramId(const CQVXDbPropSheet& sheet) {
        // Cuts the four characters of ".cob": "TEMP000001.cob" gives "TEMP000001", which is both
        // the PROGRAM-ID and the stem of the run's other files.
        return sheet.m_strCopyProgram.substr(0, sheet.m_strCopyProgram.size() - 4);
    }

    // Templates of a test in a folder of their own.
    std::string Templates(const std::string& cbi, const std::string& cob) {
        // Both templates are written even when a test uses one of them, because the returned
        // folder replaces the whole default folder of the sheet.
        qvtest::WriteFile(templates.file("Default.cbi"), cbi);
        qvtest::WriteFile(templates.file("Copyprg.cob"), cob);
        return templates.str();
    }

    // The texts of the message dialogs shown, each answered with answer.
    void Answer(std::vector<std::string>& seen, int answer) {
        // The script runs later, when a dialog opens, and keeps a reference to seen; the vector
        // must outlive the run. One call answers one dialog. A dialog without the message field
        // leaves "?" in seen, so a wrong kind of dialog shows up in the comparison.
        platform::ui::PushDialogScript([&seen, answer](Dialog& d) {
            auto* text = d.GetDlgItemAs<QPlainTextEdit>(CQVXDLGMessageBox::IDC_EDIT_MESSAGE);
            seen.push_back(text ? platform::ui::FromQString(text->toPlainText()) : std::string("?"));
            d.EndDialog(answer);
        });
    }
    // Catalogue texts end their lines with CR LF, while QPlainTextEdit gives back plain LF.
    // Dropping the CRs makes the two comparable: "a\r\nb" becomes "a\nb".
    std::string Shown(const std::string& text) {
        std::string out;
        for (char c : text)
            if (c != '\r') out += c;
        return out;
    }

    std::string copyA, copyB, screen, fileDef;
    qvtest::TempDir templates;
};

TEST_F(CopyLibTest, OptionFileAndProgramFromTheInstalledTemplates) {
    auto sheet = CopySheet({copyA, copyB, screen, fileDef});
    CQVXDbentryPage& page = Rows(*sheet);
    ASSERT_EQ(page.m_List->topLevelItemCount(), 4);
    // One row is changed and three keep section 3, so the program must show two section headings,
    // with the record line in the second alone.
    Set(Row(page, "EMPADDR.cpy"), "LINKAGE SECTION.", "ADDR-REC", "==X== BY ==Y==");
    page.WriteCompileOptionFile();
    page.WriteCopyProgram();
    const std::string stem = ProgramId(*sheet);
    EXPECT_EQ(sheet->m_strOptionFile, stem + ".cbi");
    EXPECT_EQ(sheet->m_strCompileLog, stem + ".txt");  // one name for every file of the run
    // Each kind of source feeds its own key: copy members LIB, the screen FORMLIB, the file
    // definition FILELIB. The members were given as copyA, copyB and the folders come out as
    // copyB, copyA.
    EXPECT_EQ(OptionFile(*sheet),
              "OBJECT=No\r\nSAI=Yes\r\nSRF=FREE,VAR\r\n"
              "LIB=\"" +
                  src.file("copyB") + "\";\"" + src.file("copyA") +
                  "\"\r\n"
                  "FORMLIB=\"" +
                  src.file("forms") + "\"\r\nFILELIB=\"" + src.file("files") +
                  "\"\r\n"
                  "VKAD_SUFFIX=smd,pmd,smu,pmu\r\nCOB_LIB_SUFFIX=cpy\r\nFFD_SUFFIX=fdd\r\n");
    // The kind decides the COPY form: a plain name for a copy member, OF XMDLIB for a screen, OF
    // XFDLIB for a file definition. The replacing text stands two blanks after the seven letters
    // of EMPADDR, and in a later test three blanks after the six of EMPREC, which fits a name
    // column of eight plus the blank that the kept text starts with.
    EXPECT_EQ(Program(*sheet),
              "IDENTIFICATION DIVISION.\r\nPROGRAM-ID. " + stem +
                  ".\r\nENVIRONMENT DIVISION.\r\nDATA DIVISION.\r\n"
                  "WORKING-STORAGE SECTION.\r\n   COPY EMPREC.\r\n   COPY SCR1 OF XMDLIB.\r\n   COPY EMPF OF "
                  "XFDLIB.\r\n"
                  "LINKAGE SECTION.\r\n   01 ADDR-REC.\r\n   COPY EMPADDR  ==X== BY ==Y==.\r\n"
                  "PROCEDURE DIVISION.\r\n    EXIT PROGRAM.\r\n");
    // The entry files keep what was chosen.
    for (const auto& e : sheet->m_pExpInterface->m_EntryFiles)
        if (e->m_strFileName == "EMPADDR.cpy") {
            // The heading text chosen in the row is turned back into its number: LINKAGE SECTION
            // is 5.
            EXPECT_EQ(e->m_bySection, 5);
            EXPECT_EQ(e->m_strRecord, "ADDR-REC");
            // The kept text gains a leading blank, so it is not equal to the text of the cell.
            EXPECT_EQ(e->m_strReplace, " ==X== BY ==Y==");
        }
    // The lists count from zero and the sections from one. Section 3 is list 2, with EMPREC, SCR1
    // and EMPF; section 5 is list 4, with EMPADDR.
    ASSERT_EQ(page.m_SectionLists[2].size(), 3u);
    EXPECT_EQ(page.m_SectionLists[4].front()->m_strMember, "EMPADDR");
}

TEST_F(CopyLibTest, TemplateKeysAreRewrittenDroppedOrAppended) {
    auto sheet = CopySheet({copyA, copyB});
    // The template mixes lines to rewrite, to drop and to pass through. LIB is rewritten in its
    // place; LIBEXTRA, FILEEXT, FILEEXTENDED and FORMLIB vanish, and so does vkad_suffix, although
    // in small letters; ENCODE and LINKAGE come through unchanged.
    sheet->m_strDefaultFolder = Templates(
        "LIB=\"/base\"\r\nLIBEXTRA=1\r\nFILEEXT=2\r\nFILEEXTENDED=3\r\nvkad_suffix=x\r\nFORMLIB=\"/f\"\r\n"
        "ENCODE=SJIS\r\nLINKAGE=C\r\n",
        "PROGRAM-ID. %s.\r\n");
    CQVXDbentryPage& page = Rows(*sheet);
    // Changes the second part of SRF: FREE,FREE here against FREE,VAR in the test before, which
    // does not make this call. It has to come before the option file is written.
    page.OnFreeFormat();
    page.WriteCompileOptionFile();
    // LIB keeps its own value before the folders, the one collected last
    // first; FORMLIB has no folder and goes; the rest is appended.
    EXPECT_EQ(OptionFile(*sheet),
              "LIB=\"/base\";\"" + src.file("copyB") + "\";\"" + src.file("copyA") +
                  "\"\r\nENCODE=SJIS\r\nLINKAGE=C\r\nOBJECT=No\r\nSAI=Yes\r\nSRF=FREE,FREE\r\n"
                  "COB_LIB_SUFFIX=cpy\r\n");
}

TEST_F(CopyLibTest, SuffixLinesAndEncoding) {
    CQVXSysOpSourceExt* ext = sys.GetSysOption()->GetSysOpSourceExt();
    // The second item differs from the first by a blank alone and the third is in capitals. The
    // written line is "cpy,cbl": one cpy, and small letters throughout.
    ext->SetCobolCopyExt("\"cpy\",\" cpy\",\"CBL\"");
    ext->SetDisplayDefExt("\"smd\",\"scx\"");
    ext->SetPrintDefExt("\"smd\"");
    // The sheet reads the system from the management file during InitialDbase, so changed
    // extension lists must be stored before CopySheet.
    WriteSmf(SmfPath(), sys);
    const std::string extra = Write("forms/SCR2.scx", "screen");
    auto sheet = CopySheet({copyA, extra});
    CQVXDbentryPage& page = Rows(*sheet);
    // The value carries its own LF, yet the line must end in one CR LF and stand last in the file.
    page.m_strEncodeValue = "UTF8,UTF16,BE\n";
    page.WriteCompileOptionFile();
    const std::string option = OptionFile(*sheet);
    EXPECT_NE(option.find("\r\nVKAD_SUFFIX=smd,pmd,smu,pmu,scx\r\n"), std::string::npos) << option;
    EXPECT_NE(option.find("\r\nCOB_LIB_SUFFIX=cpy,cbl\r\n"), std::string::npos) << option;
    // No member is a file definition, so the key for their suffixes is left out instead of being
    // written empty.
    EXPECT_EQ(option.find("FFD_SUFFIX"), std::string::npos);
    EXPECT_TRUE(option.ends_with("\r\nENCODE=UTF8,UTF16,BE\r\n")) << option;
    // The four fixed suffixes come first, then the other items in list order with their case kept.
    // From the first list smd is skipped and ABC and abc are added; from the second pmu and pmd
    // are skipped and ABC is added again, as repeats among the extras are not removed. The
    // unquoted utf32 is ignored.
    EXPECT_EQ(page.MakeVkadSuffix("\"smd\",\"ABC\",\"abc\"", "\"pmu\" utf32 \"pmd\",\"ABC\""),
              "smd,pmd,smu,pmu,ABC,abc,ABC");
}

TEST_F(CopyLibTest, ExtensionsAreWholeItemsNotPartsOfTheList) {
    // "cpy" is part of the copy list's text but not one of its items.
    CQVXSysOpSourceExt* ext = sys.GetSysOption()->GetSysOpSourceExt();
    // A plain search for cpy in the copy list would hit inside xcpy and take EMPREC.cpy for a copy
    // member. Compared item by item it is a file definition, which moves its folder to FILELIB and
    // its COPY line to OF XFDLIB.
    ext->SetCobolCopyExt("\"xcpy\"");
    ext->SetFileDefExt("\"cpy\"");
    WriteSmf(SmfPath(), sys);
    auto sheet = CopySheet({copyA});
    CQVXDbentryPage& page = Rows(*sheet);
    page.WriteCompileOptionFile();
    page.WriteCopyProgram();
    const std::string option = OptionFile(*sheet);
    EXPECT_NE(option.find("FILELIB=\"" + src.file("copyA") + "\""), std::string::npos) << option;
    // The line break belongs to the search text, since "LIB=" alone would also match inside
    // FILELIB.
    EXPECT_EQ(option.find("\r\nLIB="), std::string::npos) << option;
    EXPECT_NE(Program(*sheet).find("   COPY EMPREC OF XFDLIB.\r\n"), std::string::npos);
}

TEST_F(CopyLibTest, PlaceholdersAreFilledLiterally) {
    auto sheet = CopySheet({copyA, copyB});
    // The lines try one case each: a PROGRAM-ID in small letters, a division heading that takes
    // members, a placeholder with text on both sides, line ends of LF alone, and a capital %S.
    sheet->m_strDefaultFolder = Templates("SAI=Yes\r\n",
                                          "program-id. %s.\r\nENVIRONMENT DIVISION.\r\n*> %s %d %%\r\n"
                                          "DATA DIVISION.\n  %S\nEND\r\n");
    CQVXDbentryPage& page = Rows(*sheet);
    // Record and replacing text hold format characters on purpose. Were they or the template line
    // used as a format, %d, %s or %n would be consumed; here they must arrive unchanged.
    Set(Row(page, "EMPREC.cpy"), "BASED-STORAGE SECTION.", "R%d%s", "==%s== BY ==%n==");
    // Members of the ENVIRONMENT DIVISION go directly below that heading of the template and are
    // not repeated where a placeholder line expands the sections.
    Set(Row(page, "EMPADDR.cpy"), "ENVIRONMENT DIVISION.", "E-REC", "");
    page.WriteCopyProgram();
    const std::string id = ProgramId(*sheet);
    // Two placeholder lines expand every non-empty section each; a line
    // keeps its own end; record names and texts stay as they are.
    EXPECT_EQ(Program(*sheet), "program-id. " + id +
                                   ".\r\nENVIRONMENT DIVISION.\r\n   01 E-REC.\r\n   COPY EMPADDR.\r\n"
                                   "*> BASED-STORAGE SECTION. %d %%\r\n*>    01 R%d%s. %d %%\r\n"
                                   "*>    COPY EMPREC   ==%s== BY ==%n==. %d %%\r\n"
                                   "DATA DIVISION.\r\n  BASED-STORAGE SECTION.\r\n     01 R%d%s.\r\n"
                                   "     COPY EMPREC   ==%s== BY ==%n==.\r\nEND\r\n");
}

TEST_F(CopyLibTest, APlaceholderLineWithoutSectionsExpandsToNothing) {
    auto sheet = CopySheet({copyA});
    sheet->m_strDefaultFolder = Templates("", "A\r\n%s\r\nB\r\n");
    CQVXDbentryPage& page = Rows(*sheet);
    // The only member belongs to a heading this template does not have. No section is left for the
    // placeholder, so its whole line goes, without an empty line in its place.
    Set(Row(page, "EMPREC.cpy"), "ENVIRONMENT DIVISION.", "", "");
    page.WriteCopyProgram();
    EXPECT_EQ(Program(*sheet), "A\r\nB\r\n");
}

TEST_F(CopyLibTest, EveryRunTakesNamesOfItsOwn) {
    std::string program, option;
    {
        auto first = CopySheet({copyA});
        Rows(*first).WriteCompileOptionFile();
        Rows(*first).WriteCopyProgram();
        program = first->m_strCopyProgram;
        option = first->m_strOptionFile;
        first->m_strCompiledSai.clear();
    }
    // The files of the first run are still there, as after a crash or in a
    // second program's run within the same second.
    auto second = CopySheet({copyA});
    CQVXDbentryPage& page = Rows(*second);
    page.WriteCompileOptionFile();
    page.WriteCopyProgram();
    // The new run has to notice the files already in the folder and pick another stem; with a name
    // made from the time alone, two runs within a second would overwrite each other.
    EXPECT_NE(second->m_strCopyProgram, program);
    EXPECT_NE(second->m_strOptionFile, option);
    EXPECT_EQ(ProgramId(*second) + ".cbi", second->m_strOptionFile);
    EXPECT_TRUE(fs::exists(work.file(program)));
    EXPECT_TRUE(fs::exists(work.file(option)));
}

TEST_F(CopyLibTest, CommandOfTheCompilerFromTheCobolFolder) {
    auto sheet = CopySheet({copyA});
    sheet->m_strCopyProgram = "P.cob";
    sheet->m_strOptionFile = "P.cbi";
    sheet->m_strCompileLog = "P.txt";
    // The registry may name the folder with or without a trailing separator; both must lead to the
    // same compiler.
    for (const std::string& folder : {qvtest::BuildLibDir(), qvtest::BuildLibDir() + "/"}) {
        const std::string text =
            "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvane\\COBOL]\n"
            "\"Product_Directory\"=\"" +
            folder + "\"\n";
        ASSERT_EQ(platform::registry::ImportRegText(text), 0);
        CQVXDbcompileDlg compile;
        compile.m_pSheet = sheet.get();
        ASSERT_EQ(compile.BuildCompileCommand(), 1) << folder;
        // The paths are compared in canonical form, because the compiler is found by way of the
        // library folder and its path may be spelled differently.
        EXPECT_EQ(fs::canonical(compile.m_Arguments[0]), fs::canonical(Compiler()));
        EXPECT_EQ(compile.m_Arguments,
                  (std::vector<std::string>{compile.m_Arguments[0], "-i", "-i", work.file("P.cbi"), "-M",
                                            work.file("P.cob")}));
        // The text form has two blanks after the first -i. Blanks only separate words, so this
        // adds no empty argument and the text stands for the same six words as m_Arguments. The
        // quotes keep a path with blanks in one piece.
        EXPECT_EQ(compile.m_strCommand, compile.m_Arguments[0] + " -i  -i \"" + work.file("P.cbi") +
                                            "\" -M \"" + work.file("P.cob") + "\"");
        // The sheet's work folder ends in a separator, and so does the COBOL folder in the second
        // pass; joining a file name must not double it.
        EXPECT_EQ(compile.m_strCommand.find("//"), std::string::npos) << compile.m_strCommand;
    }
    // A folder without the compiler beside it, and no COBOL product at all.
    SeedMachine(1, temp.str());
    // A fresh dialog, so that nothing of a command built earlier can pass for a result.
    CQVXDbcompileDlg none;
    none.m_pSheet = sheet.get();
    EXPECT_EQ(none.BuildCompileCommand(), 0);
    ASSERT_EQ(
        platform::registry::RegDeleteTree(platform::registry::HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvane\\COBOL"),
        platform::registry::ERROR_SUCCESS);
    EXPECT_EQ(none.BuildCompileCommand(), 0);
}

// A compiler of the test in bin/ beside the COBOL folder lib/.
class FakeCompilerTest : public CopyLibTest {
protected:
    FakeCompilerTest() {
        fs::create_directories(cobol.path() / "lib");
        fs::create_directories(cobol.path() / "bin");
        // The analysis library stands in the COBOL folder as installed.
        fs::create_symlink(fs::path(qvtest::BuildLibDir()) / "libkcanalysis.so",
                           cobol.path() / "lib" / "libkcanalysis.so");
        // Points the COBOL key at the lib folder of the test. The compiler is then looked for
        // there and, as it is not there, in bin beside it.
        SeedMachine(1, cobol.file("lib"));
    }
    void InstallCompiler(const std::string& script) {
        // Overwrites an earlier script, so a test can install one per case. The mode set below is
        // needed because a newly written file is not executable.
        const std::string path = cobol.file("bin/kcobolc");
        qvtest::WriteFile(path, script);
        ::chmod(path.c_str(), 0755);
    }
    int Run(CQVXDbPropSheet& sheet) {
        // Fixed names instead of those the page would choose, so scripts and expected messages can
        // spell them out. Only the program is written; a test whose compiler reads the option file
        // must write that itself.
        sheet.m_strCopyProgram = "TEMP000001.cob";
        sheet.m_strOptionFile = "TEMP000001.cbi";
        sheet.m_strCompileLog = "TEMP000001.txt";
        qvtest::WriteFile(work.file("TEMP000001.cob"), "program");
        CQVXDbcompileDlg compile;
        compile.m_pSheet = &sheet;
        // The command has to be built first, since RunCompile starts what this call put together.
        EXPECT_EQ(compile.BuildCompileCommand(), 1);
        return compile.RunCompile();
    }
    qvtest::TempDir cobol;
};

TEST_F(FakeCompilerTest, AProgramAnalysedWithErrorsIsStillBuiltAndNamedInTheLog) {
    const std::string sai = Compile(Write("prog/PAYCALC.cob", kPayCalc), src.file("copyA"));
    // The loop leaves the last argument in prog, which is the program's path. The script puts a
    // real SAI file beside it, prints one diagnostic and one closing line, and ends with 8: errors
    // were found, but the analysis exists.
    InstallCompiler("#!/bin/sh\nfor a; do prog=\"$a\"; done\ncp '" + sai +
                    "' \"${prog%.cob}.sai\"\n"
                    "echo \"$prog(6): E the copy library member MISSING is not found\"\n"
                    "echo \"kcobolc: done\"\nexit 8\n");
    auto sheet = CopySheet({copyA}, 1);
    const size_t before = sheet->m_pExpInterface->m_EntryFiles.size();
    EXPECT_EQ(Run(*sheet), CQVXDbcompileDlg::COMPILE_OK);
    const std::string program = work.file("TEMP000001.cob");
    // The message holds the program's path and then the diagnostic line. The compiler's closing
    // line "kcobolc: done" is not a diagnostic and is left out.
    EXPECT_EQ(sheet->m_strLastMessage,
              QVXDbFormatMessage(
                  CatalogueText("MS_DBM_0010"),
                  {program + "\r\n" + program + "(6): E the copy library member MISSING is not found\r\n"}));
    // A successful compile appends the SAI file as one more entry, which is how CreateDbase comes
    // to read it.
    ASSERT_EQ(sheet->m_pExpInterface->m_EntryFiles.size(), before + 1);
    EXPECT_EQ(sheet->m_pExpInterface->m_EntryFiles.back()->m_strSaiPath, work.file("TEMP000001.sai"));
    EXPECT_EQ(sheet->m_strCompiledSai, work.file("TEMP000001.sai"));

    sheet->m_pNamePage->m_strDbPath = dbs.file("COPY.dbm");
    sheet->m_pExpInterface->m_pDatabase->SetDatabase(dbs.file("COPY.dbm"));
    EXPECT_EQ(sheet->CreateDbase(), 1) << sheet->m_strLastMessage;
    EXPECT_GT(fs::file_size(dbs.file("COPY.dbm")), 0u);
}

// The build's compiler, run on a source that copies a member with a Japanese
// name: its diagnostics reach the message in the system's Shift-JIS, whatever
// the locale.
TEST_F(FakeCompilerTest, TheCompilersDiagnosticsAreReadInShiftJis) {
    const std::string source = work.file("JP.txt");
    qvtest::WriteFile(source,
                      "       IDENTIFICATION DIVISION.\r\n       PROGRAM-ID. P.\r\n"
                      "       DATA DIVISION.\r\n       WORKING-STORAGE SECTION.\r\n"
                      "       COPY " +
                          sjis("給与項目") + ".\r\n       PROCEDURE DIVISION.\r\n           STOP RUN.\r\n");
    InstallCompiler("#!/bin/sh\nfor a; do prog=\"$a\"; done\ncp '" + source + "' \"$prog\"\nexec '" +
                    qvtest::BuildBinDir() + "/kcobolc' \"$@\"\n");
    auto sheet = CopySheet({copyA}, 1);
    // The real compiler reads this file and must be told to write the SAI file, without which the
    // run would count as failed. It names no LIB folder, so the diagnostic names the work folder
    // alone.
    qvtest::WriteFile(work.file("TEMP000001.cbi"), "SAI=Yes\r\n");
    EXPECT_EQ(Run(*sheet), CQVXDbcompileDlg::COMPILE_OK) << qvtest::ReadFile(work.file("TEMP000001.txt"));
    const std::string program = work.file("TEMP000001.cob");
    EXPECT_EQ(sheet->m_strLastMessage,
              QVXDbFormatMessage(CatalogueText("MS_DBM_0010"),
                                 {program + "\r\n" + program + "(5): E the copy library member " +
                                  sjis("給与項目") + " is not found in the folders " + work.str() + "\r\n"}));
}

TEST_F(FakeCompilerTest, FailedCompilesAreReportedWithTheExitCode) {
    // The two ways to fail, next to the accepted case of code 8 with an SAI file. Code 8 without
    // the file fails, and code 12 fails although the file is there, so neither code nor file
    // decides alone.
    struct Case {
        const char* name;
        std::string script;
        const char* code;
    } cases[] = {
        {"errors without SAI file", "#!/bin/sh\nexit 8\n", "8"},
        {"cannot analyse", "#!/bin/sh\nfor a; do p=\"$a\"; done\ntouch \"${p%.cob}.sai\"\nexit 12\n", "12"},
    };
    for (const Case& c : cases) {
        InstallCompiler(c.script);
        // The sheet is not automatic, so the message comes as a dialog and is caught by Answer.
        auto sheet = CopySheet({copyA});
        std::vector<std::string> seen;
        Answer(seen, platform::ui::IDNO);
        EXPECT_EQ(Run(*sheet), CQVXDbcompileDlg::COMPILE_FAILED) << c.name;
        ASSERT_EQ(seen.size(), 1u) << c.name;
        EXPECT_EQ(seen[0], Shown(QVXDbFormatMessage(CatalogueText("MS_DBM_ERR_0239"), {c.code}))) << c.name;
    }
}

TEST_F(FakeCompilerTest, ACompilerThatCannotBeStartedIsReported) {
    // The script exists and is executable, so the command can be built, but the system cannot
    // start it because its interpreter is missing. This gives a message of its own, without an
    // exit code.
    InstallCompiler("#!/nonexistent/interpreter\n");
    auto sheet = CopySheet({copyA});
    std::vector<std::string> seen;
    Answer(seen, platform::ui::IDOK);
    EXPECT_EQ(Run(*sheet), CQVXDbcompileDlg::COMPILE_FAILED);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], Shown(CatalogueText("MS_DBM_ERR_0304")));
}

TEST_F(CopyLibTest, ACopyLibraryDatabaseFromChosenMembersThroughTheCompiler) {
    auto sheet = CopySheet({copyA, copyB}, 1);
    // The unattended run shows only the expansion page.
    sheet->RemovePage(0);
    sheet->m_pEntryPage->SetTitle(sjis("登録集展開指示"));
    sheet->m_pEntryPage->SetHelpButton(true);
    sheet->AddPage(sheet->m_pEntryPage.get());
    // The script runs inside DoModal, once the sheet is open. The script for the settings dialog
    // must be pushed before the click that opens it, as that click does not return until the
    // dialog has ended.
    platform::ui::PushDialogScript([&](Dialog& d) {
        auto& s = static_cast<platform::ui::PropertySheet&>(d);
        EXPECT_EQ(platform::ui::FromQString(s.windowTitle()), sjis("登録集展開指示"));
        CQVXDbentryPage& page = *sheet->m_pEntryPage;
        ASSERT_EQ(page.m_List->topLevelItemCount(), 2);
        // The settings dialog works on the selected rows, so EMPADDR is selected and EMPREC keeps
        // its section.
        Row(page, "EMPADDR.cpy")->setSelected(true);
        // The settings dialog: record name and the linkage section.
        platform::ui::PushDialogScript([](Dialog& settings) {
            // The box counts from zero: index 4 is section 5, the LINKAGE SECTION checked in the
            // row afterwards.
            settings.GetDlgItemAs<QComboBox>(2055)->setCurrentIndex(4);
            settings.GetDlgItemAs<QLineEdit>(2067)->setText("ADDR-REC");
            platform::ui::ClickControl(&settings, platform::ui::IDOK);
        });
        platform::ui::ClickControl(&page, CQVXDbentryPage::IDC_SETTINGS);
        EXPECT_EQ(Row(page, "EMPADDR.cpy")->text(CQVXDbentryPage::COL_SECTION), "LINKAGE SECTION.");
        platform::ui::ClickControl(&s, platform::ui::ID_WIZNEXT);
    });
    EXPECT_EQ(sheet->DoModal(), 0);  // the page ends the unattended run
    ASSERT_FALSE(sheet->m_strCompiledSai.empty());
    EXPECT_TRUE(fs::exists(sheet->m_strCompiledSai));
    // Program, option file and log are removed after the compile and the program's name is
    // cleared. The SAI file must stay, since CreateDbase still has to read it.
    EXPECT_TRUE(sheet->m_strCopyProgram.empty());
    for (const auto& e : fs::directory_iterator(work.path()))
        EXPECT_EQ(e.path().extension(), ".sai") << e.path() << " is left behind";

    CQVXEntInterface* ent = sheet->m_pExpInterface;
    const std::string db = dbs.file("COPY.dbm");
    sheet->m_pNamePage->m_strDbPath = db;
    // The steps between the page and the build are done by hand here. The chosen members are
    // recorded as sources of the database; the SAI entry added by the compile is not among them,
    // so two are expected below.
    for (const auto& e : ent->m_EntryFiles)
        if (e->m_bySourceType == 1 && e->m_byMark == 0)
            ent->m_pDatabase->AddDbSource(e->ToCopySource(1).get());
    ent->m_pDatabase->SetDatabase(db);
    ASSERT_EQ(sheet->CreateDbase(), 1) << sheet->m_strLastMessage;
    ASSERT_EQ(sheet->SaveSmf(), 1) << sheet->m_strLastMessage;
    // The SAI file in the work folder is temporary, so a copy is kept beside the database and the
    // database records the path of that copy.
    const std::string saiCopy = dbs.file(fs::path(sheet->m_strCompiledSai).filename().string());
    EXPECT_TRUE(fs::exists(saiCopy));
    EXPECT_EQ(ent->m_pDatabase->GetSAIFilename(), saiCopy);
    EXPECT_EQ(ent->m_pDatabase->GetCreate(), 2);
    EXPECT_EQ(ent->m_pDatabase->GetAllDbSource()->size(), 2u);

    // The database holds the copy program and the members it copies.
    CQVXCobolAPI api;
    ASSERT_TRUE(api.Load(2));
    ASSERT_TRUE(api.KTAOpenDB(db.c_str()));
    tagKTAMODULENAMEINFO* modules = nullptr;
    ASSERT_TRUE(api.KTAGetModuleInDB(KTA_MODULE_PROGRAM, &modules));
    ASSERT_NE(modules, nullptr);
    std::vector<std::string> copies;
    tagKTASRCDATAINFO* units = nullptr;
    api.KTAGetCopyFileInSource(modules, 1, 1, &units);
    for (tagKTASRCDATAINFO* u = units; u; u = u->pNext)
        for (tagKTACOPYINFO* c = u->pCopy; c; c = c->pNext) copies.push_back(c->pszPath ? c->pszPath : "");
    api.KTADeleteInterface(KTA_KIND_SRCDATA, units);
    api.KTADeleteInterface(KTA_KIND_MODULE, modules);
    api.KTACloseDB();
    // Sorted because the order in which the library lists the copies is not part of what is
    // tested.
    std::sort(copies.begin(), copies.end());
    EXPECT_EQ(copies, (std::vector<std::string>{copyA, copyB}));

    // Deleting the database deletes its copy of the SAI file.
    auto tree = ReadSystem();
    sheet.reset();
    CQVXDbPropSheet deleter;
    deleter.m_bQuiet = 1;
    // DelDatabase reports success with 0, unlike CreateDbase and SaveSmf, which give 1.
    EXPECT_EQ(deleter.DelDatabase(tree.get(), tree->GetDb(db)), 0) << deleter.m_strLastMessage;
    EXPECT_FALSE(fs::exists(saiCopy));
    EXPECT_FALSE(fs::exists(db));
}

}  // namespace
}  // namespace dbbuildtest
