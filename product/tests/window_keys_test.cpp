// Every window of a program's walk (the one its help pages are dumped
// from), pressed as a keyboard user presses it: each label's access key
// puts the focus on its control, and F1 opens the page the window's Help
// button opens. The walk runs on an installation of its own: the product
// folder with the catalogues and the help pages the build writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/registry/registry.h"
#include "platform/testing/qvtest.h"
#include "platform/ui/testing/keyboard_check.h"
#include "platform/ui/testing/qt_environment.h"
#include "product/program_tour.h"

namespace {

namespace fs = std::filesystem;

const auto* const kQtEnv = platform::ui::testing::AddQtEnvironment("qvwindowkeys_test");

// The product folder as installed, its machine keys naming the build's
// libraries.
void MakeProduct(const qvtest::TempDir& product) {
    const fs::path source = fs::path(qvtest::SourceDir()) / "product";
    const fs::path built = fs::path(qvtest::BuildBinDir()) / ".." / "product";
    for (const char* name : {"MSGFILE.CSV", "HELPFILE.CSV", "JPEGSIZE.INI", "RECLAYOP.INI", "ZelEdit.ini"})
        fs::copy_file(source / name, product.path() / name);
    fs::copy(source / "Default", product.path() / "Default", fs::copy_options::recursive);
    fs::copy(built / "Default", product.path() / "Default", fs::copy_options::recursive);
    fs::copy(built / "help", product.path() / "help", fs::copy_options::recursive);
    std::string seed = qvtest::ReadFile((source / "registry" / "HKLM.reg.in").string());
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"@PRODUCT_DIR@", product.str()},
                                   {"@LIB_DIR@", qvtest::BuildLibDir()}})
        for (size_t at = seed.find(from); at != std::string::npos; at = seed.find(from, at + to.size()))
            seed.replace(at, from.size(), to);
    std::string error;
    ASSERT_EQ(platform::registry::ImportRegText(seed, &error), 0) << error;
}

// QV_TOUR_SUITE names the program: "PickWindowKeys" and so on.
TEST(QV_TOUR_SUITE, EveryAccessKeyReachesItsControlAndF1OpensWhatTheHelpButtonOpens) {
    qvtest::TempRegistry registry;
    qvtest::TempDir product;
    MakeProduct(product);
    if (HasFatalFailure()) return;
    platform::ui::testing::KeyboardTour tour;
    ProgramTour(tour);
    EXPECT_GT(tour.Windows(), 0);
    std::string faults;
    for (const std::string& fault : tour.Faults()) faults += fault + "\n";
    EXPECT_TRUE(tour.Faults().empty())
        << tour.Faults().size() << " faults in " << tour.Windows() << " windows:\n"
        << faults;
}

}  // namespace
