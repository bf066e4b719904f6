// Helpers of the tests that run the program with the real compiler, analysis
// library, document generation and engine: the shared ones for the product
// folder, compiling a COBOL source and the main program's settings, and this
// program's sources, system and runs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/app/QVXFileLinkStrings.h"
#include "apps/testsupport/real_run.h"
#include "platform/fs/path.h"
#include "platform/process/process.h"
#include "platform/registry/registry.h"
#include "platform/testing/qvtest.h"
#include "sysstore/CQVXSysManage.h"

namespace filelinktest::realrun {

using qvapptest::Compile;
using qvapptest::InstallTemplates;
using qvapptest::PrepareProduct;
using qvapptest::SetRunSetting;

// Two programs of a run: the main program calls the other with AMOUNT.
inline const char* const kPayMain =
    "       IDENTIFICATION DIVISION.\r\n"
    "       PROGRAM-ID. PAYMAIN.\r\n"
    "       DATA DIVISION.\r\n"
    "       WORKING-STORAGE SECTION.\r\n"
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

// The system takes COBOL sources (.cob, copies .cpy) and works in the folder.
inline void UseCobolSources(CQVXSysManage& sys, const std::string& workFolder) {
    CQVXSysOpSourceExt* ext = sys.GetSysOption()->GetSysOpSourceExt();
    ext->SetCobolFileExt("\"cob\"");
    ext->SetCobolCopyExt("\"cpy\"");
    sys.GetSysOption()->GetSysOpEnvironment()->SetWorkFolder(workFolder);
}

// A fresh program with the command line, started and ended; its exit code.
inline int RunProgram(std::unique_ptr<CQVFILELINKApp>& app, const std::vector<std::string>& args) {
    app.reset();
    app = std::make_unique<CQVFILELINKApp>();
    app->SetCommandLine(args);
    app->InitInstance();
    return app->ExitInstance();
}

}  // namespace filelinktest::realrun
