// qvdump on intermediate document objects: the class found from the
// document number, the base part and the rows of a list.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "docdata/base/CQVXUtyDocCover.h"
#include "docdata/lists/CQVXListDocMod.h"
#include "platform/archive/byte_stream.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

namespace {

// Runs the built qvdump through the shell and returns what it printed, with the exit code in
// status. The arguments are inserted unquoted so that a caller can pass options as well; paths
// must therefore come already quoted.
std::string RunDumpOf(const std::string& arguments, int& status) {
    // Standard error is merged into the pipe, which lets the tests look for error messages in the
    // same string.
    std::string command = "'" + qvtest::BuildBinDir() + "/qvdump' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.append(buffer, n);
    // Comes after reading to the end of the output: pclose waits for the command to finish and
    // yields its wait status, not the plain exit code.
    int rc = pclose(pipe);
    // Extracts the exit code from the wait status. A command ended by a signal gives -1, which
    // cannot be mistaken for the tool's own 0, 1 or 2.
    status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

// Stores a document as the engine does: its body alone.
void StoreDocument(platform::archive::Object& doc, const std::string& path) {
    // Calling Serialize directly writes no class entry, so the reader has to find the class from
    // the document number or from --class.
    platform::archive::FileStream file(path, platform::archive::FileStream::modeCreate);
    platform::archive::Archive ar(file, platform::archive::Archive::store);
    doc.Serialize(ar);
    ar.Close();
}

void ExpectLines(const std::string& out, std::initializer_list<const char*> lines) {
    // EXPECT rather than ASSERT, so one run reports every missing line. Only presence is tested,
    // not the order of the lines.
    for (const char* line : lines) EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
}

}  // namespace

TEST(QvDumpDocuments, ListFoundByItsNumber) {
    qvtest::TempDir dir;
    std::string path = dir.file("W~QV00003.qvo");
    CQVXListDocMod list;
    // This number is what leads qvdump to CQVXListDocMod, as the command names no class.
    list.SetDocumentNum(220020);
    list.SetTargetName("SYS");
    // Starts a new row, and the setters after it fill that row: MAINB ends up in [0] and, after
    // the second AddData, SUBA in [1].
    list.AddData();
    list.SetBaseName("MAINB");
    list.SetProgType(1);
    // The line break inside the text must come out escaped as \x0D\x0A, so that a value never
    // spreads over several output lines.
    list.SetJpn(platform::text::sjis("主\r\n処理"));
    list.AddCommentData("SHORT-NAME", "x");
    list.AddData();
    list.SetBaseName("SUBA");
    StoreDocument(list, path);
    int status = 0;
    std::string out = RunDumpOf("'" + path + "'", status);
    ASSERT_EQ(status, 0) << out;
    // rfind with position 0 can match only at the very start, so this checks that the output
    // begins with the class heading.
    EXPECT_EQ(out.rfind("CQVXListDocMod (schema 1)\n", 0), 0u) << out;
    ExpectLines(out, {
                         "  TargetName = \"SYS\"\n",
                         "  DocumentNum = 220020\n",
                         "  rows: 2\n",
                         "    [0]\n",
                         "      BaseName = \"MAINB\"\n",
                         "      ProgType = 1\n",
                         "      Jpn = \"主\\x0D\\x0A処理\"\n",
                         "      CommentNames: 1\n",
                         "        [0] \"SHORT-NAME\"\n",
                         "    [1]\n",
                         "      BaseName = \"SUBA\"\n",
                     });
}

TEST(QvDumpDocuments, CoverAndExplicitClass) {
    qvtest::TempDir dir;
    CQVXUtyDocCover cover;
    cover.SetDocumentNum(110020);
    cover.SetInf(2, platform::text::sjis("人事"));
    // The capital extension checks that .qvo is recognised regardless of case.
    std::string path = dir.file("W~QV00001.QVO");
    StoreDocument(cover, path);
    int status = 0;
    std::string out = RunDumpOf("'" + path + "'", status);
    ASSERT_EQ(status, 0) << out;
    ExpectLines(out, {"CQVXUtyDocCover (schema 1)\n", "  CoverKind = 2\n", "  CoverText = \"人事\"\n"});

    // Any name with the class given.
    std::string other = dir.file("cover.bin");
    // The same body under an extension that tells the tool nothing, so the class must be given on
    // the command line.
    StoreDocument(cover, other);
    out = RunDumpOf("--class CQVXUtyDocCover '" + other + "'", status);
    ASSERT_EQ(status, 0) << out;
    ExpectLines(out, {"  CoverKind = 2\n"});
}

TEST(QvDumpDocuments, UnknownNumberOrDamage) {
    qvtest::TempDir dir;
    CQVXDocData doc;
    // A number with no document class behind it: the file is readable, but the tool must refuse it
    // with status 1.
    doc.SetDocumentNum(999999);
    std::string path = dir.file("W~QV00002.qvo");
    StoreDocument(doc, path);
    int status = 0;
    std::string out = RunDumpOf("'" + path + "'", status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("not a document object"), std::string::npos) << out;

    // A list cut short after its base part.
    CQVXListDocMod list;
    list.SetDocumentNum(220020);
    list.AddData();
    StoreDocument(list, path);
    std::string bytes = qvtest::ReadFile(path);
    // Overwrites the first file with a list that lacks its last 6 bytes. The checks ask only for
    // status 1 and the tool's message prefix, leaving the exact wording open.
    qvtest::WriteFile(path, bytes.substr(0, bytes.size() - 6));
    out = RunDumpOf("'" + path + "'", status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("qvdump:"), std::string::npos) << out;
}
