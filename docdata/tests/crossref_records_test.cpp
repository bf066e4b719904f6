// The records of the cross-reference tree: their archive forms, the use-type
// setters, and the ordered list that holds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "docdata/crossref/CQVXClassToCopy.h"
#include "docdata/crossref/CQVXDataToProg.h"
#include "docdata/crossref/CQVXFileToProg.h"
#include "docdata/crossref/CQVXProgToCopy.h"
#include "docdata/crossref/CQVXProgUseLine.h"
#include "docdata/crossref/CQVXUseLine.h"
#include "docdata/crossref/QVXCrossList.h"
#include "support_docdata.h"

using namespace doctest;

namespace {

// Builds the entry that opens the first element of a class in an archive: the tag 0xFFFF, a word
// of 1, the length of the name in 16 bits, then its bytes with no terminator. A later element of
// the same class carries a short reference instead, such as the Word(0x8001) expected further
// down.
std::string ClassEntry(const std::string& name) {
    return Word(0xFFFF) + Word(1) + Word(static_cast<uint16_t>(name.size())) + name;
}

// The archive form of a place.
std::string PlaceBytes(uint8_t useType, const std::string& src, uint32_t srcNum, const std::string& copyFile,
                       const std::string& copyName, uint32_t copyNum) {
    // The leading 1 is the version that loading checks first. The use type takes a single byte,
    // and the cast to char keeps its bits, so 0x80 is stored as 0x80.
    return Dword(1) + std::string(1, char(useType)) + Str(src) + Dword(srcNum) + Str(copyFile) +
           Str(copyName) + Dword(copyNum);
}

// The caller owns the new place and normally moves it straight into a list with AddTail. With the
// three copy arguments left out, the place lies in the source itself, and its copy strings and
// copy line are stored as empty and 0.
std::unique_ptr<CQVXUseLine> Place(uint8_t useType, const std::string& src, uint32_t srcNum,
                                   const std::string& copyFile = "", const std::string& copyName = "",
                                   uint32_t copyNum = 0) {
    auto p = std::make_unique<CQVXUseLine>();
    p->SetUseType(useType);
    p->SetSrcFileName(src);
    p->SetSrcNum(srcNum);
    p->SetCopyFileName(copyFile);
    p->SetCopyName(copyName);
    p->SetCopyNum(copyNum);
    return p;
}

}  // namespace

// The definition place is a member of the line, so its bytes follow the program name with no class
// entry. The places in the list are stored as objects, each behind a class entry or a reference to
// one.
TEST(CrossRecords, UserLineWritesItsPlacesBehindClassReferences) {
    CQVXProgUseLine line;
    line.SetProgName("PAYCALC");
    line.m_DefLine.SetSrcFileName("/src/PAYCALC.cbl");
    line.m_DefLine.SetSrcNum(12);
    line.m_DefLine.SetCopyFileName("/cpy/EMPREC.cpy");
    line.m_DefLine.SetCopyName("EMPREC");
    line.m_DefLine.SetCopyNum(3);
    line.m_PlaceList.AddTail(Place(0x80, "/src/PAYCALC.cbl", 120));
    line.m_PlaceList.AddTail(Place(0x41, "/src/PAYCALC.cbl", 130, "/cpy/X.cpy", "X", 7));

    // Order of the form: version, program name, definition place, a 16-bit count, then the
    // elements. The second place is introduced by 0x8001, the flag 0x8000 with number 1, which
    // refers back to the CQVXUseLine entry written before the first place.
    const std::string expected =
        Dword(1) + Str("PAYCALC") + PlaceBytes(0, "/src/PAYCALC.cbl", 12, "/cpy/EMPREC.cpy", "EMPREC", 3) +
        Word(2) + ClassEntry("CQVXUseLine") + PlaceBytes(0x80, "/src/PAYCALC.cbl", 120, "", "", 0) +
        Word(0x8001) + PlaceBytes(0x41, "/src/PAYCALC.cbl", 130, "/cpy/X.cpy", "X", 7);
    EXPECT_EQ(Hex(Store(line)), Hex(expected));

    // Matching bytes prove only the storing side. Loading them back shows that the class reference
    // leads to a whole second place, with its own use type and copy name.
    auto back = RoundTrip(line);
    ASSERT_EQ(back->m_PlaceList.GetCount(), 2u);
    // The list holds owning pointers, so one dereference gives the pointer and the second the
    // record. The count has to be asserted first, since std::next must not step past the end of a
    // shorter list.
    const CQVXUseLine& second = **std::next(back->m_PlaceList.begin());
    EXPECT_EQ(second.GetUseType(), 0x41);
    EXPECT_EQ(second.GetCopyName(), "X");
    EXPECT_EQ(back->m_DefLine.GetCopyNum(), 3u);
}

// An empty list leaves just a zero word, with no class entry, because class entries come with
// elements. The single zero byte after the version is the use type that was not set.
TEST(CrossRecords, EmptyListsStoreACountOfZero) {
    CQVXDataToProg data;
    data.SetDataName("EMP-NAME");
    EXPECT_EQ(Store(data), Dword(1) + std::string(1, '\0') + Str("EMP-NAME") + Str("") + Word(0));
    auto back = RoundTrip(data);
    EXPECT_TRUE(back->m_UserList.IsEmpty());

    // Two zero words close this form, because the copy list is stored as two lists, names and
    // files, each with its own count.
    CQVXProgToCopy prog;
    EXPECT_EQ(Store(prog), Dword(1) + Str("") + Str("") + Word(0) + Word(0));
}

// The three levels are the file, its two programs and the two places of each program. They share
// one archive, so class references have to work across levels: the places of PAYB refer to a class
// entered while PAYA was being written.
TEST(CrossRecords, SubjectOfThreeLevelsReloadsWhole) {
    CQVXFileToProg file;
    file.SetFileName("EMPFILE");
    // A negative type must survive the round trip: -2 is stored as 0xFFFFFFFE and has to come back
    // as -2, not as a large positive number.
    file.SetFileType(-2);
    file.SetFileOrg(0x80400000);
    for (const char* prog : {"PAYA", "PAYB"}) {
        auto user = std::make_unique<CQVXProgFileLine>();
        user->SetProgName(prog);
        user->m_DefLine.SetSrcNum(5);
        user->m_PlaceList.AddTail(Place(0, "a.cbl", 1));
        user->m_PlaceList.AddTail(Place(0, "a.cbl", 2));
        file.m_UserList.AddTail(std::move(user));
    }
    std::string bytes = Store(file);
    // Signed type and flag set as 4 bytes each; the class of the users once in full, then by reference.
    EXPECT_EQ(bytes.substr(0, 4 + 8 + 8), Dword(1) + Str("EMPFILE") + Dword(0xFFFFFFFE) + Dword(0x80400000));
    // Each class name holds one Q and nothing else stored here does, so counting that letter
    // counts the class entries. Two users and four places must give 2; a name repeated for each
    // element would give 6.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 'Q'), 2) << "one class entry of each class";
    auto back = RoundTrip(file);
    EXPECT_EQ(back->GetFileType(), -2);
    ASSERT_EQ(back->m_UserList.GetCount(), 2u);
    EXPECT_EQ((*std::next(back->m_UserList.begin()))->GetProgName(), "PAYB");
    EXPECT_EQ((*back->m_UserList.begin())->m_PlaceList.GetCount(), 2u);
}

// One list of entries in memory becomes two in the archive: a count and the copy names, then a
// count and the copy files. Loading pairs them by position, so both must keep the same order and
// length. The two entries named B differ in their file alone and must both survive.
TEST(CrossRecords, CopyUsageListsAreParallel) {
    CQVXProgToCopy prog;
    prog.SetProgName("PAYCALC");
    prog.SetSourceName("/src/PAYCALC.cbl");
    // Only the first element spells out std::pair; the bare braces after it are converted to that
    // same type.
    for (auto [name, file] : {std::pair{"A", "/c/A.cpy"}, {"B", "/c/B.cpy"}, {"B", "/d/B.cpy"}}) {
        auto e = std::make_unique<QVXCopyEntry>();
        e->m_strCopyName = name;
        e->m_strCopyFileName = file;
        prog.m_CopyList.AddTail(std::move(e));
    }
    const std::string expected = Dword(1) + Str("PAYCALC") + Str("/src/PAYCALC.cbl") + Word(3) + Str("A") +
                                 Str("B") + Str("B") + Word(3) + Str("/c/A.cpy") + Str("/c/B.cpy") +
                                 Str("/d/B.cpy");
    EXPECT_EQ(Store(prog), expected);
    auto back = RoundTrip(prog);
    ASSERT_EQ(back->m_CopyList.GetCount(), 3u);
    // The last file belongs to the second B, so finding it at the end shows that equal names were
    // neither merged nor reordered.
    EXPECT_EQ((*std::prev(back->m_CopyList.end()))->m_strCopyFileName, "/d/B.cpy");

    // This form has a 4-byte type between the version and the two strings; the two empty lists
    // again give two zero words.
    CQVXClassToCopy unit;
    unit.SetType(1);
    EXPECT_EQ(Store(unit), Dword(1) + Dword(1) + Str("") + Str("") + Word(0) + Word(0));
}

// Each case expects a particular cause, not just some failure. The last two differ in where the
// data stops making sense: two names with one file is a complete form that cannot be paired, while
// two names announced and one present runs out of bytes before any pairing.
TEST(CrossRecords, LoadingRefusesDamagedForms) {
    // A version other than 1.
    EXPECT_EQ(LoadFailure<CQVXUseLine>(Dword(2) + PlaceBytes(0, "", 0, "", "", 0)),
              platform::ArchiveException::badSchema);
    // Four bytes are all there is, yet the cause is badSchema and not endOfFile: the version has
    // to be judged before anything after it is read.
    EXPECT_EQ(LoadFailure<CQVXDataToProg>(Dword(0)), platform::ArchiveException::badSchema);
    // A user line of a version the class does not take, inside a valid subject.
    std::string user = Dword(7) + Str("P") + PlaceBytes(0, "", 0, "", "", 0) + Word(0);
    // The outer record is valid and announces one user; the version 7 lies in that user. The
    // failure of an inner record must therefore reach the caller of the outer load with its cause
    // unchanged.
    EXPECT_EQ(LoadFailure<CQVXDataToProg>(Dword(1) + std::string(1, '\x80') + Str("D") + Str("R") + Word(1) +
                                          ClassEntry("CQVXProgUseLine") + user),
              platform::ArchiveException::badSchema);
    // An element of another class than the list's.
    EXPECT_EQ(LoadFailure<CQVXProgUseLine>(Dword(1) + Str("P") + PlaceBytes(0, "", 0, "", "", 0) + Word(1) +
                                           ClassEntry("CQVXDataToProg") + Dword(1) + std::string(1, '\0') +
                                           Str("") + Str("") + Word(0)),
              platform::ArchiveException::badClass);
    // A null element: every record of the tree has content.
    EXPECT_EQ(LoadFailure<CQVXProgUseLine>(Dword(1) + Str("P") + PlaceBytes(0, "", 0, "", "", 0) + Word(1) +
                                           Word(0)),
              platform::ArchiveException::badClass);
    // Copy names and copy files that cannot be paired.
    EXPECT_EQ(LoadFailure<CQVXProgToCopy>(Dword(1) + Str("P") + Str("") + Word(2) + Str("A") + Str("B") +
                                          Word(1) + Str("/A")),
              platform::ArchiveException::genericException);
    // A short file.
    EXPECT_EQ(LoadFailure<CQVXProgToCopy>(Dword(1) + Str("P") + Str("") + Word(2) + Str("A")),
              platform::ArchiveException::endOfFile);
}

TEST(CrossRecords, UseTypeSetters) {
    CQVXUseLine place;
    place.SetUseType(0x40);
    // This setter adds to the bits already held and drops bit 0 of its argument: 0x40 combined
    // with 0x80 out of 0x81 gives 0xC0.
    place.SetUseType2(0x81);
    EXPECT_EQ(place.GetUseType(), 0xC0);
    // The plain setter of a place replaces the whole byte, so the earlier 0xC0 is gone and bit 0
    // is kept.
    place.SetUseType(0x81);
    EXPECT_EQ(place.GetUseType(), 0x81);

    CQVXDataToProg data;
    // On this class the setter of the same name accumulates, as SetUseType2 does on a place: 0x81
    // leaves 0x80, and 0x41 then adds 0x40 to give 0xC0.
    data.SetUseType(0x81);
    EXPECT_EQ(data.GetUseType(), 0x80);
    data.SetUseType(0x41);
    EXPECT_EQ(data.GetUseType(), 0xC0);
}

// The ordered list against a model: a stable sort of the arrivals by key,
// keeping only the first arrival of a key where keys are unique.
namespace {

// The arrival number is not part of the key. It tells apart probes whose keys are equal, which is
// what lets the tests see their order.
struct Probe {
    std::string name;
    uint32_t number = 0;
    int arrival = 0;
    // Name first, then number. The key holds a view of the probe's name, not a copy, so it must
    // not be used after that probe is gone or its name has changed.
    static auto CrossKey(const Probe& p) { return std::make_tuple(std::string_view(p.name), p.number); }
};

std::vector<int> Arrivals(const QVXCrossList<Probe>& list) {
    std::vector<int> out;
    for (const auto& p : list) out.push_back(p->arrival);
    return out;
}

}  // namespace

class CrossListOrder : public ::testing::TestWithParam<int> {};

// The same arrivals go into two lists, one that keeps equal keys and one that keeps keys unique,
// and both are compared with the sorted model.
TEST_P(CrossListOrder, MatchesAStableSortOfTheArrivals) {
    const int count = GetParam();
    // The seed is fixed for each size, so the sizes run on different sequences and a failure can
    // be repeated.
    std::mt19937 random(20240117u + count);
    std::vector<Probe> arrivals;
    for (int i = 0; i < count; ++i) {
        Probe p;
        // Few distinct keys, so that equal keys meet; names with high bytes
        // compare as unsigned bytes.
        p.name = std::string(1, "A\x82Z"[random() % 3]) + std::string(random() % 2, 'b');
        // The number is 0 to 3 or 0xFFFFFFF0 to 0xFFFFFFF3. The high ones must sort last; a signed
        // comparison would take them for negative and put them first.
        p.number = random() % 4 + (random() % 2 ? 0 : 0xFFFFFFF0u);
        p.arrival = i;
        arrivals.push_back(p);
    }
    std::vector<Probe> sorted = arrivals;
    // Stability matters here: probes with equal keys stay in order of arrival, which is the order
    // InsertAfterEqual has to produce.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Probe& a, const Probe& b) { return Probe::CrossKey(a) < Probe::CrossKey(b); });

    QVXCrossList<Probe> multi, unique;
    std::vector<int> created;
    for (const Probe& p : arrivals) {
        multi.InsertAfterEqual(std::make_unique<Probe>(p));
        bool isNew = false;
        // The lambda supplies the record to insert when the key is absent. The reference returned
        // must have the wanted key whether the record was found or has just been made.
        Probe& found = unique.FindOrInsert(
            Probe::CrossKey(p), [&] { return std::make_unique<Probe>(p); }, &isNew);
        if (isNew) created.push_back(p.arrival);
        EXPECT_EQ(Probe::CrossKey(found), Probe::CrossKey(p));
    }

    std::vector<int> expectMulti, expectUnique;
    for (size_t i = 0; i < sorted.size(); ++i) {
        expectMulti.push_back(sorted[i].arrival);
        // The sort is stable, so the first probe in a run of equal keys is the earliest arrival,
        // the one the unique list must have kept.
        if (i == 0 || Probe::CrossKey(sorted[i - 1]) != Probe::CrossKey(sorted[i]))
            expectUnique.push_back(sorted[i].arrival);
    }
    EXPECT_EQ(Arrivals(multi), expectMulti);
    EXPECT_EQ(Arrivals(unique), expectUnique);
    // Only the sizes are compared, because created is in order of arrival and expectUnique in
    // order of key.
    EXPECT_EQ(created.size(), expectUnique.size());
}

// Short lists are walked, longer ones go through the index.
INSTANTIATE_TEST_SUITE_P(Sizes, CrossListOrder, ::testing::Values(1, 5, 7, 8, 9, 40, 2000));

TEST(CrossListOrder, ListOutOfOrderIsWalkedAsItStands) {
    // A list loaded from a file in another order: insertion goes before the
    // first greater element met from the head, and a key is found only when
    // no greater element comes before it.
    QVXCrossList<Probe> list;
    // Two places break the order: C after M at the start, and A after J at the end. AddTail
    // appends without looking at the keys, so the list stays like this.
    const char* names[] = {"M", "C", "D", "E", "F", "G", "H", "I", "J", "A"};
    for (int i = 0; i < 10; ++i) {
        auto p = std::make_unique<Probe>();
        p->name = names[i];
        p->arrival = i;
        list.AddTail(std::move(p));
    }
    Probe b;
    b.name = "B";
    b.arrival = 10;
    // M at the head is already greater than B, so B goes in front of it, although A at the tail is
    // smaller.
    list.InsertAfterEqual(std::make_unique<Probe>(b));
    bool isNew = false;
    Probe a;
    a.name = "A";
    a.arrival = 11;
    // The head is now B, which is greater than A, so the search ends there. The A at the tail is
    // not reached, and a second A is put at the head.
    list.FindOrInsert(
        Probe::CrossKey(a), [&] { return std::make_unique<Probe>(a); }, &isNew);
    EXPECT_TRUE(isNew);
    Probe m;
    m.name = "M";
    // A and B are smaller, so the walk goes on to M and finds it. The flag was true from the call
    // before, so this also shows that a hit sets it to false.
    list.FindOrInsert(
        Probe::CrossKey(m), [&] { return std::make_unique<Probe>(m); }, &isNew);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(Arrivals(list), (std::vector<int>{11, 10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}
