// qvdump on system management files: every field by name, nested by indentation.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "foundation/common/CQVXDocuments.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "sysstore/CQVXSmfAccess.h"

namespace {

// Runs qvdump on a file; its standard output and exit status.
std::string RunDump(const std::string& file, int& status, const char* option = "") {
    // The option stands outside the quotes, so the empty default adds only a space, whereas an
    // empty file name still reaches the tool as an argument of its own.
    std::string command = "'" + qvtest::BuildBinDir() + "/qvdump' " + option + " '" + file + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.append(buffer, n);
    int rc = pclose(pipe);
    // Normal ends give the tool's exit code; anything else, such as a signal, gives -1.
    status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

}  // namespace

TEST(QvDump, ShowsTheTreeOfASystemFile) {
    qvtest::TempDir dir;
    std::string path = dir.file("S.smf");
    CQVXSysManage root;
    root.SetSystemId("S");
    CQVXDatabase db;
    db.SetDatabase("DB1");
    db.SetComment(platform::text::sjis("給与表"));
    CQVXDbSource src;
    src.SetSource("/src/A.cob");
    db.AddDbSource(&src);
    root.AddDb(&db);
    // A new root already has its options objects, so the tab size is changed in place through the
    // getters instead of adding an object.
    root.GetSysOption()->GetSysOpCommentOpt()->SetTabSize(8);
    CQVXSmfAccess access;
    // Each step returns 0 on success. The file is closed before the dump because qvdump runs as a
    // separate process and reads it from disk.
    ASSERT_EQ(access.OpenSmf(path.c_str(), CQVXSmfAccess::modeCreate, 1), 0);
    ASSERT_EQ(access.WriteSmf(&root), 0);
    ASSERT_EQ(access.CloseSmf(), 0);

    int status = 0;
    std::string out = RunDump(path, status);
    ASSERT_EQ(status, 0) << out;
    // The expected headings carry different schemas, 5030, 4020 and 4040, because each class has
    // its own. ApplyDicType is the last field of the root printer and was never set, so its line
    // shows that zero values are printed and that the dump ran to its end.
    for (const char* line : {
             "CQVXSysManage (schema 5030)\n",
             "  SystemId = \"S\"\n",
             "  databases: 1\n",
             "    [0]: CQVXDatabase (schema 5030)\n",
             "      Comment = \"給与表\"\n",
             "      sources: 1\n",
             "        [0]: CQVXDbSource (schema 4020)\n",
             "          Source = \"/src/A.cob\"\n",
             "  system options: CQVXSysOption (schema 4040)\n",
             "      TabSize = 8\n",
             "  output options: CQVXOutputOption (schema 4020)\n",
             "  ApplyDicType = 0\n",
         })
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    // --raw keeps the texts' Shift-JIS bytes.
    out = RunDump(path, status, "--raw");
    ASSERT_EQ(status, 0) << out;
    // The same comment is expected in its Shift-JIS bytes, and the search after it makes sure that
    // no UTF-8 form of the text is left.
    EXPECT_NE(out.find("      Comment = \"" + platform::text::sjis("給与表") + "\"\n"), std::string::npos)
        << out;
    EXPECT_EQ(out.find("給与"), std::string::npos);
}

TEST(QvDump, ReportsABadFile) {
    qvtest::TempDir dir;
    std::string path = dir.file("bad.smf");
    // The explicit length is needed because the bytes contain zeros; without it the string would
    // end after three bytes. The 13 are 6 leading bytes, the 6 letters of NoSuch and the literal's
    // closing zero.
    qvtest::WriteFile(path, std::string("\xFF\xFF\x01\x00\x05\x00NoSuch", 13));
    int status = 0;
    std::string out = RunDump(path, status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("qvdump:"), std::string::npos);
    EXPECT_NE(out.find("(the file is damaged or of another kind (unknown class))"), std::string::npos) << out;
    // Cut short inside the first tag.
    qvtest::WriteFile(path, std::string("\xFF", 1));
    // The same path now holds a single byte, so the failure must be reported as an early end and
    // not as an unknown class.
    out = RunDump(path, status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("the file ends too early"), std::string::npos) << out;
    // This file was never created, so the message comes from the input check that runs before any
    // object is read.
    out = RunDump(dir.file("missing.smf"), status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("missing.smf: cannot read: No such file or directory"), std::string::npos) << out;
}

TEST(QvDump, ShowsAPrintControlFileByItsName) {
    qvtest::TempDir dir;
    // The ending .PMF makes the tool choose CQVXDocuments without --class. The parentheses are
    // harmless to the shell only because RunDump quotes the path.
    std::string path = dir.file("PRTCTRL(SYS).PMF");
    CQVXDocuments d;
    d.AddDocumentName(210010, "MAINA", "SUBX", "a/x1.xls");
    d.AddDocumentName(220010, "", "", "list2.xls");
    // Stores the document record at path, so it must succeed before there is anything to dump.
    ASSERT_TRUE(d.ReadWriteData(path, true));
    int status = 0;
    std::string out = RunDump(path, status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(out.rfind("CQVXDocuments", 0), 0u) << out;
    EXPECT_NE(out.find("a/x1.xls"), std::string::npos) << out;
    EXPECT_NE(out.find("list2.xls"), std::string::npos) << out;
}

TEST(QvDump, UsageAndUnknownClass) {
    qvtest::TempDir dir;
    // The file exists, so the run below is not refused merely because its input is missing.
    qvtest::WriteFile(dir.file("x.bin"), std::string(8, '\0'));
    int status = 0;
    std::string cmd =
        "'" + qvtest::BuildBinDir() + "/qvdump' --class NoSuchClass '" + dir.file("x.bin") + "' 2>&1";
    // std::system returns a wait status, not the bare exit code, so the test asks only for a value
    // other than zero.
    EXPECT_NE(std::system(cmd.c_str()), 0);
    // The empty name still counts as one argument, so the tool accepts the command form and then
    // has to fail on a file it cannot open.
    RunDump("", status);
    EXPECT_NE(status, 0);
}
