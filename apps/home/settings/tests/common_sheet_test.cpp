// The common output-option sheet driven through its controls: names and
// copies of documents, templates, languages and the Office format, on the
// supplied document definitions and a template folder.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "apps/home/settings/CQVXComOptSheet.h"
#include "apps/home/settings/CQVXDocNameSettingDlg.h"
#include "apps/home/settings/CQVXSelectKeywordDlg.h"
#include "apps/home/settings/tests/settings_fixture.h"
#include "foundation/message/CQVXMessageInformationMap.h"
#include "platform/fs/current_folder.h"
#include "platform/fs/path.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "platform/ui/qt_text.h"
#include "sysstore/CQVXDataMap.h"
#include "sysstore/QVXStandardDataMap.h"

namespace settingstest {
namespace {

using platform::text::sjis;
using platform::ui::Dialog;
using platform::ui::IDOK;

// The fixture gives the sheet a data map with the supplied documents, a small template catalogue
// and a folder of template files. The sheet changes this map directly, so the tests act on the
// controls in Run and then look at the map.
class CommonSheet : public testing::Test {
protected:
    CommonSheet() {
        QVXAddStandardDocuments(map);
        // Type 1 entries are offered for design documents and type 2 for lists. An empty use
        // document makes an entry common, otherwise it belongs to the named document; the last
        // value marks a default. Numbers, file names and order of adding deliberately disagree, so
        // that the tests can tell which of them sorts the entries.
        AddTemplate(1, "WORD_DEFAULT.DOT", "標準", 1, "", 1);
        AddTemplate(2, "MODSTR.DOT", "構造図用", 1, "モジュール構造図", 1);
        AddTemplate(5, "MODSTR2.DOT", "構造図横", 1, "モジュール構造図", 0);
        AddTemplate(3, "A4L_00010000.DOT", "レイアウト用", 1, "", 0);
        AddTemplate(4, "COMMON2.DOT", "標準2", 1, "", 1);
        AddTemplate(10, "EXCEL_DEFAULT.XLT", "一覧表", 2, "プログラム一覧", 1);
        // Only .DOT and .XLT in any case count as templates, so newer.DOTX and plain.txt must not
        // be offered, nor the folder made below with a matching ending.
        for (const char* name : {"own.DOT", "lower.dot", "book.XLT", "mixed.Xlt", "newer.DOTX", "plain.txt"})
            qvtest::WriteFile(templates.file(name), "x");
        std::filesystem::create_directory(templates.path() / "folder.DOT");
        sheet.SetDataMap(&map);
        sheet.m_Page2.SetTemplateFolder(templates.str());
    }
    ~CommonSheet() override { platform::ui::ClearDialogScripts(); }

    void AddTemplate(uint32_t no, const char* file, const char* name, uint8_t type, const char* use,
                     uint8_t def) {
        CQVXTemplate t;
        t.SetTemplateNo(no);
        t.SetTemplateFile(file);
        t.SetTemplateName(sjis(name));
        t.SetTemplateType(type);
        t.SetUseDoc(sjis(use));
        t.SetDefault(def);
        map.AddTemplate(&t);
    }

    // Runs the sheet: the script acts on it, then OK is pressed (when ok).
    int Run(std::function<void(CQVXComOptSheet&)> script, bool ok = true) {
        platform::ui::PushDialogScript([this, script, ok](Dialog& d) {
            // NameDialog is called before Run, so its scripts wait in m_pending until the sheet's
            // own script is running. They are then there for the dialogs opened from the sheet and
            // not for the sheet itself.
            for (auto& pending : m_pending) platform::ui::PushDialogScript(pending);
            // Emptied so that a second Run in the same test does not replay the answers of the
            // first.
            m_pending.clear();
            script(sheet);
            if (ok)
                sheet.PressButton(platform::ui::PSBTN_OK);
            else
                sheet.PressButton(platform::ui::PSBTN_CANCEL);
            (void)d;
        });
        return sheet.DoModal();
    }
    // Queues the answer of the next document settings dialog: the name into
    // the edit, the script, then OK.
    void NameDialog(const std::string& name, std::function<void(CQVXDocNameSettingDlg&)> script = {}) {
        m_pending.push_back([name, script](Dialog& d) {
            // The cast is to a reference, so a dialog of another class throws instead of being
            // filled in by mistake.
            auto& dlg = dynamic_cast<CQVXDocNameSettingDlg&>(d);
            // The script runs before the name is typed and OK is clicked, while the dialog is
            // still open for changes to its items.
            if (script) script(dlg);
            dlg.GetDlgItemAs<QLineEdit>(CQVXDocNameSettingDlg::IDC_NEW_NAME)
                ->setText(platform::ui::ToQString(name));
            platform::ui::ClickControl(&dlg, IDOK);
        });
    }
    CListCtrlEx* List(int page, int id) {
        // The control is looked up on the active page, so the page has to be switched first.
        // Calling it for the page already shown just returns its list.
        sheet.SetActivePage(page);
        return dynamic_cast<CListCtrlEx*>(sheet.GetActivePage()->GetDlgItem(id));
    }

    // The order of the members is needed: temp gives tmpdir its path, and the map and host come
    // before the sheet, which holds pointers to both and is therefore destroyed before them.
    qvtest::TempDir temp;
    qvtest::ScopedEnv tmpdir{"TMPDIR", temp.str()};
    qvtest::TempDir templates;
    CQVXDataMap map;
    RecordingHost host;
    CQVXComOptSheet sheet{&host};
    // Scripts of the dialogs the sheet opens, queued once it runs.
    std::vector<platform::ui::DialogScript> m_pending;
};

TEST_F(CommonSheet, RenamingADesignDocumentAndGivingItsNameBack) {
    NameDialog(sjis("構造図（受注）"));
    ASSERT_EQ(Run([&](CQVXComOptSheet& s) {
                  CListCtrlEx* list = List(0, 1116);
                  // On this page column 0 is the kind, column 1 the name in use and column 2 the
                  // supplied document's name. Button 1120 changes the name of the selected row.
                  ClickRow(list, FindRow(list, 1, sjis("モジュール構造図")));
                  platform::ui::ClickControl(s.GetActivePage(), 1120);
                  const int row = FindRow(list, 1, sjis("構造図（受注）"));
                  ASSERT_GE(row, 0);
                  EXPECT_EQ(list->GetItemText(row, 0), sjis("標準"));
                  EXPECT_EQ(list->GetItemText(row, 2), sjis("モジュール構造図"));
              }),
              IDOK);
    CQVXDocument* doc = map.GetDocument(sjis("構造図（受注）"));
    ASSERT_NE(doc, nullptr);
    // The user mark is 0 for a supplied document, 1 for a renamed one and 8 for a copy. The map
    // finds a document by the name in use, so the base name leads nowhere after the change, while
    // GetDoc still gives it.
    EXPECT_EQ(doc->GetUser(), 1);
    EXPECT_EQ(doc->GetDoc(), sjis("モジュール構造図"));
    EXPECT_EQ(map.GetDocument(sjis("モジュール構造図")), nullptr);
    CQVXDataLink* node = nullptr;
    // Type 1 of the document tree is the design family, with categories below it and documents
    // below those. The walk over the categories saves the test from naming the one that holds the
    // document.
    for (auto& category : *map.GetDocTypeLink(1)->GetAllLow())
        if (CQVXDataLink* found = category->GetLow(sjis("構造図（受注）"))) node = found;
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetUser(), 1);
    EXPECT_EQ(node->GetOldKey(), sjis("モジュール構造図"));
    EXPECT_TRUE(host.messages.empty());

    // Giving the base name again makes it a plain supplied document.
    NameDialog(sjis("モジュール構造図"));
    Run([&](CQVXComOptSheet& s) {
        CListCtrlEx* list = List(0, 1116);
        ClickRow(list, FindRow(list, 1, sjis("構造図（受注）")));
        platform::ui::ClickControl(s.GetActivePage(), 1120);
    });
    doc = map.GetDocument(sjis("モジュール構造図"));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetUser(), 0);
    // An empty new name together with mark 0 means that nothing of the renaming is left.
    EXPECT_EQ(doc->GetNewDoc(), "");
}

// The customize page lists every design document of the definitions, the
// covers among them, which the document tree never offers.
TEST_F(CommonSheet, TheCustomizePageListsTheCovers) {
    Run([&](CQVXComOptSheet&) {
        CListCtrlEx* list = List(0, 1116);
        for (const char* name : {"表紙(システム用)", "表紙(サブシステム用)", "モジュール構造図"})
            EXPECT_GE(FindRow(list, 1, sjis(name)), 0) << name;
    });
}

TEST_F(CommonSheet, AListCopyWithAnAddedKeywordItem) {
    CQVXDocKeyword keyword;
    keyword.SetKeywordId("USER-NOTE");
    keyword.SetKeyword(sjis("担当者"));
    // The keyword is not among the list's own items, so the selection dialog has one that it can
    // offer.
    keyword.SetGetType(0);
    map.AddDocKeyword(&keyword);
    NameDialog(sjis("受注プログラム一覧"), [](CQVXDocNameSettingDlg& dlg) {
        auto* items = dynamic_cast<CListCtrlEx*>(dlg.GetDlgItem(CQVXDocNameSettingDlg::IDC_ITEM_LIST));
        EXPECT_EQ(items->GetItemCount(), 4);
        // The keyword dialog opens inside the click on IDC_ADD, so its script has to be queued
        // before that click.
        platform::ui::PushDialogScript([](Dialog& d) {
            auto* list = dynamic_cast<CListCtrlEx*>(d.GetDlgItem(CQVXSelectKeywordDlg::IDC_KEYWORD_LIST));
            // The document's items are not offered again.
            EXPECT_EQ(FindRow(list, 0, "PROGRAM-ID"), -1);
            ClickRow(list, FindRow(list, 0, "USER-NOTE"));
            platform::ui::ClickControl(&d, IDOK);
        });
        platform::ui::ClickControl(&dlg, CQVXDocNameSettingDlg::IDC_ADD);
        // The chosen keyword goes behind the four copied items, as row 4, with its text in column
        // 1.
        EXPECT_EQ(items->GetItemCount(), 5);
        EXPECT_EQ(items->GetItemText(4, 1), sjis("担当者"));
    });
    Run([&](CQVXComOptSheet& s) {
        // 1118 shows the list family and 1117 the design family; 1119 makes a copy of the selected
        // row, which opens the name dialog queued above.
        platform::ui::ClickControl(s.GetActivePage(), 1118);
        CListCtrlEx* list = List(0, 1116);
        ClickRow(list, FindRow(list, 1, sjis("プログラム一覧")));
        platform::ui::ClickControl(s.GetActivePage(), 1119);
    });
    CQVXDocument* copy = map.GetDocument(sjis("受注プログラム一覧"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetUser(), 8);
    EXPECT_EQ(copy->GetDoc(), sjis("プログラム一覧"));
    // The copy keeps the link to its base document but starts without a template of its own.
    EXPECT_EQ(copy->GetTemplate(), "");
    CQVXDataLink* category = map.GetDocTypeLink(2)->GetLow(sjis("プログラム関連"));
    ASSERT_NE(category, nullptr);
    CQVXDataLink* node = category->GetLow(sjis("受注プログラム一覧"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetUser(), 8);
    std::vector<std::string> keys;
    for (auto& child : *node->GetAllLow()) keys.push_back(child->GetKey());
    EXPECT_EQ(keys,
              (std::vector<std::string>{"NUMBER", "PROGRAM-ID", "PROGRAM-FILE-NAME", "NOTE", "USER-NOTE"}));
    // The added item carries mark 8 like the copy itself, which tells it from the items taken over
    // from the supplied list.
    EXPECT_EQ(node->GetAllLow()->back()->GetUser(), 8);
    // The supplied list keeps its items.
    EXPECT_EQ(category->GetLow(sjis("プログラム一覧"))->GetAllLow()->size(), 4u);
}

TEST_F(CommonSheet, The251stCopyIsRefused) {
    // The copies are added straight to the map until it holds 250, the largest number allowed; the
    // one tried through the sheet would be the 251st.
    for (int i = 0; i < 250; ++i) {
        CQVXDataLink node;
        node.SetKey("COPY" + std::to_string(i));
        node.SetUser(8);
        ASSERT_EQ(map.AddDivertDoc(2, sjis("画面一覧"), &node), 0);
    }
    const size_t documents = map.GetAllDocument()->size();
    Run([&](CQVXComOptSheet& s) {
        platform::ui::ClickControl(s.GetActivePage(), 1118);
        CListCtrlEx* list = List(0, 1116);
        ClickRow(list, FindRow(list, 1, sjis("プログラム一覧")));
        // No name dialog is queued because the limit is checked before one opens. The message
        // carries the limit as its argument, and the count of documents must not change.
        platform::ui::ClickControl(s.GetActivePage(), 1119);
    });
    EXPECT_EQ(host.messages, std::vector<std::string>{"MS_COM_ERR_0508"});
    EXPECT_EQ(host.texts, std::vector<std::string>{"<MS_COM_ERR_0508:250>"});
    EXPECT_EQ(map.GetAllDocument()->size(), documents);
}

TEST_F(CommonSheet, ACopyNamedAsAnotherFamilysDocumentIsRefusedAndReplacesNothing) {
    const std::string taken = sjis("データ項目対プログラム");
    // The template serves as a marker: if the refused copy had replaced the document, "KEEP.DOT"
    // would be gone.
    map.GetDocument(taken)->SetTemplate("KEEP.DOT");
    NameDialog(taken);
    Run([&](CQVXComOptSheet& s) {
        platform::ui::ClickControl(s.GetActivePage(), 1118);
        CListCtrlEx* list = List(0, 1116);
        ClickRow(list, FindRow(list, 1, sjis("画面一覧")));
        platform::ui::ClickControl(s.GetActivePage(), 1119);
        // The name must not show up among the rows either, so the refusal comes before the list is
        // changed.
        EXPECT_EQ(FindRow(list, 1, taken), -1);
    });
    EXPECT_EQ(host.messages, std::vector<std::string>{"MS_COM_0114"});
    CQVXDocument* doc = map.GetDocument(taken);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetUser(), 0);
    EXPECT_EQ(doc->GetTemplate(), "KEEP.DOT");
}

TEST_F(CommonSheet, TheNameDialogRefusesEmptyTakenAndUnusableNames) {
    const struct {
        std::string name;
        // An empty name, a name in use and a name that cannot be a file name each have their own
        // message. The document being copied is not the one whose name is tried, so the second
        // case is a real clash.
        const char* message;
    } cases[] = {{"", "MS_COM_0115"},
                 {sjis("画面一覧"), "MS_COM_0114"},
                 {"a/b", "MS_COM_0111"},
                 {"..", "MS_COM_0111"}};
    for (const auto& c : cases) {
        host.messages.clear();
        host.texts.clear();
        CQVXDataLink node, items;
        CQVXDocNameSettingDlg dlg(&host);
        dlg.SetDataMap(&map);
        dlg.SetDocumentNode(&node);
        dlg.SetItemNode(&items);
        dlg.SetCurrentName(sjis("プログラム一覧"));
        platform::ui::PushDialogScript([&](Dialog& d) {
            d.GetDlgItemAs<QLineEdit>(CQVXDocNameSettingDlg::IDC_NEW_NAME)
                ->setText(platform::ui::ToQString(c.name));
            platform::ui::ClickControl(&d, IDOK);
        });
        EXPECT_NE(dlg.DoModal(), IDOK) << c.name;
        EXPECT_EQ(host.messages, std::vector<std::string>{c.message}) << c.name;
        // Each message gets the name field's label as its argument, in the host's form of id and
        // text in angle brackets.
        EXPECT_EQ(host.texts, std::vector<std::string>{"<" + std::string(c.message) + ":" +
                                                       sjis("ドキュメント名") + ">"});
    }
    // TMPDIR points to this folder, so a name tried out on disk would show here. "a/b" must leave
    // neither part behind.
    for (const char* left : {"a", "b"}) EXPECT_FALSE(std::filesystem::exists(temp.path() / left));
}

TEST_F(CommonSheet, TheNameEditTakesSixtyBytes) {
    CQVXDataLink node, items;
    CQVXDocNameSettingDlg dlg(&host);
    dlg.SetDataMap(&map);
    dlg.SetDocumentNode(&node);
    dlg.SetItemNode(&items);
    platform::ui::PushDialogScript([&](Dialog& d) {
        auto* edit = d.GetDlgItemAs<QLineEdit>(CQVXDocNameSettingDlg::IDC_NEW_NAME);
        // 31 double-byte characters are 62 bytes: the last one is cut.
        std::string text;
        // The limit is in bytes, not characters: 60 of the 62 bytes stay, which is 30 whole
        // characters and no half one. The second byte of this character is 5C, the code of a
        // backslash, and the name must still be accepted.
        for (int i = 0; i < 31; ++i) text += sjis("表");
        edit->setText(platform::ui::ToQString(text));
        platform::ui::ClickControl(&d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetNewName().size(), 60u);
}

TEST_F(CommonSheet, TheItemsOfACopyAreDeletedAndMovedInItsNode) {
    // The dialog edits the node it is given, so the test works on a copy and the supplied list in
    // the map keeps its order.
    CQVXDataLink node(*map.GetDocTypeLink(2)->GetLow(sjis("プログラム関連"))->GetLow(sjis("プログラム一覧")));
    // A set parameter marks an item as not to be deleted; here only PROGRAM-ID has it.
    for (auto& child : *node.GetAllLow()) child->SetParam(child->GetKey() == "PROGRAM-ID" ? 1 : 0);
    CQVXDataLink items;
    // keys reads the node and rows, further down, the list control. Comparing the two after each
    // step shows that the screen and the data stay in the same order.
    auto keys = [&node] {
        std::vector<std::string> out;
        for (auto& child : *node.GetAllLow()) out.push_back(child->GetKey());
        return out;
    };
    using Keys = std::vector<std::string>;
    ASSERT_EQ(keys(), (Keys{"NUMBER", "PROGRAM-ID", "PROGRAM-FILE-NAME", "NOTE"}));
    CQVXDocNameSettingDlg dlg(&host);
    dlg.SetDataMap(&map);
    dlg.SetDocumentNode(&node);
    dlg.SetItemNode(&items);
    dlg.SetNewName(sjis("受注プログラム一覧"));
    platform::ui::PushDialogScript([&](Dialog& d) {
        auto* list = dynamic_cast<CListCtrlEx*>(d.GetDlgItem(CQVXDocNameSettingDlg::IDC_ITEM_LIST));
        auto rows = [list] {
            std::vector<std::string> out;
            for (int i = 0; i < list->GetItemCount(); ++i) out.push_back(list->GetItemText(i, 0));
            return out;
        };
        auto selected = [list] { return list->GetNextItem(-1, CListCtrlEx::LVNI_SELECTED); };
        auto click = [&d](int id) { platform::ui::ClickControl(&d, id); };
        EXPECT_EQ(selected(), 0);

        // Up: the row and the node's child move together, the row stays selected.
        ClickRow(list, 2);
        click(CQVXDocNameSettingDlg::IDC_UP);
        EXPECT_EQ(rows(), (Keys{"NUMBER", "PROGRAM-FILE-NAME", "PROGRAM-ID", "NOTE"}));
        EXPECT_EQ(keys(), rows());
        EXPECT_EQ(selected(), 1);
        click(CQVXDocNameSettingDlg::IDC_UP);
        EXPECT_EQ(selected(), 0);
        // At the head Up, at the end Down change nothing.
        click(CQVXDocNameSettingDlg::IDC_UP);
        EXPECT_EQ(rows(), (Keys{"PROGRAM-FILE-NAME", "NUMBER", "PROGRAM-ID", "NOTE"}));
        EXPECT_EQ(keys(), rows());
        click(CQVXDocNameSettingDlg::IDC_DOWN);
        EXPECT_EQ(rows(), (Keys{"NUMBER", "PROGRAM-FILE-NAME", "PROGRAM-ID", "NOTE"}));
        EXPECT_EQ(keys(), rows());
        EXPECT_EQ(selected(), 1);
        ClickRow(list, 3);
        click(CQVXDocNameSettingDlg::IDC_DOWN);
        EXPECT_EQ(rows(), (Keys{"NUMBER", "PROGRAM-FILE-NAME", "PROGRAM-ID", "NOTE"}));
        EXPECT_EQ(keys(), rows());

        // Delete: not for an item whose parameter is set; only when confirmed.
        ClickRow(list, 2);
        EXPECT_FALSE(d.GetDlgItem(CQVXDocNameSettingDlg::IDC_DELETE)->isEnabled());
        ClickRow(list, 1);
        EXPECT_TRUE(d.GetDlgItem(CQVXDocNameSettingDlg::IDC_DELETE)->isEnabled());
        // The first question is answered with No and must change nothing. The second click deletes
        // PROGRAM-FILE-NAME from row 1, and the selection goes to the row above it.
        host.Answer(platform::ui::IDNO);
        click(CQVXDocNameSettingDlg::IDC_DELETE);
        EXPECT_EQ(keys(), (Keys{"NUMBER", "PROGRAM-FILE-NAME", "PROGRAM-ID", "NOTE"}));
        click(CQVXDocNameSettingDlg::IDC_DELETE);
        EXPECT_EQ(rows(), (Keys{"NUMBER", "PROGRAM-ID", "NOTE"}));
        EXPECT_EQ(keys(), rows());
        EXPECT_EQ(selected(), 0);
        platform::ui::ClickControl(&d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // One question per click on Delete, for the refused and the confirmed one; the moves at either
    // end of the list gave no message.
    EXPECT_EQ(host.messages, (std::vector<std::string>{"MS_ADM_0004", "MS_ADM_0004"}));
}

TEST_F(CommonSheet, DeletingACopyAndInitializingNames) {
    CQVXDataLink node;
    node.SetKey(sjis("画面一覧その２"));
    node.SetUser(8);
    ASSERT_EQ(map.AddDivertDoc(2, sjis("画面一覧"), &node), 0);
    Run([&](CQVXComOptSheet& s) {
        platform::ui::ClickControl(s.GetActivePage(), 1118);
        CListCtrlEx* list = List(0, 1116);
        // Delete is refused for a supplied list.
        ClickRow(list, FindRow(list, 1, sjis("帳票一覧")));
        // The button is switched on by hand so that the click reaches the page whatever its state
        // for a supplied row. The page must still refuse by itself, with MS_ADM_0120.
        s.GetActivePage()->GetDlgItem(1121)->setEnabled(true);
        platform::ui::ClickControl(s.GetActivePage(), 1121);
        ClickRow(list, FindRow(list, 1, sjis("画面一覧その２")));
        platform::ui::ClickControl(s.GetActivePage(), 1121);
        EXPECT_EQ(FindRow(list, 1, sjis("画面一覧その２")), -1);
    });
    EXPECT_EQ(host.messages, (std::vector<std::string>{"MS_ADM_0120", "MS_ADM_0006"}));
    EXPECT_EQ(map.GetDocument(sjis("画面一覧その２")), nullptr);
    // The copy has to go from both places, the document map and the tree below its category.
    EXPECT_EQ(map.GetDocTypeLink(2)->GetLow(sjis("画面関連"))->GetLow(sjis("画面一覧その２")), nullptr);

    // Two renamed documents come back; the one whose base name is taken
    // blocks every restore.
    CQVXDataLink renamed;
    renamed.SetKey(sjis("構造図A"));
    renamed.SetUser(1);
    ASSERT_EQ(map.ChangeDivertDoc(1, sjis("モジュール構造図"), &renamed), 0);
    // The same link object serves for the second renaming; only its key is changed, and the mark 1
    // set above stays.
    renamed.SetKey(sjis("クラスB"));
    ASSERT_EQ(map.ChangeDivertDoc(1, sjis("クラス定義"), &renamed), 0);
    host.messages.clear();
    Run([&](CQVXComOptSheet& s) {
        platform::ui::ClickControl(s.GetActivePage(), 1117);
        // 1122 gives the renamed documents of the family their base names back, after the question
        // MS_ADM_0001. Both must be found under these names with mark 0.
        platform::ui::ClickControl(s.GetActivePage(), 1122);
    });
    EXPECT_EQ(host.messages, std::vector<std::string>{"MS_ADM_0001"});
    ASSERT_NE(map.GetDocument(sjis("モジュール構造図")), nullptr);
    EXPECT_EQ(map.GetDocument(sjis("モジュール構造図"))->GetUser(), 0);
    ASSERT_NE(map.GetDocument(sjis("クラス定義")), nullptr);
    EXPECT_EQ(map.GetDocument(sjis("クラス定義"))->GetUser(), 0);
    EXPECT_NE(map.GetDocTypeLink(1)->GetLow(sjis("クラス関連")), nullptr);
}

// The document map refuses a document whose entry no longer carries its
// name (the object itself stays, as the page's rows point to it): each call
// that fails says so and leaves the row and the map as they were.
TEST_F(CommonSheet, AMapCallThatFailsIsReportedAndChangesNothing) {
    // Taking the entry out as a node and putting it back under another key moves no document in
    // memory, so pointers held by the page's rows stay valid while a search by name now fails.
    auto rekey = [this](const std::string& name) {
        auto entry = map.GetAllDocument()->extract(name);
        ASSERT_FALSE(entry.empty()) << name;
        entry.key() = name + "#";
        map.GetAllDocument()->insert(std::move(entry));
    };
    CQVXDataLink copy;
    copy.SetKey(sjis("画面一覧その２"));
    copy.SetUser(8);
    ASSERT_EQ(map.AddDivertDoc(2, sjis("画面一覧"), &copy), 0);
    CQVXDataLink renamed;
    renamed.SetKey(sjis("構造図A"));
    renamed.SetUser(1);
    ASSERT_EQ(map.ChangeDivertDoc(1, sjis("モジュール構造図"), &renamed), 0);
    // Each case uses a row of its own, because the renamed key stays in the map for the cases
    // after it. newName is null where the action opens no name dialog.
    const struct {
        const char* what;
        int family;  // radio of the family shown
        const char* row;
        int button;
        const char* newName;
        std::vector<std::string> messages;
    } cases[] = {
        {"new", 1118, "プログラム一覧", 1119, "受注一覧", {"MS_ADM_ERR_0233"}},
        {"change", 1118, "帳票一覧", 1120, "帳票一覧（受注）", {"MS_ADM_ERR_0233"}},
        {"delete", 1118, "画面一覧その２", 1121, nullptr, {"MS_ADM_0006", "MS_ADM_ERR_0233"}},
        {"initialize", 1117, "構造図A", 1122, nullptr, {"MS_ADM_0001", "MS_ADM_ERR_0233"}},
    };
    for (const auto& c : cases) {
        host.messages.clear();
        if (c.newName) NameDialog(sjis(c.newName));
        const size_t documents = map.GetAllDocument()->size();
        Run([&](CQVXComOptSheet& s) {
            platform::ui::ClickControl(s.GetActivePage(), c.family);
            CListCtrlEx* list = List(0, 1116);
            const int rows = list->GetItemCount();
            ClickRow(list, FindRow(list, 1, sjis(c.row)));
            // The key is changed after the page has built and selected its row and before the
            // button is clicked. Done earlier, it would change what the page lists instead of
            // making the map call fail.
            rekey(sjis(c.row));
            platform::ui::ClickControl(s.GetActivePage(), c.button);
            EXPECT_EQ(list->GetItemCount(), rows) << c.what;
            EXPECT_GE(FindRow(list, 1, sjis(c.row)), 0) << c.what;
            if (c.newName) {
                EXPECT_EQ(FindRow(list, 1, sjis(c.newName)), -1) << c.what;
            }
        });
        // Delete and initialize ask first, so their question comes before the failure message; new
        // and change give the failure alone.
        EXPECT_EQ(host.messages, c.messages) << c.what;
        EXPECT_EQ(map.GetAllDocument()->size(), documents) << c.what;
        // The entry must still be there under its changed key, which shows that the failed call
        // neither removed nor replaced the document.
        EXPECT_NE(map.GetAllDocument()->count(sjis(c.row) + "#"), 0u) << c.what;
        if (c.newName) {
            EXPECT_EQ(map.GetDocument(sjis(c.newName)), nullptr) << c.what;
        }
        // The row's links stay.
        bool linked = false;
        // The rows come from both families, so both trees are searched instead of choosing one for
        // each case.
        for (unsigned char family : {1, 2})
            for (auto& category : *map.GetDocTypeLink(family)->GetAllLow())
                linked = linked || category->GetLow(sjis(c.row)) != nullptr;
        EXPECT_TRUE(linked) << c.what;
    }
    // The installed text says that the change was refused, not that the
    // system file is unreadable.
    CQVXMessageInformationMap installed(
        "", (std::filesystem::path(qvtest::SourceDir()) / "product" / "MSGFILE.CSV").string());
    // The text is split over the message and its supplement, and the wording looked for may stand
    // in either, so both are joined first.
    const std::string said =
        installed.GetMessage("MS_ADM_ERR_0233") + installed.GetMessageSupply("MS_ADM_ERR_0233");
    EXPECT_NE(said.find(sjis("ドキュメント定義を変更できませんでした")), std::string::npos);
    EXPECT_EQ(said.find(sjis("システム管理ファイル")), std::string::npos);
}

TEST_F(CommonSheet, InitializeIsRefusedWhenABaseNameIsInUse) {
    CQVXDataLink renamed;
    renamed.SetKey(sjis("構造図A"));
    renamed.SetUser(1);
    ASSERT_EQ(map.ChangeDivertDoc(1, sjis("モジュール構造図"), &renamed), 0);
    // A list copy takes the base name.
    CQVXDataLink copy;
    copy.SetKey(sjis("モジュール構造図"));
    copy.SetUser(8);
    // The renaming above set the base name free in the map, so a copy in the list family can take
    // it. Giving the name back would then leave two documents under one key.
    ASSERT_EQ(map.AddDivertDoc(2, sjis("画面一覧"), &copy), 0);
    // The page opens with the design family shown, so no family has to be chosen. The question
    // comes first, then MS_ADM_0118, and both documents keep their marks.
    Run([&](CQVXComOptSheet& s) { platform::ui::ClickControl(s.GetActivePage(), 1122); });
    EXPECT_EQ(host.messages, (std::vector<std::string>{"MS_ADM_0001", "MS_ADM_0118"}));
    EXPECT_EQ(map.GetDocument(sjis("構造図A"))->GetUser(), 1);
    EXPECT_EQ(map.GetDocument(sjis("モジュール構造図"))->GetUser(), 8);
}

std::vector<std::string> BoxItems(QComboBox* box) {
    std::vector<std::string> items;
    for (int i = 0; i < box->count(); ++i) items.push_back(platform::ui::FromQString(box->itemText(i)));
    return items;
}

TEST_F(CommonSheet, TemplatesFromTheCatalogueAndTheFolder) {
    const std::string before = platform::fs::CurrentFolder();
    Run([&](CQVXComOptSheet& s) {
        // On this page 1123 is the document list, 1127 the template box, 1128 gives the chosen
        // template to the selected row, 1125 shows the list family and 1126 restores the defaults.
        CListCtrlEx* list = List(1, 1123);
        auto* box = s.GetActivePage()->GetDlgItemAs<QComboBox>(1127);
        // A design document with entries of its own.
        ClickRow(list, FindRow(list, 1, sjis("モジュール構造図")));
        // The document's own entries, numbers 2 and 5, take the place of the common ones; the
        // files of the folder follow in name order. Catalogue entries are shown by name and files
        // by file name.
        EXPECT_EQ(BoxItems(box),
                  (std::vector<std::string>{sjis("構造図用"), sjis("構造図横"), "lower.dot", "own.DOT"}));
        // Without: the common entries in number order.
        ClickRow(list, FindRow(list, 1, sjis("クラス定義")));
        EXPECT_EQ(BoxItems(box), (std::vector<std::string>{sjis("標準"), sjis("レイアウト用"), sjis("標準2"),
                                                           "lower.dot", "own.DOT"}));
        EXPECT_EQ(box->currentIndex(), 0);
        // Index 4 is the last of the three common entries and two files, own.DOT.
        box->setCurrentIndex(4);
        platform::ui::ClickControl(s.GetActivePage(), 1128);
        EXPECT_EQ(list->GetItemText(FindRow(list, 1, sjis("クラス定義")), 2), "own.DOT");
        ClickRow(list, FindRow(list, 1, sjis("モジュール構造図")));
        box->setCurrentIndex(1);
        platform::ui::ClickControl(s.GetActivePage(), 1128);
        // Lists: their own entries only; files of .XLT.
        platform::ui::ClickControl(s.GetActivePage(), 1125);
        ClickRow(list, FindRow(list, 1, sjis("プログラム一覧")));
        EXPECT_EQ(BoxItems(box), (std::vector<std::string>{sjis("一覧表"), "book.XLT", "mixed.Xlt"}));
        ClickRow(list, FindRow(list, 1, sjis("画面一覧")));
        // A list without an entry of its own gets no common ones in their place, only the .XLT
        // files.
        EXPECT_EQ(BoxItems(box), (std::vector<std::string>{"book.XLT", "mixed.Xlt"}));
    });
    EXPECT_EQ(map.GetDocument(sjis("クラス定義"))->GetTemplate(), "own.DOT");
    // Flag 8 marks a template taken from the folder and 0 one from the catalogue. For a catalogue
    // entry the file name is stored, not the name shown in the box.
    EXPECT_EQ(map.GetDocument(sjis("クラス定義"))->GetTemplateFlag(), 8);
    EXPECT_EQ(map.GetDocument(sjis("モジュール構造図"))->GetTemplate(), "MODSTR2.DOT");
    EXPECT_EQ(map.GetDocument(sjis("モジュール構造図"))->GetTemplateFlag(), 0);
    // Reading the template folder must not leave the process in another current folder.
    EXPECT_EQ(platform::fs::CurrentFolder(), before);
}

TEST_F(CommonSheet, InitializeGivesTheDefaultTemplates) {
    map.GetDocument(sjis("クラス定義"))->SetTemplate("own.DOT");
    map.GetDocument(sjis("クラス定義"))->SetTemplateFlag(8);
    CQVXDataLink copy;
    copy.SetKey(sjis("構造図コピー"));
    copy.SetUser(8);
    ASSERT_EQ(map.AddDivertDoc(1, sjis("モジュール構造図"), &copy), 0);
    // A copy with a template of its own, to show that restoring the defaults passes over copies.
    map.GetDocument(sjis("構造図コピー"))->SetTemplate("own.DOT");
    Run([&](CQVXComOptSheet& s) {
        CListCtrlEx* list = List(1, 1123);
        platform::ui::ClickControl(s.GetActivePage(), 1126);
        EXPECT_EQ(list->GetItemText(FindRow(list, 1, sjis("クラス定義")), 2), sjis("標準"));
        EXPECT_EQ(list->GetItemText(FindRow(list, 1, sjis("データレイアウト")), 2), sjis("レイアウト用"));
    });
    EXPECT_EQ(host.messages, std::vector<std::string>{"MS_ADM_0002"});
    // The last common default entry in the catalogue's order (by file); the
    // layouts the layout template.
    EXPECT_EQ(map.GetDocument(sjis("クラス定義"))->GetTemplate(), "WORD_DEFAULT.DOT");
    // The flag has to go back to 0 together with the template; left at 8, it would mark the
    // catalogue entry as a file from the folder.
    EXPECT_EQ(map.GetDocument(sjis("クラス定義"))->GetTemplateFlag(), 0);
    // Two entries belong to this document, and MODSTR.DOT is the one with the default mark.
    EXPECT_EQ(map.GetDocument(sjis("モジュール構造図"))->GetTemplate(), "MODSTR.DOT");
    EXPECT_EQ(map.GetDocument(sjis("データレイアウト"))->GetTemplate(), "A4L_00010000.DOT");
    EXPECT_EQ(map.GetDocument(sjis("ファイルレイアウト"))->GetTemplate(), "A4L_00010000.DOT");
    EXPECT_EQ(map.GetDocument(sjis("構造図コピー"))->GetTemplate(), "own.DOT");
}

TEST_F(CommonSheet, FiveHundredTemplateFilesAreOffered) {
    // With book.XLT and mixed.Xlt the folder now holds 503 files for lists, three more than the
    // box takes. The lower-case ending counts as well.
    for (int i = 0; i < 501; ++i)
        qvtest::WriteFile(templates.file("t" + std::to_string(1000 + i) + ".xlt"), "");
    Run([&](CQVXComOptSheet& s) {
        CListCtrlEx* list = List(1, 1123);
        platform::ui::ClickControl(s.GetActivePage(), 1125);
        // Switching the family may already have filled the box and given the message, so the texts
        // are emptied to count only those of the click on the row.
        host.texts.clear();
        // This list has no catalogue entries, so the 500 lines in the box are files alone.
        ClickRow(list, FindRow(list, 1, sjis("画面一覧")));
        EXPECT_EQ(s.GetActivePage()->GetDlgItemAs<QComboBox>(1127)->count(), 500);
    });
    EXPECT_EQ(host.texts, std::vector<std::string>{"<MS_COM_0501:500>"});
}

TEST_F(CommonSheet, LanguagesAndProductType2) {
    sheet.m_Page3.SetCobolFlag(1);
    sheet.m_Page3.SetOcobolFlag(0);
    Run([&](CQVXComOptSheet& s) {
        s.SetActivePage(2);
        // 1130 and 1131 stand for the two language flags. Unticking the only one set leaves none,
        // which keeps the page at index 2 with MS_ADM_0121 until the other is ticked.
        platform::ui::CheckControl(s.GetActivePage(), 1130, false);
        // Leaving with neither is refused.
        EXPECT_FALSE(s.SetActivePage(3));
        EXPECT_EQ(s.GetActiveIndex(), 2);
        platform::ui::CheckControl(s.GetActivePage(), 1131, true);
    });
    EXPECT_EQ(host.messages, std::vector<std::string>{"MS_ADM_0121"});
    EXPECT_EQ(sheet.m_Page3.GetCobolFlag(), 0);
    EXPECT_EQ(sheet.m_Page3.GetOcobolFlag(), 1);

    RecordingHost host2;
    CQVXComOptSheet typed(&host2);
    typed.m_Page3.SetCobolFlag(0);
    typed.m_Page3.SetOcobolFlag(1);
    // With product type 2 both boxes are shown as loaded but disabled, and OK must give the two
    // flags back unchanged.
    typed.m_Page3.SetProductType(2);
    platform::ui::PushDialogScript([&](Dialog&) {
        typed.SetActivePage(2);
        EXPECT_FALSE(typed.GetActivePage()->GetDlgItem(1130)->isEnabled());
        EXPECT_FALSE(typed.GetActivePage()->GetDlgItem(1131)->isEnabled());
        EXPECT_FALSE(platform::ui::IsControlChecked(typed.GetActivePage(), 1130));
        EXPECT_TRUE(platform::ui::IsControlChecked(typed.GetActivePage(), 1131));
        typed.PressButton(platform::ui::PSBTN_OK);
    });
    EXPECT_EQ(typed.DoModal(), IDOK);
    EXPECT_EQ(typed.m_Page3.GetCobolFlag(), 0);
    EXPECT_EQ(typed.m_Page3.GetOcobolFlag(), 1);
}

TEST_F(CommonSheet, OfficeFormats) {
    // Type 1 is the newer format at radio 1290, type 0 the older at 1291. A value of 5 matches
    // neither, so no radio is checked; OK without a click keeps the 5 and does not turn it into 0,
    // while a click on 1291 replaces it.
    const struct {
        int loaded;
        bool newer, older;
        int click;  // 0 none
        int stored;
    } cases[] = {{1, true, false, 1291, 0},
                 {0, false, true, 1290, 1},
                 {0, false, true, 0, 0},
                 {5, false, false, 0, 5},
                 {5, false, false, 1291, 0}};
    for (const auto& c : cases) {
        // Each case gets a new sheet, so a choice made in one cannot show in the next.
        CQVXComOptSheet fresh(&host);
        fresh.m_Page4.SetOfficeType(c.loaded);
        platform::ui::PushDialogScript([&](Dialog&) {
            fresh.SetActivePage(3);
            EXPECT_EQ(platform::ui::IsControlChecked(fresh.GetActivePage(), 1290), c.newer) << c.loaded;
            EXPECT_EQ(platform::ui::IsControlChecked(fresh.GetActivePage(), 1291), c.older) << c.loaded;
            if (c.click) platform::ui::ClickControl(fresh.GetActivePage(), c.click);
            fresh.PressButton(platform::ui::PSBTN_OK);
        });
        fresh.DoModal();
        EXPECT_EQ(fresh.m_Page4.GetOfficeType(), c.stored) << c.loaded << " " << c.click;
    }
}

TEST_F(CommonSheet, HelpOfEachPage) {
    Run([&](CQVXComOptSheet& s) {
        for (int i = 0; i < 4; ++i) {
            s.SetActivePage(i);
            // The sheet has no immediate apply, so the button must be hidden whichever page is
            // shown.
            EXPECT_TRUE(s.GetButton(platform::ui::ID_APPLY_NOW)->isHidden());
            s.PressButton(platform::ui::PSBTN_HELP);
        }
    });
    // One help topic is asked for per page, in page order, which shows that Help goes to the
    // active page and not to a fixed one.
    EXPECT_EQ(host.help,
              (std::vector<std::string>{"HP_ADM_0424", "HP_ADM_0427", "HP_ADM_0428", "HP_ADM_0447"}));
}

}  // namespace
}  // namespace settingstest
