// The system structure and item-dictionary dialogs on a 1366x768 screen:
// every control inside the window and every caption whole, with long values.
#include <QDir>

#include "apps/sysadmin/dialogs/CQVXItemDicCreateOrgDlg.h"
#include "apps/sysadmin/dialogs/CQVXItemDicFileOrgDlg.h"
#include "apps/sysadmin/dialogs/CQVXItemDicRuleOrgDlg.h"
#include "apps/sysadmin/dialogs/CQVXItemDicSetOrgDlg.h"
#include "apps/sysadmin/dialogs/CQVXSmst45Dlg.h"
#include "apps/sysadmin/dialogs/CQVXSmst46Dlg.h"
#include "apps/sysadmin/dialogs/CQVXSmst49Dlg.h"
#include "apps/sysadmin/dialogs/CQVXSmst4ADlg.h"
#include "apps/sysadmin/dialogs/tests/struct_fixture.h"
#include "platform/ui/testing/layout_check.h"
#include "sysstore/CQVXDataMap.h"
#include "sysstore/CQVXSysManage.h"

using namespace structtest;

namespace {

// The faults of the dialog shown; a picture of it when QV_SHOTS names a
// folder.
std::vector<std::string> Faults(platform::ui::Dialog& dialog, const char* name) {
    // The window is created rather than run modally, so the layout can be measured on the next
    // line. All values must be set on the dialog before this call, and the picture must be taken
    // before close.
    dialog.Create();
    std::vector<std::string> faults = platform::ui::testing::ShownLayoutFaults(&dialog);
    if (const char* shots = std::getenv("QV_SHOTS"))
        dialog.grab().save(QDir(QString::fromUtf8(shots)).filePath(QString::fromUtf8(name) + ".png"));
    // Closing waits until the picture is taken, and the faults are already held in a vector of
    // their own by then.
    dialog.close();
    return faults;
}

TEST(StructDialogsFit, EveryDialogFits) {
    RecordingHost host;
    std::string longText;
    // Thirty double-byte characters make 60 bytes, the most the name field of the node dialog
    // accepts.
    for (int i = 0; i < 30; ++i) longText += sjis("長");

    CQVXSysManage sys;
    CQVXDatabase db;
    // The file name alone is 124 characters and the whole path 157, far wider than a list entry
    // usually is. The system and the database are declared before the dialog that points to them,
    // so they outlive it.
    db.SetDatabase("/home/user/systems/PAY/databases/" + std::string(120, 'd') + ".dbm");
    sys.AddDb(&db);
    CQVXSmst45Dlg node(&host);
    node.SetMode(CQVXSmst45Dlg::modeChange);
    // Only this link mode enables the database list.
    node.SetLinkMode(CQVXSmst45Dlg::linkDatabase);
    node.SetSysManage(&sys);
    node.SetPosition("PAYROLL/" + std::string(30, 'S') + "/" + std::string(30, 'P'));
    node.SetId(std::string(30, 'W'));
    node.SetName(longText);
    node.SetOutline(std::string(400, 'o'));
    EXPECT_EQ(Faults(node, "smst45"), std::vector<std::string>{});

    CQVXDataMap map;
    CQVXDocKeyword keyword;
    keyword.SetKeywordId(std::string(30, 'K'));
    keyword.SetKeyword(longText);
    keyword.SetGetType(5);
    // The map is shared by the next two dialogs, so both are measured with the same long keyword.
    map.AddDocKeyword(&keyword);
    CQVXSmst46Dlg info(&host);
    info.SetDataMap(&map);
    info.SetPosition("PAYROLL/" + std::string(30, 'S'));
    info.SetKeyword(longText);
    info.SetValue(std::string(256, 'v'));
    EXPECT_EQ(Faults(info, "smst46"), std::vector<std::string>{});

    CQVXSmst49Dlg select(&host);
    select.SetDataMap(&map);
    EXPECT_EQ(Faults(select, "smst49"), std::vector<std::string>{});

    // Each mode gets a dialog and a picture name of its own, and the mode is added to the failure
    // text to tell the rounds apart.
    for (int mode = 0; mode < 4; ++mode) {
        CQVXSmst4ADlg assets(&host);
        assets.SetMode(mode);
        const std::string name = "smst4a_" + std::to_string(mode);
        EXPECT_EQ(Faults(assets, name.c_str()), std::vector<std::string>{}) << mode;
    }
}

TEST(ItemDicDialogsFit, EveryDialogFits) {
    RecordingHost host;
    qvtest::TempDir folder;
    CQVXItemDicCreateOrgDlg create(folder.str());
    EXPECT_EQ(Faults(create, "itemdic161"), std::vector<std::string>{});
    CQVXItemDicFileOrgDlg list(&host);
    list.SetDictionaryFolder(folder.str());
    EXPECT_EQ(Faults(list, "itemdic162"), std::vector<std::string>{});
    for (uint8_t system : {0, 1}) {
        CQVXItemDicSetOrgDlg set(&host);
        set.SetSystemTarget(system);
        set.SetTargetName(std::string(120, 'T'));
        // The path is only text to be shown; the test creates no such file.
        set.SetAppliedDictionary(folder.file(std::string(120, 'A') + ".ord"));
        set.SetDictionaryFolder(folder.str());
        const std::string name = "itemdic163_" + std::to_string(system);
        // The cast makes the failure text show a number, since a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(Faults(set, name.c_str()), std::vector<std::string>{}) << int(system);
    }
    CQVXItemDicRuleOrgDlg rule(&host);
    rule.SetItemConv(0xFF);
    rule.SetComType(2);
    EXPECT_EQ(Faults(rule, "itemdic164"), std::vector<std::string>{});
}

}  // namespace
