// The system option sheet's comment page on grammar files of the product's
// template folder and a user template folder: the entries with their
// descriptions, the stored selections (also of a file no longer offered),
// the lists built again for another user template folder, the in-line
// comment flag and the tab width.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <filesystem>
#include <functional>
#include <memory>

#include "apps/home/settings/CQVXSysOptSheet.h"
#include "apps/home/settings/CRMCRFComboBox.h"
#include "apps/home/settings/tests/settings_fixture.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"

namespace settingstest {
namespace {

namespace fs = std::filesystem;
using platform::text::sjis;
using platform::ui::Dialog;
using platform::ui::IDOK;

// The tests drive the sheet through these control IDs. kTemplate is looked up on m_Page1, the
// others on m_Page6, so an ID must be asked of the right page. None of them is 0, which lets the
// tab width cases use 0 for "no click".
enum { kTemplate = 1061, kHF = 1097, kBody = 1098, kLine = 1099, kTab4 = 1100, kTab8 = 1101 };

// Converts the whole text, not only the description, so that section name, content and description
// end up in one encoding. An empty description is valid input and yields an entry without the
// bracketed part.
std::string Grammar(const char* description) {
    return platform::text::FromUtf8(std::string("[_Environment]\r\nDescription=") + description +
                                    "\r\n[プログラム注記]\r\nContent=概要\r\n");
}

class CommentPage : public testing::Test {
protected:
    CommentPage() {
        qvtest::WriteFile(product.Template() + "KYUYO.CRF", Grammar("給与システム用"));
        qvtest::WriteFile(product.Template() + "plain.crf", Grammar(""));
        // Two decoys that must not be offered: a file with another extension, and a directory
        // whose name ends like a grammar file. The mixed case of plain.crf and MINE.Crf shows that
        // the extension is matched without regard to case.
        qvtest::WriteFile(product.Template() + "readme.txt", "x");
        fs::create_directory(product.Template() + "FOLDER.CRF");
        fs::create_directories(user.path());
        qvtest::WriteFile(user.file("MINE.Crf"), Grammar("自分用"));
        fs::create_directories(other.path());
        qvtest::WriteFile(other.file("OTHER.CRF"), Grammar("別の規則"));
    }
    // A script left in the queue, for instance because an assertion ended a test early, must not
    // run in the next test's dialog.
    ~CommentPage() override { platform::ui::ClearDialogScripts(); }

    // Runs a sheet loaded as the owner loads it, with the comment page
    // active; then OK (when ok) or Cancel.
    int Run(std::function<void()> script, bool ok = true) {
        // Each run gets a fresh sheet, filled from the fixture's fields. Because OK writes back to
        // those fields, a second Run in the same test starts from what the first one stored.
        m_pSheet = std::make_unique<CQVXSysOptSheet>(&host);
        m_pSheet->m_Page1.SetTemplateFolder(templateFolder);
        m_pSheet->m_Page6.SetHFRuleFile(hf);
        m_pSheet->m_Page6.SetBodyRuleFile(body);
        m_pSheet->m_Page6.SetLineCommentFlag(line);
        m_pSheet->m_Page6.SetTabSize(tab);
        // The comment page itself gets no user folder here. That the user's files are listed all
        // the same shows that the folder reaches it from m_Page1 when the page is activated.
        m_pSheet->m_Page6.SetUserTemplateFolder("");
        // Has to be queued before DoModal, which returns only once the sheet has ended.
        platform::ui::PushDialogScript([this, script, ok](Dialog&) {
            // Activating the page fills its lists and can end the sheet. The script and the button
            // press are then skipped, and the result of DoModal tells what happened.
            if (!m_pSheet->SetActivePage(&m_pSheet->m_Page6) || !m_pSheet->isVisible()) return;
            script();
            m_pSheet->PressButton(ok ? platform::ui::PSBTN_OK : platform::ui::PSBTN_CANCEL);
        });
        const int result = m_pSheet->DoModal();
        // Only OK copies the values back; after Cancel or a failed sheet the fields still hold
        // what was passed in.
        if (result == IDOK) {
            hf = m_pSheet->m_Page6.GetHFRuleFile();
            body = m_pSheet->m_Page6.GetBodyRuleFile();
            line = m_pSheet->m_Page6.GetLineCommentFlag();
            tab = m_pSheet->m_Page6.GetTabSize();
        }
        return result;
    }

    CQVXSysOptP6Comment& page() const { return m_pSheet->m_Page6; }
    // Gives null when the control is missing or of another class; the helpers below use the
    // pointer unchecked.
    CRMCRFComboBox* Box(int id) const { return dynamic_cast<CRMCRFComboBox*>(page().GetDlgItem(id)); }
    static std::vector<std::string> Entries(CRMCRFComboBox* box) {
        std::vector<std::string> texts;
        for (int i = 0; i < box->count(); ++i) texts.push_back(platform::ui::FromQString(box->itemText(i)));
        return texts;
    }
    static std::string Shown(CRMCRFComboBox* box) { return platform::ui::FromQString(box->currentText()); }
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so it is
    // emitted by hand to make the page notice the change. A failed ASSERT leaves this helper only,
    // and the calling script goes on.
    static void Choose(CRMCRFComboBox* box, const std::string& text) {
        const int index = box->findText(platform::ui::ToQString(text));
        ASSERT_GE(index, 0) << text;
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // Leaves the comment page for the folder page, types the user template
    // folder there and comes back.
    void ChangeUserFolder(const std::string& folder) {
        // Both page changes matter: the edit field belongs to the folder page, and coming back to
        // the comment page is what rebuilds the lists from the typed text.
        ASSERT_TRUE(m_pSheet->SetActivePage(&m_pSheet->m_Page1));
        m_pSheet->m_Page1.GetDlgItemAs<QLineEdit>(kTemplate)->setText(platform::ui::ToQString(folder));
        ASSERT_TRUE(m_pSheet->SetActivePage(&m_pSheet->m_Page6));
    }

    ProductFolder product;
    qvtest::TempDir dirs;
    qvtest::TempDir user;
    qvtest::TempDir other;
    RecordingHost host;
    // Initialised from user, so it must stay declared after it.
    std::string templateFolder = user.str();
    std::string hf;
    std::string body;
    int line = 0;
    int tab = 4;
    // Declared last and therefore destroyed first, while the host it points to and the folders
    // still exist.
    std::unique_ptr<CQVXSysOptSheet> m_pSheet;
};

// The order is part of the expectation: the "no file" entry, the product's files, then the user's.
// Tests rely on the positions, with KYUYO at index 1 and MINE at index 3.
const std::vector<std::string> kOffered = {sjis("(指定なし)"), sjis("KYUYO ( 給与システム用 )"), "plain",
                                           sjis("MINE ( 自分用 )")};

TEST_F(CommentPage, OffersTheGrammarFilesOfBothFoldersWithTheirDescriptions) {
    hf = product.Template() + "kyuyo.crf";  // the same file, spelt otherwise
    ASSERT_EQ(Run([&] {
                  EXPECT_EQ(Entries(Box(kHF)), kOffered);
                  EXPECT_EQ(Entries(Box(kBody)), kOffered);
                  EXPECT_EQ(Shown(Box(kHF)), sjis("KYUYO ( 給与システム用 )"));
                  EXPECT_EQ(Shown(Box(kBody)), sjis("(指定なし)"));
                  const CRMCRFComboBox::Record* mine = Box(kBody)->GetRecord(3);
                  ASSERT_NE(mine, nullptr);
                  EXPECT_EQ(mine->strPath, user.str() + "/MINE.Crf");
                  EXPECT_EQ(mine->nOrigin, CRMCRFComboBox::kUser);
                  EXPECT_EQ(Box(kHF)->GetRecord(1)->nOrigin, CRMCRFComboBox::kProduct);
                  Choose(Box(kBody), sjis("MINE ( 自分用 )"));
                  EXPECT_TRUE(page().IsModified());
              }),
              IDOK);
    EXPECT_TRUE(host.messages.empty()) << host.messages.front();
    EXPECT_EQ(hf, product.Template() + "kyuyo.crf");  // equal without case: kept as stored
    EXPECT_EQ(body, user.str() + "/MINE.Crf");

    // "(指定なし)" stores no file.
    Run([&] { Choose(Box(kHF), sjis("(指定なし)")); });
    EXPECT_EQ(hf, "");
    EXPECT_EQ(body, user.str() + "/MINE.Crf");
}

TEST_F(CommentPage, AStoredFileNoLongerOfferedStaysChosen) {
    hf = dirs.file("gone/OLD.CRF");
    body = product.Template() + "plain.crf";
    Run([&] {
        EXPECT_EQ(Shown(Box(kHF)), hf);
        // The four offered entries plus the stored path, which is shown in full. The body list
        // stays at four, as each box adds only its own missing file.
        EXPECT_EQ(Box(kHF)->count(), 5);
        EXPECT_EQ(Entries(Box(kBody)), kOffered);
        EXPECT_EQ(Shown(Box(kBody)), "plain");
        // Kept through a rebuild for another user folder as well.
        ChangeUserFolder(other.str());
        EXPECT_EQ(Shown(Box(kHF)), hf);
    });
    EXPECT_EQ(hf, dirs.file("gone/OLD.CRF"));
    EXPECT_EQ(body, product.Template() + "plain.crf");
}

TEST_F(CommentPage, AnotherUserFolderRebuildsBothListsKeepingTheChoices) {
    body = product.Template() + "KYUYO.CRF";
    hf = user.str() + "/MINE.Crf";
    Run([&] {
        ChangeUserFolder(other.str());
        const std::vector<std::string> now = {sjis("(指定なし)"), sjis("KYUYO ( 給与システム用 )"), "plain",
                                              sjis("OTHER ( 別の規則 )")};
        EXPECT_EQ(Entries(Box(kBody)), now);
        EXPECT_EQ(Shown(Box(kBody)), sjis("KYUYO ( 給与システム用 )"));
        // The file of the folder left is not offered, but stays chosen.
        EXPECT_EQ(Shown(Box(kHF)), user.str() + "/MINE.Crf");
        Choose(Box(kHF), sjis("OTHER ( 別の規則 )"));

        // The product's own folder as user folder lists each file once.
        ChangeUserFolder(product.Template());
        EXPECT_EQ(Entries(Box(kBody)),
                  (std::vector<std::string>{sjis("(指定なし)"), sjis("KYUYO ( 給与システム用 )"), "plain"}));
        // No user folder at all.
        ChangeUserFolder("");
        EXPECT_EQ(Box(kBody)->count(), 3);
    });
    // OTHER.CRF was chosen before two further folder changes, neither of which offers it, and it
    // is still what OK stores.
    EXPECT_EQ(hf, other.str() + "/OTHER.CRF");
}

TEST_F(CommentPage, TheUserFolderEqualToTheProductsListsEachFileOnce) {
    templateFolder = product.Template();
    // "No file" plus the two product files; listing the folder twice would give 5. Here the equal
    // folder is set from the start instead of being typed in later.
    Run([&] { EXPECT_EQ(Box(kHF)->count(), 3); });
}

TEST_F(CommentPage, WithoutAProductFolderTheUserFilesAreOffered) {
    qvtest::TempRegistry noProduct;
    Run([&] {
        EXPECT_EQ(Entries(Box(kHF)), (std::vector<std::string>{sjis("(指定なし)"), sjis("MINE ( 自分用 )")}));
    });
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(CommentPage, LineCommentFlagAndTabWidth) {
    struct Case {
        int stored;
        bool four;
        int click;
        int result;
    };
    // Columns: stored width, whether the 4 button starts checked, button to click (0 for none),
    // width after OK. A stored 6 matches neither button, so 4 is checked and 4 comes back even
    // without a click; a stored 0 also starts at 4, and clicking kTab8 turns it into 8.
    const Case cases[] = {
        {4, true, 0, 4}, {8, false, 0, 8}, {6, true, 0, 4}, {0, true, kTab8, 8}, {8, false, kTab4, 4}};
    for (const Case& c : cases) {
        tab = c.stored;
        Run([&] {
            EXPECT_EQ(page().GetDlgItemAs<QRadioButton>(kTab4)->isChecked(), c.four) << c.stored;
            EXPECT_EQ(page().GetDlgItemAs<QRadioButton>(kTab8)->isChecked(), !c.four) << c.stored;
            if (c.click) platform::ui::ClickControl(&page(), c.click);
        });
        EXPECT_EQ(tab, c.result) << c.stored << " " << c.click;
    }

    line = 1;
    Run([&] {
        auto* check = page().GetDlgItemAs<QCheckBox>(kLine);
        EXPECT_TRUE(check->isChecked());
        check->click();
        EXPECT_TRUE(page().IsModified());
    });
    EXPECT_EQ(line, 0);
    // Cancel stores nothing; a page never opened gives back what it got.
    Run([&] { page().GetDlgItemAs<QCheckBox>(kLine)->click(); }, false);
    EXPECT_EQ(line, 0);
}

TEST_F(CommentPage, AnUnreadableProductGrammarEndsTheSheet) {
    // The stand-in library cannot read this file's description.
    product.UseStubLibrary();
    qvtest::WriteFile(product.Template() + "BAD.CRF", Grammar("x"));
    hf = product.Template() + "KYUYO.CRF";
    EXPECT_EQ(Run([] {}), -1);
    // Exactly one message, although two boxes are filled from the same folder.
    EXPECT_EQ(host.messages, std::vector<std::string>{"MS_COM_ERR_0320"});
}

TEST_F(CommentPage, AnUnreadableUserGrammarOnlyShortensTheList) {
    product.UseStubLibrary();
    qvtest::WriteFile(user.file("BAD.CRF"), Grammar("x"));
    Run([&] {
        // Neither BAD nor MINE appears, while the product's entries remain. Unlike a failure in
        // the product folder, this one gives no message and leaves the sheet usable.
        EXPECT_EQ(Entries(Box(kHF)),
                  (std::vector<std::string>{sjis("(指定なし)"), "KYUYO ( stub )", "plain ( stub )"}));
    });
    EXPECT_TRUE(host.messages.empty());
}

}  // namespace
}  // namespace settingstest
