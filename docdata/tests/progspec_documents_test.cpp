// The program structure documents built from fixture data: each stored,
// reloaded into a fresh object and stored again byte for byte, then written
// through the recording writer and its transcript compared.
#include "progspec_documents.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "docdata/progspec/CQVXSpcDocClassDef.h"
#include "docdata/progspec/CQVXSpcDocDataAreaDef.h"
#include "docdata/progspec/CQVXSpcDocFileAreaDef.h"
#include "docdata/progspec/CQVXSpcDocInterfaceDef.h"
#include "docdata/progspec/CQVXSpcDocMethodInterfaceDef.h"
#include "docdata/progspec/CQVXSpcDocModDef.h"
#include "docdata/progspec/CQVXSpcDocModStr.h"
#include "docdata/progspec/CQVXSpcDocSecStr.h"
#include "progspec_support.h"
#include "request/CQVXOOpOutDocInfClass.h"
#include "request/CQVXOOpOutDocInfFile.h"
#include "request/CQVXOOpOutDocInfMod.h"
#include "writers/testing/CQVXOutputRecordProc.h"

using namespace doctest;
using namespace progtest;

namespace {

// Stores the document, reloads it into a fresh object, checks the bytes
// again and writes the reloaded one; its result and the masked transcript.
template <class Doc>
std::pair<int, std::string> Write(Doc& doc, ProgRequest& request, CQVXOutputRecordProc& writer) {
    auto back = RoundTrip(doc);
    int result = back->OutputIt(&writer, &request.View());
    return {result, Masked(writer.GetTranscript(), request.MetaFolder())};
}

// Every document under two requests: everything off with short names, and
// comments with line comments and full names.
std::string AllTranscripts() {
    std::string out;
    for (int setting = 0; setting < 2; ++setting) {
        ProgRequest request;
        if (setting == 1) {
            request.SetComments(true, true);
            request.SetNameOptions(1, 1);
        }
        auto show = [&](auto doc) {
            CQVXOutputRecordProc writer;
            auto [r, t] = Write(*doc, request, writer);
            out += platform::text::Format("=== %u -> %d\n", doc->GetDocumentNum(), r) + t;
        };
        show(ModDefFixture());
        show(ModStrFixture());
        show(SecStrFixture());
        show(InterfaceFixture());
        show(DataAreaFixture());
        show(FileAreaFixture());
        show(ClassFixture());
        show(MethodFixture());
    }
    return out;
}

}  // namespace

TEST(ProgDocuments, TranscriptsOfEveryDocument) {
    const std::string golden = qvtest::SourceDir() + "/docdata/tests/progspec_transcripts.txt";
    const std::string got = AllTranscripts();
    if (std::getenv("QV_UPDATE_GOLDEN")) qvtest::WriteFile(golden, got);
    EXPECT_EQ(got, qvtest::ReadFile(golden));
}
