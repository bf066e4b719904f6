// The object-file store: file and folder names, the order in which documents
// come back, reading and writing objects, failures and removal.
#include <sys/stat.h>

#include <filesystem>

#include "docdata/lists/CQVXListDocProg.h"
#include "engine/store/CQVXObjectFileCtrl.h"
#include "foundation/common/CQVXInternalException.h"
#include "platform/archive/byte_stream.h"
#include "platform/fs/file.h"
#include "platform/text/sjis.h"
#include "request/CQVXOOpDocArray.h"
#include "support_engine.h"

namespace {

using namespace enginetest;
namespace stdfs = std::filesystem;

// The store with its protected steps in reach.
class Store : public CQVXObjectFileCtrl {
public:
    using CQVXObjectFileCtrl::GetBaseFolder;
    using CQVXObjectFileCtrl::GetObjectFilename;
    using CQVXObjectFileCtrl::ReadWriteData;
};

// A document whose archive form fails as the test says.
class FailingDocument : public CQVXDocData {
public:
    // The callable is meant to throw; its exception leaves Serialize and reaches the store's
    // writing step.
    explicit FailingDocument(std::function<void()> fail) : m_fail(std::move(fail)) {}
    void Serialize(platform::archive::Archive& ar) override {
        // The base part is serialized first, so the failure strikes in the middle of the write
        // rather than before it.
        CQVXDocData::Serialize(ar);
        m_fail();
    }

private:
    std::function<void()> m_fail;
};

// Gives the m_nCode of a CQVXInternalException thrown by f, and 0 when f returns normally.
// Exceptions of other types are not caught here and fail the calling test.
int InternalCode(const std::function<void()>& f) {
    try {
        f();
    } catch (const CQVXInternalException& e) {
        return e.m_nCode;
    }
    return 0;
}

// Copies the numbers into a plain vector so that EXPECT_EQ can compare and print them.
std::vector<uint32_t> Numbers(const CQVXOOpDocArray& a) {
    return std::vector<uint32_t>(a.begin(), a.end());
}

TEST(ObjectFileMap, IterationOrderFollowsTheBucketsAndTheLatestFirstWithinOne) {
    CQVXObjectFileMap map;
    // The numbers go in so that the expected order differs from insertion order, reverse insertion
    // order and numeric order. A map that walked its entries in one of those ways would fail.
    for (uint32_t n : {110010u, 220010u, 520010u, 210040u, 920020u}) map.AddFilename(n, std::to_string(n));
    CQVXOOpDocArray numbers;
    map.GetDocumentNumArray(numbers);
    // Buckets 3, 13 (920020 after 210040), 16 (220010 after 110010).
    EXPECT_EQ(Numbers(numbers), (std::vector<uint32_t>{520010, 920020, 210040, 220010, 110010}));
    // Each name is its own number as text, so this list shows that names follow the same walk as
    // the numbers.
    CQVXStringArray names;
    map.GetAllFilenameList(names);
    EXPECT_EQ(names, (CQVXStringArray{"520010", "920020", "210040", "220010", "110010"}));
}

TEST(ObjectFileMap, ListsKeepTheirOrderAndCopiesAndArchivesKeepEverything) {
    CQVXObjectFileMap map;
    map.AddFilename(220020, "a");
    map.AddFilename(220010, "x");
    // The second name for 220020 joins the end of that number's list, although 220010 was added in
    // between: index 0 stays "a" and index 1 is "b".
    map.AddFilename(220020, "b");
    EXPECT_EQ(map.GetFileCount(220020), 2);
    EXPECT_EQ(map.GetFilename(220020, 1), "b");
    // An index past the end and an unknown number both give an empty string; only the negative
    // index below throws.
    EXPECT_EQ(map.GetFilename(220020, 2), "");
    EXPECT_EQ(map.GetFilename(999, 0), "");
    EXPECT_THROW(map.GetFilename(220020, -1), platform::InvalidArgException);

    CQVXObjectFileMap copy(map);
    EXPECT_EQ(copy == map, 1);
    // The copy owns its lists: a third name added to it makes the two maps unequal and leaves the
    // original's count at 2.
    copy.AddFilename(220020, "c");
    EXPECT_EQ(copy == map, 0);
    EXPECT_EQ(map.GetFileCount(220020), 2);

    platform::archive::MemoryStream mem;
    {
        platform::archive::Archive ar(mem, platform::archive::Archive::store);
        map.Serialize(ar);
        // The storing archive is closed before the rewind, so loading starts from a complete
        // stream.
        ar.Close();
    }
    mem.SeekToBegin();
    CQVXObjectFileMap loaded;
    platform::archive::Archive ar(mem, platform::archive::Archive::load);
    loaded.Serialize(ar);
    EXPECT_EQ(loaded == map, 1);
    // Equality of the maps is backed by a comparison of the name lists, which also shows that
    // names come out of the loaded map in the same order.
    CQVXStringArray a, b;
    map.GetAllFilenameList(a);
    loaded.GetAllFilenameList(b);
    EXPECT_EQ(std::vector<std::string>(a.begin(), a.end()), std::vector<std::string>(b.begin(), b.end()));
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The work folder is only named here; the fixture does not create it. Tests that need
        // something in it beforehand create it themselves.
        m_store.SetWorkFolder(m_dir.file("work"));
        // The store gets the addresses of the counters, so the tests see successful writes and
        // reads in m_written and m_read without asking the store.
        m_store.SetCounter(&m_written, &m_read);
    }
    // Declared before the store, so the temporary folder is destroyed after the store that keeps
    // its files below it.
    qvtest::TempDir m_dir;
    Store m_store;
    int m_written = 0;
    int m_read = 0;
};

TEST_F(StoreTest, TwoDocumentsOfOneNumberComeBackByIndexInTheOrderWritten) {
    auto first = ProgramList({"MAIN01"});
    auto second = ProgramList({"SUB01", "SUB02"});
    ASSERT_EQ(m_store.AddObjectData(220010, first.get()), 1);
    ASSERT_EQ(m_store.AddObjectData(220010, second.get()), 1);
    EXPECT_EQ(m_written, 2);
    EXPECT_EQ(m_store.GetObjectDataCount(220010), 2);
    // The number 220010 registers category 2 and leaves category 1 unregistered.
    EXPECT_EQ(m_store.IsRegistCategory(2), 1);
    EXPECT_EQ(m_store.IsRegistCategory(1), 0);

    CQVXListDocProg back;
    // Index 1 is read before index 0 into the same list object. The second read finds MAIN01 in
    // row 0, so loading replaces the rows of the target instead of appending to them.
    ASSERT_EQ(m_store.GetObjectData(220010, 1, &back), 1);
    ASSERT_EQ(back.GetRows().size(), 2u);
    EXPECT_EQ(back.GetRows()[1].BaseName, "SUB02");
    ASSERT_EQ(m_store.GetObjectData(220010, 0, &back), 1);
    EXPECT_EQ(back.GetRows()[0].BaseName, "MAIN01");
    // An index past the last document gives 0 without throwing, and it does not count as a read:
    // m_read stays at 2.
    EXPECT_EQ(m_store.GetObjectData(220010, 2, &back), 0);
    EXPECT_EQ(m_read, 2);

    // The store's folder and the two files in it, named as the engine names them.
    EXPECT_EQ(stdfs::path(m_store.GetBaseFolder()).filename(), "~QVX0000");
    const std::string a = stdfs::path(m_store.GetObjectFilename(220010, 0)).filename();
    const std::string b = stdfs::path(m_store.GetObjectFilename(220010, 1)).filename();
    EXPECT_EQ(a.substr(0, 3), "~QV");
    EXPECT_EQ(a.substr(a.size() - 4), ".qvo");
    // The number starts at position 3, after "~QV", and std::stoi stops at the first character
    // that is not a digit, so the extension does not matter.
    EXPECT_EQ(std::stoi(b.substr(3)), std::stoi(a.substr(3)) + 1) << "numbers go on from the last one";
}

TEST_F(StoreTest, ANumberOutsideTheThreeCategoriesIsNotStoredAndLeavesNoFile) {
    auto doc = ProgramList({"A"});
    // 100010 begins with the same digit as 110010, and 10290010 with the same three digits as
    // 10230010, both of which the removal test stores. The leading digits alone therefore do not
    // get a number accepted.
    for (uint32_t number : {100010u, 440010u, 10290010u}) {
        EXPECT_EQ(m_store.AddObjectData(number, doc.get()), 0) << number;
        EXPECT_EQ(m_store.GetObjectDataCount(number), 0);
    }
    EXPECT_EQ(m_written, 0);
    // Only object files are ruled out here; a store folder left behind would still pass.
    for (const std::string& name : Tree(m_dir.file("work")))
        EXPECT_EQ(name.find(".qvo"), std::string::npos) << name;
}

TEST_F(StoreTest, TheStoreFolderIsTheFirstFreeNumber) {
    // Number 0 is taken by a folder and number 1 by a plain file, so the search has to pass both
    // and settle on 2.
    stdfs::create_directories(m_dir.path() / "work" / "~QVX0000");
    qvtest::WriteFile(m_dir.file("work/~QVX0001"), "a file takes the name too");
    auto doc = ProgramList({"A"});
    ASSERT_EQ(m_store.AddObjectData(220010, doc.get()), 1);
    EXPECT_EQ(stdfs::path(m_store.GetBaseFolder()).filename(), "~QVX0002");
}

TEST_F(StoreTest, AWorkFolderWithEveryStoreNameTakenIsRefused) {
    stdfs::create_directories(m_dir.path() / "work");
    // Fills the names ~QVX0000 to ~QVX9999, the whole four-digit range, with plain files. The
    // store must then give up with errFolder instead of using a longer number.
    for (int n = 0; n < 10000; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "~QVX%04d", n);
        qvtest::WriteFile(m_dir.file("work/" + std::string(name)), "");
    }
    auto doc = ProgramList({"A"});
    EXPECT_EQ(InternalCode([&] { m_store.AddObjectData(220010, doc.get()); }), CQVXObjectFileCtrl::errFolder);
}

TEST_F(StoreTest, AnEmptyWorkFolderStoresNothing) {
    // A fresh store is used because the fixture's own already has a work folder. Without one the
    // add returns 0 and throws nothing.
    Store store;
    auto doc = ProgramList({"A"});
    EXPECT_EQ(store.AddObjectData(220010, doc.get()), 0);
}

TEST_F(StoreTest, GetObjectKindsOfAnotherCategoryLeavesTheArray) {
    auto doc = ProgramList({"A"});
    ASSERT_EQ(m_store.AddObjectData(220010, doc.get()), 1);
    CQVXOOpDocArray numbers;
    // The 7 is a marker: it survives the call for category 4, which has no documents, and is gone
    // after the call for category 2, which replaces the contents instead of adding to them.
    numbers.Add(7);
    EXPECT_EQ(m_store.GetObjectKinds(4, numbers), 0);
    EXPECT_EQ(Numbers(numbers), std::vector<uint32_t>{7});
    EXPECT_EQ(m_store.GetObjectKinds(2, numbers), 1);
    EXPECT_EQ(Numbers(numbers), std::vector<uint32_t>{220010});
}

TEST_F(StoreTest, DamagedMissingAndUnopenableFilesThrowTheirCodes) {
    auto doc = ProgramList({"MAIN01", "SUB01"});
    ASSERT_EQ(m_store.AddObjectData(220010, doc.get()), 1);
    const std::string name = m_store.GetObjectFilename(220010, 0);
    // The intact bytes are kept so that the file can be restored after it is cut, and the later
    // steps fail only for their own reason.
    const std::string bytes = qvtest::ReadFile(name);
    CQVXListDocProg back;

    // Cut short by another program: the archive's end of file.
    qvtest::WriteFile(name, bytes.substr(0, bytes.size() / 2));
    // The shortened file still exists and opens, so the failure comes while its contents are
    // loaded and is reported as errOther, not errOpen.
    EXPECT_EQ(InternalCode([&] { m_store.GetObjectData(220010, 0, &back); }), CQVXObjectFileCtrl::errOther);

    // Held by another writer that denies writing: not opened.
    qvtest::WriteFile(name, bytes);
    {
        // The inner block limits the life of this exclusive hold. Its destructor releases the
        // file, and the read after the block succeeds again.
        platform::fs::File holder(name,
                                  platform::fs::File::modeReadWrite | platform::fs::File::shareExclusive);
        EXPECT_EQ(InternalCode([&] { m_store.GetObjectData(220010, 0, &back); }),
                  CQVXObjectFileCtrl::errOpen);
    }
    EXPECT_EQ(m_store.GetObjectData(220010, 0, &back), 1);

    // Gone: not there to be read.
    stdfs::remove(name);
    EXPECT_EQ(m_store.GetObjectData(220010, 0, &back), 0);
    // Called directly, the reading step throws errNoFile for the same missing file that
    // GetObjectData answers with a plain 0.
    EXPECT_EQ(InternalCode([&] { m_store.ReadWriteData(name, &back, 0); }), CQVXObjectFileCtrl::errNoFile);
}

TEST_F(StoreTest, AFailedWriteThrowsItsCodeAndLeavesNoPartFile) {
    // Pairs each thrown exception with the code the store must turn it into. Causes without a code
    // of their own, here badSchema and sharingViolation, come out as errOther.
    struct Case {
        std::function<void()> fail;
        int code;
    } cases[] = {
        {[] { throw platform::ArchiveException(platform::ArchiveException::genericException); },
         CQVXObjectFileCtrl::errStore},
        {[] { throw platform::ArchiveException(platform::ArchiveException::badSchema); },
         CQVXObjectFileCtrl::errOther},
        {[] { throw platform::FileException(platform::FileException::diskFull); },
         CQVXObjectFileCtrl::errFull},
        {[] { throw platform::FileException(platform::FileException::accessDenied); },
         CQVXObjectFileCtrl::errAccess},
        {[] { throw platform::FileException(platform::FileException::sharingViolation); },
         CQVXObjectFileCtrl::errOther},
    };
    for (const Case& c : cases) {
        FailingDocument doc(c.fail);
        // If the store let the original exception through, InternalCode would not catch it and the
        // test would fail.
        EXPECT_EQ(InternalCode([&] { m_store.AddObjectData(220010, &doc); }), c.code);
    }
    // A memory failure passes on as it is.
    FailingDocument memory([] { throw platform::MemoryException(); });
    EXPECT_THROW(m_store.AddObjectData(220010, &memory), platform::MemoryException);
    // None of the six failed adds, five from the table and the memory failure, may count as
    // written.
    EXPECT_EQ(m_written, 0);
    for (const std::string& name : Tree(m_dir.file("work")))
        EXPECT_EQ(name.find(".qvo"), std::string::npos) << name;
}

TEST_F(StoreTest, RemoveAllObjectFilesLeavesNothingButKeepsTheLists) {
    auto doc = ProgramList({"A"});
    // One document goes into each of three categories, so the removal has to walk all of them.
    ASSERT_EQ(m_store.AddObjectData(220010, doc.get()), 1);
    ASSERT_EQ(m_store.AddObjectData(110010, doc.get()), 1);
    ASSERT_EQ(m_store.AddObjectData(10230010, doc.get()), 1);
    m_store.RemoveAllObjectFiles();
    // An empty tree means that the store folder itself is gone as well as the object files.
    EXPECT_TRUE(Tree(m_dir.file("work")).empty());
    // The list entry outlives its file, so the count stays 1 while the read that follows finds no
    // file and returns 0.
    EXPECT_EQ(m_store.GetObjectDataCount(220010), 1);
    CQVXListDocProg back;
    EXPECT_EQ(m_store.GetObjectData(220010, 0, &back), 0);
    // A folder someone else put a file in is left alone.
    Store second;
    second.SetWorkFolder(m_dir.file("work"));
    // The first store's folder has been removed, so this store takes the number ~QVX0000 again.
    ASSERT_EQ(second.AddObjectData(220010, doc.get()), 1);
    qvtest::WriteFile(second.GetBaseFolder() + "/keep.txt", "x");
    second.RemoveAllObjectFiles();
    // The second store's object file is gone, but the foreign file keeps its folder in place.
    EXPECT_EQ(Tree(m_dir.file("work")), (std::vector<std::string>{"~QVX0000", "~QVX0000/keep.txt"}));
}

TEST_F(StoreTest, StoresCompareByListsAndFolderNamesWithoutCase) {
    auto doc = ProgramList({"A"});
    ASSERT_EQ(m_store.AddObjectData(220010, doc.get()), 1);
    Store other;
    // The cast calls the assignment of the base class directly, on the part that holds the lists
    // and folder names.
    static_cast<CQVXObjectFileCtrl&>(other) = m_store;
    EXPECT_EQ(other == m_store, 1);
    // Only the letter case of the work folder changes, for instance "work" to "WORK", and the
    // stores must still compare equal.
    other.SetWorkFolder(platform::text::ToUpperAscii(m_store.GetWorkFolder()));
    EXPECT_EQ(other == m_store, 1);
    // Clearing empties the work folder name as well as the lists, and the copy then differs from
    // the original.
    other.ClearData();
    EXPECT_EQ(other == m_store, 0);
    EXPECT_EQ(other.GetWorkFolder(), "");
    // Copies never count for the original.
    EXPECT_EQ(m_written, 1);

    platform::archive::MemoryStream mem;
    {
        platform::archive::Archive ar(mem, platform::archive::Archive::store);
        m_store.Serialize(ar);
        ar.Close();
    }
    mem.SeekToBegin();
    Store loaded;
    platform::archive::Archive ar(mem, platform::archive::Archive::load);
    loaded.Serialize(ar);
    // The archive carries what equality looks at, the lists and the folder names, so a loaded
    // store equals the one that was saved.
    EXPECT_EQ(loaded == m_store, 1);
    m_store.RemoveAllObjectFiles();
}

}  // namespace
