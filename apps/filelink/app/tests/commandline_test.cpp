// Tests of the command line: which flag sets which run mode and kind, where
// plain parameters go, and that an unknown flag anywhere makes the line wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/filelink/app/CQVFILELINKApp.h"
#include "apps/filelink/app/CQVWOTHCmd.h"
#include "platform/testing/qvtest.h"

namespace {

struct Case {
    std::vector<std::string> args;
    int mode, fromMain, batch, quiet, exitCode;
    std::string targetList, optionFile;
};

TEST(CommandLineTest, FlagsSetModeKindAndExitCode) {
    qvtest::TempDir dir;
    const std::string existing = dir.file("list.txt");
    qvtest::WriteFile(existing, "e\r\n");
    const Case cases[] = {
        {{}, 0, 0, 0, 0, -1, "", ""},
        {{"-Dp"}, 0, 0, 0, 0, 1, "", ""},
        {{"-Dc"}, 1, 0, 0, 0, 1, "", ""},
        {{"-Os"}, 2, 0, 0, 0, 1, "", ""},
        {{"-Ol"}, 3, 0, 0, 0, 1, "", ""},
        {{"-Oe"}, 4, 0, 0, 0, 1, "", ""},
        {{"/os"}, 2, 0, 0, 0, 1, "", ""},
        {{"-OsAndMore"}, 2, 0, 0, 0, 1, "", ""},
        {{"-mOe"}, 4, 1, 0, 0, 1, "", ""},
        {{"-MDp"}, 0, 1, 0, 0, 1, "", ""},
        {{"-MDc"}, 1, 1, 0, 0, 1, "", ""},
        {{"-MOs", "-S", "/tmp/~ti1.tmp"}, 2, 1, 0, 0, 1, "/tmp/~ti1.tmp", ""},
        {{"-MOl", "-Sanything", "list"}, 3, 1, 0, 0, 1, "list", ""},
        {{"-Bp", "run.opt"}, 5, 0, 1, 0, 1, "", "run.opt"},
        {{"-QBp", "run.opt"}, 5, 0, 1, 1, 1, "", "run.opt"},
        // The option file must follow the batch flag.
        {{"run.opt", "-Bp"}, 5, 0, 1, 0, 1, "run.opt", ""},
        // A later plain parameter replaces an earlier one.
        {{"-Os", "a", "b"}, 2, 0, 0, 0, 1, "b", ""},
        // An unknown flag makes the line wrong wherever it stands.
        {{"-Os", "-x"}, 2, 0, 0, 0, -1, "", ""},
        {{"-x", "-Os"}, 2, 0, 0, 0, -1, "", ""},
        {{"-Zq"}, 0, 0, 0, 0, -1, "", ""},
        {{"-Bp", "-Zz", "run.opt"}, 5, 0, 1, 0, -1, "", "run.opt"},
        {{"-Zq", "-Bp", "run.opt"}, 5, 0, 1, 0, -1, "", "run.opt"},
        {{"-Zq", "-MOs", "-S", "list"}, 2, 1, 0, 0, -1, "list", ""},
        {{"-"}, 0, 0, 0, 0, -1, "", ""},
        // Paths beginning with "/" are plain parameters, not flags.
        {{"-Os", "/home/user/list.txt"}, 2, 0, 0, 0, 1, "/home/user/list.txt", ""},
        {{"-Bp", existing}, 5, 0, 1, 0, 1, "", existing},
        {{"-Bp", "/opt"}, 5, 0, 1, 0, 1, "", "/opt"},
    };
    for (const Case& c : cases) {
        CQVFILELINKApp app;
        CQVWOTHCmd cmd;
        cmd.ParseCommandLine(c.args);
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        EXPECT_EQ(app.m_nRunMode, c.mode) << shown;
        EXPECT_EQ(app.m_bFromMain, c.fromMain) << shown;
        EXPECT_EQ(app.m_bBatch, c.batch) << shown;
        EXPECT_EQ(app.m_bQuiet, c.quiet) << shown;
        EXPECT_EQ(app.m_nExitCode, c.exitCode) << shown;
        EXPECT_EQ(app.m_strTargetListFile, c.targetList) << shown;
        EXPECT_EQ(app.m_strOptionFile, c.optionFile) << shown;
    }
}

}  // namespace
