// Document set files: their format, the files refused, the comparison after
// a run, the sets a system lists, and the registration dialog's checks.
#include <QLineEdit>

#include "apps/home/app/tests/home_fixture.h"
#include "apps/home/docsets/CQVXDocumentSetFile.h"
#include "apps/home/docsets/CQVXMakeDocSetDlg.h"
#include "platform/fs/native_name.h"

namespace {

using namespace hometest;

// Fixture for the document set tests. Each test writes sets into the folder of the system PAY,
// either through CQVXDocumentSetFile or as raw text, and checks the file's bytes, what is read
// back and which messages were shown. The three lists below are the content the tests share: keys
// and values belong together index by index, so both must change together.
class DocumentSetTest : public HomeTest {
protected:
    DocumentSetTest() { NewApp(); }

    // Where a set must lie: the system id, an underscore and the set's name in the system folder,
    // so "S" gives PAY_S.DSF. The tests build the path here, apart from GetFilePath, so that the
    // naming rule itself is tested.
    std::string SetPath(const std::string& name) const { return system.file("PAY_" + name + ".DSF"); }
    // Reads with a new object, so the result can only come from the file and not from anything the
    // writing object still holds.
    int Read(const std::string& name, std::vector<std::string>& docs, std::vector<std::string>& keys,
             std::vector<std::string>& values, int& subject) {
        CQVXDocumentSetFile set;
        set.SetName(name);
        return set.Read(docs, keys, values, subject);
    }

    const std::vector<std::string> docs{sjis("210040:モジュール構造図"), sjis("210010:モジュール定義")};
    const std::vector<std::string> keys{sjis("主体選択"), sjis("表紙出力"), sjis("出力先フォルダ")};
    const std::vector<std::string> values{sjis("プログラム主体:PROGRAM"), sjis("しない:OFF"), ""};
};

TEST_P(DocumentSetTest, ASetIsWrittenLineByLineAndReadBack) {
    CQVXDocumentSetFile set;
    set.SetName(sjis("月次"));
    EXPECT_EQ(set.GetFilePath(), SetPath(sjis("月次")));
    ASSERT_TRUE(set.Write(docs, keys, values, 1));
    EXPECT_EQ(qvtest::ReadFile(SetPath(sjis("月次"))),
              sjis("P\r\n*\r\n210040:モジュール構造図\r\n210010:モジュール定義\r\n*\r\n"
                   "主体選択=プログラム主体:PROGRAM\r\n表紙出力=しない:OFF\r\n出力先フォルダ=\r\n"));
    std::vector<std::string> d, k, v;
    int subject = 0;
    ASSERT_TRUE(Read(sjis("月次"), d, k, v, subject));
    EXPECT_EQ(subject, 1);
    EXPECT_EQ(d, docs);
    EXPECT_EQ(k, keys);
    EXPECT_EQ(v, values);
    // The second write goes over the existing file. The six bytes compared are the subject letter
    // with its line end and the first separator with its line end, so they also show that the file
    // was replaced and not appended to.
    ASSERT_TRUE(set.Write(docs, keys, values, 2));
    EXPECT_EQ(qvtest::ReadFile(SetPath(sjis("月次"))).substr(0, 6), "C\r\n*\r\n");
    EXPECT_TRUE(dialogs.messages().empty());
}

// Each refused case differs from a good file in one respect, such as the letter's case, a zero
// document number, an empty section or an absent separator. Two accepted cases mark the limits:
// plain line feeds are enough, and the output folder key may have an empty value although 表紙出力 may
// not.
TEST_P(DocumentSetTest, MalformedFilesAreRefusedWithTheirMessage) {
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {
        {"P\r\n*\r\n210040:モジュール構造図\r\n*\r\n出力先フォルダ=\r\n", true},
        {"C\n*\n210040:x\n*\n表紙出力=する:ON\n", true},
        {"p\r\n*\r\n210040:モジュール構造図\r\n*\r\n表紙出力=する:ON\r\n", false},
        {"P\r\n*\r\n0:モジュール構造図\r\n*\r\n表紙出力=する:ON\r\n", false},
        {"P\r\n*\r\n210040:モジュール構造図\r\n*\r\n表紙出力=\r\n", false},
        {"P\r\n*\r\n210040:モジュール構造図\r\n*\r\n=する:ON\r\n", false},
        {"P\r\n*\r\n210040:モジュール構造図\r\n*\r\n表紙出力\r\n", false},
        {"P\r\n*\r\n*\r\n表紙出力=する:ON\r\n", false},
        {"P\r\n*\r\n210040:モジュール構造図\r\n", false},
        {"P\r\n*\r\n210040:モジュール構造図\r\n*\r\n", false},
        {"P\r\n210040:モジュール構造図\r\n*\r\n表紙出力=する:ON\r\n", false},
        {"P", false},
    };
    for (const auto& c : cases) {
        qvtest::WriteFile(SetPath("S"), sjis(c.text));
        dialogs.Clear();
        // The document list starts with an entry, so the check for empty lists below proves that a
        // refused read clears what the caller passed in.
        std::vector<std::string> d{"stale"}, k, v;
        int subject = 0;
        EXPECT_EQ(Read("S", d, k, v, subject), c.accepted ? 1 : 0) << c.text;
        if (c.accepted) {
            EXPECT_TRUE(Shown().empty()) << c.text;
        } else {
            EXPECT_EQ(Shown(), Messages({"MS_TOP_ERR_0290"})) << c.text;
            EXPECT_TRUE(d.empty() && k.empty() && v.empty()) << c.text;
        }
    }
    // An empty file is refused without a word; a missing one is reported.
    qvtest::WriteFile(SetPath("S"), "");
    dialogs.Clear();
    std::vector<std::string> d, k, v;
    int subject = 0;
    EXPECT_EQ(Read("S", d, k, v, subject), 0);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Read("NONE", d, k, v, subject), 0);
    EXPECT_EQ(Shown(), Messages({"MS_TOP_ERR_0410"}));
}

// Each case is held against the set written here with subject 1. Documents and settings are
// compared without regard to case, and documents without regard to order; a difference in content
// gives 1.
TEST_P(DocumentSetTest, TheComparisonAfterARunNamesEveryChange) {
    CQVXDocumentSetFile set;
    set.SetName("S");
    ASSERT_TRUE(set.Write(docs, keys, values, 1));
    auto lower = [](std::vector<std::string> v) {
        for (auto& s : v) s = platform::text::ToLowerAscii(s);
        return v;
    };
    std::vector<std::string> otherValue = values;
    otherValue[1] = sjis("する:ON");
    // The count stays at two while one entry differs, so a comparison of list lengths alone would
    // not notice this change.
    std::vector<std::string> replaced = docs;
    replaced[1] = sjis("210020:セクション構造図");
    std::vector<std::string> reordered{docs[1], docs[0]};
    const struct {
        const char* what;
        std::vector<std::string> docs, keys, values;
        int subject;
        int changed;
    } cases[] = {
        {"the same", docs, keys, values, 1, 0},
        {"the same but for case and order", reordered, lower(keys), lower(values), 1, 0},
        {"another subject", docs, keys, values, 2, 1},
        {"one document replaced by another", replaced, keys, values, 1, 1},
        {"a document fewer", {docs[0]}, keys, values, 1, 1},
        {"a value changed", docs, keys, otherValue, 1, 1},
        {"a setting fewer", docs, {keys[0], keys[1]}, {values[0], values[1]}, 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(set.IsChanged(c.docs, c.keys, c.values, c.subject), c.changed) << c.what;
    // A set that cannot be read is no change.
    set.SetName("GONE");
    dialogs.Clear();
    // Subject 2 would count as a change against the set S, so the 0 here comes from the failed
    // read and not from equal content.
    EXPECT_EQ(set.IsChanged(docs, keys, values, 2), 0);
    EXPECT_EQ(Shown(), Messages({"MS_TOP_ERR_0410"}));
}

TEST_P(DocumentSetTest, ASystemListsItsOwnSetsAndNotThoseOfASystemWhoseIdContinuesIt) {
    // The listing goes by file name: these files hold nothing but a subject line and are listed
    // all the same. PAYROLL_Z.DSF stays out because no underscore follows PAY.
    for (const char* name : {"PAY_A.DSF", "PAY_B.DSF", "PAY_X_1.DSF", "PAYROLL_Z.DSF"})
        qvtest::WriteFile(system.file(name), "P\r\n");
    std::vector<std::string> names;
    CQVXDocumentSetFile set;
    ASSERT_TRUE(set.GetSetNames(names));
    // The order in which the names are found is not part of the expectation, so they are sorted
    // before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "X_1"}));

    // Registering PAY_X beside PAY gives it its set.
    CQVXSystemList list;
    for (const char* id : {"PAY", "PAY_X"}) {
        CQVXEntrySystem entry;
        entry.SetSystemId(id);
        entry.SetFolder(system.str());
        list.AddEntrySystem(&entry);
    }
    list.SetActiveSystem("PAY");
    ASSERT_EQ(CQVXRegAccess().WriteSystemList(&list), 0);
    // The list still holds three names from the call above. The two expected now show that
    // GetSetNames replaces the content, and that PAY_X_1.DSF went to the longer id PAY_X.
    ASSERT_TRUE(set.GetSetNames(names));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
    list.SetActiveSystem("PAY_X");
    ASSERT_EQ(CQVXRegAccess().WriteSystemList(&list), 0);
    ASSERT_TRUE(set.GetSetNames(names));
    EXPECT_EQ(names, (std::vector<std::string>{"1"}));
}

class RegistrationTest : public DocumentSetTest {
protected:
    // Runs the dialog with the name typed into it; the messages shown while
    // OK was pressed and the dialog's result (0 while it stays open).
    int Register(const std::string& typed, const std::string& opened = {}, int ask = 1,
                 std::vector<int> answers = {}) {
        // The queued answers are set after Clear, and the hook does its work inside DoModal: it
        // types over the opening name, presses OK and notes whether the dialog is still visible. A
        // dialog that stayed open counts as 0 whatever DoModal returns later.
        CQVXMakeDocSetDlg dlg;
        dlg.m_strName = opened;
        dlg.m_bAskOverwrite = ask;
        dlg.m_saDocuments = docs;
        dlg.m_saKeys = keys;
        dlg.m_saValues = values;
        dialogs.Clear();
        for (int a : answers) dialogs.Answer(a);
        int stayed = 0;
        dialogs.OnDialog(CQVXMakeDocSetDlg::IDD, [&](platform::ui::Dialog& d) {
            d.GetDlgItemAs<QLineEdit>(CQVXMakeDocSetDlg::IDC_EDIT_NAME)
                ->setText(platform::ui::ToQString(typed));
            platform::ui::ClickControl(&d, platform::ui::IDOK);
            stayed = d.isVisible() ? 1 : 0;
        });
        const int result = dlg.DoModal();
        return stayed ? 0 : result;
    }
    // Puts the text in place of the first %s, or of the first %d when there is no %s. The message
    // must contain one of them: with neither, replace would throw.
    std::string Formatted(const char* id, const std::string& insert) const {
        std::string t = Text(id);
        t.replace(t.find("%s") != std::string::npos ? t.find("%s") : t.find("%d"), 2, insert);
        return t;
    }
};

TEST_P(RegistrationTest, TheNameChecks) {
    // Makes the whole path exactly 260 bytes long. With a 40 byte path for the empty name, for
    // example, the name gets 220 letters.
    const std::string tooLong(260 - SetPath("").size(), 'N');
    const struct {
        std::string name;
        std::vector<std::string> shown;
        bool written;
    } cases[] = {
        {"", {Text("MS_TOP_WAR_0270")}, false},
        {sjis("　設計書 "), {Text("MS_TOP_ERR_0280")}, false},
        {sjis("一覧表"), {Text("MS_TOP_ERR_0280")}, false},
        {"a/b", {Formatted("MS_TOP_ERR_0890", "\\ / ; , : * ? \" < > |")}, false},
        {"a|b", {Formatted("MS_TOP_ERR_0890", "\\ / ; , : * ? \" < > |")}, false},
        {tooLong, {Formatted("MS_TOP_ERR_0900", "1")}, false},
        {sjis("表ソ能"), {}, true},
        {"Trail ", {}, true},
    };
    // The characters of 表ソ能 have the backslash's byte as their second Shift-JIS byte, so this
    // accepted name shows that forbidden characters are sought by character and not by byte.
    // "Trail " shows that a trailing space is kept in the file name.
    for (const auto& c : cases) {
        EXPECT_EQ(Register(c.name), c.written ? platform::ui::IDOK : 0) << c.name;
        EXPECT_EQ(Shown(), c.shown) << c.name;
        EXPECT_EQ(fs::exists(platform::fs::NativePath(SetPath(c.name))), c.written) << c.name;
    }
}

TEST_P(RegistrationTest, AnExistingSetIsReplacedOnlyAsTheUserAgrees) {
    qvtest::WriteFile(SetPath("S"), "old");
    // Opened empty: MS_TOP_WAR_0260; No keeps the dialog and the file.
    EXPECT_EQ(Register("S", "", 1, {platform::ui::IDNO}), 0);
    EXPECT_EQ(Shown(), Messages({"MS_TOP_WAR_0260"}));
    EXPECT_EQ(qvtest::ReadFile(SetPath("S")), "old");
    // Opened with the set in use: MS_TOP_INF_0440 while asking is on.
    EXPECT_EQ(Register("S", "S", 1, {platform::ui::IDNO}), 0);
    EXPECT_EQ(Shown(), Messages({"MS_TOP_INF_0440"}));
    // With Yes the dialog ends with OK and the old text must be gone; the No just above left the
    // dialog open.
    EXPECT_EQ(Register("S", "S", 1, {platform::ui::IDYES}), platform::ui::IDOK);
    EXPECT_NE(qvtest::ReadFile(SetPath("S")), "old");
    // After the run's question, no second question.
    qvtest::WriteFile(SetPath("S"), "old");
    EXPECT_EQ(Register("S", "S", 0), platform::ui::IDOK);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(qvtest::ReadFile(SetPath("S")).substr(0, 3), "P\r\n");
}

HOME_TEST_ON_STARTING_SYSTEMS(DocumentSetTest);
HOME_TEST_ON_STARTING_SYSTEMS(RegistrationTest);

}  // namespace
