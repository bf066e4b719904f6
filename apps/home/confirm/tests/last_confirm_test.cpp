// The final confirmation of an output run: the texts of each category read
// against texts written from the settings' meaning, the copy-library and
// condition blocks, and the dialog's caption, picture, header and help.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <sstream>

#include "apps/home/app/tests/home_fixture.h"
#include "apps/home/confirm/CQVXLastConfirmDlg.h"
#include "platform/ui/shell_open.h"

namespace hometest {
namespace {

using Dlg = CQVXLastConfirmDlg;

// Fixture for the tests on the confirmation dialog. The dialog is never handed its settings: a
// test writes them through Info() into the running app's m_OutInfo, sets m_Targets on the dialog,
// and then either calls a Build method directly or opens the dialog with DoModal. Expected texts
// are written in UTF-8 and turned into CP932 with CR LF before they are compared.
class ConfirmTest : public HomeTest {
protected:
    // NewApp must come first, because Info() reaches through app.
    ConfirmTest() {
        NewApp();
        Info().SystemId = "PAY";
    }

    // A reference into the app, so a change made between two builds is seen by the next one
    // without any further call.
    CQVXOutInfomation& Info() { return app->m_OutInfo; }

    // The golden text as the edit receives it: CP932 with CR LF.
    static std::string Golden(const std::string& name) {
        // The golden files are kept as UTF-8 with plain LF. getline drops the LF and each line
        // gets CR LF, so a last line without a line end gains one too: "a\nb" becomes
        // "a\r\nb\r\n". A CR already in the file would stay and be doubled.
        std::istringstream in(qvtest::ReadFile(std::string(QVHOME_CONFIRM_GOLDEN_DIR) + "/" + name));
        std::string line, out;
        while (std::getline(in, line)) out += platform::text::FromUtf8(line) + "\r\n";
        return out;
    }
    // UTF-8 lines with CR LF, for expectations written in the test.
    static std::string Crlf(std::initializer_list<const char*> lines) {
        // The last line also ends in CR LF, and an empty string gives a bare CR LF. An expected
        // block that begins with a blank line therefore starts its list with "".
        std::string out;
        for (const char* line : lines) out += sjis(line) + "\r\n";
        return out;
    }

    // Appends one category with its documents, given as name and number, and hands its ownership
    // to the settings. Categories add up over a test, so one that needs a different choice clears
    // OutputCategories first.
    void AddCategory(const char* name, std::vector<std::pair<const char*, uint32_t>> documents) {
        auto c = std::make_unique<CQVXSetOutPutCat>(sjis(name), 1);
        for (auto& [n, d] : documents)
            c->m_Documents.push_back(std::make_unique<CQVXSetOutPutDoc>(sjis(n), d));
        Info().OutputCategories.push_back(std::move(c));
    }

    // The smallest common settings for the investigation texts. The four copy-library fields are
    // not touched here; a test that depends on them sets them itself.
    void InvestigationBasics() {
        CQVXOutInfomation& info = Info();
        info.DocumentFamily = 3;
        info.Subject = 1;
        info.OutputFolder = "/out/impact.csv";
        info.SourceConditions = {"*"};
        info.DestinationConditions = {"*"};
        info.SourcePathForm = 1;
        info.DestinationPathForm = 1;
        info.SourceNameType = 1;
        info.DestinationNameType = 1;
        info.OutputLayout = 1;
        info.LineNumber = 3;
    }

    // The lines of text from the first line starting with from up to (not
    // including) the first later line starting with to.
    static std::string Block(const std::string& text, const char* from, const char* to) {
        // Both marks are found by a plain search on CP932 bytes. Callers put "\r\n" before a
        // heading to tie it to the start of a line, and that CR LF then counts as part of the
        // block. The end is searched from begin + 1, so the end mark may equal the start mark.
        // Without an end mark the block runs to the end of the text, and "<missing>" keeps an
        // absent start apart from an empty block.
        const size_t begin = text.find(sjis(from));
        if (begin == std::string::npos) return "<missing>";
        const size_t end = text.find(sjis(to), begin + 1);
        return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    }
};

// Document options are changed in sys before RegisterSystem, the run's settings in Info() after
// it. The three groups of documents get different options so that one golden text covers several
// wordings of the per-document lines.
TEST_P(ConfirmTest, DesignTextInSingleOutput) {
    CQVXDataMap* map = sys.GetDataMap();
    std::vector<CQVXDocument*> documents;
    ASSERT_EQ(map->GetOriginalNameDocument(sjis("ファイルレイアウト"), &documents), 0);
    // One original name can stand for several documents in the map, so the options go to every one
    // that is returned.
    for (CQVXDocument* d : documents) {
        d->GetEachOutOp()->SetOutputFlag(1);
        d->GetEachOutOp()->SetFileListIntensive(1);
    }
    ASSERT_EQ(map->GetOriginalNameDocument(sjis("フォーム定義"), &documents), 0);
    for (CQVXDocument* d : documents) {
        d->GetEachOutOp()->SetOutputFlag(0);
        d->GetEachOutOp()->SetOutput(3);
    }
    ASSERT_EQ(map->GetOriginalNameDocument(sjis("データレイアウト"), &documents), 0);
    for (CQVXDocument* d : documents) {
        CQVXEachOutOp* op = d->GetEachOutOp();
        op->SetOutputFlag(0);
        op->SetOccursFlag(1);
        op->SetOutput(0x10101);
        op->SetNumbyte(64);
        op->SetNumstep(4);
    }
    CQVXSysOpComSourceSet* modules = sys.GetSysOption()->GetSysOpCommonSource()->GetComModuleSource();
    modules->SetSetFlag(1);
    modules->SetExtractFlag(0);
    RegisterSystem("PAY");

    CQVXOutInfomation& info = Info();
    info.DocumentFamily = 1;
    info.Subject = 1;
    info.SubjectSub = 1;
    info.OutputFormat = 2;
    info.OutputPackage = 2;
    info.OutputFolder = "/out/design";
    info.OutputCover = 1;
    info.FullPathName = 2;
    info.CopyNameType = 1;
    info.OutputComment = 1;
    info.OutputJapanese = 1;
    AddCategory("プログラム設計書", {{"モジュール定義", 210010}});
    AddCategory("ファイル設計書", {{"ファイルレイアウト", 510020}});
    AddCategory("フォーム設計書", {{"フォーム定義", 1010010}});
    AddCategory("データ設計書", {{"データレイアウト", 810020}});
    // The same document name as in the category before, but with another number, so the name alone
    // does not tell the two apart.
    AddCategory("登録集設計書", {{"データレイアウト", 910020}});
    // A category without documents still has its line.
    AddCategory("画面設計書", {});

    Dlg dialog;
    dialog.m_Targets = {"/src/PAYMAIN.cob", "/src/PAYCALC.cob"};
    // Starts with old content: a builder that appended instead of emptying the string would fail
    // the comparison with the golden text.
    std::string text = "old";
    // Called without DoModal, so no control has been created yet. The builders work on the string
    // alone.
    ASSERT_EQ(dialog.BuildDesignText(text), 1);
    EXPECT_EQ(text, Golden("confirm_design.txt"));
    EXPECT_TRUE(Shown().empty());
}

// Here only the module structure chart has its output flag set in the map, while the section
// structure chart in the same category keeps the options it came with.
TEST_P(ConfirmTest, DesignTextInDeliveryFormat) {
    std::vector<CQVXDocument*> documents;
    ASSERT_EQ(sys.GetDataMap()->GetOriginalNameDocument(sjis("モジュール構造図"), &documents), 0);
    for (CQVXDocument* d : documents) d->GetEachOutOp()->SetOutputFlag(1);
    RegisterSystem("PAY");
    CQVXOutInfomation& info = Info();
    info.DocumentFamily = 1;
    info.Subject = 1;
    info.SubjectSub = 3;
    info.OutputFormat = 6;
    info.OutputPackage = 1;
    info.OutputFolder = "/out/delivery";
    info.TitleShadow = 1;
    info.LineShadow = 1;
    info.FullPathName = 1;
    info.CopyNameType = 2;
    info.OutputJapanese = 2;
    AddCategory("プログラム設計書", {{"モジュール構造図", 210040}, {"セクション構造図", 210020}});

    Dlg dialog;
    dialog.m_Targets = {"/src/PAYMAIN.cob"};
    std::string text;
    ASSERT_EQ(dialog.BuildDesignText(text), 1);
    EXPECT_EQ(text, Golden("confirm_delivery.txt"));

    // Delivery format in HTML.
    info.OutputFormat = 4;
    // text still holds the first result. If the builder did not empty it, Block would stop at the
    // earlier 出力書式 heading and return the wrong format line.
    ASSERT_EQ(dialog.BuildDesignText(text), 1);
    EXPECT_EQ(Block(text, "\r\n・出力書式", "\r\n・出力先"), Crlf({"", "・出力書式", "　HTMLで出力"}));
}

// The first half compares a whole list text with its golden file; the second swaps the document
// and checks only the option block that belongs to the form list.
TEST_P(ConfirmTest, ListText) {
    CQVXOutInfomation& info = Info();
    info.DocumentFamily = 2;
    info.Subject = 2;
    info.SubjectSub = 48;
    info.OutputFormat = 5;
    info.OutputFolder = "/out/files.xlsx";
    info.DrawFrame = 1;
    info.FullPathName = 1;
    info.CopyNameType = 2;
    info.OutputDspPrnRepFile = 1;
    info.CollectionUnit = 2;
    AddCategory("一覧表", {{"ファイル一覧", 520010}});

    Dlg dialog;
    dialog.m_Targets = {"/copy/PAYREC.cbl"};
    std::string text;
    ASSERT_EQ(dialog.BuildListText(text), 1);
    EXPECT_EQ(text, Golden("confirm_list.txt"));

    // The form list shows the confirmation's own words.
    info.OutputCategories.clear();
    AddCategory("一覧表", {{"フォーム一覧", 1020010}});
    // Both values of the flag must give a line: switched off, the option is stated in the negative
    // and not left out.
    for (int on : {1, 0}) {
        info.HVNZENTCommonProc = on;
        ASSERT_EQ(dialog.BuildListText(text), 1);
        EXPECT_EQ(Block(text, "　[フォーム一覧固有オプション]", "\r\n・ドキュメント出力対象資産"),
                  Crlf({"　[フォーム一覧固有オプション]",
                        on ? "　　Halvern/ZENTにより定義された共通手続きを対象とする"
                           : "　　Halvern/ZENTにより定義された共通手続きを対象としない"}));
    }
}

// Source and destination get different path forms and condition lists, so that a mix-up of the two
// sides would show in the golden text.
TEST_P(ConfirmTest, InvestigationText) {
    InvestigationBasics();
    CQVXOutInfomation& info = Info();
    info.SourceConditions = {"PAY-*", "EMP-*"};
    info.DestinationConditions = {"*"};
    // No file name, names by file: the source's copy-name line goes.
    info.SourcePathForm = 3;
    info.SourceNameType = 2;
    info.DestinationPathForm = 2;
    info.DestinationNameType = 2;
    info.CopyCobol = 4;
    info.CopyScreenDefinition = 8;
    info.SearchDspPrnRepFile = 1;
    info.FormationCollection = 2;
    info.OutputLayout = 3;
    info.LineNumber = 1;
    info.CopyExtraction = 2;
    info.ItemLimitOn = 1;
    info.ItemLimit = 100;
    info.DelimiterLimitOn = 1;
    info.DelimiterLimit = 32767;
    info.OutputHeader = 0;
    AddCategory("調査用資料", {{"登録集対プログラム", 10230020}, {"ファイル対プログラム", 10230030}});

    Dlg dialog;
    dialog.m_Targets = {"/src/PAYMAIN.cob", "/src/PAYCALC.cob"};
    std::string text;
    ASSERT_EQ(dialog.BuildInvestigationText(text), 1);
    EXPECT_EQ(text, Golden("confirm_investigation.txt"));
}

TEST_P(ConfirmTest, CopyTypeLines) {
    struct Case {
        uint8_t cobol, file, screen, form;
        std::vector<const char*> lines;
    };
    // The lines come in the order COBOL, file, screen, form, which is not the order of the values
    // 4, 32, 8, 16. With all fields 0 the label still stands alone on its line.
    const Case cases[] = {
        {0, 0, 0, 0, {"　　対象登録集："}},
        {4, 0, 0, 0, {"　　対象登録集：＋COBOL登録集"}},
        {4, 0, 8, 0, {"　　対象登録集：＋COBOL登録集", "　　　　　　　　＋画面定義体"}},
        {0, 32, 0, 16, {"　　対象登録集：＋ファイル定義体", "　　　　　　　　＋帳票定義体"}},
        {4,
         32,
         8,
         16,
         {"　　対象登録集：＋COBOL登録集", "　　　　　　　　＋ファイル定義体", "　　　　　　　　＋画面定義体",
          "　　　　　　　　＋帳票定義体"}},
    };
    InvestigationBasics();
    AddCategory("調査用資料", {{"登録集対プログラム", 10630020}});
    Dlg dialog;
    for (const Case& c : cases) {
        // All four fields are set in every round because Info() keeps its values: without this,
        // the 4 and 8 of the third case would still be there in the fourth.
        Info().CopyCobol = c.cobol;
        Info().CopyFileDefinition = c.file;
        Info().CopyScreenDefinition = c.screen;
        Info().CopyFormDefinition = c.form;
        std::string text;
        ASSERT_EQ(dialog.BuildInvestigationText(text), 1);
        std::string expected;
        for (const char* line : c.lines) expected += sjis(line) + "\r\n";
        // The block ends where the blank line before the destination heading begins, so an extra
        // line after the last type would fail as well.
        EXPECT_EQ(Block(text, "　　対象登録集：", "\r\n・被対象項目条件"), expected) << c.lines.size();
    }
    // Without a copy-library document there is no block.
    Info().OutputCategories.clear();
    AddCategory("調査用資料", {{"データ項目対プログラム", 10230010}});
    std::string text;
    ASSERT_EQ(dialog.BuildInvestigationText(text), 1);
    // Searches the whole text for the bare label, so the block may not turn up anywhere, even
    // under other indentation.
    EXPECT_EQ(text.find(sjis("対象登録集")), std::string::npos);
}

TEST_P(ConfirmTest, SearchConditionLines) {
    struct Case {
        std::vector<std::string> strings;
        std::vector<const char*> lines;
    };
    const Case cases[] = {
        {{"*"}, {"　絞り込み条件：＋*"}},
        {{"PAY-*", "EMP-?"}, {"　絞り込み条件：＋PAY-*", "　　　　　　　　＋EMP-?"}},
        {{"A", "B", "C"}, {"　絞り込み条件：＋A", "　　　　　　　　＋B", "　　　　　　　　＋C"}},
        // Nothing chosen still ends the label's line.
        {{}, {"　絞り込み条件："}},
    };
    InvestigationBasics();
    AddCategory("調査用資料", {{"データ項目対プログラム", 10230010}});
    Dlg dialog;
    for (const Case& c : cases) {
        // Both sides get the same conditions, so one list of expected lines serves for both and
        // only the heading differs.
        Info().SourceConditions = c.strings;
        Info().DestinationConditions = c.strings;
        std::string text;
        ASSERT_EQ(dialog.BuildInvestigationText(text), 1);
        std::string expected = sjis("\r\n・対象項目条件\r\n");
        for (const char* line : c.lines) expected += sjis(line) + "\r\n";
        // The "・" directly before 対象 keeps this from matching the destination heading, where 被
        // stands between them.
        EXPECT_EQ(Block(text, "\r\n・対象項目条件", "　ファイル名出力"), expected) << c.strings.size();
        std::string destination = sjis("\r\n・被対象項目条件\r\n");
        for (const char* line : c.lines) destination += sjis(line) + "\r\n";
        const size_t at = text.find(sjis("\r\n・被対象項目条件"));
        // Stops the test here if the heading is absent, since substr would throw on npos.
        ASSERT_NE(at, std::string::npos);
        // The line ファイル名出力 closes both blocks. Block looks for its end only after its start, so
        // this check runs up to the destination's own line.
        EXPECT_EQ(Block(text.substr(at), "\r\n・被対象項目条件", "　ファイル名出力"), destination);
    }
}

// The dialog by category: caption, the one picture shown, the header with
// the category's word, the text in the edit and the help page.
TEST_P(ConfirmTest, DialogByCategory) {
    // One small page for each category in the product's help folder; the test compares their file
    // names only.
    fs::create_directories(product.path() / "help");
    for (const char* page : {"hp_top_1050.html", "hp_top_1051.html", "hp_top_1052.html"})
        qvtest::WriteFile(product.file(std::string("help/") + page), "<html></html>");
    std::vector<std::string> opened;
    // Takes the place of the real opening of a page and notes just the file name, so the product
    // folder's location does not matter. The hook holds a reference to the local list and must be
    // removed before the test ends.
    platform::ui::SetShellOpenHook([&](const std::string& target, const std::string&) {
        opened.push_back(fs::path(target).filename().string());
        return true;
    });
    struct Case {
        int category;
        const char* caption;
        int picture;
        const char* word;
        const char* help;
    };
    const Case cases[] = {
        {1, "ドキュメント出力最終確認（設計書）", Dlg::IDC_DESIGN_PICTURE, "設計書", "hp_top_1050.html"},
        {2, "ドキュメント出力最終確認（一覧表）", Dlg::IDC_LIST_PICTURE, "一覧表", "hp_top_1051.html"},
        {3, "ドキュメント出力最終確認（調査用資料）", Dlg::IDC_INVESTIGATION_PICTURE, "調査用資料",
         "hp_top_1052.html"},
    };
    // The same list category stays in place for all three rounds, so caption, picture, word and
    // help page have to follow DocumentFamily and not the chosen documents.
    AddCategory("一覧表", {{"プログラム一覧", 220010}});
    for (const Case& c : cases) {
        Info().DocumentFamily = static_cast<uint8_t>(c.category);
        opened.clear();
        int result = 0;
        // Registered before DoModal, which returns only once the dialog is closed; the checks
        // inside run while it is open.
        dialogs.OnDialog(Dlg::IDD, [&](platform::ui::Dialog& d) {
            EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.caption));
            // isVisible is true only while the parent window is shown too, so the pictures have to
            // be checked from within the open dialog.
            for (int id : {Dlg::IDC_DESIGN_PICTURE, Dlg::IDC_LIST_PICTURE, Dlg::IDC_INVESTIGATION_PICTURE})
                EXPECT_EQ(d.GetDlgItem(id)->isVisible(), id == c.picture) << c.category << " " << id;
            EXPECT_EQ(
                d.GetDlgItemAs<QLabel>(Dlg::IDC_HEADER)->text(),
                QString::fromUtf8("以下の設定で、") + QString::fromUtf8(c.word) +
                    QString::fromUtf8("の出力を開始します。確認してください。\n"
                                      "ドキュメント出力を開始する場合は実行ボタンをクリックして下さい。"));
            // toPlainText gives LF line ends, so the expected pieces use "\n" although the
            // builders write CR LF.
            const QString shown = d.GetDlgItemAs<QPlainTextEdit>(Dlg::IDC_TEXT)->toPlainText();
            EXPECT_TRUE(shown.startsWith(QString::fromUtf8("・選択システムＩＤ\n　PAY\n"))) << c.category;
            EXPECT_TRUE(shown.endsWith(QString::fromUtf8("・ドキュメント出力対象資産\n　＋/src/A.cob\n")));
            EXPECT_TRUE(d.GetDlgItemAs<QPlainTextEdit>(Dlg::IDC_TEXT)->isReadOnly());
            // A failed ASSERT leaves only this handler, not the whole test; the list of opened
            // pages below would then fail as well.
            ASSERT_TRUE(platform::ui::ClickControl(&d, Dlg::IDC_HELP));
            // sendEvent delivers at once and does not take ownership, so the event can live on the
            // stack.
            QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
            QCoreApplication::sendEvent(&d, &f1);
        });
        Dlg dialog;
        dialog.m_Targets = {"/src/A.cob"};
        result = dialog.DoModal();
        EXPECT_EQ(result, platform::ui::IDOK) << "the recorder presses OK";
        // Two equal entries: one from the help button, one from F1.
        EXPECT_EQ(opened, (std::vector<std::string>{c.help, c.help}));
    }
    // Later tests must not call a hook that refers to the list of this one.
    platform::ui::SetShellOpenHook({});
}

TEST_P(ConfirmTest, OtherCategoryAndNoSystem) {
    // A category outside 1 to 3: the resource's caption, an empty text, the
    // header with no word, and no help.
    Info().DocumentFamily = 4;
    dialogs.OnDialog(Dlg::IDD, [](platform::ui::Dialog& d) {
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("最終確認"));
        EXPECT_TRUE(d.GetDlgItemAs<QPlainTextEdit>(Dlg::IDC_TEXT)->toPlainText().isEmpty());
        EXPECT_TRUE(d.GetDlgItemAs<QLabel>(Dlg::IDC_HEADER)
                        ->text()
                        .startsWith(QString::fromUtf8("以下の設定で、の出力")));
    });
    {
        // In its own scope so that this dialog is gone before the active system is taken away.
        Dlg dialog;
        EXPECT_EQ(dialog.DoModal(), platform::ui::IDOK);
    }

    // Without an active system the dialog gives the run up.
    Info().DocumentFamily = 2;
    RegisterSystem("");
    dialogs.OnDialog(Dlg::IDD, [](platform::ui::Dialog&) {});
    dialogs.Clear();
    Dlg dialog;
    // The string must be emptied on the failing path too, so that a caller cannot go on with an
    // earlier text.
    std::string text = "old";
    EXPECT_EQ(dialog.BuildListText(text), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(Shown(), Messages({"MS_COM_ERR_0201"}));
}

// TEST_P bodies run only for the parameters an instantiation supplies. A new TEST_P on this
// fixture needs no line of its own here.
HOME_TEST_ON_STARTING_SYSTEMS(ConfirmTest);

}  // namespace
}  // namespace hometest
