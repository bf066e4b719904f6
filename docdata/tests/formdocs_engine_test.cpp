// The engine's order over composed definitions: the control loads each
// definition, the documents of its class are filled from the control's
// getters and its picture, stored, reloaded into fresh objects (the same
// bytes when stored again) and written through the recording writer.
#include "docdata/tests/formdocs_engine.h"

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "docdata/formdocs/CQVXSpcDocItemDefDisp.h"
#include "docdata/formdocs/CQVXSpcDocItemDefForms.h"
#include "docdata/formdocs/CQVXSpcDocItemDefQuillets.h"
#include "docdata/formdocs/CQVXSpcDocItemGrpDefDisp.h"
#include "docdata/formdocs/CQVXSpcDocItemGrpDefForms.h"
#include "docdata/formdocs/CQVXSpcDocItemGrpDefQuillets.h"
#include "docdata/formdocs/CQVXSpcDocLayDisp.h"
#include "docdata/formdocs/CQVXSpcDocLayForms.h"
#include "docdata/formdocs/CQVXSpcDocLayQuillets.h"
#include "docdata/tests/formctrl_support.h"
#include "docdata/tests/formdocs_support.h"

namespace {

using namespace formdocstest;
namespace fs = std::filesystem;

// Runs composed screen, print-form and form-design definitions through the FormEngine fixture and
// checks what their documents write. A test builds a definition with formcompose, hands it to Run
// or RunFile and gets back the saved documents with their results and transcripts. Where the whole
// output matters, ExpectGolden compares it with a stored file; where one detail matters, Find
// picks the layout document by its number and the test searches that transcript. Settings kept in
// the fixture, such as m_pictureFolder, have to be in place before Run.
class EngineOrder : public FormEngine {};

// Every document of the definition, written; the transcripts against the
// golden file of the definition.
void ExpectGolden(const std::vector<EngineDocument>& docs, const std::string& name) {
    // The documents are joined in the order Run returned them, each after its heading, so a
    // changed order fails the comparison just as a changed cell does.
    std::string text;
    for (const EngineDocument& d : docs) text += d.Heading() + d.transcript;
    const std::string golden = qvtest::SourceDir() + "/docdata/tests/formdocs_golden/" + name + ".txt";
    // The variable only has to exist, even empty, for the golden file to be overwritten. The early
    // return then skips the comparison.
    if (std::getenv("QV_UPDATE_GOLDEN")) {
        qvtest::WriteFile(golden, text);
        return;
    }
    EXPECT_EQ(text, qvtest::ReadFile(golden)) << name;
}

// The reference points into docs, so the vector must outlive it. A number that is not there
// throws, which ends the calling test as failed.
const EngineDocument& Find(const std::vector<EngineDocument>& docs, uint32_t number) {
    for (const EngineDocument& d : docs)
        if (d.number == number) return d;
    throw std::runtime_error("no document " + std::to_string(number));
}

TEST_F(EngineOrder, ScreensOfEveryKind) {
    // The name serves twice, as the stem of the definition file and as the name of the golden
    // file, so renaming a case means renaming its golden file too.
    struct Case {
        const char* name;
        uint8_t kind;
        bool extended;
    } cases[] = {{"screen_plain", 1, false},
                 {"screen_split", 9, false},
                 {"screen_help", 11, true},
                 {"screen_media", 12, false},
                 {"screen_slip", 13, false}};
    for (const Case& c : cases) {
        formcompose::Screen s = formcompose::Sample(c.kind, 0x00, c.extended);
        s.title = "受注入力";
        std::vector<EngineDocument> docs = Run(s, c.name, ".smd");
        ASSERT_EQ(docs.size(), 3u) << c.name;
        for (const EngineDocument& d : docs) EXPECT_EQ(d.result, 1) << c.name << " " << d.number;
        const EngineDocument& layout = Find(docs, 310010);
        // The placeholder stands in for the picture path, so the search does not depend on the
        // temporary folder.
        EXPECT_NE(layout.transcript.find("WriteImage(3, \"<picture>\", 33, 1)"), std::string::npos) << c.name;
        ExpectGolden(docs, c.name);
    }
}

TEST_F(EngineOrder, PrintFormsOfEveryLayout) {
    struct Case {
        const char* name;
        uint8_t kind, layoutForm;
    } cases[] = {{"print_free", 1, 0x00},
                 {"print_partition", 9, 0x20},
                 {"print_slip", 13, 0x40},
                 {"print_totals", 17, 0xA0}};
    for (const Case& c : cases) {
        std::vector<EngineDocument> docs =
            Run(formcompose::PrintSample(c.kind, c.layoutForm, false), c.name, ".pmd");
        // A wrong number of documents ends the test here, before it turns into a long text
        // difference against the golden file.
        ASSERT_EQ(docs.size(), 3u) << c.name;
        for (const EngineDocument& d : docs) EXPECT_EQ(d.result, 1) << c.name << " " << d.number;
        ExpectGolden(docs, c.name);
    }
}

TEST_F(EngineOrder, FormDesignFormsOfEachLayoutAndUnit) {
    struct Case {
        const char* name;
        // The unit values 0x00, 0x10 and 0x30 are the 0, 16 and 48 for which the item definition
        // tests expect inch, mm and dt.
        uint8_t layoutKind, unit;
    } cases[] = {{"quillets_free_inch", 0, 0x00},
                 {"quillets_page_mm", 1, 0x10},
                 {"quillets_slip_dot", 3, 0x30},
                 {"quillets_tack_mm", 4, 0x10},
                 {"quillets_totals_inch", 5, 0x00}};
    for (const Case& c : cases) {
        std::vector<EngineDocument> docs =
            Run(formcompose::QuilletsSample(c.layoutKind, c.unit), c.name, ".fmd");
        ASSERT_EQ(docs.size(), 3u) << c.name;
        for (const EngineDocument& d : docs) EXPECT_EQ(d.result, 1) << c.name << " " << d.number;
        ExpectGolden(docs, c.name);
    }
}

// The split-scroll table's last cell says whether the area borders are
// ruled: bit 6 of header byte 29 of the definition.
TEST_F(EngineOrder, SplitScreenShowsWhetherItsAreaBordersAreRuled) {
    struct Case {
        const char* name;
        uint8_t byte29;
        const char* shown;
    } cases[] = {{"ruled", 0x40, "あり"}, {"unruled", 0x00, "なし"}};
    for (const Case& c : cases) {
        formcompose::Screen s = formcompose::Sample(9, 0x00, false);
        // Set after Sample, so that it replaces whatever the sample put into this byte.
        s.headerBytes[29] = c.byte29;
        std::vector<EngineDocument> docs = Run(s, c.name, ".smd");
        const EngineDocument& layout = Find(docs, 310010);
        EXPECT_EQ(layout.result, 1) << c.name;
        // The row is matched up to its line end, so the shown word has to be the last cell. The
        // six cells before it are the same in both cases.
        const std::string row =
            std::string("WriteTable(49)\n  [0] \"10\" \"あり\" \"5\" \"あり\" \"3\" \"あり\" \"") + c.shown +
            "\"\n";
        EXPECT_NE(layout.transcript.find(row), std::string::npos) << c.name << "\n" << layout.transcript;
    }
}

TEST_F(EngineOrder, PictureThatCannotBeMadeIsLeftOut) {
    // A drawing folder that cannot be made: no layout picture, the
    // document is written without one.
    const std::string blocker = m_dir.file("blocked");
    // An ordinary file takes this name, so no folder can be created beneath it.
    qvtest::WriteFile(blocker, "x");
    m_pictureFolder = blocker + "/pictures";
    std::vector<EngineDocument> docs = Run(formcompose::PrintSample(1, 0x00, false), "nopicture", ".pmd");
    const EngineDocument& layout = Find(docs, 410010);
    EXPECT_EQ(layout.result, 1);
    // The search text ends after the first argument, so a picture with any path would be found.
    EXPECT_EQ(layout.transcript.find("WriteImage(2,"), std::string::npos) << layout.transcript;
}

TEST_F(EngineOrder, ScreenWithoutItemsStoresNoItemDocument) {
    // Nothing but the title: the layout is stored, the item and group
    // documents are not.
    formcompose::Screen bare;
    bare.title = "空画面";
    const std::string barePath = m_dir.file("BARE.smd");
    formcompose::Write(barePath, bare);
    std::vector<EngineDocument> docs = RunFile(barePath);
    // These checks do not stop the test, so a failure names the document that was stored before
    // the size check ends the test. That check also guards docs[0].
    for (const EngineDocument& d : docs) EXPECT_NE(d.number, 310020u) << "item document stored";
    for (const EngineDocument& d : docs) EXPECT_NE(d.number, 310030u) << "group document stored";
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0].number, 310010u);
}

}  // namespace
