// Registry accessor: machine settings, the builder, the system list and entries.
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/registry/CQVXRegAccess.h"
#include "platform/testing/qvtest.h"

using namespace platform::registry;

namespace {

// Returns void because a failed ASSERT leaves only the function it stands in; the calling test
// then goes on.
void SetText(HKEY root, const std::string& key, const char* name, const std::string& value) {
    HKEY h;
    ASSERT_EQ(RegCreateKeyEx(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr),
              ERROR_SUCCESS);
    // The added 1 stores the closing NUL with the text.
    RegSetValueEx(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                  static_cast<DWORD>(value.size() + 1));
    RegCloseKey(h);
}

// Stores one byte as REG_BINARY, the form used here for the type and password values.
void SetByte(HKEY root, const std::string& key, const char* name, uint8_t value) {
    HKEY h;
    ASSERT_EQ(RegCreateKeyEx(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr),
              ERROR_SUCCESS);
    RegSetValueEx(h, name, 0, REG_BINARY, &value, 1);
    RegCloseKey(h);
}

// Seeds the machine settings that the system list also depends on. Calling it again overwrites the
// values, which lets a test change the folder.
void SeedMachine(const std::string& folder, bool withType = true) {
    SetText(HKEY_LOCAL_MACHINE, CQVXRegAccess::kProductKey, "Product_Directory", folder);
    SetText(HKEY_LOCAL_MACHINE, CQVXRegAccess::kProductKey, "VersionLevel", "V40L40");
    if (withType) SetByte(HKEY_LOCAL_MACHINE, CQVXRegAccess::kProductKey, "ProductType", 3);
}

std::string ListKey() {
    return std::string(CQVXRegAccess::kProductKey) + "\\SystemList";
}

}  // namespace

// Separates a key that cannot be opened, code 3, from a key with a value missing, code 4.
TEST(RegAccess, LocalMachine) {
    qvtest::TempRegistry reg;
    CQVXRegAccess access;
    EXPECT_EQ(access.ReadLocalMachine(), nullptr);
    EXPECT_EQ(access.GetErrorCode(), 3u);
    // With and without the closing slash the product folder must read the same, or the derived
    // folders would get a double slash.
    for (const char* folder : {"/opt/qv/", "/opt/qv"}) {
        SeedMachine(folder);
        CQVXLocalMachine* m = access.ReadLocalMachine();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->GetProductDir(), "/opt/qv");
        EXPECT_EQ(m->GetDefaultDir(), "/opt/qv/Default");
        EXPECT_EQ(m->GetTemplateDir(), "/opt/qv/Template");
        EXPECT_EQ(m->GetProductType(), 3);
        EXPECT_EQ(m->GetVersionLevel(), "V40L40");
    }
    HKEY h;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, CQVXRegAccess::kProductKey, 0, KEY_WRITE, &h), ERROR_SUCCESS);
    // Removes just the one value and leaves the key, so the next read gets past the open and fails
    // on the value.
    RegDeleteValue(h, "ProductType");
    RegCloseKey(h);
    EXPECT_EQ(access.ReadLocalMachine(), nullptr);
    EXPECT_EQ(access.GetErrorCode(), 4u);
}

// Builds the key up step by step, so each call meets one more condition than the one before; the
// order of the steps matters.
TEST(RegAccess, Halvern) {
    qvtest::TempRegistry reg;
    qvtest::TempDir dir;
    CQVXRegAccess access;
    EXPECT_EQ(access.ReadHalvern("", 0), nullptr);
    EXPECT_EQ(access.GetErrorCode(), 3u);
    // A subkey that is no version does not count as an installed builder.
    SetText(HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvane\\Halvern\\Common", "x", "y");
    EXPECT_EQ(access.ReadHalvern("", 0), nullptr);
    SetText(HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvane\\Halvern\\V6.0L10", "x", "y");
    CQVXHalvernReg* h = access.ReadHalvern("", 0);
    ASSERT_NE(h, nullptr);
    // Without the folder argument the version stays empty, although V6.0L10 was found.
    EXPECT_EQ(h->GetVersion(), "");
    // As text "V6" sorts after "V1", so a plain string comparison would accept 6.0 here. The null
    // shows that the numbers are compared.
    EXPECT_EQ(access.ReadHalvern("V10.0L10", 0), nullptr);
    // With the folder argument set, the folder must also exist on disk; a registered path alone
    // gives code 3.
    SetText(HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvane\\Halvern", "Product_Directory", dir.str() + "/missing/");
    EXPECT_EQ(access.ReadHalvern("", 1), nullptr);
    EXPECT_EQ(access.GetErrorCode(), 3u);
    SetText(HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvane\\Halvern", "Product_Directory", dir.str() + "/");
    h = access.ReadHalvern("", 1);
    ASSERT_NE(h, nullptr);
    // The closing slash is gone, and this time the version is filled in.
    EXPECT_EQ(h->GetProductDir(), dir.str());
    EXPECT_EQ(h->GetVersion(), "V6.0L10");
}

// The first read of the list supplies the Default entry from the machine settings, so these must
// be seeded before it.
TEST(RegAccess, MissingListIsCreatedWithTheDefaultSystem) {
    qvtest::TempRegistry reg;
    CQVXRegAccess access;
    // Without the machine settings no list is created.
    EXPECT_EQ(access.ReadSystemList(), nullptr);
    EXPECT_EQ(access.GetErrorCode(), 10u);
    HKEY h;
    // The failed read must not leave an empty list key behind.
    EXPECT_NE(RegOpenKeyEx(HKEY_CURRENT_USER, ListKey().c_str(), 0, KEY_READ, &h), ERROR_SUCCESS);
    SeedMachine("/opt/qv/");
    CQVXSystemList* list = access.ReadSystemList();
    ASSERT_NE(list, nullptr) << access.GetErrorCode();
    EXPECT_EQ(list->GetActiveSystem(), "Default");
    ASSERT_EQ(list->GetSystemCount(), 1);
    // Asked for in capitals on purpose: ids match without case.
    CQVXEntrySystem* def = list->GetEntrySystem("DEFAULT");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->GetFolder(), "/opt/qv/Default");
    EXPECT_EQ(def->GetPassWord(), "");
    EXPECT_EQ(def->GetEntryType(), 0);
    EXPECT_EQ(def->GetPlatForm(), 0);
    EXPECT_EQ(list->GetDefaultSystemPath(), "/opt/qv/Default/Default.smf");
    EXPECT_EQ(list->GetActiveSystemPath(), "/opt/qv/Default/Default.smf");
    // Comes from the machine settings through an accessor of its own, not from the list's entries.
    EXPECT_EQ(list->GetBaseinfoPath(), "/opt/qv/Default/baseinfo.smf");
    // Default is the active system, so the refusal is code 12 and not the 10 of an unknown id.
    EXPECT_EQ(list->DelEntrySystem("DEFAULT"), 1);
    EXPECT_EQ(list->GetErrorCode(), 12u);
}

TEST(RegAccess, EntriesWriteReadAndDelete) {
    qvtest::TempRegistry reg;
    SeedMachine("/opt/qv");
    CQVXRegAccess access;
    ASSERT_NE(access.ReadSystemList(), nullptr);
    // A deep copy, because the object handed out lasts only until the accessor's next read of the
    // list.
    CQVXSystemList list = *access.ReadSystemList();
    // Must come back character for character: the registry classes keep the password text as
    // given.
    const std::string stored = "$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHQ$aGFzaGhhc2g";
    for (const char* id : {"PAY", "STOCK"}) {
        CQVXEntrySystem e;
        e.SetSystemId(id);
        e.SetFolder(std::string("/sys/") + id);
        e.SetPassWord(id == std::string("PAY") ? stored : "");
        e.SetEntryType(1);
        e.SetPlatForm(2);
        ASSERT_EQ(list.AddEntrySystem(&e), 0);
    }
    CQVXEntrySystem dup;
    // Differs from "PAY" in case alone and must still count as a duplicate, code 11.
    dup.SetSystemId("pay");
    EXPECT_EQ(list.AddEntrySystem(&dup), 1);
    EXPECT_EQ(list.GetErrorCode(), 11u);
    // Set before the write, since the active id is stored together with the entries.
    list.SetActiveSystem("PAY");
    ASSERT_EQ(access.WriteSystemList(&list), 0);

    CQVXEntrySystem* pay = access.ReadEntrySystem("PAY");
    ASSERT_NE(pay, nullptr);
    EXPECT_EQ(pay->GetPassWord(), stored);
    EXPECT_EQ(pay->GetPlatForm(), 2);
    EXPECT_EQ(pay->GetFolderPath(), "/sys/PAY/PAY.smf");
    EXPECT_EQ(access.ReadEntrySystem("STOCK")->GetPassWord(), "");
    // The stored value is never empty: an empty password is one NUL byte.
    HKEY h;
    std::string stockKey = ListKey() + "\\STOCK";
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, stockKey.c_str(), 0, KEY_READ, &h), ERROR_SUCCESS);
    DWORD size = 0, type = 0;
    // A null data pointer asks for type and size alone.
    RegQueryValueEx(h, "PassWord", nullptr, &type, nullptr, &size);
    EXPECT_EQ(size, 1u);
    EXPECT_EQ(type, REG_BINARY);
    RegCloseKey(h);

    CQVXSystemList* read = access.ReadSystemList();
    // Default, PAY and STOCK.
    ASSERT_EQ(read->GetSystemCount(), 3);
    EXPECT_EQ(read->GetActiveSystem(), "PAY");
    // Allowed because PAY is the active system. The second call finds nothing and gives code 10.
    EXPECT_EQ(read->DelEntrySystem("STOCK"), 0);
    EXPECT_EQ(read->DelEntrySystem("STOCK"), 1);
    EXPECT_EQ(read->GetErrorCode(), 10u);
    // The deletion so far touched only the list in memory; this write removes the key of STOCK.
    ASSERT_EQ(access.WriteSystemList(read), 0);
    std::vector<std::string> ids;
    ASSERT_EQ(access.ReadSystemArray(ids), 0);
    EXPECT_EQ(ids, (std::vector<std::string>{"Default", "PAY"}));
    // Rewriting the list must not alter the password of an entry that stayed.
    EXPECT_EQ(access.ReadEntrySystem("PAY")->GetPassWord(), stored);
}

// Writes entries straight into the registry, past the classes, to get states that WriteEntrySystem
// is not used for here.
TEST(RegAccess, IncompleteEntriesAreLeftOut) {
    qvtest::TempRegistry reg;
    SeedMachine("/opt/qv");
    CQVXRegAccess access;
    ASSERT_NE(access.ReadSystemList(), nullptr);
    // Has everything but the platform, which then reads as 0, so the entry is kept.
    SetByte(HKEY_CURRENT_USER, ListKey() + "\\NOPLAT", "SystemType", 1);
    SetByte(HKEY_CURRENT_USER, ListKey() + "\\NOPLAT", "PassWord", 0);
    SetText(HKEY_CURRENT_USER, ListKey() + "\\NOPLAT", "FolderPath", "/x");
    // Has only its folder, so it is left out without failing the whole read.
    SetText(HKEY_CURRENT_USER, ListKey() + "\\NOTYPE", "FolderPath", "/y");
    CQVXSystemList* list = access.ReadSystemList();
    ASSERT_NE(list, nullptr);
    // Default and NOPLAT.
    EXPECT_EQ(list->GetSystemCount(), 2);
    EXPECT_EQ(list->GetEntrySystem("NOPLAT")->GetPlatForm(), 0);
    EXPECT_EQ(list->GetEntrySystem("NOTYPE"), nullptr);
}

// One entry that cannot be stored must not keep the others from being written.
TEST(RegAccess, WriteSystemListReportsAFailedEntry) {
    qvtest::TempRegistry reg;
    SeedMachine("/opt/qv");
    CQVXRegAccess access;
    CQVXSystemList list = *access.ReadSystemList();
    CQVXEntrySystem bad;
    bad.SetSystemId("BAD\x01");  // no key can be named with a control character
    list.AddEntrySystem(&bad);
    CQVXEntrySystem good;
    good.SetSystemId("GOOD");
    // Added after the bad entry, so finding it later proves that the write went on past the
    // failure.
    list.AddEntrySystem(&good);
    EXPECT_EQ(access.WriteSystemList(&list), 1);
    // Code 7, the failed key creation, must survive the successful write of GOOD.
    EXPECT_EQ(access.GetErrorCode(), 7u);
    EXPECT_NE(access.ReadEntrySystem("GOOD"), nullptr);
}

// The separator is added only where it is needed: "/s/" and "/s" give one path, and an empty
// folder gives the bare file name with no leading slash.
TEST(EntrySystem, FolderPath) {
    CQVXEntrySystem e;
    e.SetSystemId("A");
    for (const char* folder : {"/s/", "/s"}) {
        e.SetFolder(folder);
        EXPECT_EQ(e.GetFolderPath(), "/s/A.smf");
    }
    e.SetFolder("");
    EXPECT_EQ(e.GetFolderPath(), "A.smf");
}

TEST(RegAccess, CurrentUserRoundTrip) {
    qvtest::TempRegistry reg;
    SeedMachine("/opt/qv");
    CQVXRegAccess access;
    CQVXCurrentUser* user = access.ReadCurrentUser();
    ASSERT_NE(user, nullptr);
    CQVXEntrySystem e;
    e.SetSystemId("NEW");
    // Changes the user's own list through the pointer; the entry is copied, so the local one may
    // go.
    user->GetSystemList()->AddEntrySystem(&e);
    EXPECT_EQ(access.WriteCurrentUser(user), 0);
    // A null user is refused with code 6 and leaves the stored list alone, as the count below
    // shows: Default and NEW.
    EXPECT_EQ(access.WriteCurrentUser(nullptr), 1);
    EXPECT_EQ(access.GetErrorCode(), 6u);
    EXPECT_EQ(access.ReadSystemList()->GetSystemCount(), 2);
}
