// The installed catalogues: every message and help id that the sources of
// the tree use has an entry, and every entry is well formed.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "foundation/message/CQVXMessageInformationMap.h"
#include "platform/testing/qvtest.h"

namespace fs = std::filesystem;

namespace {

std::string ProductFile(const char* name) {
    return (fs::path(qvtest::SourceDir()) / "product" / name).string();
}

// Ids in the sources of every module of the tree, wherever they stand
// (literals, constants, comments). Tests are left out: their fixtures make up
// ids on purpose. Build trees (wherever they lie), the installation, the run
// output and hidden folders are not sources.
std::set<std::string> IdsInSources(const std::regex& pattern) {
    static const std::set<std::string> kCode{".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".inl", ".ui"};
    std::set<std::string> ids;
    const fs::path root = qvtest::SourceDir();
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied);
         it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory()) {
            const bool top = it.depth() == 0;
            if (name == "tests" || name.starts_with(".") || (top && (name == "install" || name == "out")) ||
                fs::exists(it->path() / "CMakeCache.txt"))
                it.disable_recursion_pending();
            continue;
        }
        if (!kCode.count(it->path().extension().string())) continue;
        const std::string text = qvtest::ReadFile(it->path().string());
        for (auto m = std::sregex_iterator(text.begin(), text.end(), pattern); m != std::sregex_iterator();
             ++m)
            ids.insert(m->str());
    }
    return ids;
}

TEST(CatalogueTest, EveryMessageIdInTheSourcesHasAnEntry) {
    CQVXMessageInformationMap map("", ProductFile("MSGFILE.CSV"));
    ASSERT_EQ(map.ReadMessageFile(), 1);
    ASSERT_GT(map.GetCount(), 0u);
    const auto ids = IdsInSources(std::regex(R"(\bMS_[A-Z]+_(?:[A-Z]+_)?\d{4}\b)"));
    // No id found means the scan looks in the wrong places, not that all is well.
    ASSERT_FALSE(ids.empty()) << "no message id (MS_...) found in the sources under " << qvtest::SourceDir();
    for (const std::string& id : ids)
        EXPECT_NE(map.Lookup(id), nullptr) << id << " has no entry in MSGFILE.CSV";
}

TEST(CatalogueTest, EveryHelpIdInTheSourcesHasAnEntry) {
    CQVXMessageInformationMap map("", ProductFile("HELPFILE.CSV"));
    ASSERT_EQ(map.ReadMessageFile(), 1);
    ASSERT_GT(map.GetCount(), 0u);
    const auto ids = IdsInSources(std::regex(R"(\bHP_[A-Z]+_\d{4}\b)"));
    // The dialogs name their help ids: none found means the scan looks in
    // the wrong places, not that all is well.
    ASSERT_FALSE(ids.empty()) << "no help id (HP_...) found in the sources under " << qvtest::SourceDir();
    for (const std::string& id : ids)
        EXPECT_NE(map.Lookup(id), nullptr) << id << " has no entry in HELPFILE.CSV";
}

// Every line after the header is an entry with its seven fields, ids of the
// catalogue's own form, a known style and, for help, a help link.
TEST(CatalogueTest, EntriesAreWellFormed) {
    struct File {
        const char* name;
        const char* idPattern;
        bool help;
    } files[] = {
        {"MSGFILE.CSV", R"(MS_[A-Z]+_(?:(?:ERR|WAR|INF|DTL)_)?\d{4})", false},
        {"HELPFILE.CSV", R"(HP_[A-Z]+_\d{4})", true},
    };
    for (const File& f : files) {
        const std::string bytes = qvtest::ReadFile(ProductFile(f.name));
        size_t lines = 0;
        for (size_t pos = 0; pos < bytes.size();) {
            size_t nl = bytes.find('\n', pos);
            ASSERT_NE(nl, std::string::npos) << f.name << ": last line without line end";
            ASSERT_TRUE(nl > pos && bytes[nl - 1] == '\r') << f.name << ": lines end with CR LF";
            ++lines;
            pos = nl + 1;
        }
        CQVXMessageInformationMap map("", ProductFile(f.name));
        EXPECT_EQ(map.GetCount() + 1, lines) << f.name << ": a line is no entry or an id repeats";
        const std::regex idForm(f.idPattern);
        const std::regex placeholders("%[^sd]");
        for (size_t pos = bytes.find('\n') + 1; pos < bytes.size(); pos = bytes.find('\n', pos) + 1) {
            const std::string id = bytes.substr(pos, bytes.find(',', pos) - pos);
            EXPECT_TRUE(std::regex_match(id, idForm)) << f.name << ": " << id;
            const CQVXMessageInformation* e = map.Lookup(id);
            ASSERT_NE(e, nullptr) << id;
            EXPECT_FALSE(e->GetMessageType().empty()) << id;
            EXPECT_FALSE(e->GetMessage().empty()) << id;
            EXPECT_TRUE(e->GetMessageStyle() >= 0 && e->GetMessageStyle() <= 5) << id;
            EXPECT_FALSE(std::regex_search(e->GetMessage(), placeholders)) << id << ": only %s and %d";
            if (f.help) {
                EXPECT_EQ(e->GetHelpType(), 1) << id;
                EXPECT_FALSE(e->GetHelpAdrress().empty()) << id;
            } else {
                EXPECT_EQ(e->GetHelpType(), 0) << id;
            }
        }
    }
}

}  // namespace
