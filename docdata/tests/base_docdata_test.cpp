// The document base: its archive form, the version rules of every level and
// the class references of the own-part-first documents.
#include <gtest/gtest.h>

#include "docdata/base/CQVXDocData.h"
#include "docdata/base/CQVXSpcDocData.h"
#include "docdata/lists/CQVXListDocProg.h"
#include "platform/testing/qvtest.h"
#include "support_docdata.h"
#include "writers/testing/CQVXOutputRecordProc.h"

using namespace doctest;

namespace {

// A program design document in the form every one of them takes:
// its own version and field, then its bases behind class references.
class TestSpcDocument : public CQVXSpcDocData {
    QVX_DECLARE_SERIAL(TestSpcDocument, CQVXSpcDocData, 1 | platform::archive::VERSIONABLE_SCHEMA)
    QVX_DOCDATA_VERSION()

public:
    // Both directions run through the same steps in the same order, because the archive is a plain
    // sequence without field names. When loading, a version other than 1 is rejected before any
    // field is read.
    void Serialize(platform::archive::Archive& ar) override {
        if (ar.IsStoring()) {
            QVXWriteVersion(ar);
        } else {
            QVXCheckVersion(QVXReadVersion(ar), {1}, ar.GetFileName());
        }
        QVXSerializeField(ar, m_nValue);
        // The reference has to stand directly before the base's part: storing writes the class
        // there, and loading compares it with the class expected before the base reads its data.
        QVXSerializeClassRef(ar, &CQVXSpcDocData::GetThisClass());
        CQVXSpcDocData::Serialize(ar);
    }
    int32_t m_nValue = 0;
};

// The entry for a class used for the first time in an archive: the mark 0xFFFF, the schema 1, the
// length of the name and its characters without a terminator. For "CQVXDocData" that is 2 + 2 + 2
// + 11 = 17 bytes.
std::string ClassEntry(const std::string& name) {
    return Word(0xFFFF) + Word(1) + Word(static_cast<uint16_t>(name.size())) + name;
}

}  // namespace

// The thirteen bytes are 4 for the version, 4 for four empty strings of one length byte each, 4
// for the document number and 1 for the empty extra information.
TEST(DocData, FreshObjectStoresThirteenBytes) {
    CQVXDocData d;
    std::string bytes = Store(d);
    EXPECT_EQ(bytes, BasePart()) << Hex(bytes);
    EXPECT_EQ(bytes.size(), 13u);
    auto back = RoundTrip(d);
    EXPECT_TRUE(*back == d);
    EXPECT_EQ(back->GetDocumentNum(), 0u);
    EXPECT_EQ(back->GetTargetName() + back->GetExtInfo(), "");
}

TEST(DocData, FieldsInOrder) {
    CQVXDocData d;
    d.SetDocFilename("/out/a.xls");
    d.SetCurrFilename("a.cbl");
    d.SetTargetName(J("給与"));
    d.SetMainProgram("MAIN");
    d.SetDocumentNum(220010);
    d.SetExtInfo("(02)");
    // Comparing the raw bytes fixes the order of the fields, which a round trip alone would not
    // notice if storing and loading were changed together.
    EXPECT_EQ(Store(d), Dword(1) + Str("/out/a.xls") + Str("a.cbl") + Str(J("給与")) + Str("MAIN") +
                            Dword(220010) + Str("(02)"));
    auto back = RoundTrip(d);
    EXPECT_EQ(back->GetDocFilename(), "/out/a.xls");
    EXPECT_EQ(back->GetTargetName(), J("給与"));
    EXPECT_EQ(back->GetExtInfo(), "(02)");
}

TEST(DocData, StringLengthPrefixes) {
    // Lengths up to 254 take one byte. 0xFF announces a word, used for 255 to 65533; from 65534 on
    // the word is 0xFFFF and four more bytes hold the length, although 65534 itself would still
    // fit a word. The zero prefix is built with a count because a literal "\0" would give an empty
    // string.
    struct Case {
        size_t length;
        std::string prefix;
    } cases[] = {
        {0, std::string(1, '\0')},
        {254, "\xFE"},
        {255, "\xFF" + Word(255)},
        {65533, "\xFF" + Word(65533)},
        {65534, "\xFF" + Word(0xFFFF) + Dword(65534)},
        {70000, "\xFF" + Word(0xFFFF) + Dword(70000)},
    };
    for (const Case& c : cases) {
        CQVXDocData d;
        d.SetTargetName(std::string(c.length, 'N'));
        std::string bytes = Store(d);
        // The target name starts at offset 6, after the 4 bytes of the version and one length byte
        // each for the two empty file names.
        EXPECT_EQ(bytes.substr(6, c.prefix.size()), c.prefix) << c.length;
        EXPECT_EQ(RoundTrip(d)->GetTargetName().size(), c.length);
    }
}

TEST(DocData, VersionsAccepted) {
    // Cuts off the four version bytes, so that each check can put its own version before otherwise
    // valid data.
    std::string part = BasePart(110010).substr(4);
    CQVXDocData d;
    // Besides the current 1, the base also takes 4020, and the rest of the part is read the same
    // way. Its neighbour 4019 is rejected, so this is a single value and not a range.
    Load(d, Dword(4020) + part);
    EXPECT_EQ(d.GetDocumentNum(), 110010u);
    for (uint32_t bad : {0u, 2u, 4019u})
        EXPECT_EQ(LoadFailure<CQVXDocData>(Dword(bad) + part), platform::ArchiveException::badSchema) << bad;
    // Nine of the thirteen bytes hold the version, the four strings and one byte of the document
    // number, so the data ends in the middle of that number.
    EXPECT_EQ(LoadFailure<CQVXDocData>(BasePart().substr(0, 9)), platform::ArchiveException::endOfFile);
}

TEST(DocData, RejectedVersionNamesNoFileButAListNamesIts) {
    qvtest::TempDir dir;
    std::string path = dir.file("x~QV00001.qvo");
    // Loads through a real file, so that the archive has a file name which an error could carry. A
    // load without an exception gives the cause none, which the checks on the cause then report as
    // a failure.
    auto loadFile = [&](platform::archive::Object& object) -> platform::ArchiveException {
        platform::archive::FileStream file(path, platform::archive::FileStream::modeRead);
        platform::archive::Archive ar(file, platform::archive::Archive::load);
        try {
            object.Serialize(ar);
        } catch (const platform::ArchiveException& e) {
            return e;
        }
        return platform::ArchiveException(platform::ArchiveException::none);
    };
    qvtest::WriteFile(path, Dword(2) + BasePart().substr(4));
    CQVXDocData d;
    platform::ArchiveException e = loadFile(d);
    EXPECT_EQ(e.m_cause, platform::ArchiveException::badSchema);
    EXPECT_EQ(e.m_strFileName, "");

    // The base part is valid now, so the rejection comes from the levels above it, and those pass
    // on the name of the file.
    qvtest::WriteFile(path, BasePart() + Dword(1) + Dword(2) + Dword(0));
    CQVXListDocProg list;
    e = loadFile(list);
    EXPECT_EQ(e.m_cause, platform::ArchiveException::badSchema);
    EXPECT_EQ(e.m_strFileName, path);
}

// Writing a version to a loading archive must fail as readOnly, and reading one from a storing
// archive as writeOnly. FAIL() after each call catches an operation that returns without throwing.
TEST(DocData, VersionOperationsAgainstTheArchiveDirection) {
    CQVXDocData d;
    platform::archive::MemoryStream in(Dword(1));
    platform::archive::Archive loading(in, platform::archive::Archive::load);
    try {
        d.QVXWriteVersion(loading);
        FAIL();
    } catch (const platform::ArchiveException& e) {
        EXPECT_EQ(e.m_cause, platform::ArchiveException::readOnly);
    }
    platform::archive::MemoryStream out;
    platform::archive::Archive storing(out, platform::archive::Archive::store);
    try {
        d.QVXReadVersion(storing);
        FAIL();
    } catch (const platform::ArchiveException& e) {
        EXPECT_EQ(e.m_cause, platform::ArchiveException::writeOnly);
    }
    // The two refused operations leave the object's version at 1.
    EXPECT_EQ(d.QVXGetVersion(), 1u);
}

// Both the target name and the extra information compare without regard to case, so "(02)x" equals
// "(02)X". A different document number, or a main program set on one side only, makes the
// documents unequal.
TEST(DocData, EqualityIgnoresCaseOfNamesOnly) {
    CQVXDocData a, b;
    a.SetTargetName("Prog");
    a.SetExtInfo("(02)x");
    a.SetDocumentNum(7);
    b = a;
    EXPECT_TRUE(a == b);
    b.SetTargetName("PROG");
    b.SetExtInfo("(02)X");
    EXPECT_TRUE(a == b);
    b.SetDocumentNum(8);
    EXPECT_FALSE(a == b);
    CQVXDocData c(a);
    c.SetMainProgram("M");
    EXPECT_FALSE(a == c);
}

// A derived document that overrides neither operation counts as output, writes nothing and still
// reports success. IsOutput does not need a request for this answer.
TEST(DocData, BaseWritesNothingAndIsAlwaysOutput) {
    CQVXDocData d;
    CQVXOutputRecordProc writer;
    TestRequest request;
    EXPECT_EQ(d.OutputIt(&writer, &request.View()), 1);
    EXPECT_EQ(writer.GetTranscript(), "");
    EXPECT_EQ(d.IsOutput(&request.View()), 1);
    EXPECT_EQ(d.IsOutput(nullptr), 1);
    EXPECT_EQ(d.IsSaved(), 1);
}

TEST(SpcDocData, OwnPartThenClassReferencesThenBase) {
    TestSpcDocument doc;
    doc.m_nValue = 5;
    doc.SetDocumentNum(210010);
    // The most derived part comes first: version 1 and value 5, then the reference to the middle
    // class and its version, then the reference to the root and its part of thirteen bytes. A
    // loader therefore reaches the common fields last.
    std::string expected = Dword(1) + Dword(5) + ClassEntry("CQVXSpcDocData") + Dword(1) +
                           ClassEntry("CQVXDocData") + BasePart(210010);
    std::string bytes = Store(doc);
    EXPECT_EQ(bytes, expected) << Hex(bytes);
    auto back = RoundTrip(doc);
    EXPECT_EQ(back->m_nValue, 5);
    EXPECT_EQ(back->GetDocumentNum(), 210010u);
}

TEST(SpcDocData, SecondUseOfAClassIsABackReference) {
    TestSpcDocument first, second;
    second.m_nValue = 9;
    // Both documents go through one archive, because classes are numbered per archive; a second
    // archive would write the full entries again.
    platform::archive::MemoryStream mem;
    platform::archive::Archive ar(mem, platform::archive::Archive::store);
    first.Serialize(ar);
    // The first document's size is measured in an archive of its own. That matches its share of
    // the common stream, since it is the first to use the classes in both. In the second document
    // a reference is 0x8000 plus the class number, giving 0x8001 and 0x8002.
    size_t firstSize = Store(first).size();
    second.Serialize(ar);
    ar.Close();
    // The two classes were entered as numbers 1 and 2.
    EXPECT_EQ(mem.Bytes().substr(firstSize),
              Dword(1) + Dword(9) + Word(0x8001) + Dword(1) + Word(0x8002) + BasePart());

    TestSpcDocument a, b;
    platform::archive::MemoryStream in(mem.Bytes());
    // Loading needs a single archive as well: the second document has only the numbers, which mean
    // something only after the first document's entries have been read.
    platform::archive::Archive loading(in, platform::archive::Archive::load);
    a.Serialize(loading);
    b.Serialize(loading);
    EXPECT_EQ(b.m_nValue, 9);
}

TEST(SpcDocData, ReferenceMustNameTheBaseExactly) {
    std::string own = Dword(1) + Dword(5);
    std::string good = own + ClassEntry("CQVXSpcDocData") + Dword(1) + ClassEntry("CQVXDocData") + BasePart();
    // LoadFailure gives -1 when nothing was thrown. This shows that the bytes are right as a
    // whole, so each variant below fails for the one part it changes.
    EXPECT_EQ(LoadFailure<TestSpcDocument>(good), -1);
    // A class derived from the base is still the wrong class here.
    EXPECT_EQ(LoadFailure<TestSpcDocument>(own + ClassEntry("CQVXSpcDocData") + Dword(1) +
                                           ClassEntry("CQVXListDocData") + BasePart()),
              platform::ArchiveException::badClass);
    // Here the first reference is wrong, so the load ends before the middle class reads its
    // version.
    EXPECT_EQ(LoadFailure<TestSpcDocument>(own + ClassEntry("CQVXListDocData") + Dword(1) +
                                           ClassEntry("CQVXDocData") + BasePart()),
              platform::ArchiveException::badClass);
    // A name that belongs to no known class has the same cause as a known but wrong one.
    EXPECT_EQ(LoadFailure<TestSpcDocument>(own + ClassEntry("NoSuchClass") + Dword(1) +
                                           ClassEntry("CQVXDocData") + BasePart()),
              platform::ArchiveException::badClass);
    // With both references right, version 2 in the middle class is a schema failure and not a
    // class failure, which shows that each level checks its own version.
    EXPECT_EQ(LoadFailure<TestSpcDocument>(own + ClassEntry("CQVXSpcDocData") + Dword(2) +
                                           ClassEntry("CQVXDocData") + BasePart()),
              platform::ArchiveException::badSchema);
}
