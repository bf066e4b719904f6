// qvexpand as its users run it: target lists of each kind expanded through
// the product's registry settings and catalogue, and the lists it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/registry/CQVXRegAccess.h"
#include "platform/fs/files.h"
#include "platform/fs/find.h"
#include "platform/process/process.h"
#include "platform/registry/registry.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "sysstore/CQVXSmfAccess.h"

namespace {

struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

// Runs the built program on a small source tree. The members are constructed before the
// constructor's body, so the registry import and the files it writes already find the temporary
// registry and folder in place.
class Expand : public ::testing::Test {
protected:
    Expand() {
        // The product folder of the sources holds the real catalogue.
        std::string text = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\";
        text += CQVXRegAccess::kProductKey;
        text += "]\n\"Product_Directory\"=\"" + qvtest::SourceDir() + "/product/\"\n";
        text += "\"VersionLevel\"=\"V40L40\"\n\"ProductType\"=hex:01\n\n";
        text += "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvane\\COBOL]\n\"Product_Directory\"=\"/opt/cobol/\"\n";
        EXPECT_EQ(platform::registry::ImportRegText(text), 0);
        // The contents are a mere "x", as the expected results rest on names and on which files
        // exist. CALC.cob has no SAI file beside it, which the failure test needs, and NOTE.txt is
        // picked up only when a test makes txt a copy extension.
        for (const char* f :
             {"src/PAY.cob", "src/PAY.sai", "src/EMP.cpy", "src/sub/CALC.cob", "src/NOTE.txt"})
            Touch(f);
    }
    // Creates the folders above the file first and returns the full path, ready for use in a list
    // or as an argument.
    std::string Touch(const std::string& relative, const std::string& bytes = "x") {
        const std::string path = dir.file(relative);
        platform::fs::MakeFolders(path.substr(0, path.rfind('/')));
        qvtest::WriteFile(path, bytes);
        return path;
    }
    // Writes every list to the same file, so a second call replaces the first list; run the
    // program before building the next one.
    std::string List(const std::vector<std::string>& lines) {
        std::string bytes;
        for (const std::string& l : lines) bytes += l + "\r\n";
        return Touch("list.txt", bytes);
    }
    // Puts "@" for the test folder in the standard output, so that the expected text is the same
    // on each run. The search restarts from the beginning and ends because "@" cannot contain the
    // folder's path. Error output is left as it is.
    Outcome Run(std::vector<std::string> args) {
        args.insert(args.begin(), qvtest::BuildBinDir() + "/qvexpand");
        const platform::process::RunResult r = platform::process::Run(args);
        std::string out = r.out;
        for (size_t at; (at = out.find(dir.str())) != std::string::npos;)
            out.replace(at, dir.str().size(), "@");
        return Outcome{r.exitCode, out, r.err};
    }
    // Covers both spellings of a list, quoted and bare.
    const std::vector<std::string> kExtensions = {"-e", "program=\"cob\"", "-e", "copy=cpy"};

    qvtest::TempRegistry registry;
    qvtest::TempDir dir;
    qvtest::TempDir temp;
    // Sends temporary files to a folder of their own, where a test can look for leftovers. It must
    // be declared after the folder whose path it takes.
    qvtest::ScopedEnv tmpdir{"TMPDIR", temp.str()};
};

TEST_F(Expand, FolderAndFilesForLists) {
    std::vector<std::string> args = kExtensions;
    args.insert(args.end(), {"-m", "3", List({"e", dir.file("src"), dir.file("src/sub/CALC.cob")})});
    const Outcome o = Run(args);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.exitCode, 0);
    // The folder gives only its direct files with a listed extension: NOTE.txt and PAY.sai are
    // left out, and CALC.cob in the subfolder appears once, through its own line.
    EXPECT_EQ(o.out,
              "list e, run mode 3, expand mode 3, start type 4, creation type 1, flags 2\n"
              "selected 3 @/src\n"
              "selected 1 @/src/sub/CALC.cob\n"
              "entry 1 4 @/src/EMP.cpy\n"
              "entry 1 1 @/src/PAY.cob\n"
              "entry 1 1 @/src/sub/CALC.cob\n"
              "source 1 @/src/EMP.cpy\n"
              "source 1 @/src/PAY.cob\n"
              "source 1 @/src/sub/CALC.cob\n");
}

TEST_F(Expand, ProjectForAProgramDatabase) {
    const std::string prj =
        Touch("pay.prj", "QVPROJECT\nSaiOutput=yes\nProgram=src/PAY.cob\nSource=src/EMP.cpy\n");
    std::vector<std::string> args = kExtensions;
    // The digit before each path marks its role: "0" comes out as selected type 1 and "1" as type
    // 0. In run mode 0 only the program becomes an entry, with its SAI file.
    args.push_back(List({"1", prj, "yes", "0" + dir.file("src/PAY.cob"), "1" + dir.file("src/EMP.cpy")}));
    Outcome o = Run(args);
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.out,
              "list 1, run mode 0, expand mode 0, start type 1, creation type 2, flags 1\n"
              "selected 1 @/src/PAY.cob\n"
              "selected 0 @/src/EMP.cpy\n"
              "entry 1 1 @/src/PAY.cob > @/src/PAY.sai\n"
              "source 1 @/src/PAY.cob\n");

    // The same project selected by its file.
    args.back() = List({"e", prj});
    o = Run(args);
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.out,
              "list e, run mode 0, expand mode 0, start type 4, creation type 1, flags 1\n"
              "selected 4 @/pay.prj\n"
              "entry 1 1 @/src/PAY.cob > @/src/PAY.sai\n"
              "source 1 @/src/PAY.cob\n");
    EXPECT_TRUE(platform::fs::FindFiles(temp.str(), "*.tmp").empty());  // the project's list is gone
}

TEST_F(Expand, TeamEnvironmentForACopyLibrary) {
    const std::string env =
        Touch("team.env", "QVTEAM\n[Team DEV]\n[Product PAY]\nFolder=src\nFile=src/sub/CALC.cob\n");
    std::vector<std::string> args = kExtensions;
    // The product names the src folder and CALC.cob, but run mode 1 leaves only the copy file as
    // an entry.
    args.insert(args.end(), {"-m", "1", List({"3", env, "DEV", "MAIN", "$PAY"})});
    const Outcome o = Run(args);
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.out,
              "list 3, run mode 1, expand mode 1, start type 3, creation type 1, flags 2\n"
              "selected 5 $PAY\n"
              "entry 1 4 @/src/EMP.cpy\n"
              "source 1 @/src/EMP.cpy\n");
}

TEST_F(Expand, ExtensionsFromASystemFile) {
    CQVXSysManage system;
    CQVXSysOpSourceExt* ext = system.GetSysOption()->GetSysOpSourceExt();
    ext->SetCobolFileExt("\"cob\",\"cbl\"");
    ext->SetCobolCopyExt("\"cpy\"");
    const std::string smf = dir.file("SYS1.smf");
    {
        // The block closes the file before the program opens it.
        CQVXSmfAccess access;
        ASSERT_EQ(access.OpenSmf(smf.c_str(), CQVXSmfAccess::modeCreate, 1), 0);
        ASSERT_EQ(access.WriteSmf(&system), 0);
        access.CloseSmf();
    }
    // The copy list from the command line replaces the stored "cpy", so NOTE.txt is an entry and
    // EMP.cpy is not, while the stored program list still selects PAY.cob.
    const Outcome o = Run({"-s", smf, "-e", "copy=txt", "-m", "2", List({"2", dir.file("src")})});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.out,
              "list 2, run mode 2, expand mode 3, start type 2, creation type 1, flags 2\n"
              "selected 3 @/src\n"
              "entry 1 4 @/src/NOTE.txt\n"
              "entry 1 1 @/src/PAY.cob\n"
              "source 1 @/src/NOTE.txt\n"
              "source 1 @/src/PAY.cob\n");
    EXPECT_EQ(Run({"-s", dir.file("missing.smf"), List({"2"})}).exitCode, 1);
}

TEST_F(Expand, FailuresTellTheCatalogueText) {
    Outcome o = Run({dir.file("missing.txt")});
    EXPECT_EQ(o.exitCode, 1);
    // The refusal comes before the first line is printed, so the output stays empty.
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err,
              "qvexpand: the target list was refused\n"
              "種別：エラー\n内容：\n対象資産の一覧ファイルを開けませんでした。\n補足：\n");

    // A source without its SAI file stops a program database.
    o = Run({"-e", "program=cob", List({"1", dir.file("p.prj"), "yes", "0" + dir.file("src/sub/CALC.cob")})});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_NE(o.err.find("qvexpand: the expansion failed\n"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("資産のSAIファイルを開けませんでした。"), std::string::npos) << o.err;
}

TEST_F(Expand, UsageErrors) {
    // None of these files has to exist, since the command line is judged before the list is
    // opened. The cases cover a wrong number of files, a missing value, numbers out of range or
    // unreadable, a list without "=", an unknown kind and an unknown option.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"-m"},
        {"-m", "5", "l.txt"},
        {"-x", "x", "l.txt"},
        {"-e", "copy", "l.txt"},
        {"-e", "deck=cob", "l.txt"},
        {"a.txt", "b.txt"},
        {"-q", "1", "l.txt"},
    };
    for (const auto& args : bad) {
        const Outcome o = Run(args);
        EXPECT_EQ(o.exitCode, 2) << (args.empty() ? "" : args[0]);
        // The unknown kind gets a message of its own instead of the usage text, so only the
        // program's name is looked for.
        EXPECT_NE(o.err.find("qvexpand"), std::string::npos);
    }
}

}  // namespace
