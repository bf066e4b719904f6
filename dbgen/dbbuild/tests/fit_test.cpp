// Every page of the database generation wizard, for program databases and
// for copy libraries, and its messages, on a 1366x768 screen: nothing lies
// outside its window and every caption fits.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTreeWidget>

#include "dbgen/dbbuild/tests/dbbuild_fixture.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/testing/layout_check.h"

namespace dbbuildtest {
namespace {

using platform::ui::Dialog;
using platform::ui::PropertySheet;
using platform::ui::testing::ShownLayoutFaults;
using Faults = std::vector<std::string>;

class FitTest : public DbBuildTest {
protected:
    // Walks the wizard from its start page to its final page, the name
    // page given `db`; the faults of every page and message on the way.
    Faults Walk(CQVXDbPropSheet& sheet, const std::string& db) {
        Faults faults;
        platform::ui::PushDialogScript([&](Dialog& d) {
            auto& s = static_cast<PropertySheet&>(d);
            for (int page = 0; page < 8; ++page) {
                const std::string title = platform::ui::FromQString(s.windowTitle());
                QCoreApplication::processEvents();
                sizes.push_back(s.size());
                for (const std::string& c : platform::ui::testing::MnemonicClashes(&s))
                    faults.push_back(title + " | " + c);
                for (const std::string& f : ShownLayoutFaults(&s)) faults.push_back(title + " | " + f);
                if (auto* name = s.GetActivePage()->GetDlgItemAs<QLineEdit>(2066)) {
                    // An empty name shows a message first.
                    name->setText(QString());
                    platform::ui::PushDialogScript([&](Dialog& message) {
                        for (const std::string& f : ShownLayoutFaults(&message)) faults.push_back(f);
                        message.EndDialog(platform::ui::IDOK);
                    });
                    s.PressButton(platform::ui::PSBTN_NEXT);
                    name->setText(platform::ui::ToQString(db));
                }
                if (s.GetWizardButtons() & platform::ui::PSWIZB_FINISH) break;
                s.PressButton(platform::ui::PSBTN_NEXT);
            }
            s.EndDialog(platform::ui::IDCANCEL);
        });
        sheet.DoModal();
        return faults;
    }
    // The window's size on each page of the last walk.
    std::vector<QSize> sizes;
};

TEST_F(FitTest, TheScreenIsTheSmallOne) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(area.width(), 1366);
    EXPECT_EQ(area.height(), 768);
}

TEST_F(FitTest, TheProgramDatabaseWizardFits) {
    const std::vector<std::string> sai = MakeProgramSai();
    auto sheet = std::make_unique<CQVXDbPropSheet>();
    sheet->m_strTargetList = TargetList(sai);
    sheet->m_byProductType = 1;
    ASSERT_EQ(sheet->InitialDbase(), 1) << sheet->m_strLastMessage;
    EXPECT_EQ(Walk(*sheet, dbs.file("PAY.dbm")), Faults{});
}

TEST_F(FitTest, TheCopyLibraryWizardFits) {
    const std::string a = Write("copyA/EMPREC.cpy", kEmpRec);
    const std::string b = Write("copyA/EMPADDR.cpy", kEmpAddr);
    auto sheet = std::make_unique<CQVXDbPropSheet>();
    sheet->m_nDbKind = 1;
    sheet->m_byProductType = 1;
    sheet->m_strTargetList = TargetList({a, b});
    ASSERT_EQ(sheet->InitialDbase(), 1) << sheet->m_strLastMessage;
    EXPECT_EQ(Walk(*sheet, dbs.file("COPY.dbm")), Faults{});
}

// Under the font of a Japanese desktop the name page is the widest: the
// wizard has that size from its first page on and never changes it.
TEST_F(FitTest, TheWizardKeepsOneSizeFromPageToPage) {
    platform::ui::testing::JapaneseDesktopFont font;
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        std::vector<std::string> inputs;
        if (kind == 0)
            inputs = MakeProgramSai();
        else
            inputs = {Write("copyA/EMPREC.cpy", kEmpRec), Write("copyA/EMPADDR.cpy", kEmpAddr)};
        auto sheet = std::make_unique<CQVXDbPropSheet>();
        sheet->m_nDbKind = kind;
        sheet->m_byProductType = 1;
        sheet->m_strTargetList = TargetList(inputs);
        ASSERT_EQ(sheet->InitialDbase(), 1) << sheet->m_strLastMessage;
        sizes.clear();
        EXPECT_EQ(Walk(*sheet, dbs.file(kind == 0 ? "PAY.dbm" : "COPY.dbm")), Faults{});
        ASSERT_GE(sizes.size(), 4u);
        const auto shown = [](QSize z) {
            return std::to_string(z.width()) + "x" + std::to_string(z.height());
        };
        for (const QSize& size : sizes) EXPECT_EQ(shown(size), shown(sizes.front()));
        EXPECT_LE(sizes.front().width(), 1366);
        EXPECT_LE(sizes.front().height(), 768);
    }
}

}  // namespace
}  // namespace dbbuildtest
