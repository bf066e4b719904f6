// The resource selection and item-dictionary dialogs on a 1366x768 screen:
// every control inside the window and every caption whole, with long names.
#include <gtest/gtest.h>

#include <QDir>
#include <filesystem>
#include <string>

#include "apps/home/settings/CQVXGenerateItemDicDlg.h"
#include "apps/home/settings/CQVXItemDicSelectDlg.h"
#include "apps/home/settings/CQVXJPNConvRuleDlg.h"
#include "apps/home/settings/CQVXSelMainPGDlg.h"
#include "apps/home/settings/CQVXSetItemDicDlg.h"
#include "apps/home/settings/CQVXUpdateItemDicDlg.h"
#include "apps/home/settings/tests/settings_fixture.h"
#include "foundation/namedic/CQVXOriginalDic.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"
#include "platform/ui/testing/layout_check.h"
#include "sysstore/CQVXSysManage.h"

namespace settingstest {
namespace {

using platform::text::sjis;
using platform::ui::testing::ShownLayoutFaults;

// The faults of the dialog shown; a picture of it when QV_SHOTS names a
// folder.
std::vector<std::string> Faults(platform::ui::Dialog& dialog, const char* name) {
    // Create must come before the layout check and the picture, since both work on the controls as
    // laid out; the dialog is closed only after them.
    dialog.Create();
    std::vector<std::string> faults = ShownLayoutFaults(&dialog);
    // Without QV_SHOTS getenv returns null and no picture is written, so the pictures have no
    // influence on the faults returned.
    if (const char* shots = std::getenv("QV_SHOTS"))
        dialog.grab().save(QDir(QString::fromUtf8(shots)).filePath(QString::fromUtf8(name) + ".png"));
    dialog.close();
    return faults;
}

TEST(DictionaryDialogsFit, EveryDialogFits) {
    qvtest::TempDir dir;
    // Twelve dictionaries with long file names and titles fill the folder the dialogs below are
    // given. ASSERT ends the test if one cannot be stored, as an empty folder would prove nothing.
    for (int i = 0; i < 12; ++i) {
        CQVXOriginalDic dic;
        dic.SetTitle(sjis("給与計算システム辞書"));
        ASSERT_EQ(dic.StoreDic(dir.file(sjis("給与計算システム項目辞書") + std::to_string(i) + ".ord")), 1);
    }
    RecordingHost host;

    CQVXUpdateItemDicDlg list(&host);
    list.SetDictionaryFolder(dir.str());
    EXPECT_EQ(Faults(list, "dialog137"), std::vector<std::string>{});

    CQVXGenerateItemDicDlg create(dir.str());
    EXPECT_EQ(Faults(create, "dialog136"), std::vector<std::string>{});

    CQVXSetItemDicDlg set(&host);
    set.SetDictionaryFolder(dir.str());
    // The applied dictionary is the one the loop stored for i = 1, so this name must keep the
    // loop's spelling.
    set.SetAppliedDictionary(dir.file(sjis("給与計算システム項目辞書") + "1.ord"));
    set.SetAutoCreateText(sjis("(ﾄﾞｷｭﾒﾝﾄ出力前に自動作成)"));
    EXPECT_EQ(Faults(set, "dialog138"), std::vector<std::string>{});

    CQVXSysManage sys;
    // The dialog gets its system object through the first callback, which returns the local sys;
    // sys is declared first and so outlives the dialog.
    CQVXItemDicSelectDlg choice([&sys]() { return &sys; }, [](CQVXSysManage*) {}, 0);
    EXPECT_EQ(Faults(choice, "dialog135"), std::vector<std::string>{});

    CQVXJPNConvRuleDlg rule(&host);
    rule.SetItemConv(255);
    rule.SetComType(2);
    EXPECT_EQ(Faults(rule, "dialog139"), std::vector<std::string>{});

    const std::string db = dir.file("SYS.dbm");
    qvtest::WriteFile(db, "db");
    // Two program paths, one on each line. The first is 102 bytes: 82 for the long folder with its
    // slashes, 8 for four Shift-JIS characters and 12 for the file part. The dialog is handed only
    // the path of SYS.dbm, beside which this file lies under the same stem.
    qvtest::WriteFile(dir.file("SYS.prg"), "/" + std::string(80, 'a') + "/" + sjis("給与計算") +
                                               "/PAYMAIN.cbl\n/src/PAYCALC.cbl\n");
    CQVXSelMainPGDlg select(&host);
    select.SetMode(0);
    select.SetDatabaseFile(db);
    EXPECT_EQ(Faults(select, "dialog147"), std::vector<std::string>{});
}

}  // namespace
}  // namespace settingstest
