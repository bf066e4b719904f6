// qvdump on the screen and form documents: the class found from the
// document number and the elements printed one level deeper.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "docdata/formdocs/CQVXSpcDocItemGrpDefForms.h"
#include "docdata/formdocs/CQVXSpcDocLayDisp.h"
#include "docdata/formdocs/CQVXSpcDocLayQuillets.h"
#include "platform/archive/byte_stream.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

namespace {

// Dumps one file without options. The path is quoted here, so callers pass it plain; error output
// is merged into the returned text.
std::string Dump(const std::string& path, int& status) {
    std::string command = "'" + qvtest::BuildBinDir() + "/qvdump' '" + path + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.append(buffer, n);
    // The wait status is available only once the command has ended, so the pipe is drained before
    // this call.
    int rc = pclose(pipe);
    status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

void Store(platform::archive::Object& doc, const std::string& path) {
    platform::archive::FileStream file(path, platform::archive::FileStream::modeCreate);
    platform::archive::Archive ar(file, platform::archive::Archive::store);
    // Writes the body without a class entry, which makes the document number set by each test the
    // only clue to the class.
    doc.Serialize(ar);
    ar.Close();
}

void ExpectLines(const std::string& out, std::initializer_list<const char*> lines) {
    // A plain substring search: the leading spaces of an expected line demand at least that much
    // indentation in front of the text.
    for (const char* line : lines) EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
}

}  // namespace

TEST(QvDumpFormDocuments, ScreenLayoutWithMenus) {
    qvtest::TempDir dir;
    CQVXSpcDocLayDisp doc;
    doc.SetDocumentNum(310010);
    doc.DefName = platform::text::sjis("画面");
    doc.ScrollPattern = 4;
    CQVXDisplayMenuInfoArray menus;
    tagQVXDISPLAYMENUINFO menu;
    menu.menuTitle = "FILE";
    // The key given as 0xf1 is expected back in decimal, 15 * 16 + 1 = 241, as ItemKey.
    menu.menuItems.Add({1, "OPEN", 0, "", "", 0xf1, 0});
    menus.Add(menu);
    // Takes over the menu records as child objects of the document, which is why the dump shows
    // them with class headings of their own. It has to run before Store.
    doc.SetLayDispMenu(menus);
    const std::string path = dir.file("W~QV00004.qvo");
    Store(doc, path);
    int status = 0;
    std::string out = Dump(path, status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(out.rfind("CQVXSpcDocLayDisp (schema 1)\n", 0), 0u) << out;
    // Each nesting step adds indentation: the menu heading has 4 spaces, its fields 6, the item
    // heading 8 and the item's fields 10.
    ExpectLines(out, {"  DefName = \"画面\"\n", "  ScrollPattern = 4\n", "  Menus: 1\n",
                      "    [0]: CQVXSpcDocLayDispMenu (schema 1)\n", "      MenuGroupName = \"FILE\"\n",
                      "        [0]: CQVXSpcDocLayDispMenuItem (schema 1)\n", "          ItemKey = 241\n"});
}

TEST(QvDumpFormDocuments, GroupsAndPartitions) {
    qvtest::TempDir dir;
    CQVXSpcDocItemGrpDefForms groups;
    groups.SetDocumentNum(410030);
    CQVXItemGroupInfoArray records;
    // The inner list of two names is what the dump must report as GroupItems: 2.
    records.Add({"G1", "", {"A", "B"}, ""});
    groups.SetFormsItemGrp(records);
    Store(groups, dir.file("g.qvo"));
    int status = 0;
    std::string out = Dump(dir.file("g.qvo"), status);
    ASSERT_EQ(status, 0) << out;
    ExpectLines(out, {"CQVXSpcDocItemGrpDefForms (schema 1)\n",
                      "    [0]: CQVXSpcDocItemGrpComForms (schema 1)\n", "      GroupItems: 2\n"});

    // The second half uses another document class and checks how floating-point values are
    // printed.
    CQVXSpcDocLayQuillets form;
    form.SetDocumentNum(410011);
    CQVXQltslayPartitionInfoArray parts;
    // The 1.5 must return as startPosition, shown in quotes like a text.
    parts.Add({"P1", 0, 1.5, 0, 0, 0, 0, 0, 0});
    form.SetLayQuilletsPartition(parts);
    Store(form, dir.file("q.qvo"));
    out = Dump(dir.file("q.qvo"), status);
    ASSERT_EQ(status, 0) << out;
    // The test never sets linePitch, and a value left that way is expected as the word DBL_MAX
    // instead of a number of some 300 digits.
    ExpectLines(out, {"CQVXSpcDocLayQuillets (schema 1)\n", "  linePitch = \"DBL_MAX\"\n",
                      "    [0]: CQVXSpcDocLayQuilletsPart (schema 1)\n", "      startPosition = \"1.5\"\n"});
}
