// The documents that draw: record layouts through the real drawing engine
// with its pages inserted and its failures reported in the request's error
// record, and the relation figures whose failures are reported the same way.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/common/QVXRegFunc.h"
#include "progspec_documents.h"
#include "progspec_support.h"
#include "writers/testing/CQVXOutputRecordProc.h"

using namespace doctest;
using namespace progtest;

namespace {

// A registry whose product folder exists.
struct Product {
    // Members are built in declaration order before the constructor body runs, so the folder
    // exists when its path goes into the registry. A test has to keep its Product alive until
    // OutputIt has returned.
    qvtest::TempRegistry registry;
    qvtest::TempDir folder;
    Product() { SetRegStrData(REGKEY_PRODUCT, "Product_Directory", folder.str().c_str()); }
};

// Keeps the recorded calls that begin with the name; rfind with position 0 compares at the start
// of the line and nowhere else. A failed picture call is recorded with its name in front too, so
// it counts as well.
std::vector<std::string> Images(const CQVXOutputRecordProc& writer) {
    std::vector<std::string> out;
    for (const std::string& line : writer.GetLines())
        if (line.rfind("WriteImage(", 0) == 0) out.push_back(line);
    return out;
}

// Phase 5 and process 'l' are the same for every failure tested here. The callers vary the rest:
// detail 0x70060 comes from record layouts and 0x70062 from relation figures, each with the number
// of the document that failed.
void ExpectError(CQVXRefOption& view, int family, int detail, uint32_t document) {
    CQVXErrorInf e = view.GetErrorInf();
    EXPECT_EQ(e.GetErrorPhase(), 5);
    EXPECT_EQ(e.GetErrorProcess(), 'l');
    EXPECT_EQ(e.GetErrorCode(), family);
    EXPECT_EQ(e.GetErrorDetailCode(), detail);
    EXPECT_EQ(e.GetErrorDocument(), document);
}

}  // namespace

TEST(RecordLayouts, DataAreasAreDrawnAndTheLastPictureLosesItsLineEnd) {
    Product product;
    ProgRequest request;
    auto doc = DataRecordLayoutFixture();
    auto back = RoundTrip(*doc);
    CQVXOutputRecordProc writer;
    ASSERT_EQ(back->OutputIt(&writer, &request.View()), 1) << writer.GetTranscript();
    // The folder differs from run to run, so fixed texts can be compared against the masked
    // transcript only.
    const std::string t = Masked(writer.GetTranscript(), request.MetaFolder());
    // The record row carries the TYPE clause of the first item in its notes.
    EXPECT_NE(t.find("WriteTable(84)\n  [0] \"EMP-REC\" \"EMP-REC TYPE REC-T\"\n"), std::string::npos) << t;
    // The lone 77 item gets its tables but no picture.
    EXPECT_NE(t.find("WriteTable(84)\n  [0] \"FLAG\" \"\"\nWritePageSeparate()"), std::string::npos) << t;
    // Taken from the unmasked lines, because the real paths are needed to open the pictures below.
    auto images = Images(writer);
    // Stops here on too few pictures, as the loops below would pass on an empty list without
    // checking anything.
    ASSERT_GE(images.size(), 2u);
    for (const std::string& line : images) {
        EXPECT_NE(line.find(", 96, 0)"), std::string::npos) << line;
        EXPECT_NE(line.find("WriteImage(5, "), std::string::npos) << line;
    }
    // Together these two lines pin one deletion after the last picture. A deletion after each
    // picture would also end the transcript this way, but the count would then be the number of
    // pictures.
    EXPECT_EQ(writer.GetLines().back(), "DeleteLastCharacter()");
    EXPECT_EQ(std::count(writer.GetLines().begin(), writer.GetLines().end(), "DeleteLastCharacter()"), 1);
    for (const std::string& line : images) {
        // Cuts out what stands between the first and the last quote. In WriteImage(5, "a.emf", 96,
        // 0) the quotes are at 14 and 20, so substr(15, 5) gives a.emf.
        const std::string path = line.substr(line.find('"') + 1, line.rfind('"') - line.find('"') - 1);
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        // ReadEmf reports structural faults itself, so this call checks the whole record chain and
        // not just that something was read.
        EXPECT_FALSE(ReadEmf(path).empty());
    }
    EXPECT_FALSE(request.View().GetErrorInf().IsSetError());
}

TEST(RecordLayouts, FileRecordsAreDrawnUnlessOnlyTheirRecordItemIsThere) {
    Product product;
    ProgRequest request;
    // The device file test below leaves this setting alone and gets no tables.
    request.SetTargetResource(1);
    auto doc = FileRecordLayoutFixture();
    auto back = RoundTrip(*doc);
    CQVXOutputRecordProc writer;
    ASSERT_EQ(back->OutputIt(&writer, &request.View()), 1) << writer.GetTranscript();
    const std::string t = Masked(writer.GetTranscript(), request.MetaFolder());
    // Compares everything before the first picture, which fixes the order of the tables too.
    // Without a picture find gives npos and the whole transcript is compared; the trailer's table
    // would then make it unequal.
    EXPECT_EQ(t.substr(0, t.find("WriteImage")),
              "WriteTable(9)\n"
              "  [0] \"EMP-FILE\" \"EMPDD\" \"COBOLファイル\" \"印刷\" \"固定長\" \"20\" \"0\"\n"
              "WriteTable(85)\n"
              "  [0] \"EMPCPY.cpy\" \"EMP-REC\" \"EMP-REC TYPE REC-T\"\n");
    for (const std::string& line : Images(writer)) EXPECT_NE(line.find(", 112, 0)"), std::string::npos);
    // The last record holds its 01 item alone: no picture, so no deletion.
    EXPECT_TRUE(t.size() > 0 && t.find("DeleteLastCharacter") == std::string::npos) << t;
    EXPECT_NE(t.find("WriteTable(85)\n  [0] \"\" \"TRAILER\" \"\"\n"), std::string::npos) << t;
}

TEST(RecordLayouts, DeviceFilesAreLeftOutUnlessAllFilesAreAsked) {
    Product product;
    ProgRequest request;
    auto doc = FileRecordLayoutFixture();
    // Set on the fixture itself and written without a round trip. With the target resource
    // untouched, this type must drop the file's tables and pictures while the header and footer
    // call still comes first.
    doc->SetFileType(4);
    doc->Keywords.Add(CQVXOOpKeyword("K", "", "", "V"), false);
    CQVXOutputRecordProc writer;
    EXPECT_EQ(doc->OutputIt(&writer, &request.View()), 1);
    EXPECT_EQ(writer.GetLines().size(), 2u);
    EXPECT_EQ(writer.GetLines()[0], "EditHeaderFooter()");
}

TEST(RecordLayouts, NotesUseJapaneseNamesInJapaneseMode) {
    Product product;
    ProgRequest request;
    request.SetConvertJP(true, 16);
    auto doc = DataRecordLayoutFixture();
    // One item in one area cuts the transcript down to the row that is compared.
    doc->AreaList.resize(1);
    doc->AreaList[0]->ItemList.resize(1);
    CQVXOutputRecordProc writer;
    ASSERT_EQ(doc->OutputIt(&writer, &request.View()), 1);
    EXPECT_NE(writer.GetTranscript().find("[0] \"EMP-REC\\nレコード\" \"レコード TYPE 型\""),
              std::string::npos)
        << writer.GetTranscript();
    // Conversion alone leaves the notes in plain names.
    ProgRequest plain;
    plain.SetConvertJP(true, 0);
    // The same document object is written again, so the plain notes also depend on the first run
    // leaving its stored names as they were. The name column shows both names in either run; only
    // the notes follow the target value.
    CQVXOutputRecordProc w2;
    ASSERT_EQ(doc->OutputIt(&w2, &plain.View()), 1);
    EXPECT_NE(w2.GetTranscript().find("[0] \"EMP-REC\\nレコード\" \"EMP-REC TYPE REC-T\""), std::string::npos)
        << w2.GetTranscript();
}

TEST(RecordLayouts, EngineFailuresSetTheRequestsErrorRecord) {
    Product product;
    ProgRequest request;
    // Two items of which the first is no record item: the engine answers 210.
    CQVXSpcDocDataRecordLayout doc;
    // Differs from the 810020 used in the other layout tests, so the number in the error record
    // has to come from the document and not from its class.
    doc.SetDocumentNum(910020);
    doc.AreaList.push_back(std::make_unique<CQVXDataAreaDef>());
    // Both items are on level 1 while ItemSpec defaults to 0. B starts at offset 2, right behind
    // the two bytes of A, so the positions fit together and the levels are what the engine objects
    // to.
    doc.AreaList[0]->ItemList.push_back(Item({.levelNum = 5, .name = "A", .length = 2, .level = 1}));
    doc.AreaList[0]->ItemList.push_back(
        Item({.levelNum = 5, .name = "B", .length = 2, .offset = 2, .level = 1}));
    CQVXOutputRecordProc writer;
    EXPECT_EQ(doc.OutputIt(&writer, &request.View()), 0);
    ExpectError(request.View(), 0xC0000, 0x70060, 910020);
    EXPECT_TRUE(Images(writer).empty());
}

TEST(RecordLayouts, OneDrawableItemDrawsNothingAndGoesOn) {
    Product product;
    ProgRequest request;
    CQVXSpcDocDataRecordLayout doc;
    doc.SetDocumentNum(810020);
    // Two areas, so that the result 1 also says that the first one, left without a picture, did
    // not end the run.
    for (int i = 0; i < 2; ++i) {
        doc.AreaList.push_back(std::make_unique<CQVXDataAreaDef>());
        doc.AreaList.back()->ItemList.push_back(
            Item({.levelNum = 5, .name = "ONLY", .length = 2, .level = 1}));
    }
    CQVXOutputRecordProc writer;
    EXPECT_EQ(doc.OutputIt(&writer, &request.View()), 1);
    EXPECT_TRUE(Images(writer).empty());
    EXPECT_FALSE(request.View().GetErrorInf().IsSetError());
}

TEST(RecordLayouts, UnknownProductFolderFailsWithAnErrorRecord) {
    // A registry without the Product struct, so Product_Directory is not written by this test.
    qvtest::TempRegistry registry;
    ProgRequest request;
    auto doc = DataRecordLayoutFixture();
    CQVXOutputRecordProc writer;
    EXPECT_EQ(doc->OutputIt(&writer, &request.View()), 0);
    // The failure has to come before the first writer call, or a half-written document would be
    // left behind.
    EXPECT_TRUE(writer.GetLines().empty());
    ExpectError(request.View(), 0xC0000, 0x70060, 810020);
}

TEST(RecordLayouts, WriterFailuresStopWithoutAnErrorRecord) {
    Product product;
    for (const char* op : {"WriteTable", "WriteImage", "DeleteLastCharacter", "WritePageSeparate"}) {
        // Request, document and writer are made anew for each operation, so neither an error
        // record nor a failure setting carries over into the next round.
        ProgRequest request;
        auto doc = DataRecordLayoutFixture();
        CQVXOutputRecordProc writer;
        writer.FailOn(op);
        EXPECT_EQ(doc->OutputIt(&writer, &request.View()), 0) << op;
        EXPECT_EQ(writer.GetErrorCode(), CQVXOutputProc::errWrite) << op;
        EXPECT_FALSE(request.View().GetErrorInf().IsSetError()) << op;
        // The failing call is the last one made.
        std::string last;
        // Table rows are recorded below their call with two leading spaces. Skipping them leaves
        // the last call itself, also when the failing call is a WriteTable that is followed by its
        // rows.
        for (const std::string& line : writer.GetLines())
            if (line.rfind("  ", 0) != 0) last = line;
        EXPECT_EQ(last.rfind(op, 0), 0u) << last;
        EXPECT_NE(last.find(" -> 0"), std::string::npos) << last;
    }
}

TEST(RelationFigures, PictureFailuresSetTheRequestsErrorRecord) {
    // A drawing folder that cannot be made: no picture name.
    qvtest::TempDir dir;
    // A plain file stands where the parent folder would have to be, so the folder below it cannot
    // be created.
    qvtest::WriteFile(dir.file("plain"), "x");
    // Not a ProgRequest, whose constructor already makes a usable drawing folder.
    doctest::TestRequest request;
    ASSERT_FALSE(request.View().CreateMetaFileFolder(dir.file("plain") + "/sub"));
    auto mod = ModDefFixture();
    CQVXOutputRecordProc writer;
    EXPECT_EQ(mod->OutputIt(&writer, &request.View()), 0);
    ExpectError(request.View(), 0xC0000, 0x70062, 210010);
    // The heading was written, no picture.
    EXPECT_EQ(writer.GetLines()[2], "WriteTable(1)");
    EXPECT_TRUE(Images(writer).empty());

    // This request never asks for a drawing folder at all. The outcome must be the same as for a
    // folder that could not be made.
    doctest::TestRequest other;
    auto cls = ClassFixture();
    CQVXOutputRecordProc w2;
    EXPECT_EQ(cls->OutputIt(&w2, &other.View()), 0);
    ExpectError(other.View(), 0xC0000, 0x70062, 610010);
}

TEST(RelationFigures, WriterFailuresEndTheDocumentButCommentsDoNot) {
    ProgRequest request;
    // Turns comments on for all three runs below, which share this request.
    request.SetComments(true);
    auto mod = ModDefFixture();
    CQVXOutputRecordProc writer;
    writer.FailOn("WriteFlexCommentTable");
    EXPECT_EQ(mod->OutputIt(&writer, &request.View()), 1);
    CQVXOutputRecordProc w2;
    // The first picture succeeds and the second one fails, so the document is already under way
    // when it has to stop.
    w2.FailOn("WriteImage", 2);
    EXPECT_EQ(mod->OutputIt(&w2, &request.View()), 0);
    EXPECT_NE(w2.GetLines().back().find("WriteImage(1, "), std::string::npos);
    // Both runs used this request, so the check covers the tolerated comment failure as well as
    // the picture failure.
    EXPECT_FALSE(request.View().GetErrorInf().IsSetError());
    // An entry point's comment that cannot be written ends the interface document.
    auto itf = InterfaceFixture();
    CQVXOutputRecordProc w3;
    w3.FailOn("WriteFlexCommentTable", 2);
    EXPECT_EQ(itf->OutputIt(&w3, &request.View()), 0);
    EXPECT_EQ(w3.GetLines().back(), "WriteFlexCommentTable() -> 0");
}
