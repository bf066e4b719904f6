// Archive layouts of the request classes: round trips, older schemas and the
// trailing numbers of the lists.
#include <gtest/gtest.h>

#include <functional>

#include "request/CQVXOOpOutDocInfFile.h"
#include "request/CQVXOOpOutDocInfLay.h"
#include "request/CQVXOOpOutDocInfMod.h"
#include "request/CQVXOOpOutDocInfRecLay.h"
#include "request_fixture.h"

using namespace std::string_literals;
using reqtest::Dword;
using reqtest::Load;
using reqtest::Store;

namespace {

// Runs f and returns the cause of the archive exception it raised, or -1 if it raised none.
// Exceptions of other types pass through to the test.
int CauseOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const platform::ArchiveException& e) {
        return e.m_cause;
    }
    return -1;
}

}  // namespace

TEST(RequestArchive, FullRequestRoundTripsByteExact) {
    CQVXOOpOption request = reqtest::FullRequest();
    std::string first = Store(request);
    CQVXOOpOption back;
    Load(back, first);
    EXPECT_TRUE(back == request);
    // Comparing the bytes as well catches a stored field that operator== does not look at.
    EXPECT_EQ(Store(back), first);
    // The error record is neither stored nor compared.
    EXPECT_FALSE(back.GetErrorInf().IsSetError());
    EXPECT_EQ(first.substr(0, 4), Dword(3));

    // Every per-document setting comes back as its own class.
    const auto& map = back.GetOutputInf().GetDocInfMap().GetMap();
    const auto& orig = request.GetOutputInf().GetDocInfMap().GetMap();
    ASSERT_EQ(map.size(), orig.size());
    for (const auto& [number, list] : orig) {
        const CQVXOOpOutDocInfArray* loaded = back.GetOutputInf().GetDocInfMap().GetDocInf(number);
        ASSERT_NE(loaded, nullptr) << number;
        ASSERT_EQ(loaded->GetSize(), list->GetSize());
        for (int i = 0; i < list->GetSize(); ++i)
            EXPECT_STREQ(loaded->GetAt(i).GetRuntimeClass()->GetClassName(),
                         list->GetAt(i).GetRuntimeClass()->GetClassName());
    }
    // The empty rule slots survive as empty slots.
    const CQVXOOpConvertJPInf& jp = back.GetConvertJPInf();
    ASSERT_EQ(jp.GetRuleSize(), 4);
    EXPECT_EQ(jp.GetAtRule(1), nullptr);
    EXPECT_EQ(jp.GetAtRule(3)->GetTargetKind(), 192u);
}

TEST(RequestArchive, ChangedRequestComparesUnequal) {
    CQVXOOpOption a = reqtest::FullRequest();
    CQVXOOpOption b = a;
    EXPECT_TRUE(a == b);
    b.GetOutputInfObject()->SetCrossInf(CQVXOOpOutCrossInf());
    EXPECT_FALSE(a == b);
    b = a;
    b.GetConvertJPInfObject()->SetAtRule(2, b.GetConvertJPInf().GetAtRule(0));
    EXPECT_FALSE(a == b);  // an empty slot against a rule
}

TEST(RequestArchive, OlderRequestSchemasLeaveLaterPartsAlone) {
    CQVXOOpOption full = reqtest::FullRequest();
    // An archive of an older writer: its number, then the parts it knew.
    auto older = [&](uint32_t schema, int parts) {
        CQVXOOpOption src = full;
        platform::archive::MemoryStream mem;
        platform::archive::Archive ar(mem, platform::archive::Archive::store);
        ar << schema;
        src.GetCommonInfObject()->Serialize(ar);
        src.GetDocTableMapObject()->Serialize(ar);
        src.GetExtractInfObject()->Serialize(ar);
        src.GetOutputInfObject()->Serialize(ar);
        if (parts >= 5) src.GetCommentInfObject()->Serialize(ar);
        ar.Close();
        return mem.Bytes();
    };
    for (uint32_t schema : {1u, 2u}) {
        CQVXOOpOption r;
        Load(r, older(schema, schema == 1 ? 4 : 5));
        EXPECT_TRUE(r.GetOutputInf() == full.GetOutputInf());
        // Schema 1 ends before the comment settings, so they keep their defaults; schema 2
        // includes them. The conversion settings belong to neither and stay at their defaults in
        // both.
        EXPECT_EQ(r.GetCommentInf() == full.GetCommentInf(), schema == 2);
        EXPECT_TRUE(r.GetCommentInf() == full.GetCommentInf() || r.GetCommentInf() == CQVXOOpCommentInf());
        EXPECT_TRUE(r.GetConvertJPInf() == CQVXOOpConvertJPInf());
    }
    std::string head = older(4, 4);
    CQVXOOpOption r;
    EXPECT_EQ(CauseOf([&] { Load(r, head); }), platform::ArchiveException::badSchema);
    EXPECT_TRUE(r == CQVXOOpOption());  // nothing read past the number
    // An accepted number followed by just ten bytes gets past the schema check and runs out of
    // data while the parts are read, hence the other cause.
    EXPECT_EQ(CauseOf([&] { Load(r, Dword(3) + head.substr(4, 10)); }),
              platform::ArchiveException::endOfFile);
}

TEST(RequestArchive, ListTrailingNumbersAreWrittenAndIgnored) {
    CQVXOOpKeywordArray keywords;
    keywords.Add(CQVXOOpKeyword("A", "B", "C", "D"), false);
    std::string bytes = Store(keywords);
    // COUNT 1, the keyword's class entry and body, then the list's number 1.
    std::string body = "\xFF\xFF\1\0\x0E\0CQVXOOpKeyword"s + Dword(2) + "\1A\1B\1C\1D\0\0"s;
    // COUNT takes 2 bytes. In the class entry FFFF announces a new class, followed by its schema
    // 1, the name length 0E (14) and the name. The body starts with the keyword's own schema 2 and
    // ends with one byte each for origin and status. The literals need the s suffix because they
    // contain zero bytes.
    EXPECT_EQ(bytes, "\1\0"s + body + Dword(1));
    CQVXOOpKeywordArray back;
    Load(back, "\1\0"s + body + Dword(0xDEADBEEF));
    EXPECT_TRUE(back == keywords);

    CQVXOOpIdentiferArray ids;
    ids.Add(CQVXOOpIdentifer("P", "I", "S"), false);
    bytes = Store(ids);
    EXPECT_EQ(bytes.substr(bytes.size() - 4), Dword(5010));
    // 5010 is 1392 in hex and is stored low byte first, hence 92 13. The same number closes the
    // list, where loading passes over it, so the 7 put there below changes nothing.
    EXPECT_EQ(bytes.substr(0, 10), "\1\0\xFF\xFF\x92\x13\x10\0CQ"s);  // declared schema 5010
    CQVXOOpIdentiferArray idsBack;
    Load(idsBack, bytes.substr(0, bytes.size() - 4) + Dword(7));
    EXPECT_TRUE(idsBack == ids);

    CQVXOOpDocArray docs{510010, 510020};
    EXPECT_EQ(Store(docs), "\2\0"s + Dword(510010) + Dword(510020) + Dword(1));
    CQVXOOpDocArray docsBack;
    Load(docsBack, "\2\0"s + Dword(510010) + Dword(510020) + Dword(99));
    EXPECT_TRUE(docsBack == docs);
}

TEST(RequestArchive, DefaultListSettingsAreNineteenBytes) {
    CQVXOOpOutListInf list;
    // The parts add up as 4 + 3 + 4 + 4 + 4 = 19 bytes.
    EXPECT_EQ(Store(list), Dword(1) + "\0\0\0"s + Dword(1) + Dword(0) + Dword(1));
    CQVXOOpOutSpcInf spc;
    EXPECT_EQ(CauseOf([&] { Load(spc, Dword(2) + "\1\1\1\1"s); }), platform::ArchiveException::badSchema);
    CQVXOOpOutputInf out;
    CQVXOOpOutputInf outBack;
    Load(outBack, Store(out));
    EXPECT_TRUE(outBack == out);
}

TEST(RequestArchive, OlderElementSchemas) {
    // A keyword of schema 1 has no origin and status.
    CQVXOOpKeyword k;
    // Set to a value other than 0, so that the 0 after loading shows a reset and not a field left
    // alone.
    k.SetKeywordFrom(4);
    Load(k, Dword(1) + "\1a\1b\1c\1d"s);
    EXPECT_EQ(k.GetKeywordFrom(), 0);
    EXPECT_EQ(k.GetKeywordValue(), "d");
    // Nothing follows the number, so bad schema instead of end of file means it is checked before
    // the next read.
    EXPECT_EQ(CauseOf([&] { Load(k, Dword(3)); }), platform::ArchiveException::badSchema);
    CQVXOOpIdentifer id;
    EXPECT_EQ(CauseOf([&] { Load(id, Dword(1) + "\1a\1b\1c"s); }), platform::ArchiveException::badSchema);

    // Common settings of schema 1 keep the fields they lack.
    CQVXOOpCommonInf common;
    common.SetVkadFolder("/keep");
    common.SetDBType(3);
    // Unlike the keyword, these settings leave fields missing from schema 1 at their present
    // values, so the result depends on the object loaded into.
    Load(common, Dword(1) + "\1w\0\0\0"s + Dword(9));
    EXPECT_EQ(common.GetVkadFolder(), "/keep");
    EXPECT_EQ(common.GetDBType(), 3);
    EXPECT_EQ(common.GetProcType(), 9);

    // Comment settings of schema 1 lose their folder.
    CQVXOOpCommentInf comment;
    comment.SetCommentFolder("/old");
    Load(comment, Dword(1) + "\0\0\1\0\0\0"s + Dword(1));
    EXPECT_EQ(comment.GetCommentFolder(), "");
    EXPECT_EQ(comment.GetCommentFlag(), 1);

    // Extraction settings of schema 1: delivery flag 1, no delivery list.
    CQVXOOpExtractInf extract = reqtest::FullRequest().GetExtractInf();
    std::string bytes = Store(extract);
    // nohin is the offset of the delivery flag: 4 bytes of schema, a length byte and the file
    // name. The next line cuts 4 + 2 + 6 = 12 bytes, the flag and the list, so a fixture with a
    // longer delivery list needs another count there.
    size_t nohin = 4 + 1 + extract.GetDBFileName().size();
    std::string v1 = Dword(1) + bytes.substr(4, nohin - 4) + bytes.substr(nohin + 4 + 2 + 6);
    CQVXOOpExtractInf old;
    Load(old, v1);
    EXPECT_EQ(old.GetNohinAllOut(), 1);
    EXPECT_TRUE(old.GetNohinMainList().empty());
    CQVXStringArray mains;
    old.GetMainProgram(mains);
    EXPECT_EQ(mains, (CQVXStringArray{"MAIN1", "MAIN2"}));

    // Output common settings of schema 1 keep their identifier list.
    CQVXOOpOutCommonInf oc = reqtest::FullRequest().GetOutputInf().GetCommonInf();
    // oc starts from the fixture. Its one identifier survives because schema 1 does not store that
    // list, while the keyword list is read with COUNT 0 and ends up empty.
    Load(oc, Dword(1) + "\1\2\0\0"s + "\0\0"s + Dword(1));
    EXPECT_EQ(oc.GetIdentifer().GetSize(), 1);
    EXPECT_EQ(oc.GetKeywords().GetSize(), 0);
}

TEST(RequestArchive, OlderDocumentKindSchemas) {
    CQVXOOpOutDocInfRecLay rec;
    rec.SetOutputIntensive(2);
    std::string bytes = Store(rec);
    // Schema 1: the six first fields, no gathering mode.
    std::string v1 = Dword(1) + bytes.substr(4, 2 + 2 + 4 + 4 + 4 + 4) + bytes.substr(4 + 20 + 4);
    CQVXOOpOutDocInfRecLay back;
    // The gathering mode takes the 4 bytes at offset 24, after the schema and 20 bytes of fields,
    // and v1 leaves them out. back starts with mode 1 so that the 0 shows a reset. 131586 is
    // 0x20202.
    back.SetOutputIntensive(1);
    Load(back, v1);
    EXPECT_EQ(back.GetOutputIntensive(), 0u);
    EXPECT_EQ(back.GetDoubleLayoutType(), 131586u);
    Load(back, bytes);
    EXPECT_EQ(back.GetOutputIntensive(), 2u);

    CQVXOOpOutDocInfFile file;
    file.SetOutputAllFiles(1);
    file.SetOutputIntensive(2);
    bytes = Store(file);
    CQVXOOpOutDocInfFile fileBack;
    // In this class the mode lies at offset 8, right after the all-files flag, so bytes 8 to 11
    // are left out.
    Load(fileBack, Dword(1) + bytes.substr(4, 4) + bytes.substr(12));
    EXPECT_EQ(fileBack.IsOutputAllFiles(), 1);
    EXPECT_EQ(fileBack.GetOutputIntensive(), 0u);

    CQVXOOpOutDocInfMod mod;
    mod.SetCommonFlag(1);
    bytes = Store(mod);
    EXPECT_EQ(bytes.substr(0, 4), Dword(5010));
    CQVXOOpOutDocInfMod modBack;
    // Schemas 1 and 5010 share one layout, so swapping the number is enough; 2 lies between them
    // but is not accepted.
    Load(modBack, Dword(1) + bytes.substr(4));
    EXPECT_TRUE(modBack == mod);
    EXPECT_EQ(CauseOf([&] { Load(modBack, Dword(2) + bytes.substr(4)); }),
              platform::ArchiveException::badSchema);

    // A plain setting of schema 1 keeps custom flag and template type.
    CQVXOOpOutDocInf plain;
    Load(plain, Dword(1) + Dword(2) + "\0\0\0\0\0\0"s + "\0\0"s + Dword(1) + "\1t"s);
    EXPECT_EQ(plain.GetTemplate(), "t");
    EXPECT_EQ(plain.GetTemplateType(), 1);
    EXPECT_EQ(plain.IsCustom(), 0);
}

TEST(RequestArchive, DerivedKindsTagTheirBasePart) {
    CQVXOOpOutDocInfMod mod;
    std::string bytes = Store(mod);
    // These are 30 bytes: two DWORDs, 6 bytes of class entry and the 16 letters of the base class
    // name. The bad archive below keeps what follows them and puts another class name in front.
    EXPECT_EQ(bytes.substr(0, 8 + 6 + 16), Dword(5010) + Dword(0) + "\xFF\xFF\1\0\x10\0CQVXOOpOutDocInf"s);
    // A tag naming another class is refused.
    std::string bad = Dword(5010) + Dword(0) + "\xFF\xFF\1\0\x0E\0CQVXOOpKeyword"s + bytes.substr(30);
    CQVXOOpOutDocInfMod back;
    EXPECT_EQ(CauseOf([&] { Load(back, bad); }), platform::ArchiveException::badClass);
    // The second tag of an archive is a back reference.
    CQVXOOpOutDocInfArray list;
    list.Add(&mod);
    list.Add(&mod);
    bytes = Store(list);
    // The archive numbers classes and objects together: the derived class is 1, the first element
    // 2, the base class 3. A repeated class is written as its number with the top bit set, 8003,
    // stored as 03 80.
    EXPECT_NE(bytes.find("\x03\x80"s), std::string::npos);  // the base class took index 3
    CQVXOOpOutDocInfArray listBack;
    Load(listBack, bytes);
    EXPECT_TRUE(listBack == list);
}

TEST(RequestArchive, EmptySlotsOfTheSettingsListRoundTrip) {
    CQVXOOpOutDocInfLay lay;
    CQVXOOpOutDocInfArray list;
    list.SetAtGrow(2, &lay);
    ASSERT_EQ(list.GetSize(), 3);
    // SetAtGrow(2) leaves slots 0 and 1 empty. GetAtObject can report that as null, while GetAt
    // has no object to hand out and raises the exception.
    EXPECT_EQ(list.GetAtObject(0), nullptr);
    EXPECT_THROW(list.GetAt(0), platform::InvalidArgException);
    CQVXOOpOutDocInfArray copy(list);
    EXPECT_TRUE(copy == list);
    std::string bytes = Store(list);
    // COUNT 3, then a 2-byte zero tag for each of the two empty slots.
    EXPECT_EQ(bytes.substr(0, 6), "\3\0\0\0\0\0"s);
    CQVXOOpOutDocInfArray back;
    Load(back, bytes);
    EXPECT_TRUE(back == list);
    CQVXOOpOutDocInfArray other;
    other.Add(&lay);
    other.Add(&lay);
    other.Add(&lay);
    EXPECT_FALSE(other == list);
}

TEST(RequestArchive, NullElementsOfOwningListsAreRefused) {
    // Keyword lists never hold an empty slot; one in a file is a bad file.
    CQVXOOpKeywordArray keywords;
    // COUNT 1 and a zero tag, the same encoding the settings list accepts for an empty slot, so
    // the kind of list decides whether it is refused.
    EXPECT_EQ(CauseOf([&] { Load(keywords, "\1\0\0\0"s + Dword(1)); }), platform::ArchiveException::badClass);
}
