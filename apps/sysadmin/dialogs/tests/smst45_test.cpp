// The system structure node dialog: its checks on OK in their order, the
// folder browser, the database list, the limits of its fields, and what OK
// and Cancel leave in it.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <optional>

#include "apps/sysadmin/dialogs/CQVXSmst45Dlg.h"
#include "apps/sysadmin/dialogs/tests/struct_fixture.h"
#include "platform/fs/path.h"
#include "sysstore/CQVXSysManage.h"

using namespace structtest;
using D = CQVXSmst45Dlg;

namespace {

// Puts the test folder in place of each {T}, three characters long: with root /tmp/x, "{T}/A"
// becomes "/tmp/x/A". The search restarts from the beginning after each replacement, so the root
// itself must not contain {T}, or the loop would not end.
std::string Replace(std::string text, const std::string& root) {
    for (size_t at = text.find("{T}"); at != std::string::npos; at = text.find("{T}"))
        text.replace(at, 3, root);
    return text;
}

// The dialogs get pointers to the system, the parent node and the host kept here. As members these
// outlive the dialogs, which are locals of the test bodies, and googletest builds a new fixture
// for each case, so recorded messages do not carry over.
class Smst45Test : public ::testing::Test {
protected:
    Smst45Test() {
        // SUB lies inside A for the nesting and parent checks, while B and C are unrelated
        // siblings.
        for (const char* sub : {"A", "A/SUB", "B", "C"}) fs::create_directories(dir.path() / sub);
        root = dir.str();
        parent.SetId("PAY");
        // One local object is added under two ids and is gone when the constructor ends, so the
        // fixture relies on the parent keeping copies. SUB1 and SUB2 are then the ids already
        // taken below PAY.
        CQVXSysStruct child;
        child.SetId("SUB1");
        parent.AddLow(&child);
        child.SetId("SUB2");
        parent.AddLow(&child);
    }

    // Gives a dialog the common starting values and must run before the dialog is opened. A test
    // that needs another position or current folder sets it again afterwards.
    void Prepare(D& d, int mode, int kind, int linkMode) {
        d.SetMode(mode);
        d.SetItemKind(kind);
        d.SetLinkMode(linkMode);
        d.SetSysManage(&sys);
        // A root node has nothing above it, so it gets no parent and neither sibling ids nor
        // parent folders to be checked against.
        d.SetParentNode(kind == D::kindRoot ? nullptr : &parent);
        d.SetPosition("PAY/SUB1");
        d.SetCurrentFolder(root);
    }

    // A nonzero linked value marks the database as already tied to a node, which keeps it out of
    // the list unless it is the current link of the node being edited.
    void AddDb(const std::string& path, uint8_t linked) {
        CQVXDatabase db;
        db.SetDatabase(path);
        db.SetSysStructType(linked);
        sys.AddDb(&db);
    }

    qvtest::TempDir dir;
    std::string root;
    CQVXSysManage sys;
    CQVXSysStruct parent;
    RecordingHost host;
};

// One press of OK: what the dialog is given, what is typed, and what must follow. An empty message
// means that OK is accepted, and then the filled text and the focus are not looked at, which is
// why those cases carry 0 as focus.
struct OkCase {
    const char* name;
    int mode;
    int kind;
    const char* givenId;
    // This differs from an empty string, which would clear the edit.
    std::optional<std::string> typedId;  // nothing: the given id stays
    std::string folders;                 // the asset folder edit ({T}: the test folder)
    std::string parentFolders;           // the parent's asset folders
    const char* message;                 // "" when OK closes the dialog
    std::string filled;                  // the text shown with the message, "" for a plain one
    int focus;
};

// Found by googletest through the argument type, so a failing case is reported by its name and not
// as raw bytes.
void PrintTo(const OkCase& c, std::ostream* os) {
    *os << c.name;
}

class Smst45OkTest : public Smst45Test, public ::testing::WithParamInterface<OkCase> {};

// An absolute folder of 256 bytes (none such exists).
const std::string kLong256 = "/" + std::string(255, 'x');

// Types the values, presses OK once and compares the outcome. A refusal must show exactly one
// message, put the focus on the control at fault and leave the stored id alone.
TEST_P(Smst45OkTest, ChecksInOrder) {
    const OkCase& c = GetParam();
    // The parent's folders are set before the dialog opens, since OK compares the typed folders
    // with them.
    parent.SetLinkDbSource(Replace(c.parentFolders, root));
    D d(&host);
    Prepare(d, c.mode, c.kind, D::linkFolder);
    d.SetId(c.givenId);
    QWidget* focused = nullptr;
    const int result = RunWith(d, [&](platform::ui::Dialog& dlg) {
        if (c.typedId) Type(dlg, D::IDC_ID, *c.typedId);
        // The folder edit is written in every case, so an empty string here really means an empty
        // list.
        Type(dlg, D::IDC_FOLDER, Replace(c.folders, root));
        platform::ui::ClickControl(&dlg, platform::ui::IDOK);
        // The focus is read inside the script, straight after the click, while the refused dialog
        // is still open.
        focused = dlg.focusWidget();
    });
    // Accepted cases stop here, because the checks below describe a refusal.
    if (std::string(c.message).empty()) {
        EXPECT_EQ(result, platform::ui::IDOK);
        EXPECT_TRUE(host.messages.empty());
        return;
    }
    EXPECT_EQ(result, platform::ui::IDCANCEL) << "the dialog stays open";
    EXPECT_EQ(host.messages, std::vector<std::string>{c.message});
    // The test has to stop if this fails, as the next line reads the first element.
    ASSERT_EQ(host.texts.size(), 1u);
    EXPECT_EQ(host.texts[0], c.filled);
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(platform::ui::ControlId(focused), c.focus);
    EXPECT_EQ(d.GetId(), c.givenId) << "a refused OK stores nothing";
}

// These two messages name the field at fault, so their cases compare the complete text and not
// just the message id.
const std::string kIdText = Filled("MS_COM_0111", sjis("システムID"));
const std::string kRepeatText = Filled("MS_COM_0113", sjis("資産格納場所"));

// The folder cases use the id N1, which is neither SUB1 nor SUB2, so they get past the id checks.
// Quoted folders may stand side by side or be separated by blanks, but a comma between them is
// malformed. With a parent folder {T}/A, the folder {T}/A/SUB is accepted, while {T}/B and {T}/A
// itself are refused. The length limit applies to a single folder without its quotes: the slash
// and 255 letters make 256 bytes, and one more letter is too long even inside quotes.
INSTANTIATE_TEST_SUITE_P(
    Cases, Smst45OkTest,
    ::testing::Values(
        OkCase{"AddEmptyId", D::modeAdd, D::kindSubsystem, "", "", "", "", "MS_ADM_0114", "", D::IDC_ID},
        OkCase{"AddTakenId", D::modeAdd, D::kindSubsystem, "", "SUB2", "", "", "MS_ADM_0115", "", D::IDC_ID},
        OkCase{"AddNewId", D::modeAdd, D::kindSubsystem, "", "SUB3", "", "", "", "", 0},
        OkCase{"ThirtyBytes", D::modeAdd, D::kindProcess, "", std::string(30, 'P'), "", "", "", "", 0},
        OkCase{"ChangeEmptyId", D::modeChange, D::kindSubsystem, "", std::nullopt, "", "", "MS_ADM_0114", "",
               D::IDC_ID},
        // The node keeps its own id: that is no repeat.
        OkCase{"ChangeOwnId", D::modeChange, D::kindSubsystem, "SUB1", std::nullopt, "", "", "", "", 0},
        OkCase{"ChangeRootEmptyId", D::modeChange, D::kindRoot, "", std::nullopt, "", "", "", "", 0},
        OkCase{"IdWithStar", D::modeAdd, D::kindSubsystem, "", "A*B", "", "", "MS_COM_0111", kIdText,
               D::IDC_ID},
        OkCase{"IdWithBlank", D::modeAdd, D::kindSubsystem, "", "A B", "", "", "MS_COM_0111", kIdText,
               D::IDC_ID},
        OkCase{"IdWithKanji", D::modeAdd, D::kindSubsystem, "", sjis("経理"), "", "", "MS_COM_0111", kIdText,
               D::IDC_ID},
        // The id is checked before the folders.
        OkCase{"IdBeforeFolder", D::modeAdd, D::kindSubsystem, "", "", "\"x", "", "MS_ADM_0114", "",
               D::IDC_ID},
        OkCase{"FolderMalformed", D::modeAdd, D::kindSubsystem, "", "N1", "\"{T}/A\",\"{T}/B\"", "",
               "MS_ADM_0108", "", D::IDC_FOLDER},
        OkCase{"FolderOpenQuote", D::modeAdd, D::kindSubsystem, "", "N1", "\"{T}/A", "", "MS_ADM_0108", "",
               D::IDC_FOLDER},
        OkCase{"FolderRepeated", D::modeAdd, D::kindSubsystem, "", "N1", "\"{T}/A\"\"{T}/A\"", "",
               "MS_COM_0113", kRepeatText, D::IDC_FOLDER},
        OkCase{"FolderMissing", D::modeAdd, D::kindSubsystem, "", "N1", "{T}/NONE", "", "MS_COM_0102", "",
               D::IDC_FOLDER},
        // 256 bytes pass the length check (and then miss); 257 are too long.
        OkCase{"Folder256", D::modeAdd, D::kindSubsystem, "", "N1", kLong256, "", "MS_COM_0102", "",
               D::IDC_FOLDER},
        OkCase{"Folder257", D::modeAdd, D::kindSubsystem, "", "N1", kLong256 + "y", "", "MS_COM_0105", "",
               D::IDC_FOLDER},
        OkCase{"QuotedItem257", D::modeAdd, D::kindSubsystem, "", "N1", "\"" + kLong256 + "y\"", "",
               "MS_COM_0105", "", D::IDC_FOLDER},
        OkCase{"FolderNested", D::modeAdd, D::kindSubsystem, "", "N1", "\"{T}/A\"\"{T}/A/SUB\"", "",
               "MS_ADM_0123", "", D::IDC_FOLDER},
        OkCase{"FolderOutsideParent", D::modeAdd, D::kindProcess, "", "N1", "{T}/B", "{T}/A", "MS_ADM_0124",
               "", D::IDC_FOLDER},
        OkCase{"ParentFolderItself", D::modeAdd, D::kindProcess, "", "N1", "{T}/A", "{T}/A", "MS_ADM_0124",
               "", D::IDC_FOLDER},
        OkCase{"FolderInsideParent", D::modeAdd, D::kindProcess, "", "N1", "{T}/A/SUB", "{T}/A", "", "", 0},
        OkCase{"RelativeFolder", D::modeAdd, D::kindSubsystem, "", "N1", "A/SUB", "", "MS_COM_0117", "",
               D::IDC_FOLDER},
        OkCase{"TwoFolders", D::modeAdd, D::kindSubsystem, "", "N1", " \"{T}/A\"  \"{T}/B\" ", "", "", "",
               0}),
    [](const ::testing::TestParamInfo<OkCase>& info) { return std::string(info.param.name); });

// Two dialogs are needed, since the database list and the folder edit are enabled in different
// link modes.
TEST_F(Smst45Test, OkStoresTheFieldsAndTheNormalisedFolders) {
    AddDb(root + "/DB1.dbm", 0);
    D d(&host);
    Prepare(d, D::modeAdd, D::kindSubsystem, D::linkDatabase);
    const int result = RunWith(d, [&](platform::ui::Dialog& dlg) {
        Type(dlg, D::IDC_ID, "SUB3");
        Type(dlg, D::IDC_NAME, sjis("給与計算"));
        dlg.GetDlgItemAs<QPlainTextEdit>(D::IDC_OUTLINE)->setPlainText(QString("line 1\nline 2"));
        // Entry 0 stands for no database, so the only database added is entry 1.
        dlg.GetDlgItemAs<QComboBox>(D::IDC_DATABASE)->setCurrentIndex(1);
        platform::ui::ClickControl(&dlg, platform::ui::IDOK);
    });
    ASSERT_EQ(result, platform::ui::IDOK);
    EXPECT_EQ(d.GetId(), "SUB3");
    EXPECT_EQ(d.GetName(), sjis("給与計算"));
    // The edit works with plain line feeds, but the stored outline has CR LF.
    EXPECT_EQ(d.GetOutline(), "line 1\r\nline 2");
    EXPECT_EQ(d.GetLinkDb(), root + "/DB1.dbm");

    D f(&host);
    Prepare(f, D::modeAdd, D::kindSubsystem, D::linkFolder);
    ASSERT_EQ(RunWith(f,
                      [&](platform::ui::Dialog& dlg) {
                          Type(dlg, D::IDC_ID, "SUB4");
                          // Both folders carry a trailing slash, and B has a blank in front of its
                          // name. The stored list drops these and the blanks around the items, so
                          // "/ B/" becomes "/B" and the two quoted folders stand directly side by
                          // side.
                          Type(dlg, D::IDC_FOLDER, " \"" + root + "/A/\"  \"" + root + "/ B/\" ");
                          platform::ui::ClickControl(&dlg, platform::ui::IDOK);
                      }),
              platform::ui::IDOK);
    EXPECT_EQ(f.GetLinkDbSource(), "\"" + root + "/A\"\"" + root + "/B\"");
}

// The entry for no database has a visible caption, and this makes sure that the caption itself is
// not stored as a path.
TEST_F(Smst45Test, NoneIsReadBackAsNoDatabase) {
    AddDb(root + "/DB1.dbm", 1);
    D d(&host);
    Prepare(d, D::modeChange, D::kindSubsystem, D::linkDatabase);
    d.SetId("SUB1");
    // The database is marked as linked, so it is listed only because it is this node's own link.
    // It must therefore be set before the dialog opens.
    d.SetLinkDb(root + "/DB1.dbm");
    ASSERT_EQ(RunWith(d,
                      [&](platform::ui::Dialog& dlg) {
                          auto* box = dlg.GetDlgItemAs<QComboBox>(D::IDC_DATABASE);
                          EXPECT_EQ(box->currentIndex(), 1);
                          // Moving from the current link back to entry 0 is how a user removes the
                          // link.
                          box->setCurrentIndex(0);
                          EXPECT_EQ(platform::ui::FromQString(box->currentText()), sjis("なし"));
                          platform::ui::ClickControl(&dlg, platform::ui::IDOK);
                      }),
              platform::ui::IDOK);
    EXPECT_EQ(d.GetLinkDb(), "");
}

TEST_F(Smst45Test, CancelLeavesTheGivenValues) {
    D d(&host);
    Prepare(d, D::modeChange, D::kindProcess, D::linkFolder);
    d.SetId("P1");
    d.SetName("old name");
    d.SetOutline("a\r\nb");
    d.SetLinkDbSource(root + "/A");
    // The value 0 stands for leaving with Escape. The cast gives both elements the type int, which
    // the braced list needs. The same dialog object is opened twice, so the second round also
    // starts from values that survived the first.
    for (int button : {static_cast<int>(platform::ui::IDCANCEL), 0}) {
        const int result = RunWith(d, [&](platform::ui::Dialog& dlg) {
            Type(dlg, D::IDC_NAME, "new name");
            // Name, folder and outline are all changed, so a field copied back too early would
            // show up in the checks below.
            Type(dlg, D::IDC_FOLDER, root + "/B");
            dlg.GetDlgItemAs<QPlainTextEdit>(D::IDC_OUTLINE)->setPlainText("c");
            if (button)
                platform::ui::ClickControl(&dlg, button);
            else
                platform::ui::PressEscape(&dlg);
        });
        EXPECT_EQ(result, platform::ui::IDCANCEL);
        EXPECT_EQ(d.GetId(), "P1");
        EXPECT_EQ(d.GetName(), "old name");
        EXPECT_EQ(d.GetOutline(), "a\r\nb");
        EXPECT_EQ(d.GetLinkDbSource(), root + "/A");
    }
}

// In change mode the id is read-only and the focus starts on the name; in add mode the id can be
// edited and has the focus.
TEST_F(Smst45Test, ShowsTheGivenValuesAndThePosition) {
    D d(&host);
    Prepare(d, D::modeChange, D::kindProcess, D::linkFolder);
    d.SetId("P1");
    d.SetName("name");
    d.SetOutline("a\r\nb");
    d.SetLinkDbSource(root + "/A");
    RunWith(d, [&](platform::ui::Dialog& dlg) {
        EXPECT_EQ(platform::ui::FromQString(dlg.windowTitle()), sjis("システム構造設定（追加／変更）"));
        EXPECT_EQ(platform::ui::FromQString(dlg.GetDlgItemAs<QLabel>(D::IDC_POSITION)->text()), "PAY/SUB1");
        EXPECT_EQ(TextOf(dlg, D::IDC_ID), "P1");
        EXPECT_TRUE(dlg.GetDlgItemAs<QLineEdit>(D::IDC_ID)->isReadOnly());
        EXPECT_EQ(TextOf(dlg, D::IDC_NAME), "name");
        // The stored CR LF reaches the edit as a single line feed, the reverse of what OK does
        // when it stores the outline.
        EXPECT_EQ(dlg.GetDlgItemAs<QPlainTextEdit>(D::IDC_OUTLINE)->toPlainText(), QString("a\nb"));
        EXPECT_EQ(TextOf(dlg, D::IDC_FOLDER), root + "/A");
        EXPECT_EQ(platform::ui::ControlId(dlg.focusWidget()), static_cast<int>(D::IDC_NAME));
    });
    D add(&host);
    Prepare(add, D::modeAdd, D::kindSubsystem, D::linkFolder);
    // This overrides the position set by Prepare; an empty one is shown as the caption of the
    // system itself.
    add.SetPosition("");
    RunWith(add, [&](platform::ui::Dialog& dlg) {
        EXPECT_EQ(platform::ui::FromQString(dlg.GetDlgItemAs<QLabel>(D::IDC_POSITION)->text()),
                  sjis("システム"));
        EXPECT_FALSE(dlg.GetDlgItemAs<QLineEdit>(D::IDC_ID)->isReadOnly());
        EXPECT_EQ(platform::ui::ControlId(dlg.focusWidget()), static_cast<int>(D::IDC_ID));
    });
}

TEST_F(Smst45Test, IdIsTypedInUpperCaseAndFieldsStopAtTheirLimits) {
    D d(&host);
    Prepare(d, D::modeAdd, D::kindSubsystem, D::linkFolder);
    RunWith(d, [&](platform::ui::Dialog& dlg) {
        auto* id = dlg.GetDlgItemAs<QLineEdit>(D::IDC_ID);
        // Single key events are sent here, because the conversion to upper case is to be seen as
        // it happens during typing.
        QTest::keyClicks(id, "sub1a");
        EXPECT_EQ(TextOf(dlg, D::IDC_ID), "SUB1A");
        struct Limit {
            int id;
            size_t bytes;
        };
        // Each field is filled exactly to its limit and then with one byte more. The first shows
        // that nothing is cut too early, the second that the extra byte is dropped.
        for (const Limit& l : {Limit{D::IDC_ID, 30}, Limit{D::IDC_NAME, 60}, Limit{D::IDC_FOLDER, 2048}}) {
            Type(dlg, l.id, std::string(l.bytes, 'A'));
            EXPECT_EQ(TextOf(dlg, l.id).size(), l.bytes) << l.id;
            Type(dlg, l.id, std::string(l.bytes + 1, 'A'));
            EXPECT_EQ(TextOf(dlg, l.id).size(), l.bytes) << l.id;
        }
        // Double-byte characters count two bytes; none is cut in half.
        std::string name;
        // Thirty-one characters make 62 bytes, so the last one is dropped and 30 characters, or 60
        // bytes, remain.
        for (int i = 0; i < 31; ++i) name += sjis("名");
        Type(dlg, D::IDC_NAME, name);
        EXPECT_EQ(TextOf(dlg, D::IDC_NAME).size(), 60u);
        // The outline counts its line ends as CR LF.
        auto* outline = dlg.GetDlgItemAs<QPlainTextEdit>(D::IDC_OUTLINE);
        // Without line ends the limit is 7680 characters; the next text is one longer and loses
        // its last character.
        outline->setPlainText(QString(7680, 'o'));
        EXPECT_EQ(outline->toPlainText().size(), 7680);
        outline->setPlainText(QString(7681, 'o'));
        EXPECT_EQ(outline->toPlainText().size(), 7680);
        // The 7677 letters and a line end counted as two bytes make 7679, so the a still fits as
        // number 7680 and the b is dropped.
        outline->setPlainText(QString(7677, 'o') + "\nab");
        EXPECT_EQ(outline->toPlainText(), QString(7677, 'o') + "\na");
    });
}

// The expected state of the controls for one link mode on one platform. The database flag covers
// the label and the list, the folder flag the edit and the browse button. The folder label has no
// flag, because it follows the link mode alone.
struct LinkCase {
    int linkMode;
    int platform;
    bool group, database, folder;
};

void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << "link mode " << c.linkMode << " platform " << c.platform;
}

class Smst45LinkTest : public Smst45Test, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(Smst45LinkTest, EnablesWhatTheNodeMayLink) {
    const LinkCase& c = GetParam();
    // The platform is taken from the host, so it is set before the dialog is opened.
    host.platform = c.platform;
    D d(&host);
    Prepare(d, D::modeAdd, D::kindSubsystem, c.linkMode);
    RunWith(d, [&](platform::ui::Dialog& dlg) {
        auto enabled = [&](int id) { return dlg.GetDlgItem(id)->isEnabled(); };
        EXPECT_EQ(enabled(D::IDC_LINK_GROUP), c.group);
        EXPECT_EQ(enabled(D::IDC_DATABASE_LABEL), c.database);
        EXPECT_EQ(enabled(D::IDC_DATABASE), c.database);
        // On platform 1 the label stays enabled in folder mode although the edit and the button
        // beside it do not.
        EXPECT_EQ(enabled(D::IDC_FOLDER_LABEL), c.linkMode == D::linkFolder);
        EXPECT_EQ(enabled(D::IDC_FOLDER), c.folder);
        EXPECT_EQ(enabled(D::IDC_BROWSE), c.folder);
        auto* box = dlg.GetDlgItemAs<QComboBox>(D::IDC_DATABASE);
        // No database is added in this test, so a count of 1 is the entry for no database. It is
        // there in folder mode too, where the list is disabled; only a node that may link nothing
        // has an empty list.
        EXPECT_EQ(box->count(), c.linkMode == D::linkNone ? 0 : 1);
    });
}

// Platform 2 behaves like platform 0 here: the folder can be edited and browsed.
INSTANTIATE_TEST_SUITE_P(Modes, Smst45LinkTest,
                         ::testing::Values(LinkCase{D::linkFolder, 0, true, false, true},
                                           LinkCase{D::linkDatabase, 0, true, true, false},
                                           LinkCase{D::linkNone, 0, false, false, false},
                                           // Solaris: the folder can be neither typed nor browsed.
                                           LinkCase{D::linkFolder, 1, true, false, false},
                                           LinkCase{D::linkFolder, 2, true, false, true}));

// DB1 and DB3 are linked, DB2 and DB4 are free. A new node is offered only the free ones, a node
// linked to DB3 also sees its own database.
TEST_F(Smst45Test, DatabaseListOffersNoneThenTheUnlinkedAndTheCurrentLink) {
    AddDb(root + "/DB1.dbm", 1);
    AddDb(root + "/DB2.dbm", 0);
    AddDb(root + "/DB3.dbm", 1);
    AddDb(root + "/DB4.dbm", 0);
    // Opens a new dialog on every call and returns the entries it offers. An empty current link
    // means a node being added, any other a node being changed.
    auto entries = [&](const std::string& current, int* selected) {
        D d(&host);
        Prepare(d, current.empty() ? D::modeAdd : D::modeChange, D::kindSubsystem, D::linkDatabase);
        d.SetId("SUB1");
        d.SetLinkDb(current);
        std::vector<std::string> out;
        RunWith(d, [&](platform::ui::Dialog& dlg) {
            auto* box = dlg.GetDlgItemAs<QComboBox>(D::IDC_DATABASE);
            for (int i = 0; i < box->count(); ++i) out.push_back(platform::ui::FromQString(box->itemText(i)));
            *selected = box->currentIndex();
        });
        return out;
    };
    // QComboBox uses -1 for no selection, so -2 cannot be mistaken for an index read from the
    // list.
    int selected = -2;
    EXPECT_EQ(entries("", &selected),
              (std::vector<std::string>{sjis("なし"), root + "/DB2.dbm", root + "/DB4.dbm"}));
    EXPECT_EQ(selected, 0);
    // DB3 keeps its place between DB2 and DB4, which puts it at index 2 after the entry for no
    // database, while DB1 stays hidden as the link of another node.
    EXPECT_EQ(
        entries(root + "/DB3.dbm", &selected),
        (std::vector<std::string>{sjis("なし"), root + "/DB2.dbm", root + "/DB3.dbm", root + "/DB4.dbm"}));
    EXPECT_EQ(selected, 2);
}

// One press of the browse button, with the folder list before and after it. The paths may contain
// {T}, which the test replaces by its folder.
struct BrowseCase {
    const char* name;
    std::string list;           // the folder edit before
    std::string parentFolders;  // the parent's asset folders
    // No value means that the user cancels the folder browser.
    std::optional<std::string> chosen;
    std::string start;      // where the browser opens
    const char* message;    // "" for none
    std::string listAfter;  // the folder edit after
};

void PrintTo(const BrowseCase& c, std::ostream* os) {
    *os << c.name;
}

class Smst45BrowseTest : public Smst45Test, public ::testing::WithParamInterface<BrowseCase> {};

// The folder browser is replaced by a script that notes where it was asked to open and answers
// with the chosen folder. The case then compares that start, the messages and the resulting list.
TEST_P(Smst45BrowseTest, AddsTheChosenFolderOrRefusesIt) {
    const BrowseCase& c = GetParam();
    parent.SetLinkDbSource(Replace(c.parentFolders, root));
    D d(&host);
    Prepare(d, D::modeAdd, D::kindProcess, D::linkFolder);
    // Replaces the current folder set by Prepare, so that a start in {T}/C can only come from this
    // value and not from the list or the parent.
    d.SetCurrentFolder(root + "/C");
    std::string start;
    platform::ui::ClearFolderBrowseScripts();
    platform::ui::PushFolderBrowseScript([&](const platform::ui::FolderBrowseRequest& request) {
        start = request.startFolder;
        return c.chosen ? std::optional<std::string>(Replace(*c.chosen, root)) : std::nullopt;
    });
    // Browsing must not leave the process in another folder, so the value before is kept for
    // comparison.
    const std::string before = platform::fs::CurrentFolder();
    std::string after;
    RunWith(d, [&](platform::ui::Dialog& dlg) {
        Type(dlg, D::IDC_FOLDER, Replace(c.list, root));
        platform::ui::ClickControl(&dlg, D::IDC_BROWSE);
        // The list is read from the edit while the dialog is open, as nothing is confirmed with OK
        // here.
        after = TextOf(dlg, D::IDC_FOLDER);
    });
    platform::ui::ClearFolderBrowseScripts();
    EXPECT_EQ(platform::fs::CurrentFolder(), before) << "the current folder comes back";
    EXPECT_EQ(start, Replace(c.start, root));
    EXPECT_EQ(host.messages, std::string(c.message).empty() ? std::vector<std::string>{}
                                                            : std::vector<std::string>{c.message});
    EXPECT_EQ(after, Replace(c.listAfter, root));
}

const std::string kLongList = [] {
    // The root first: the browser opens there.
    std::string list = "\"/\"";
    // The loop stops at the first length of 2008 or more. The root takes 3 bytes, ten entries of 5
    // make 53, ninety of 6 make 593, and 203 of 7 end at 2014, which still fits the edit's limit
    // of 2048. The folder chosen in the case has 41 bytes and two quotes, and 2014 + 43 = 2057 is
    // too long.
    for (int i = 0; list.size() < 2048 - 40; ++i) list += "\"/L" + std::to_string(i) + "\"";
    return list;
}();

// The browser starts in the first listed folder, else in the parent's first, else in the current
// folder. A start folder that does not exist brings a message, but browsing goes on from the
// current folder and the choice is still added. The other messages here refuse the choice and
// leave the list as it was. A single folder is written without quotes; once a second one joins it,
// both are quoted, so {T}/NONE becomes "{T}/NONE""{T}/A".
INSTANTIATE_TEST_SUITE_P(
    Cases, Smst45BrowseTest,
    ::testing::Values(BrowseCase{"EmptyStartsInCurrentFolder", "", "", "{T}/A", "{T}/C", "", "{T}/A"},
                      BrowseCase{"EmptyStartsInParentsFirst", "", "\"{T}/A\"\"{T}/B\"", "{T}/A/SUB", "{T}/A",
                                 "", "{T}/A/SUB"},
                      BrowseCase{"StartsInFirstListed", "\"{T}/B\"\"{T}/A\"", "", "{T}/C", "{T}/B", "",
                                 "\"{T}/B\"\"{T}/A\"\"{T}/C\""},
                      BrowseCase{"MissingStartFolder", "{T}/NONE", "", "{T}/A", "{T}/C", "MS_ADM_0122",
                                 "\"{T}/NONE\"\"{T}/A\""},
                      BrowseCase{"Cancelled", "{T}/A", "", std::nullopt, "{T}/A", "", "{T}/A"},
                      BrowseCase{"Nests", "{T}/A", "", "{T}/A/SUB", "{T}/A", "MS_ADM_0123", "{T}/A"},
                      BrowseCase{"TooLongForEmptyList", "", "", "/" + std::string(256, 'x'), "{T}/C",
                                 "MS_COM_0105", ""},
                      BrowseCase{"ListWouldBeTooLong", kLongList, "", "/" + std::string(40, 'y'), "/",
                                 "MS_COM_ERR_0203", kLongList},
                      BrowseCase{"OutsideParent", "", "{T}/A", "{T}/B", "{T}/A", "MS_ADM_0124", ""},
                      BrowseCase{"AlreadyListed", "\"{T}/A\"\"{T}/B\"", "", "{T}/B", "{T}/A",
                                 "MS_DBM_ERR_0203", "\"{T}/A\"\"{T}/B\""}),
    [](const ::testing::TestParamInfo<BrowseCase>& info) { return std::string(info.param.name); });

// The key is sent to the dialog itself and not to the button, so the two recorded topics come from
// two separate routes.
TEST_F(Smst45Test, HelpButtonAndF1ShowTheTopic) {
    D d(&host);
    Prepare(d, D::modeAdd, D::kindSubsystem, D::linkFolder);
    RunWith(d, [&](platform::ui::Dialog& dlg) {
        platform::ui::ClickControl(&dlg, D::IDC_HELP);
        QTest::keyClick(&dlg, Qt::Key_F1);
    });
    EXPECT_EQ(host.help, (std::vector<std::string>{"HP_ADM_0413", "HP_ADM_0413"}));
}

}  // namespace

namespace {

// Nothing to start from: the browser opens where the process is, unasked.
TEST_F(Smst45Test, BrowseWithoutAnyStartFolderOpensInTheProcesssFolder) {
    D d(&host);
    Prepare(d, D::modeAdd, D::kindSubsystem, D::linkFolder);
    // The folder edit and the parent's folders are empty as well, so no source for a start folder
    // remains.
    d.SetCurrentFolder("");
    // The marker is no possible folder, so the test fails if the browser is never opened.
    std::string start = "<not asked>";
    platform::ui::ClearFolderBrowseScripts();
    platform::ui::PushFolderBrowseScript([&](const platform::ui::FolderBrowseRequest& request) {
        start = request.startFolder;
        return std::optional<std::string>(root + "/A");
    });
    std::string after;
    RunWith(d, [&](platform::ui::Dialog& dlg) {
        platform::ui::ClickControl(&dlg, D::IDC_BROWSE);
        after = TextOf(dlg, D::IDC_FOLDER);
    });
    platform::ui::ClearFolderBrowseScripts();
    // The browser is given the process's folder itself and not an empty path.
    EXPECT_EQ(start, platform::fs::CurrentFolder());
    // Having no start folder is not the same as having one that does not exist, so no message may
    // appear.
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(after, root + "/A");
}

}  // namespace
