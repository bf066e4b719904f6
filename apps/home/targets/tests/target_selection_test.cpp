// The target selection: files, folders, projects and drops added through the
// scripted file dialogs, the same-name question, the update marks, the
// select commands, sorting, the OK rules and the result taken back with its
// update-time file.
#include <QCoreApplication>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>
#include <ctime>

#include "apps/home/app/tests/home_fixture.h"
#include "apps/home/runs/CQVXResourceManegementFile.h"
#include "apps/home/targets/CQVXConfirmToChangeResDlg.h"
#include "apps/home/targets/CQVXSelectResourceDlg.h"
#include "apps/home/targets/QVXTargetSelection.h"
#include "apps/testsupport/real_run.h"
#include "platform/fs/files.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/folder_dialog.h"
#include "platform/ui/shell_open.h"
#include "sysstore/CQVXSysOpSourceExt.h"

namespace hometest {
namespace {

namespace ui = platform::ui;
using Dlg = CQVXSelectResourceDlg;

// The stored form of "never output yet", as it stands in m_Times, in the state and in the
// update-time file. The list does not show this text: its previous-time column shows Never() for
// such a row, so a test must compare rows with Never() and times with kNever.
const std::string kNever = "9999/99/99 99:99:99";

// A local time as the list writes it, and the file given that time.
std::time_t LocalTime(int y, int mo, int d, int h, int mi, int s) {
    // The fields of std::tm are offsets: 2024/05/06 is stored as year 124 and month 4. Forgetting
    // either shift gives a valid but different date.
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // -1 lets mktime work out daylight saving for the date itself. With the 0 left by the
    // initialiser, a summer date in a zone with daylight saving would come out an hour away from
    // the written time.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}
void Touch(const std::string& path, std::time_t t) {
    // ASSERT_TRUE needs a function returning void, and a failure leaves just Touch: the caller
    // goes on, with the test already marked as failed.
    ASSERT_TRUE(platform::fs::SetModifiedTime(path, std::chrono::system_clock::from_time_t(t)));
}

// One row as the user reads it: check text, mark, name, current time,
// previous time, folder, and whether it is ticked.
struct Row {
    // The order is that of the list's columns 0 to 5, and Rows() fills the struct by position. A
    // new column has to be put in at the same place in both.
    std::string check, mark, name, current, previous, folder;
    // Kept apart from the check text because the dialog holds both: the text of column 0 is "\n"
    // for a ticked row and empty for an unticked one, beside the check state itself. The tests
    // compare both to see that they agree.
    bool ticked;
    bool operator==(const Row&) const = default;
};
// Used by GoogleTest when a comparison fails. The newline in the check column is written as a
// visible \n, so that a row stays on one line of the output.
std::ostream& operator<<(std::ostream& os, const Row& r) {
    return os << "[" << (r.check == "\n" ? "\\n" : r.check) << "|" << r.mark << "|" << r.name << "|"
              << r.current << "|" << r.previous << "|" << r.folder << "|" << r.ticked << "]";
}

// Drives the selection dialog in two ways. Open() shows one without a modal run, and the test
// clicks its controls directly; a modal run goes through Dispatch, which answers message boxes and
// same-name questions from queues and hands a selection dialog to the test's own function. Answers
// have to be queued before the click or drop that leads to them, because those calls return only
// after the dialog has been dealt with.
class TargetsTest : public HomeTest {
protected:
    TargetsTest() {
        NewApp();
        // Every modal run goes to Dispatch instead of the fixture's recorder.
        ui::ClearDialogScripts();
        // The same handler is queued 200 times to leave ample room for the message boxes and
        // questions of one test. The number is a stock to draw on, not an expected count; the
        // tests check the count through shown and asked.
        for (int i = 0; i < 200; ++i) ui::PushDialogScript([this](ui::Dialog& d) { Dispatch(d); });
    }
    ~TargetsTest() override {
        // The scripts and the hook live outside the fixture, while their lambdas hold this or
        // references to a test's local variables. One left over would reach into a destroyed
        // object when a later test opens a file dialog or the help.
        ui::ClearFileDialogScripts();
        ui::ClearFolderBrowseScripts();
        ui::SetShellOpenHook({});
    }

    // Tells the dialogs apart by template id. A dialog that fits none of the three branches, or a
    // selection dialog while selection is empty, is left as it is, without an answer.
    void Dispatch(ui::Dialog& d) {
        if (d.GetTemplateId() == CQVXDLGMessageBox::IDD) {
            // The text is recorded before the answer is given, as a list of lines, the form in
            // which the tests compare it with Messages({...}). An unexpected message box therefore
            // does not stop a test but shows up as an extra entry in shown.
            shown.push_back(LinesOf(ui::FromQString(
                d.GetDlgItemAs<QPlainTextEdit>(CQVXDLGMessageBox::IDC_EDIT_MESSAGE)->toPlainText())));
            // OK is the answer when nothing is queued, so a test needs to queue answers just for
            // questions where Yes or No matters.
            int answer = ui::IDOK;
            if (!messageAnswers.empty()) {
                answer = messageAnswers.front();
                messageAnswers.pop_front();
            }
            d.EndDialog(answer);
        } else if (d.GetTemplateId() == CQVXConfirmToChangeResDlg::IDD) {
            auto text = [&d](int id) { return ui::FromQString(d.GetDlgItemAs<QLineEdit>(id)->text()); };
            using C = CQVXConfirmToChangeResDlg;
            // The order is file name, new folder, listed folder, new time, listed time. The tests
            // compare whole entries, so it must stay in step with their expected lists.
            asked.push_back({text(C::IDC_FILE_NAME), text(C::IDC_NEW_FOLDER), text(C::IDC_LISTED_FOLDER),
                             text(C::IDC_NEW_TIME), text(C::IDC_LISTED_TIME)});
            // Unlike a message box, a same-name question has no default answer: one that the test
            // did not foresee fails it. The question is already in asked by then, which helps to
            // see what it was about.
            ASSERT_FALSE(confirmButtons.empty()) << "unexpected question";
            const int button = confirmButtons.front();
            confirmButtons.pop_front();
            // Cancel is given with the Escape key, the other answers by clicking the button with
            // the queued id. A confirmButtons queue can therefore mix IDCANCEL with the dialog's
            // own button ids.
            if (button == ui::IDCANCEL)
                ui::PressEscape(&d);
            else
                EXPECT_TRUE(ui::ClickControl(&d, button));
        } else if (d.GetTemplateId() == Dlg::IDD && selection) {
            // The cast rests on the template id just compared. The function must end the dialog
            // itself, by OK or Escape, if the test needs it closed.
            selection(static_cast<Dlg&>(d));
        }
    }

    // A selection dialog shown without a modal run, as the main dialog
    // would fill it.
    std::unique_ptr<Dlg> Open(int kind, std::vector<std::string> paths = {},
                              std::vector<std::string> times = {}, std::vector<std::string> flags = {},
                              int category = 1) {
        auto dlg = std::make_unique<Dlg>();
        // The members have to be filled before Create(), which builds the rows from them; the
        // tests read the rows straight after Open. Paths, times and flags belong together by
        // index, so a caller passes three lists of equal length.
        dlg->m_nResourceKind = kind;
        dlg->m_nDocumentCategory = category;
        dlg->m_Paths = std::move(paths);
        dlg->m_Times = std::move(times);
        dlg->m_Flags = std::move(flags);
        // A folder that no test file lies in, so that a test can tell an untouched last folder
        // from one set by adding files or a folder.
        dlg->m_strLastFolder = "/start";
        dlg->Create();
        return dlg;
    }

    // Takes what the list displays, not the dialog's m_ members. A test that checks both catches
    // the two drifting apart.
    static std::vector<Row> Rows(const Dlg& d) {
        std::vector<Row> rows;
        for (int i = 0; i < d.GetRowCount(); ++i)
            rows.push_back({d.GetItemText(i, 0), d.GetItemText(i, 1), d.GetItemText(i, 2),
                            d.GetItemText(i, 3), d.GetItemText(i, 4), d.GetItemText(i, 5),
                            d.IsRowChecked(i)});
        return rows;
    }
    static std::vector<std::string> Names(const Dlg& d) {
        std::vector<std::string> names;
        for (int i = 0; i < d.GetRowCount(); ++i) names.push_back(d.GetItemText(i, 2));
        return names;
    }

    // Chooses the paths in the next open-file dialog and records its request.
    void ChooseFiles(std::vector<std::string> paths) {
        // The paths are captured by value because the script runs later, when the button is
        // clicked. They are returned as they are, without regard to the dialog's filter, and this
        // is how a test gets a .cob file past the filter to the dialog's own check.
        ui::PushFileDialogScript([this, paths](const ui::FileDialogRequest& r) {
            fileRequests.push_back(r);
            return std::optional<std::vector<std::string>>(paths);
        });
    }
    void ChooseFolder(std::string folder) {
        // Same pattern as ChooseFiles, for one folder. The recorded requests add up over a test,
        // so a test that loops over cases clears them before it checks their number.
        ui::PushFolderBrowseScript([this, folder](const ui::FolderBrowseRequest& r) {
            folderRequests.push_back(r);
            return std::optional<std::string>(folder);
        });
    }
    static void Drop(Dlg& d, const std::vector<std::string>& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const std::string& p : paths) urls << QUrl::fromLocalFile(ui::PathToQString(p));
        data.setUrls(urls);
        // Qt drops come after an accepted drag-enter, so the helper sends both and stops if the
        // dialog refuses the first. sendEvent delivers at once: when Drop returns, the questions
        // have been answered and the rows added, and the mime data on the stack is no longer
        // needed.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&d, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&d, &drop);
    }
    // The user's own click on a row's check box.
    static void ClickCheck(Dlg& d, int row) {
        QTreeWidgetItem* item = d.GetList()->topLevelItem(row);
        // Changing the check state of the item makes the tree widget emit itemChanged, as a mouse
        // click on the box does. The dialog's own reaction is what the tests look at, for instance
        // taking the tick back from a deleted file.
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }

    std::string Stamp() const { return "2024/05/06 07:08:09"; }
    // Must name the same moment as Stamp(): one is the text expected in the list, the other the
    // time given to the file.
    std::time_t StampTime() const { return LocalTime(2024, 5, 6, 7, 8, 9); }
    // A file with the stamp time.
    std::string MakeFile(const qvtest::TempDir& dir, const std::string& name) {
        // The name may contain folders that do not exist yet, such as "lib/sub/deeper/E.sai", so
        // its parents are made first. The time is set last because writing the file would change
        // it again.
        fs::create_directories(fs::path(dir.file(name)).parent_path());
        qvtest::WriteFile(dir.file(name), "x");
        Touch(dir.file(name), StampTime());
        return dir.file(name);
    }

    std::vector<std::string> shown;
    // Taken from the front, one for each message box. An answer left over would go to a later
    // message box of the same test, so a test assigns the whole queue anew before each step.
    std::deque<int> messageAnswers;
    std::deque<int> confirmButtons;
    std::vector<std::vector<std::string>> asked;
    std::vector<ui::FileDialogRequest> fileRequests;
    std::vector<ui::FolderBrowseRequest> folderRequests;
    // Run by Dispatch inside a modal selection dialog, thus while QVXRunTargetSelection has not
    // yet returned. That is why the tests may let it capture their local variables by reference.
    std::function<void(Dlg&)> selection;
    qvtest::TempDir data;
};

const std::string& Never() {
    return Dlg::NeverOutputText();
}

TEST_P(TargetsTest, TheDialogShowsItsCaptionColumnsAndControls) {
    // The resource kind picks the caption: 1 for programs and classes, 2 for copy libraries, and 0
    // the plain caption without an addition.
    const std::pair<int, const char*> captions[] = {
        {1, "対象選択(プログラム・クラス)"}, {2, "対象選択(登録集)"}, {0, "対象選択"}};
    for (const auto& [kind, caption] : captions) {
        auto d = Open(kind);
        EXPECT_EQ(ui::FromQString(d->windowTitle()), sjis(caption));
        EXPECT_TRUE(ui::IsControlChecked(d.get(), Dlg::IDC_SUBFOLDERS)) << "subfolders are included at first";
    }
    auto d = Open(1);
    // The ids are written as plain numbers and not through the Dlg constants, so renumbering a
    // control is noticed here.
    for (int id : {1013, 1014, 1015, 1016, 1017, 1018, 1019, 1020, 1021, 1, 2, 9})
        EXPECT_NE(d->GetDlgItem(id), nullptr) << id;
    QTreeWidgetItem* header = d->GetList()->headerItem();
    // The trailing spaces belong to the captions and are compared too: "ファイル名" is followed by 12
    // of them, "現在の更新日時" by 6 and "格納フォルダ" by 16.
    const std::vector<std::string> expected = {" ",
                                               " ",
                                               sjis("ファイル名") + std::string(12, ' '),
                                               sjis("現在の更新日時") + std::string(6, ' '),
                                               sjis("前回出力時の更新日時"),
                                               sjis("格納フォルダ") + std::string(16, ' ')};
    ASSERT_EQ(d->GetList()->columnCount(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(ui::FromQString(header->text(i)), expected[i]) << i;
}

TEST_P(TargetsTest, ChosenFilesAreListedAsNeverOutputAndTicked) {
    const std::string sai = MakeFile(data, "src/PAYMAIN.sai");
    const std::string hlv = MakeFile(data, "src/SCREEN.HLV");
    const std::string cob = MakeFile(data, "other/PAYMAIN.cob");
    auto d = Open(1);
    // The .cob file stands between two targets on purpose: it is dropped without a message, and
    // the file after it is still taken. SCREEN.HLV also shows that the extension is compared
    // without regard to case.
    ChooseFiles({sai, cob, hlv});
    ASSERT_TRUE(ui::ClickControl(d.get(), Dlg::IDC_ADD_FILES));
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].title, sjis("対象資産の選択(プログラム・クラス)"));
    EXPECT_EQ(fileRequests[0].initialFolder, "/start");
    EXPECT_EQ(fileRequests[0].filter,
              sjis("COBOLプロジェクトファイル (*.prj)|*.prj|COBOLソース解析情報ファイル (*.sai)|*.sai|"
                   "Halvernプロジェクトファイル (*.hlv)|*.hlv||"));
    EXPECT_TRUE(fileRequests[0].flags & ui::OFN_ALLOWMULTISELECT);
    const std::string folder = data.file("src");
    EXPECT_EQ(Rows(*d), (std::vector<Row>{{"\n", "+", "PAYMAIN.sai", Stamp(), Never(), folder, true},
                                          {"\n", "+", "SCREEN.HLV", Stamp(), Never(), folder, true}}))
        << "a source file is no target of the program subject";
    EXPECT_EQ(d->m_Paths, (std::vector<std::string>{sai, hlv}));
    EXPECT_EQ(d->m_Times, (std::vector<std::string>{kNever, kNever}));
    // The folder of the last target taken, here that of SCREEN.HLV, and not the folder other/ of
    // the skipped .cob file.
    EXPECT_EQ(d->m_strLastFolder, folder);
    EXPECT_TRUE(shown.empty());

    // The last chosen file not being a target leaves no last folder.
    ChooseFiles({cob});
    ASSERT_TRUE(ui::ClickControl(d.get(), Dlg::IDC_ADD_FILES));
    EXPECT_EQ(d->m_strLastFolder, "");
    EXPECT_EQ(d->GetRowCount(), 2);
    // Cancel adds nothing.
    ui::PushFileDialogScript([](const ui::FileDialogRequest&) { return std::nullopt; });
    ASSERT_TRUE(ui::ClickControl(d.get(), Dlg::IDC_ADD_FILES));
    EXPECT_EQ(d->GetRowCount(), 2);
}

TEST_P(TargetsTest, CopyLibraryTargetsFollowTheSystemsExtensions) {
    CQVXSysOpSourceExt* ext = sys.GetSysOption()->GetSysOpSourceExt();
    // With "cpy" as the copy extension, .cbl no longer counts as a target here. The three
    // extensions set to empty do not shut their kinds out: .ffd and .pmd files are still taken.
    // The options are set before the dialog opens.
    ext->SetCobolCopyExt("cpy");
    ext->SetFileDefExt("");
    ext->SetDisplayDefExt("");
    ext->SetPrintDefExt("");
    RegisterSystem("PAY");
    const std::string cpy = MakeFile(data, "copy/EMPREC.CPY");
    const std::string ffd = MakeFile(data, "copy/EMPFILE.ffd");
    MakeFile(data, "copy/OLD.cbl");
    MakeFile(data, "copy/deep/FORM.pmd");
    auto d = Open(2);
    ChooseFiles({cpy, data.file("copy/OLD.cbl"), ffd});
    ASSERT_TRUE(ui::ClickControl(d.get(), Dlg::IDC_ADD_FILES));
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].title, sjis("対象資産の選択(登録集)"));
    // Compares just the first entry of the filter, the one built from the changed extension; the
    // rest is left open.
    EXPECT_EQ(fileRequests[0].filter.substr(0, sjis("COBOL登録集 (*.cpy)|*.cpy|").size()),
              sjis("COBOL登録集 (*.cpy)|*.cpy|"));
    EXPECT_EQ(Names(*d), (std::vector<std::string>{"EMPREC.CPY", "EMPFILE.ffd"}));

    ui::CheckControl(d.get(), Dlg::IDC_SUBFOLDERS, true);
    ChooseFolder(data.file("copy"));
    ASSERT_TRUE(ui::ClickControl(d.get(), Dlg::IDC_ADD_FOLDER));
    ASSERT_EQ(folderRequests.size(), 1u);
    EXPECT_EQ(folderRequests[0].prompt, sjis("対象資産格納フォルダの選択(登録集) 【サブフォルダ対象】"));
    // The folder holds four files, but one row is added. EMPREC.CPY and EMPFILE.ffd are already
    // listed from this very folder, so they are neither doubled nor asked about; OLD.cbl is no
    // target; FORM.pmd comes from the subfolder deep.
    EXPECT_EQ(Names(*d), (std::vector<std::string>{"EMPREC.CPY", "EMPFILE.ffd", "FORM.pmd"}));
    EXPECT_TRUE(shown.empty());
}

TEST_P(TargetsTest, AFolderWithAndWithoutItsSubfolders) {
    MakeFile(data, "lib/A.sai");
    MakeFile(data, "lib/B.hlv");
    MakeFile(data, "lib/C.cob");
    MakeFile(data, "lib/sub/D.SAI");
    MakeFile(data, "lib/sub/deeper/E.sai");
    struct Case {
        bool subfolders;
        const char* prompt;
        std::vector<std::string> names;
    } cases[] = {
        {false, "対象資産格納フォルダの選択(プログラム・クラス)", {"A.sai", "B.hlv"}},
        {true,
         "対象資産格納フォルダの選択(プログラム・クラス) 【サブフォルダ対象】",
         {"A.sai", "D.SAI", "E.sai", "B.hlv"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subfolders);
        folderRequests.clear();
        auto d = Open(1);
        ui::CheckControl(d.get(), Dlg::IDC_SUBFOLDERS, c.subfolders);
        ChooseFolder(data.file("lib"));
        ASSERT_TRUE(ui::ClickControl(d.get(), Dlg::IDC_ADD_FOLDER));
        ASSERT_EQ(folderRequests.size(), 1u);
        EXPECT_EQ(folderRequests[0].prompt, sjis(c.prompt));
        EXPECT_EQ(folderRequests[0].startFolder, "/start");
        // The order is part of the check. With subfolders the .sai files of the whole tree come
        // first and the .hlv files after them, so B.hlv follows E.sai although it lies nearer to
        // the top. C.cob is left out in both cases.
        EXPECT_EQ(Names(*d), c.names);
        // The chosen folder itself is remembered, even when the last file added came from a
        // subfolder.
        EXPECT_EQ(d->m_strLastFolder, data.file("lib"));
        for (int i = 0; i < d->GetRowCount(); ++i) EXPECT_TRUE(d->IsRowChecked(i));
        // Cancel of the browser changes nothing.
        ui::PushFolderBrowseScript([](const ui::FolderBrowseRequest&) { return std::nullopt; });
        ASSERT_TRUE(ui::ClickControl(d.get(), Dlg::IDC_ADD_FOLDER));
        EXPECT_EQ(Names(*d), c.names);
    }
}

TEST_P(TargetsTest, AProjectStandsForItsMembersAnalysisFiles) {
    qvapptest::PrepareProduct(product.path());
    MakeFile(data, "proj/sai/PAYMAIN.sai");
    MakeFile(data, "proj/sai/PAYCALC.sai");
    // Program=src/PAYMAIN.cob together with SaiFolder=sai leads to proj/sai/PAYMAIN.sai: the name
    // is kept, the extension changes, and the folder is taken relative to the project file. The
    // .cob files do not exist here and are not needed. The Source= line adds no row.
    qvtest::WriteFile(
        data.file("proj/pay.prj"),
        "QVPROJECT\nSaiOutput=yes\nSaiFolder=sai\nProgram=src/PAYMAIN.cob\nProgram=src/PAYCALC.cob\n"
        "Source=src/EMPREC.cbl\n");
    const std::string single = MakeFile(data, "single/ONE.sai");
    auto d = Open(1);
    // The project's members take its place in the choice: PAYMAIN and PAYCALC in the order of the
    // Program= lines, then ONE.sai.
    ChooseFiles({data.file("proj/pay.prj"), single});
    ASSERT_TRUE(ui::ClickControl(d.get(), Dlg::IDC_ADD_FILES));
    const std::string sai = data.file("proj/sai");
    EXPECT_EQ(Rows(*d),
              (std::vector<Row>{{"\n", "+", "PAYMAIN.sai", Stamp(), Never(), sai, true},
                                {"\n", "+", "PAYCALC.sai", Stamp(), Never(), sai, true},
                                {"\n", "+", "ONE.sai", Stamp(), Never(), data.file("single"), true}}));
    EXPECT_TRUE(shown.empty());

    // A project that cannot be expanded is told, and the files after it are
    // skipped.
    qvtest::WriteFile(data.file("proj/bad.prj"), "QVPROJECT\nSaiOutput=yes\nProgram=src/LOST.cob\n");
    const std::string two = MakeFile(data, "single/TWO.sai");
    auto e = Open(1);
    ChooseFiles({data.file("proj/bad.prj"), two});
    ASSERT_TRUE(ui::ClickControl(e.get(), Dlg::IDC_ADD_FILES));
    EXPECT_EQ(e->GetRowCount(), 0);
    EXPECT_EQ(shown, Messages({"MS_TOP_ERR_0220"}));

    // A dropped project is expanded as well.
    shown.clear();
    Drop(*e, {data.file("proj/pay.prj")});
    EXPECT_EQ(Names(*e), (std::vector<std::string>{"PAYMAIN.sai", "PAYCALC.sai"}));
    EXPECT_EQ(e->m_strLastFolder, "/start") << "drops of files leave the last folder";
}

TEST_P(TargetsTest, DroppedPathsComeAsFileUrls) {
    const std::string a = MakeFile(data, "drop/A.sai");
    const std::string b = MakeFile(data, "drop/B.hlv");
    MakeFile(data, "tree/C.sai");
    MakeFile(data, "tree/sub/D.sai");
    MakeFile(data, "tree2/F.sai");
    MakeFile(data, "tree2/sub/G.sai");

    auto d = Open(1);
    // readme.txt is no target and is passed over silently, as in the file dialog.
    Drop(*d, {a, b, data.file("drop/readme.txt")});
    EXPECT_EQ(Names(*d), (std::vector<std::string>{"A.sai", "B.hlv"}));
    EXPECT_EQ(d->m_Paths, (std::vector<std::string>{a, b}));
    EXPECT_EQ(d->m_strLastFolder, "/start");
    EXPECT_TRUE(shown.empty());

    // Folders and files together: nothing is added.
    Drop(*d, {data.file("tree"), data.file("drop/A.sai")});
    EXPECT_EQ(shown, Messages({"MS_TOP_WAR_0230"}));
    EXPECT_EQ(d->GetRowCount(), 2);

    // Folders: asked once per drop; Yes takes the subfolders although the
    // check box is off, No leaves it to the check box.
    ui::CheckControl(d.get(), Dlg::IDC_SUBFOLDERS, false);
    // Both the control and the member are set to off, so the check after the drop can tell whether
    // the Yes of this one drop was left behind in the member.
    d->m_bSubfolders = 0;
    shown.clear();
    messageAnswers = {ui::IDYES};
    // Two folders but one queued answer and one expected message. D.sai and G.sai both come in, so
    // the single Yes holds for the whole drop.
    Drop(*d, {data.file("tree"), data.file("tree2")});
    EXPECT_EQ(shown, Messages({"MS_TOP_INF_0240"}));
    EXPECT_EQ(Names(*d), (std::vector<std::string>{"A.sai", "B.hlv", "C.sai", "D.sai", "F.sai", "G.sai"}));
    EXPECT_EQ(d->m_strLastFolder, data.file("tree2"));
    EXPECT_EQ(d->m_bSubfolders, 0) << "the drop's choice ends with the drop";

    auto e = Open(1);
    ui::CheckControl(e.get(), Dlg::IDC_SUBFOLDERS, false);
    shown.clear();
    messageAnswers = {ui::IDNO};
    Drop(*e, {data.file("tree")});
    EXPECT_EQ(shown, Messages({"MS_TOP_INF_0240"}));
    EXPECT_EQ(Names(*e), (std::vector<std::string>{"C.sai"}));
    ui::CheckControl(e.get(), Dlg::IDC_SUBFOLDERS, true);
    messageAnswers = {ui::IDNO};
    // The box is on and the answer is No, yet G.sai is taken from the subfolder. No means "as the
    // check box says", not "without subfolders".
    Drop(*e, {data.file("tree2")});
    EXPECT_EQ(Names(*e), (std::vector<std::string>{"C.sai", "F.sai", "G.sai"}));
}

TEST_P(TargetsTest, TheSameNameFromAnotherFolderIsAskedAbout) {
    const std::string oldA = MakeFile(data, "old/A.sai");
    const std::string oldB = MakeFile(data, "old/B.sai");
    const std::string newA = MakeFile(data, "new/A.SAI");
    const std::string newB = MakeFile(data, "new/B.sai");
    // Gives the new A a time of its own, so that the new and the listed time in the question
    // cannot be mixed up unnoticed.
    Touch(newA, LocalTime(2025, 1, 2, 3, 4, 5));
    const std::string oldFolder = data.file("old"), newFolder = data.file("new");

    // The same file again: nothing asked, nothing added.
    {
        auto d = Open(1, {oldA, oldB}, {kNever, kNever}, {"1", "0"});
        // a.SAI differs from the listed A.sai in case alone. The full paths are compared without
        // regard to case, so it counts as the same file and not as the same name from elsewhere.
        ChooseFiles({oldA, data.file("old/a.SAI")});
        ASSERT_TRUE(ui::ClickControl(d.get(), Dlg::IDC_ADD_FILES));
        EXPECT_TRUE(asked.empty());
        EXPECT_EQ(d->m_Paths, (std::vector<std::string>{oldA, oldB}));
    }

    struct Case {
        const char* what;
        // The queue must be empty after the click, so too few questions fail a case just as too
        // many do.
        std::vector<int> buttons;  // answered in order
        size_t questions;
        // Replacing removes the listed row and puts the new one at the end. With A replaced and B
        // skipped, {oldA, oldB} becomes {oldB, newA}; with both replaced it goes on to {newA,
        // newB}, which only looks like replacing in place.
        std::vector<std::string> paths;
    } cases[] = {
        {"cancel keeps the list and asks no more", {ui::IDCANCEL}, 1, {oldA, oldB}},
        {"all replaces every later one without asking",
         {CQVXConfirmToChangeResDlg::IDC_REGISTER_ALL},
         1,
         {newA, newB}},
        {"this one, then asked again",
         {CQVXConfirmToChangeResDlg::IDC_REGISTER_THIS, CQVXConfirmToChangeResDlg::IDC_SKIP_THIS},
         2,
         {oldB, newA}},
        {"not this one, then asked again",
         {CQVXConfirmToChangeResDlg::IDC_SKIP_THIS, CQVXConfirmToChangeResDlg::IDC_REGISTER_THIS},
         2,
         {oldA, newB}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        asked.clear();
        auto d = Open(1, {oldA, oldB}, {kNever, kNever}, {"1", "0"});
        confirmButtons.assign(c.buttons.begin(), c.buttons.end());
        ChooseFiles({newA, newB});
        ASSERT_TRUE(ui::ClickControl(d.get(), Dlg::IDC_ADD_FILES));
        EXPECT_EQ(asked.size(), c.questions);
        EXPECT_TRUE(confirmButtons.empty());
        EXPECT_EQ(d->m_Paths, c.paths);
        ASSERT_FALSE(asked.empty());
        // The first question is the same in each case, since A is met first. The name is shown as
        // the new file spells it, A.SAI, and the listed file's time is its time on disk.
        EXPECT_EQ(asked[0],
                  (std::vector<std::string>{"A.SAI", newFolder, oldFolder, "2025/01/02 03:04:05", Stamp()}));
    }

    // After a cancel the next add operation asks again.
    asked.clear();
    auto d = Open(1, {oldA}, {kNever}, {"1"});
    // One answer for each of the two clicks below. The cancel holds for its own add operation and
    // is not remembered in the dialog.
    confirmButtons = {ui::IDCANCEL, CQVXConfirmToChangeResDlg::IDC_REGISTER_THIS};
    ChooseFiles({newA});
    ASSERT_TRUE(ui::ClickControl(d.get(), Dlg::IDC_ADD_FILES));
    ChooseFiles({newA});
    ASSERT_TRUE(ui::ClickControl(d.get(), Dlg::IDC_ADD_FILES));
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(d->m_Paths, (std::vector<std::string>{newA}));
}

TEST_P(TargetsTest, MarksTellChangedNewAndDeletedFiles) {
    const std::string same = MakeFile(data, "t/SAME.sai");
    const std::string changed = MakeFile(data, "t/CHANGED.sai");
    const std::string fresh = MakeFile(data, "t/NEW.sai");
    const std::string gone = data.file("t/GONE.sai");
    const std::string goneNever = data.file("t/GONE2.sai");
    const std::string earlier = "2024/01/01 00:00:00";
    // Each row meets one rule. An equal time gives a blank mark, a different one "*", kNever with
    // an existing file "+", and a missing file "-", whatever its previous time is. Both missing
    // files are passed in with flag "1" and still open unticked.
    auto d = Open(1, {same, changed, fresh, gone, goneNever}, {Stamp(), earlier, kNever, earlier, kNever},
                  {"1", "0", "1", "1", "1"});
    const std::string t = data.file("t");
    // The current time of a missing file and the previous time of a file never output both show a
    // dash, but indented by 12 and 14 spaces, so the texts are not interchangeable.
    const std::string missing = std::string(12, ' ') + "-";
    const std::string never = std::string(14, ' ') + "-";
    EXPECT_EQ(Rows(*d), (std::vector<Row>{{"\n", " ", "SAME.sai", Stamp(), Stamp(), t, true},
                                          {"", "*", "CHANGED.sai", Stamp(), earlier, t, false},
                                          {"\n", "+", "NEW.sai", Stamp(), never, t, true},
                                          {"", "-", "GONE.sai", missing, earlier, t, false},
                                          {"", "-", "GONE2.sai", missing, never, t, false}}));
    // Showing the list leaves the previous times alone; the times on disk go into the rows only.
    EXPECT_EQ(d->m_Times, (std::vector<std::string>{Stamp(), earlier, kNever, earlier, kNever}));

    // The deleted ones are never ticked: not by a click, not by the commands.
    ClickCheck(*d, 3);
    EXPECT_FALSE(d->IsRowChecked(3));
    EXPECT_EQ(d->GetItemText(3, 0), "");
    ClickCheck(*d, 1);
    EXPECT_TRUE(d->IsRowChecked(1));
    EXPECT_EQ(d->GetItemText(1, 0), "\n");
    ClickCheck(*d, 0);
    EXPECT_FALSE(d->IsRowChecked(0));
    EXPECT_EQ(d->GetItemText(0, 0), "");
    ASSERT_TRUE(ui::ClickControl(d.get(), Dlg::IDC_SELECT_ALL));
    const std::vector<bool> all = {true, true, true, false, false};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(d->IsRowChecked(i), all[i]) << i;
        EXPECT_EQ(d->GetItemText(i, 0), all[i] ? "\n" : "") << i;
    }

    // OK offers their removal; No keeps them unselected.
    messageAnswers = {ui::IDNO};
    ASSERT_TRUE(ui::ClickControl(d.get(), ui::IDOK));
    EXPECT_EQ(shown, Messages({"MS_TOP_INF_0210"}));
    EXPECT_EQ(d->result(), ui::IDOK);
    // The flags are taken from the ticks at OK: the missing files came in with "1" and go out with
    // "0". Since the answer was No, their rows and list entries stay, and the selected count of 3
    // leaves them out.
    EXPECT_EQ(d->m_Flags, (std::vector<std::string>{"1", "1", "1", "0", "0"}));
    EXPECT_EQ(d->m_nSelectedCount, 3);
    EXPECT_EQ(d->GetRowCount(), 5);
}

TEST_P(TargetsTest, OkRemovesTheDeletedFilesWhenTheUserAgrees) {
    const std::string a = MakeFile(data, "t/A.sai");
    const std::string c = MakeFile(data, "t/C.sai");
    const std::string gone = data.file("t/B.sai");
    // The missing file stands in the middle, so its removal must take the same index out of the
    // three lists. Flags "0", "1", "1" become "0", "1", and C keeps its own time; a slip in one
    // list would give C the values of B.
    auto d = Open(1, {a, gone, c}, {kNever, "2024/01/01 00:00:00", Stamp()}, {"0", "1", "1"});
    messageAnswers = {ui::IDYES};
    ASSERT_TRUE(ui::ClickControl(d.get(), ui::IDOK));
    EXPECT_EQ(shown, Messages({"MS_TOP_INF_0210"}));
    EXPECT_EQ(d->m_Paths, (std::vector<std::string>{a, c}));
    EXPECT_EQ(d->m_Times, (std::vector<std::string>{kNever, Stamp()}));
    EXPECT_EQ(d->m_Flags, (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(d->m_nSelectedCount, 1);
    EXPECT_EQ(Names(*d), (std::vector<std::string>{"A.sai", "C.sai"}));
}

TEST_P(TargetsTest, GuiProjectsAloneAreRefusedForInvestigationDocuments) {
    const std::string hlv = MakeFile(data, "g/SCREEN.hlv");
    const std::string sai = MakeFile(data, "g/PAYMAIN.sai");
    struct Case {
        int category;
        std::vector<std::string> flags;
        // Category 3 refuses a selection whose ticked rows are .hlv files alone. One ticked .sai
        // is enough to pass, with or without the .hlv, and for categories 1 and 2 the .hlv alone
        // is accepted.
        bool accepted;
    } cases[] = {
        {3, {"1", "0"}, false}, {3, {"1", "1"}, true}, {3, {"0", "1"}, true},
        {1, {"1", "0"}, true},  {2, {"1", "0"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        SCOPED_TRACE(c.flags[1]);
        shown.clear();
        auto d = Open(1, {hlv, sai}, {kNever, kNever}, c.flags, c.category);
        // Sets a known result, so that the comparison with 0 after a refused OK shows that the
        // click left it untouched.
        d->setResult(0);
        ASSERT_TRUE(ui::ClickControl(d.get(), ui::IDOK));
        EXPECT_EQ(shown, c.accepted ? Messages({}) : Messages({"MS_TOP_WAR_0250"}));
        EXPECT_EQ(d->isVisible(), !c.accepted);
        EXPECT_EQ(d->result(), c.accepted ? ui::IDOK : 0);
    }
}

TEST_P(TargetsTest, TheSelectCommandsAndTheDeleteButton) {
    const std::string same = MakeFile(data, "s/SAME.sai");
    const std::string changed = MakeFile(data, "s/CHANGED.sai");
    const std::string fresh = MakeFile(data, "s/NEW.sai");
    const std::string gone = data.file("s/GONE.sai");
    auto d = Open(1, {same, changed, fresh, gone}, {Stamp(), "2024/01/01 00:00:00", kNever, kNever},
                  {"1", "1", "1", "1"});
    auto ticks = [&d] {
        std::vector<bool> t;
        for (int i = 0; i < d->GetRowCount(); ++i) t.push_back(d->IsRowChecked(i));
        return t;
    };
    ASSERT_TRUE(ui::ClickControl(d.get(), Dlg::IDC_CLEAR_ALL));
    EXPECT_EQ(ticks(), (std::vector<bool>{false, false, false, false}));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(d->GetItemText(i, 0), "");
    ASSERT_TRUE(ui::ClickControl(d.get(), Dlg::IDC_SELECT_ADDED_UPDATED));
    // Ticks the rows marked "*" and "+". SAME.sai is unchanged and GONE.sai does not exist, so
    // both stay off.
    EXPECT_EQ(ticks(), (std::vector<bool>{false, true, true, false}));
    ASSERT_TRUE(ui::ClickControl(d.get(), Dlg::IDC_CLEAR_ALL));
    d->GetList()->topLevelItem(0)->setSelected(true);
    // Row 3 is the missing file. Highlighting it does not get round the rule for missing files:
    // the command ticks row 0 and leaves row 3 alone.
    d->GetList()->topLevelItem(3)->setSelected(true);
    ASSERT_TRUE(ui::ClickControl(d.get(), Dlg::IDC_SELECT_HIGHLIGHTED));
    EXPECT_EQ(ticks(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(d->GetItemText(0, 0), "\n");

    ASSERT_TRUE(ui::ClickControl(d.get(), Dlg::IDC_DELETE_ROWS));
    // The button works on the highlighted rows, not on the ticked ones. Rows 0 and 3 are still
    // highlighted from above, and the unticked row 3 goes as well.
    EXPECT_EQ(d->m_Paths, (std::vector<std::string>{changed, fresh}));
    EXPECT_EQ(d->m_Times, (std::vector<std::string>{"2024/01/01 00:00:00", kNever}));
    // The item data of a row is its index in m_Paths and the lists beside it. After a removal the
    // rows must be numbered anew, or a later command would work on the wrong entry.
    for (int i = 0; i < d->GetRowCount(); ++i) EXPECT_EQ(d->GetItemData(i), i);
}

TEST_P(TargetsTest, TwoHeaderClicksSortAscendingThenDescending) {
    const std::string b = MakeFile(data, "x/b.sai");
    const std::string a = MakeFile(data, "y/A.sai");
    const std::string c = MakeFile(data, "w/C.sai");
    auto d = Open(1, {b, a, c}, {kNever, kNever, kNever}, {"1", "0", "1"});
    QHeaderView* header = d->GetList()->header();
    // The signal is emitted directly, in place of a mouse click on the header. The direction turns
    // over with each click, whichever column it is on: ascending, descending, ascending,
    // descending for the four clicks of this test.
    emit header->sectionClicked(Dlg::colFileName);
    EXPECT_EQ(Names(*d), (std::vector<std::string>{"A.sai", "b.sai", "C.sai"})) << "case is ignored";
    emit header->sectionClicked(Dlg::colFolder);
    // The second click is on another column and still sorts downwards. The folders of A, b and C
    // are y, x and w, so the order stays as it was after sorting by name.
    EXPECT_EQ(Names(*d), (std::vector<std::string>{"A.sai", "b.sai", "C.sai"})) << "y, x, w";
    emit header->sectionClicked(Dlg::colFolder);
    EXPECT_EQ(Names(*d), (std::vector<std::string>{"C.sai", "b.sai", "A.sai"}));
    // Sorting rearranges the stored lists along with the rows, so row and index are equal again.
    // The paths read after OK confirm it.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(d->GetItemData(i), i);
    // The ticked rows group by the check column.
    emit header->sectionClicked(Dlg::colCheck);
    EXPECT_EQ(Names(*d), (std::vector<std::string>{"C.sai", "b.sai", "A.sai"})) << "descending: ticked first";

    // The flags taken at OK stay with their own files.
    ASSERT_TRUE(ui::ClickControl(d.get(), ui::IDOK));
    EXPECT_EQ(d->m_Paths, (std::vector<std::string>{c, b, a}));
    EXPECT_EQ(d->m_Flags, (std::vector<std::string>{"1", "1", "0"}));
}

TEST_P(TargetsTest, AFileInTheRootKeepsTheRootAsItsFolder) {
    auto d = Open(1, {"/ROOTPRG.sai", "/ab/X.sai"}, {kNever, kNever}, {"1", "1"});
    // The folder of a file directly under the root must be "/" and not an empty text, as cutting
    // the path before its last slash would leave.
    EXPECT_EQ(d->GetItemText(0, Dlg::colFolder), "/");
    EXPECT_EQ(d->GetItemText(0, Dlg::colFileName), "ROOTPRG.sai");
    EXPECT_EQ(d->GetItemText(1, Dlg::colFolder), "/ab");
    EXPECT_EQ(d->m_Paths, (std::vector<std::string>{"/ROOTPRG.sai", "/ab/X.sai"}));
    std::string folder;
    int row = -1;
    // 1 means that folder and name are both the same, without regard to case.
    EXPECT_EQ(d->FindSameFileName("/ROOTPRG.SAI", folder, row), 1);
    // 2 means the same name in another folder. The folder and the row of the listed file are then
    // handed back through the two references, here "/" and 0.
    EXPECT_EQ(d->FindSameFileName("/ab/rootprg.sai", folder, row), 2);
    EXPECT_EQ(folder, "/");
    EXPECT_EQ(row, 0);
}

TEST_P(TargetsTest, HelpOfBothDialogs) {
    fs::create_directories(product.path() / "help");
    qvtest::WriteFile(product.file("help/hp_top_1020.html"), "<html></html>");
    qvtest::WriteFile(product.file("help/hp_top_1021.html"), "<html></html>");
    std::vector<std::string> opened;
    // Stands in for opening the page, so no browser starts, and returns true as a successful
    // opening. Just the file name is kept, because the product folder is a temporary one.
    ui::SetShellOpenHook([&](const std::string& target, const std::string&) {
        opened.push_back(fs::path(target).filename().string());
        return true;
    });
    auto d = Open(1);
    ASSERT_TRUE(ui::ClickControl(d.get(), Dlg::IDC_HELP));
    // F1 must open the same page as the Help button, so each dialog is expected to give its page
    // twice.
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(d.get(), &f1);
    // Created without a modal run, so Dispatch does not see it and no answer has to be queued.
    CQVXConfirmToChangeResDlg confirm;
    confirm.Create();
    ASSERT_TRUE(ui::ClickControl(&confirm, CQVXConfirmToChangeResDlg::IDC_HELP));
    QKeyEvent f1b(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(&confirm, &f1b);
    EXPECT_EQ(opened, (std::vector<std::string>{"hp_top_1020.html", "hp_top_1020.html", "hp_top_1021.html",
                                                "hp_top_1021.html"}));
    EXPECT_TRUE(shown.empty());
}

// Tests the way the main dialog takes: QVXRunTargetSelection fills the dialog from a state, runs
// it modally, and on OK writes the result to the state, to the app object and to the update-time
// file. The selection function plays the user.
class TargetRunTest : public TargetsTest {
protected:
    // The ending follows the subject: _P for programs and classes, _C for copy libraries, whose
    // file is read separately below.
    std::string RmfPath() const { return system.file("PAY_P.RMF"); }
    std::string ReadRmf() const { return qvtest::ReadFile(RmfPath()); }
};

TEST_P(TargetRunTest, OkTakesTheListAndWritesTheUpdateTimeFile) {
    const std::string kept = MakeFile(data, "r/KEPT.sai");
    const std::string added = MakeFile(data, "r/ADDED.hlv");
    const std::string off = MakeFile(data, "r/OFF.sai");
    QVXTargetSelection state;
    state.documentKind = 1;
    state.subject = 1;
    state.paths = {kept, off};
    state.times = {Stamp(), "2024/01/01 00:00:00"};
    state.flags = {"1", "0"};
    state.resourceFolder = data.file("r");
    state.composition = 1;
    app->m_OutInfo.ResourceComposition = 1;
    // Runs inside QVXRunTargetSelection, before it returns. The checks at the top show what the
    // dialog got from the state: the subject as resource kind and the resource folder as last
    // folder.
    selection = [&](Dlg& d) {
        EXPECT_EQ(d.m_nResourceKind, 1);
        EXPECT_EQ(d.m_strLastFolder, data.file("r"));
        ChooseFiles({added});
        ASSERT_TRUE(ui::ClickControl(&d, Dlg::IDC_ADD_FILES));
        ASSERT_TRUE(ui::ClickControl(&d, ui::IDOK));
    };
    ASSERT_TRUE(QVXRunTargetSelection(nullptr, state));
    EXPECT_EQ(state.paths, (std::vector<std::string>{kept, off, added}));
    EXPECT_EQ(state.times, (std::vector<std::string>{Stamp(), "2024/01/01 00:00:00", kNever}));
    EXPECT_EQ(state.flags, (std::vector<std::string>{"1", "0", "1"}));
    EXPECT_EQ(state.selectedCount, 2);
    // The composition is formed from the ticked files. KEPT.sai alone was 1; with ADDED.hlv ticked
    // beside it the value is 3. OFF.sai is not ticked and does not count.
    EXPECT_EQ(state.composition, 3);
    EXPECT_EQ(app->m_OutInfo.ResourceComposition, 3);
    EXPECT_EQ(app->m_TargetPaths, state.paths);
    EXPECT_EQ(app->m_TargetFlags, state.flags);
    EXPECT_EQ(state.resourceFolder, data.file("r"));
    const std::string folder = data.file("r");
    // One line for each listed file, ticked or not: name, folder and previous time, parted by tabs
    // and ended by CR LF. The times are the previous ones as the list holds them, so ADDED.hlv is
    // written with kNever and not with its time on disk.
    EXPECT_EQ(ReadRmf(), "KEPT.sai\t" + folder + "\t" + Stamp() + "\r\nOFF.sai\t" + folder +
                             "\t2024/01/01 00:00:00\r\nADDED.hlv\t" + folder + "\t" + kNever + "\r\n");

    // Nothing selected: composition 0 for the main dialog, the output
    // settings keep theirs.
    selection = [&](Dlg& d) {
        ASSERT_TRUE(ui::ClickControl(&d, Dlg::IDC_CLEAR_ALL));
        ASSERT_TRUE(ui::ClickControl(&d, ui::IDOK));
    };
    // Goes on with the state left by the first run, three files with two of them ticked.
    ASSERT_TRUE(QVXRunTargetSelection(nullptr, state));
    EXPECT_EQ(state.selectedCount, 0);
    EXPECT_EQ(state.composition, 0);
    EXPECT_EQ(app->m_OutInfo.ResourceComposition, 3);
    EXPECT_EQ(state.flags, (std::vector<std::string>{"0", "0", "0"}));
    EXPECT_EQ(app->m_TargetFlags, state.flags);

    // The copy-library subject has a file of its own.
    const std::string cbl = MakeFile(data, "c/EMP.cbl");
    QVXTargetSelection copy;
    copy.subject = 2;
    selection = [&](Dlg& d) {
        Drop(d, {cbl});
        ASSERT_TRUE(ui::ClickControl(&d, ui::IDOK));
    };
    ASSERT_TRUE(QVXRunTargetSelection(nullptr, copy));
    EXPECT_EQ(copy.composition, 1);
    // The dropped .cbl counts as a copy library here, whereas the earlier test with "cpy" as the
    // extension passed one over.
    EXPECT_EQ(qvtest::ReadFile(system.file("PAY_C.RMF")),
              "EMP.cbl\t" + data.file("c") + "\t" + kNever + "\r\n");
    EXPECT_EQ(ReadRmf().substr(0, 9), "KEPT.sai\t") << "the other subject's file stays";
}

TEST_P(TargetRunTest, CancelKeepsTheListAndTheFile) {
    const std::string kept = MakeFile(data, "r/KEPT.sai");
    const std::string added = MakeFile(data, "r/ADDED.sai");
    // Written beforehand with known content, so that the comparison after the cancel would show
    // any rewriting.
    qvtest::WriteFile(RmfPath(), "KEPT.sai\t" + data.file("r") + "\t" + kNever + "\r\n");
    QVXTargetSelection state;
    state.paths = {kept};
    state.times = {kNever};
    state.flags = {"1"};
    state.composition = 1;
    state.selectedCount = 1;
    app->m_TargetPaths = {kept};
    app->m_TargetFlags = {"1"};
    selection = [&](Dlg& d) {
        ChooseFiles({added});
        ASSERT_TRUE(ui::ClickControl(&d, Dlg::IDC_ADD_FILES));
        // The dialog is changed in two ways before Escape, by an added file and by cleared ticks,
        // so a leak into the paths or into the flags would each be noticed.
        ASSERT_TRUE(ui::ClickControl(&d, Dlg::IDC_CLEAR_ALL));
        ui::PressEscape(&d);
    };
    EXPECT_FALSE(QVXRunTargetSelection(nullptr, state));
    EXPECT_EQ(state.paths, (std::vector<std::string>{kept}));
    EXPECT_EQ(state.flags, (std::vector<std::string>{"1"}));
    EXPECT_EQ(state.selectedCount, 1);
    EXPECT_EQ(state.composition, 1);
    EXPECT_EQ(app->m_TargetPaths, (std::vector<std::string>{kept}));
    EXPECT_EQ(ReadRmf(), "KEPT.sai\t" + data.file("r") + "\t" + kNever + "\r\n");

    // A GUI-only selection refused for investigation documents keeps the
    // dialog open; its Cancel then changes nothing either.
    const std::string hlv = MakeFile(data, "r/SCR.hlv");
    state.documentKind = 3;
    selection = [&](Dlg& d) {
        ASSERT_TRUE(ui::ClickControl(&d, Dlg::IDC_CLEAR_ALL));
        Drop(d, {hlv});
        ASSERT_TRUE(ui::ClickControl(&d, ui::IDOK));
        // The function ends with the dialog still open, and the run is then expected to return
        // false like a cancelled one.
        EXPECT_TRUE(d.isVisible());
    };
    EXPECT_FALSE(QVXRunTargetSelection(nullptr, state));
    EXPECT_EQ(shown, Messages({"MS_TOP_WAR_0250"}));
    EXPECT_EQ(ReadRmf(), "KEPT.sai\t" + data.file("r") + "\t" + kNever + "\r\n");
}

// The rows a user highlights by clicking them show highlighted, their
// texts readable, and 反転行を選択 ticks them.
TEST_P(TargetsTest, TheHighlightedRowsShowAndTheirCommandTicksThem) {
    const std::string a = MakeFile(data, "x/a.sai");
    const std::string b = MakeFile(data, "x/b.sai");
    const std::string c = MakeFile(data, "x/c.sai");
    auto d = Open(1, {a, b, c}, {kNever, kNever, kNever}, {"1", "1", "1"});
    ASSERT_TRUE(ui::ClickControl(d.get(), Dlg::IDC_CLEAR_ALL));
    QTreeWidget* list = d->GetList();
    // Lets the pending layout and paint events run first; the cell rectangles used for the clicks
    // are taken from that layout.
    QCoreApplication::processEvents();
    const auto click = [&](int row, Qt::KeyboardModifiers modifiers) {
        // The click lands in the file name column, so it highlights the row without touching its
        // check box.
        const QRect cell = list->visualRect(list->model()->index(row, Dlg::colFileName));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, cell.center());
    };
    click(1, Qt::NoModifier);
    // Ctrl adds the row to the highlighted ones; a plain click would have replaced row 1.
    click(2, Qt::ControlModifier);
    // The background right of a row's file name, where no text is drawn.
    const QImage shown = list->viewport()->grab().toImage();
    const auto background = [&](int row) {
        const QRect cell = list->visualRect(list->model()->index(row, Dlg::colFileName));
        return shown.pixelColor(cell.right() - 3, cell.center().y());
    };
    const QColor highlight = list->palette().color(QPalette::Active, QPalette::Highlight);
    // The row under the mouse may be tinted a little.
    const auto near = [&](const QColor& c) {
        // Adds up the differences of the three colour channels: 7 in each gives 21 and passes, 8
        // in each gives 24 and does not. Row 0, which is not highlighted, shows that the limit
        // still tells the two apart.
        return std::abs(c.red() - highlight.red()) + std::abs(c.green() - highlight.green()) +
                   std::abs(c.blue() - highlight.blue()) <
               24;
    };
    EXPECT_FALSE(near(background(0))) << background(0).name().toStdString();
    EXPECT_TRUE(near(background(1))) << background(1).name().toStdString();
    EXPECT_TRUE(near(background(2))) << background(2).name().toStdString();
    // A highlighted row's name stands out from its background.
    const QRect name = list->visualRect(list->model()->index(1, Dlg::colFileName)).adjusted(2, 2, -3, -3);
    bool drawn = false;
    // Both loops stop at the first pixel that differs from the background. Text drawn in the
    // highlight colour itself would leave none, and drawn would stay false.
    for (int x = name.left(); x <= name.right() && !drawn; ++x)
        for (int y = name.top(); y <= name.bottom() && !drawn; ++y)
            drawn = shown.pixelColor(x, y) != background(1);
    EXPECT_TRUE(drawn) << "the highlighted row's name is not drawn";

    ASSERT_TRUE(ui::ClickControl(d.get(), Dlg::IDC_SELECT_HIGHLIGHTED));
    std::vector<bool> ticks;
    for (int i = 0; i < d->GetRowCount(); ++i) ticks.push_back(d->IsRowChecked(i));
    EXPECT_EQ(ticks, (std::vector<bool>{false, true, true}));
}

// A TEST_P suite needs an instantiation of its own to run. The tests of TargetsTest are not
// repeated for the derived TargetRunTest, so a further fixture class would need its line here too.
HOME_TEST_ON_STARTING_SYSTEMS(TargetsTest);
HOME_TEST_ON_STARTING_SYSTEMS(TargetRunTest);

}  // namespace
}  // namespace hometest
