// The document: opening checks, the element kinds of "DocType", saving
// through a whole new file, and the engine's error messages.
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>

#include "apps/grammar/tests/fixture_grammar.h"
#include "apps/grammar/tests/grammar_fixture.h"
#include "comment/grammar/FlxPattern.h"
#include "platform/inifile/inifile.h"

namespace grammartest {
namespace {

// Root passes file-mode checks through its capabilities; while this lives
// the calling thread does without them, so a folder that refuses writing
// refuses root as well. Without those capabilities it changes nothing.
class WithoutModeOverride {
public:
    // Saves the thread's capability sets and clears only the effective bits of the two overrides.
    // The permitted bits stay, which is what lets the destructor raise them again.
    WithoutModeOverride() {
        ok_ = ::syscall(SYS_capget, &header_, saved_) == 0;
        if (!ok_) return;
        // Version 3 of the interface spreads the capabilities over two 32-bit words.
        // CAP_DAC_OVERRIDE is number 1, so it sits in word 0 under mask 2.
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            lowered[CAP_TO_INDEX(cap)].effective &= ~CAP_TO_MASK(cap);
        // From here ok_ means that the lowered set is in force; if either call failed nothing was
        // changed and the destructor has nothing to restore.
        ok_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~WithoutModeOverride() {
        if (ok_) ::syscall(SYS_capset, &header_, saved_);
    }
    // A copy would restore the capabilities when it is destroyed, while the first object still
    // counts on them being lowered.
    WithoutModeOverride(const WithoutModeOverride&) = delete;
    WithoutModeOverride& operator=(const WithoutModeOverride&) = delete;
    bool ok() const { return ok_; }

private:
    // A pid of 0 means the calling thread.
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool ok_ = false;
};

class DocTest : public GrammarTest {
protected:
    std::string Fixture(const std::string& name = "g.crf") {
        const std::string path = dir.file(name);
        WriteFixtureGrammar(path);
        return path;
    }
    // Swaps the DocType value of the fixture text: "DATA" gives "DocType=DATA". The text must
    // contain the fixture's exact DocType entry, since replace() throws when find() comes back
    // with npos.
    static std::string WithDocType(std::string text, const std::string& docType) {
        const std::string from = "DocType=PROGRAM,DATA";
        text.replace(text.find(from), from.size(), "DocType=" + docType);
        return text;
    }
    std::vector<std::string> Folder() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path()))
            names.push_back(e.path().filename().string());
        // Directory order is unspecified, so the names are sorted before they are compared with a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(DocTest, ErrorCodesMapToTheirMessages) {
    // withText says whether the error's own text follows the message id. Code 1001 therefore shows
    // its path below, while the text given with 2010 is dropped.
    const struct {
        int code;
        const char* id;
        bool withText;
    } cases[] = {
        {1000, "MS_GRM_ERR_0026", true},  {1003, "MS_GRM_ERR_0029", true},  {1006, "MS_GRM_ERR_0032", true},
        {2000, "MS_GRM_ERR_0033", false}, {2009, "MS_GRM_ERR_0042", false}, {2010, "MS_GRM_ERR_0048", false},
        {2011, "MS_GRM_ERR_0049", false}, {3000, "MS_GRM_ERR_0052", false}, {4000, "MS_GRM_ERR_0043", false},
        {5000, "MS_GRM_ERR_0044", true},  {5001, "MS_GRM_ERR_0045", true},  {5002, "MS_GRM_ERR_0053", true},
    };
    for (const auto& c : cases) {
        std::string id;
        bool withText = false;
        EXPECT_TRUE(CFlxEditDoc::FlxErrorMessageId(c.code, id, withText)) << c.code;
        EXPECT_EQ(id, c.id) << c.code;
        EXPECT_EQ(withText, c.withText) << c.code;
    }
    std::string id;
    bool withText = false;
    // Code 0 and codes outside the table have no message, and ShowFlxError() answers 1 for code 0
    // without showing anything.
    EXPECT_FALSE(CFlxEditDoc::FlxErrorMessageId(0, id, withText));
    EXPECT_FALSE(CFlxEditDoc::FlxErrorMessageId(3001, id, withText));

    // This test never calls Start(), so it has to load the catalogues itself before messages are
    // shown.
    ASSERT_TRUE(app.LoadCatalogues());
    CFlxEditDoc doc;
    EXPECT_EQ(doc.ShowFlxError(FlxError(1001, "/x/g.crf")), 0);
    EXPECT_EQ(doc.ShowFlxError(FlxError(2010, "ignored")), 0);
    EXPECT_EQ(doc.ShowFlxError(FlxError(0, "")), 1);
    EXPECT_EQ(Shown(), (Messages{"MS_GRM_ERR_0027 /x/g.crf", "MS_GRM_ERR_0048"}));
}

TEST_F(DocTest, ADocTypeWithoutNamesIsRefusedAndEmptiesTheTree) {
    const std::string good = Fixture();
    // A good grammar is opened first, so that each refusal has to clear a tree, or at least leave
    // none behind.
    ASSERT_TRUE(Start({good}));
    for (const char* docType : {"", ",,,", ","}) {
        const std::string bad = dir.file("bad.crf");
        qvtest::WriteFile(bad, WithDocType(FixtureGrammarText(), docType));
        EXPECT_EQ(Doc()->OnOpenDocument(bad), 0) << docType;
        EXPECT_EQ(Shown(), Messages{"MS_GRM_ERR_0002"}) << docType;
        EXPECT_EQ(Tree()->topLevelItemCount(), 0);
        EXPECT_FALSE(Enabled(1049));
    }
    // The kinds of the first file do not linger into the next open.
    const std::string one = dir.file("one.crf");
    qvtest::WriteFile(one, WithDocType(FixtureGrammarText(), "DATA"));
    EXPECT_EQ(Doc()->OnOpenDocument(one), 1);
    EXPECT_EQ(Doc()->m_patterns.size(), 1u);
    // The root keeps the name g of the grammar given at the start, although one.crf was opened.
    EXPECT_EQ(TreeDump(), "g{DATA{項目説明}}");
}

TEST_F(DocTest, AnEmptyPieceOfDocTypeIsSkipped) {
    const std::string path = dir.file("g.crf");
    // The order of the names is reversed too, which shows that the tree follows DocType and not
    // the order of the sections.
    qvtest::WriteFile(path, WithDocType(FixtureGrammarText(), "DATA,,PROGRAM"));
    ASSERT_TRUE(Start({path}));
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(TreeDump(), "g{DATA{項目説明} PROGRAM{機能 作成者 履歴{日付 内容}}}");
}

TEST_F(DocTest, OpenRefusesOtherExtensions) {
    const std::string path = dir.file("g.txt");
    WriteFixtureGrammar(path);
    ASSERT_TRUE(Start({path}));
    EXPECT_EQ(Shown(), Messages{"MS_GRM_ERR_0026 " + path});
    EXPECT_EQ(Tree()->topLevelItemCount(), 0);
}

TEST_F(DocTest, ALowerCaseIniIsOpenedAndSaved) {
    const std::string path = Fixture("g.ini");
    ASSERT_TRUE(Start({path}));
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Doc()->OnSaveDocument(path), 1);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(DocTest, ASaveRefusedForItsExtensionLeavesNoFile) {
    ASSERT_TRUE(Start({Fixture()}));
    const std::string txt = dir.file("out.txt");
    EXPECT_EQ(Doc()->OnSaveDocument(txt), 0);
    EXPECT_EQ(Shown(), Messages{"MS_GRM_ERR_0003"});
    EXPECT_FALSE(fs::exists(txt));
    // Listing the whole folder also catches a temporary file left under another name.
    EXPECT_EQ(Folder(), std::vector<std::string>{"g.crf"});
}

TEST_F(DocTest, SavingWritesAWholeNewFileOverTheOld) {
    const std::string path = Fixture();
    // A key of a keyword that is gone, and a stray section.
    qvtest::WriteFile(path, FixtureGrammarText() + "[PROGRAM.旧]\r\nElementType=ITSELF\r\n");
    ASSERT_TRUE(Start({path}));
    EXPECT_EQ(Doc()->OnSaveDocument(path), 1);
    const std::string saved = qvtest::ReadFile(path);
    // The section belongs to no keyword in the tree, so it disappears because the file is built
    // anew and not patched.
    EXPECT_EQ(saved.find(sjis("[PROGRAM.旧]")), std::string::npos);
    EXPECT_NE(saved.find("DocType=PROGRAM,DATA\r\n"), std::string::npos);
    EXPECT_EQ(Folder(), std::vector<std::string>{"g.crf"}) << "no temporary file stays";
    // The saved file opens to the same tree.
    EXPECT_EQ(Doc()->OnOpenDocument(path), 1);
    EXPECT_EQ(TreeDump(), "g{PROGRAM{機能 作成者 履歴{日付 内容}} DATA{項目説明}}");
}

TEST_F(DocTest, ASaveIntoAFolderThatRefusesWritingKeepsTheOldFile) {
    const std::string path = Fixture();
    ASSERT_TRUE(Start({path}));
    // Write permission is taken away only after the grammar was opened; reading and searching the
    // folder still work.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    const std::string target = dir.file("new.crf");
    bool lowered = false;
    // Differs from both results of OnSaveDocument(), so a save that was never tried is not taken
    // for a refused one.
    int saved = -1;
    {
        // The inner block limits the lowered capabilities to the save itself.
        const WithoutModeOverride asUser;
        lowered = asUser.ok();
        if (lowered) saved = Doc()->OnSaveDocument(target);
    }
    // Restored before the first assertion, since a failing ASSERT returns at once and would leave
    // a folder whose files cannot be removed.
    fs::permissions(dir.path(), fs::perms::owner_all);
    ASSERT_TRUE(lowered);
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(Shown(), Messages{"MS_GRM_ERR_0024 " + target});
    EXPECT_FALSE(fs::exists(target));
}

// A write that fails part way (the file-size limit stands in for a full
// disk, and holds for root too) leaves the old file as it was and no
// temporary file beside it.
TEST_F(DocTest, AWriteFailingPartWayKeepsTheOldFile) {
    const std::string path = Fixture();
    ASSERT_TRUE(Start({path}));
    const std::string target = dir.file("old.crf");
    const std::string old = "[_Environment]\r\nDocType=\"old\"\r\n";
    qvtest::WriteFile(target, old);

    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which would end the test program; when it is ignored
    // the write fails with an error that the save can handle.
    void (*previous)(int) = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again without privileges. The old file
    // has 31 bytes and was written before, so the limit of 64 affects only the new one.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const int result = Doc()->OnSaveDocument(target);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);

    // The limit and the signal handler are back in place by now, so test output written to a file
    // is not cut short.
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(Shown().empty());
    EXPECT_EQ(qvtest::ReadFile(target), old);
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().rfind("~qvgrammar", 0), std::string::npos) << entry.path();
}

TEST_F(DocTest, ALongDescriptionIsCutTo1023Bytes) {
    // 1023 bytes is the longest description kept whole; of 1100 the last 77 are dropped. The
    // letter d takes one byte, so bytes and characters agree.
    for (size_t length : {1023u, 1100u}) {
        std::string text = FixtureGrammarText();
        const std::string from = platform::text::FromUtf8("Description=\"販売管理の文法\"");
        text.replace(text.find(from), from.size(), "Description=\"" + std::string(length, 'd') + "\"");
        const std::string path = dir.file("d" + std::to_string(length) + ".crf");
        qvtest::WriteFile(path, text);
        // The first round has no view yet and starts the editor; the second opens its file in the
        // same document.
        if (!View())
            ASSERT_TRUE(Start({path}));
        else
            ASSERT_EQ(Doc()->OnOpenDocument(path), 1);
        EXPECT_EQ(Text(1056), std::string(1023, 'd')) << length;
    }
}

}  // namespace
}  // namespace grammartest
