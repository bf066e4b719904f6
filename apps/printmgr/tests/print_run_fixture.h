// A delivered folder and a print-to-file folder for the printing runs,
// with the printer texts the wizard hands on.
#pragma once

#include <algorithm>
#include <cstdio>

#include "apps/printmgr/tests/printmgr_fixture.h"
#include "platform/com/dispatch_object.h"

namespace printmgrtest {

class PrintRunTest : public PrintMgrTest {
protected:
    PrintRunTest() {
        folder = work.file("delivered");
        spool = work.file("spool") + "/";
        fs::create_directories(folder);
        app.m_strFolder = folder;
        app.m_strFileName = "PRTCTRL(SYS).PMF";
        // As the wizard hands the printer on.
        app.m_strWordPrinter = "file:" + spool + " - FILE:";
        app.m_strExcelPrinter = "file:" + spool + " on FILE:";
    }
    ~PrintRunTest() override { platform::com::FaultInjection::Clear(); }

    std::vector<std::string> Jobs() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(work.file("spool"), ec))
            names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::vector<std::string> Numbered(const std::vector<std::string>& stems) {
        std::vector<std::string> names;
        for (size_t i = 0; i < stems.size(); ++i) {
            char prefix[32];
            std::snprintf(prefix, sizeof prefix, "%04zu-", i + 1);
            names.push_back(prefix + stems[i] + ".pdf");
        }
        return names;
    }

    std::string folder;
    std::string spool;
};

}  // namespace printmgrtest
