// Test fixture of the database generation: a private registry naming a
// product folder (the real catalogues and templates), the built analysis
// library and compiler, and an active system with its management file;
// small COBOL sources compiled into SAI files by the real compiler; helpers
// that drive the sheet as the unattended callers do.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dbgen/dbbuild/CQVXDbPropSheet.h"
#include "foundation/registry/CQVXRegAccess.h"
#include "platform/fs/files.h"
#include "platform/fs/path.h"
#include "platform/process/process.h"
#include "platform/registry/registry.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "platform/ui/dialog.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/folder_dialog.h"
#include "platform/ui/message_box.h"
#include "sysstore/CQVXSmfAccess.h"

namespace dbbuildtest {

namespace fs = std::filesystem;
using platform::text::sjis;

inline const char* const kPayMain =
    "       IDENTIFICATION DIVISION.\r\n"
    "       PROGRAM-ID. PAYMAIN.\r\n"
    "       DATA DIVISION.\r\n"
    "       WORKING-STORAGE SECTION.\r\n"
    "       COPY EMPREC.\r\n"
    "       01 AMOUNT PIC 9(7).\r\n"
    "       PROCEDURE DIVISION.\r\n"
    "           CALL \"PAYCALC\" USING AMOUNT.\r\n"
    "           STOP RUN.\r\n";
inline const char* const kPayCalc =
    "       IDENTIFICATION DIVISION.\r\n"
    "       PROGRAM-ID. PAYCALC.\r\n"
    "       DATA DIVISION.\r\n"
    "       LINKAGE SECTION.\r\n"
    "       01 AMOUNT PIC 9(7).\r\n"
    "       PROCEDURE DIVISION USING AMOUNT.\r\n"
    "           EXIT PROGRAM.\r\n";
inline const char* const kEmpRec =
    "       01 EMP-REC.\r\n"
    "          05 EMP-NO   PIC 9(5).\r\n"
    "          05 EMP-NAME PIC X(20).\r\n";
inline const char* const kEmpAddr = "          05 EMP-ADDR PIC X(30).\r\n";

class DbBuildTest : public ::testing::Test {
protected:
    DbBuildTest() {
        for (const char* name : {"MSGFILE.CSV", "HELPFILE.CSV"})
            fs::copy_file(fs::path(qvtest::SourceDir()) / "product" / name, product.path() / name);
        // The help pages the build writes, as the installation has them.
        fs::copy(qvtest::BuildBinDir() + "/../product/help", product.path() / "help",
                 fs::copy_options::recursive);
        fs::create_directories(product.path() / "Default");
        for (const char* name : {"Default.cbi", "Copyprg.cob"})
            fs::copy_file(fs::path(qvtest::SourceDir()) / "product" / "Default" / name,
                          product.path() / "Default" / name);
        SeedMachine(1, qvtest::BuildLibDir());
        WriteSmf(product.file("Default/baseinfo.smf"), CQVXSysManage());
        sys.SetSystemId("PAY");
        CQVXSysOpSourceExt* ext = sys.GetSysOption()->GetSysOpSourceExt();
        ext->SetCobolFileExt("\"cob\"");
        ext->SetClassFileExt("\"cls\"");
        ext->SetMethodFileExt("\"mtd\"");
        ext->SetCobolCopyExt("\"cpy\"");
        ext->SetFileDefExt("\"fdd\"");
        ext->SetDisplayDefExt("\"smd\"");
        ext->SetPrintDefExt("\"pmd\"");
        sys.GetSysOption()->GetSysOpEnvironment()->SetWorkFolder(work.str());
        RegisterSystem("PAY", 0, "");
        platform::ui::ClearDialogScripts();
    }
    ~DbBuildTest() override {
        platform::ui::ClearDialogScripts();
        platform::ui::ClearMessageBoxScripts();
        platform::ui::ClearFileDialogScripts();
        platform::ui::ClearFolderBrowseScripts();
    }

    // The product key and the COBOL product key (its folder, where the
    // analysis library is, and the version creation needs).
    void SeedMachine(int productType, const std::string& cobolFolder) {
        std::string text = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\";
        text += CQVXRegAccess::kProductKey;
        text += "]\n\"Product_Directory\"=\"" + product.str() + "/\"\n\"VersionLevel\"=\"V40L40\"\n";
        text += platform::text::Format("\"ProductType\"=hex:%02x\n\n", productType);
        text += "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvane\\COBOL]\n\"CurrentVersion\"=\"V72L10\"\n";
        text += "\"Product_Directory\"=\"" + cobolFolder + "/\"\n";
        std::string error;
        ASSERT_EQ(platform::registry::ImportRegText(text, &error), 0) << error;
    }

    static void WriteSmf(const std::string& path, const CQVXSysManage& tree) {
        CQVXSysManage copy(tree);
        CQVXSmfAccess access;
        ASSERT_EQ(access.OpenSmf(path.c_str(), CQVXSmfAccess::modeCreate, 0), 0);
        ASSERT_EQ(access.WriteSmf(&copy), 0);
        access.CloseSmf();
    }

    // The active system's entry and its management file made from sys.
    void RegisterSystem(const std::string& id, uint8_t type, const std::string& password) {
        CQVXSystemList list;
        CQVXEntrySystem entry;
        entry.SetSystemId(id);
        entry.SetFolder(system.str());
        entry.SetEntryType(type);
        entry.SetPassWord(password);
        list.AddEntrySystem(&entry);
        list.SetActiveSystem(id);
        CQVXRegAccess reg;
        ASSERT_EQ(reg.WriteSystemList(&list), 0);
        sys.SetPassWord(password);
        WriteSmf(SmfPath(), sys);
    }
    std::string SmfPath() const { return system.file("PAY.smf"); }

    // The system as its management file holds it now.
    std::unique_ptr<CQVXSysManage> ReadSystem() {
        CQVXSmfAccess access;
        EXPECT_EQ(access.OpenSmf(SmfPath().c_str(), CQVXSmfAccess::modeRead, 0), 0);
        CQVXSysManage* tree = access.ReadSmf(nullptr);
        auto copy = tree ? std::make_unique<CQVXSysManage>(*tree) : nullptr;
        access.CloseSmf();
        return copy;
    }

    std::string Write(const std::string& relative, const std::string& bytes) {
        const std::string path = src.file(relative);
        fs::create_directories(fs::path(path).parent_path());
        qvtest::WriteFile(path, bytes);
        return path;
    }

    static std::string Compiler() { return qvtest::BuildBinDir() + "/kcobolc"; }

    // Compiles a source with the copy folder; its SAI path.
    std::string Compile(const std::string& source, const std::string& copyFolder) {
        const std::string option = source + ".cbi";
        qvtest::WriteFile(option, "SAI=Yes\r\nLIB=\"" + copyFolder + "\"\r\nCOB_LIB_SUFFIX=cpy\r\n");
        const platform::process::RunResult r = platform::process::Run({Compiler(), "-i", option, source});
        EXPECT_TRUE(r.started);
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        return platform::fs::ReplaceExtension(source, ".sai");
    }

    // The two programs and their copy member, compiled.
    std::vector<std::string> MakeProgramSai() {
        Write("copy/EMPREC.cpy", kEmpRec);
        const std::string copies = src.file("copy");
        return {Compile(Write("prog/PAYMAIN.cob", kPayMain), copies),
                Compile(Write("prog/PAYCALC.cob", kPayCalc), copies)};
    }

    // A target list of the development manager: "e", then the paths.
    std::string TargetList(const std::vector<std::string>& paths, const std::string& first = "e") {
        std::string text = first + "\r\n";
        for (const std::string& p : paths) text += p + "\r\n";
        const std::string path = temp.file("target" + std::to_string(++m_lists) + ".txt");
        qvtest::WriteFile(path, text);
        return path;
    }

    // A quiet sheet prepared from a target list, as the batch run does.
    std::unique_ptr<CQVXDbPropSheet> QuietSheet(int kind, const std::string& list) {
        auto sheet = std::make_unique<CQVXDbPropSheet>();
        sheet->m_nDbKind = kind;
        sheet->m_byProductType = 1;
        sheet->m_strTargetList = list;
        sheet->m_bQuiet = 1;
        sheet->m_bHideProgress = 1;
        return sheet;
    }

    // What the unattended callers do between InitialDbase and CreateDbase:
    // folders, expansion, the kept entry files, the database's name and
    // acquired sources.
    void PrepareBuild(CQVXDbPropSheet& sheet, const std::string& dbPath) {
        sheet.m_strDefaultFolder = product.file("Default");
        sheet.m_strWorkFolder = work.str() + "/";
        CQVXEntInterface* ent = sheet.m_pOwnInterface;
        ASSERT_NE(ent, nullptr);
        ent->m_EntryFiles.clear();
        ent->m_nMode = sheet.m_nDbKind;
        ASSERT_NE(ent->ExpandAllSources(sheet.m_nDbKind), nullptr) << ent->m_strMessage;
        sheet.m_pWorkInterface = ent;
        sheet.m_pExpInterface = ent;
        for (auto& e : ent->m_EntryFiles) {
            e->m_byMark = 0;
            e->m_bySection = 3;
        }
        sheet.m_pNamePage->m_strDbPath = dbPath;
        CQVXDatabase& db = *ent->m_pDatabase;
        for (const auto& e : ent->m_EntryFiles)
            if (e->m_bySourceType == 1 || e->m_bySourceType == 2) db.AddDbSource(e->ToCopySource(1).get());
        db.SetDatabase(dbPath);
        db.SetCreate(sheet.m_nDbKind == 1 ? 2 : 1);
    }

    // Builds and records a program database of the two programs; its path.
    std::string BuildProgramDb(const std::string& name = "PAY.dbm") {
        const std::vector<std::string> sai = MakeProgramSai();
        auto sheet = QuietSheet(0, TargetList(sai));
        EXPECT_EQ(sheet->InitialDbase(), 1) << sheet->m_strLastMessage;
        const std::string db = dbs.file(name);
        PrepareBuild(*sheet, db);
        EXPECT_EQ(sheet->CreateDbase(), 1) << sheet->m_strLastMessage;
        EXPECT_EQ(sheet->SaveSmf(), 1) << sheet->m_strLastMessage;
        return db;
    }

    // The quiet record of a message as the sheet writes it.
    std::string QuietText(const std::string& id, const std::string& text) {
        CQVXMessageInformationMap map(product.str() + "/", product.file("MSGFILE.CSV"));
        return sjis("種別：") + map.GetMessageType(id) + "\r\n" + sjis("内容：") + "\r\n" + text + "\r\n" +
               sjis("補足：") + map.GetMessageSupply(id);
    }
    std::string CatalogueText(const std::string& id) {
        CQVXMessageInformationMap map(product.str() + "/", product.file("MSGFILE.CSV"));
        return map.GetMessage(id);
    }

    qvtest::TempRegistry registry;
    qvtest::TempDir product;
    qvtest::TempDir system;
    qvtest::TempDir work;
    qvtest::TempDir src;
    qvtest::TempDir dbs;
    qvtest::TempDir temp;
    qvtest::ScopedEnv tmpdir{"TMPDIR", temp.str()};
    CQVXSysManage sys;

private:
    int m_lists = 0;
};

}  // namespace dbbuildtest
