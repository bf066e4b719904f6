// The form reader and form print bindings over the real libraries found
// beside the binding library: a definition read and freed, and a print job
// whose calls reach the print runtime's journal.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "formdef/formprint/qvformprint.h"
#include "formdef/reader/fixture/MedFixture.h"
#include "formdef/reader/qvscreenread.h"
#include "foundation/apiload/CQVXFormAPI.h"
#include "foundation/apiload/CQVXTolpAPI.h"
#include "foundation/common/QVXRegFunc.h"
#include "kcprint_journal.h"
#include "platform/registry/registry.h"
#include "platform/testing/qvtest.h"
#include "platform/text/sjis.h"

namespace {

using outside::kcprint::JournalCalls;
using outside::kcprint::JournalEntry;
using outside::kcprint::ReadJournal;

const char* const kTolpKey = "Software\\Korvane\\Install\\Tolp";

// Creates the key if needed and writes one string under HKEY_LOCAL_MACHINE. It returns false if
// either step fails, so the fixture can stop at the start.
bool SetMachineString(const std::string& key, const char* name, const std::string& value) {
    namespace reg = platform::registry;
    reg::HKEY hKey = nullptr;
    if (reg::RegCreateKeyEx(reg::HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, reg::REG_OPTION_NON_VOLATILE,
                            reg::KEY_WRITE, nullptr, &hKey, nullptr) != reg::ERROR_SUCCESS)
        return false;
    // The result is kept in ok so that the key is closed whether or not the value could be
    // written.
    const bool ok =
        reg::RegSetValueEx(hKey, name, 0, reg::REG_SZ, reinterpret_cast<const reg::BYTE*>(value.c_str()),
                           static_cast<reg::DWORD>(value.size() + 1)) == reg::ERROR_SUCCESS;
    reg::RegCloseKey(hKey);
    return ok;
}

std::string Bytes(const uint8_t* p, size_t n) {
    return std::string(reinterpret_cast<const char*>(p), n);
}

// Reads a word in the machine's order from an address that need not be aligned.
uint16_t Word(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// The print calls return their status as two characters packed into a word. Copying its bytes in
// memory order gives text such as "00" on a machine of either byte order.
std::string Chars(uint16_t word) {
    char c[2];
    std::memcpy(c, &word, 2);
    return std::string(c, 2);
}

// A print form in Shift-JIS of 66 lines by 80 columns, with a kanji
// attribute text, the item directory and the line pitches.
std::string FormDescription() {
    // Words 20 and 22 set the extent of the form. The print test expects the same 66 and 80 back
    // from the journal.
    return "level 0\nkind 14\ncode 4\nword 20 66\nword 22 80\n"
           "section 1 01 80 \"日本\"\n"
           "section 9 00 10 00 20 00 30 00 40 00 50 00 60 00 70 00 80 ff ff\n"
           "section 32 00 01 02 00\n";
}

// The product folder is empty, so both bindings fall back to the folder of
// the binding library, where the build leaves the real libraries.
class FormBinding : public ::testing::Test {
protected:
    // Writes the registry values before a test creates a binding, since Load depends on them to
    // find its library.
    void SetUp() override {
        std::filesystem::create_directories(m_product);
        ASSERT_TRUE(SetMachineString(QVX_PRODUCT_KEY, "Product_Directory", m_product));
        ASSERT_TRUE(SetMachineString(kTolpKey, "VersionLevel", "V10L10"));
        medfixture::WriteFile(m_form, FormDescription());
    }

    qvtest::TempRegistry m_registry;
    // m_product and m_form are initialised from m_dir, so it must stay declared before them.
    qvtest::TempDir m_dir;
    std::string m_product = m_dir.file("product");
    std::string m_form = m_dir.file("FORM.PMD");
};

TEST_F(FormBinding, ReaderReadsShiftJisIntoShiftJisAndFrees) {
    CQVXFormAPI form;
    ASSERT_EQ(form.Load(), 1);
    ASSERT_NE(form.GetInstance(), nullptr);
    // The empty product folder was passed over, and the folder of the binding library was taken
    // instead.
    EXPECT_EQ(CQVXLoadDLL::GetLibraryDirectory(), qvtest::BuildLibDir() + "/");

    // These tables belong to the test and the reader only fills them in. No destructor frees the
    // reader's memory here, so the fcmfree call at the end has to.
    tagMEDSECT sects[FCR_SECT_ENTRIES] = {};
    tagMEDBLOCK blocks[FCR_BLOCK_ENTRIES] = {};
    tagMEMORYPB mem{};
    mem.sections = sects;
    mem.blocks = blocks;
    mem.buildTables = 1;
    mem.addressMode = 1;
    mem.releaseMode = 2;
    tagMSGPB msg{};
    msg.quiet = 1;
    std::string name = m_form;
    tagINMEDPB in{};
    in.name = name.data();
    in.halfSubst = "?";
    in.fullSubst = "\x81\x48";
    in.targetCode = 4;
    in.openMode = 1;
    in.rawSection25 = 1;
    in.rawSection26 = 1;

    ASSERT_GE(form.fcrmain(&in, &mem, &msg, 1), 0) << msg.lastCode;
    EXPECT_EQ(in.kind, 14);
    EXPECT_EQ(in.level, 0);
    EXPECT_EQ(in.sourceCode, 4);
    EXPECT_EQ(in.readMode, 0);
    EXPECT_NE(mem.convBlocks, 0);
    // The converted image occupies the entries behind those of the read image.
    const tagMEDSECT* conv = sects + FCR_READ_SECTS;
    const uint8_t* h = conv[0].address;
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(conv[0].length, 1024);
    EXPECT_EQ(h[13], 14);
    EXPECT_EQ(h[32] & 0x0F, 4);
    // The kanji passes through unchanged; integers come out in machine order.
    EXPECT_EQ(Bytes(conv[1].address, 6), "\x01\x80" + platform::text::sjis("日本"));
    EXPECT_EQ(Word(conv[9].address), 0x10);
    EXPECT_EQ(conv[9].length, 18);
    uint32_t field9;
    std::memcpy(&field9, h + 176, 4);
    // Address mode 1: the header reaches its sections through the reader's own helper.
    auto secptr = form.GetInstance()->GetProc<uint8_t* (*)(const uint8_t*, uint32_t)>("fcrsecptr");
    ASSERT_NE(secptr, nullptr);
    EXPECT_EQ(secptr(h, field9), conv[9].address);

    EXPECT_GE(form.fcmfree(&mem, &msg, 2), 0);
    EXPECT_EQ(mem.convBlocks, 0);
    EXPECT_EQ(mem.readBlocks, 0);
}

// One group of each kind the forwarding library tells apart, with the
// runtime's flag (0 at a line, 1 after that many lines) and line it must get.
struct GroupCase {
    const char* name;
    // kind selects the rule by which the line is chosen; lineFlag is consulted only by some kinds.
    unsigned char kind, lineFlag;
    unsigned short groupLine, groupStep, lineNumber, stepLines;
    // False for a group that must not reach the runtime. Its flag and line are then not compared.
    bool written;
    int flag;
    unsigned short line;
};

// The fields hold different numbers, so the line shows its source: 5 is groupLine, 6 groupStep, 7
// lineNumber and 9 stepLines. Kind 0 goes by lineFlag. Kind 2 takes groupLine, or groupStep when
// that is 0. Kind 4 takes lineNumber, or stepLines when that is 0, whatever lineFlag says. Kinds 1
// and 5 get 0 for both.
const GroupCase kGroups[] = {
    {"PL0001", 0, 1, 0, 0, 7, 9, true, 0, 7}, {"PL0002", 0, 0, 0, 0, 7, 9, true, 1, 9},
    {"PH0001", 1, 1, 5, 6, 7, 9, true, 0, 0}, {"CH0001", 2, 0, 5, 6, 7, 9, true, 0, 5},
    {"CH0002", 2, 0, 0, 6, 7, 9, true, 1, 6}, {"DE0001", 3, 0, 5, 6, 7, 9, true, 0, 5},
    {"CF0001", 4, 0, 5, 6, 7, 9, true, 0, 7}, {"CF0002", 4, 1, 5, 6, 0, 9, true, 1, 9},
    {"PF0001", 5, 1, 5, 6, 7, 9, true, 0, 0}, {"XX0001", 0xFF, 1, 5, 6, 7, 9, false, 0, 0},
};

TEST_F(FormBinding, PrintJobReachesTheRuntimeAndLeavesThePicture) {
    const std::string job = m_dir.file("job");
    const std::string env = m_dir.file("prttemp.env");
    const std::string journalPath = m_dir.file("journal.txt");
    // Names the file the runtime writes its calls to. It is set before the library is loaded and
    // stays in force until the test ends.
    qvtest::ScopedEnv journal("KCPRINT_JOURNAL", journalPath);
    std::filesystem::create_directories(job);
    // MEDDIR and MEDSUF let the bare name "FORM" lead to FORM.PMD in the test folder, and METAFILE
    // sends the picture to the job folder.
    qvtest::WriteFile(env, "MEDDIR \"" + m_dir.str() + "\"\r\nMEDSUF PMD\r\nMETAOUT M\r\nMETAFILE \"" + job +
                               "\"\r\nFONTFACE \"Mincho\"\r\n");

    CQVXTolpAPI tolp;
    ASSERT_EQ(tolp.Load(), 1);
    std::string path = env;
    const uint32_t hPrint = tolp.PsOpen(path.data(), 1);
    ASSERT_NE(hPrint, 0u);
    char formName[] = "FORM";
    ASSERT_EQ(tolp.PsSetFormatsize(hPrint, formName, 8), 1);
    char data[9] = "XXXX9999";
    char record[] = "@ALLF";
    uint16_t code = 0;
    EXPECT_EQ(tolp.PsWrite(hPrint, record, data, &code), 1);
    EXPECT_EQ(Chars(code), "00");
    for (const GroupCase& c : kGroups) {
        tagITEMGRPNM group{};
        std::strcpy(group.groupName, c.name);
        group.groupKind = c.kind;
        group.lineFlag = c.lineFlag;
        group.groupLine = c.groupLine;
        group.groupStep = c.groupStep;
        group.lineNumber = c.lineNumber;
        group.stepLines = c.stepLines;
        // Cleared before the call, so the "00" checked afterwards cannot be left over from the
        // previous group.
        code = 0;
        // The group of kind 0xFF also reports success and "00"; that it was not passed on shows
        // only in the journal.
        EXPECT_EQ(tolp.PsWrite_Part(hPrint, &group, data, &code), 1) << c.name;
        EXPECT_EQ(Chars(code), "00") << c.name;
    }
    // The job is closed before the journal is read, so that the close call and the finished
    // picture can be checked as well.
    tolp.PsClose(hPrint);

    const std::vector<JournalEntry> entries = ReadJournal(journalPath);
    const auto opens = JournalCalls(entries, "ps_open");
    ASSERT_EQ(opens.size(), 1u);
    // The test passed 1 to PsOpen, but the runtime must see 2.
    EXPECT_EQ(opens[0].Get("mode"), "2");  // a print form
    EXPECT_EQ(opens[0].Get("path"), env);
    const auto sizes = JournalCalls(entries, "ps_set_formatsize");
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].Get("lines"), "66");  // the extent of the fixture's header
    EXPECT_EQ(sizes[0].Get("columns"), "80");
    const auto writes = JournalCalls(entries, "ps_write");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].Get("name"), "@ALLF");
    EXPECT_EQ(writes[0].Get("option"), "0");
    EXPECT_EQ(writes[0].Get("data"), "XXXX9999");

    const auto parts = JournalCalls(entries, "ps_write_partition");
    size_t next = 0;
    for (const GroupCase& c : kGroups) {
        SCOPED_TRACE(c.name);
        if (!c.written) {
            // A group that is passed over must be absent from the whole journal, and next does not
            // move for it.
            for (const auto& p : parts) EXPECT_NE(p.Get("group"), c.name);
            continue;
        }
        ASSERT_LT(next, parts.size());
        // Advancing only for written groups ties the journal entries to the order of the table,
        // not just to their names.
        const JournalEntry& p = parts[next++];
        EXPECT_EQ(p.Get("group"), c.name);
        EXPECT_EQ(p.Get("flag"), std::to_string(c.flag));
        EXPECT_EQ(p.Get("line"), std::to_string(c.line));
        EXPECT_EQ(p.Get("rc"), "00");
    }
    // No partition call may be left over beyond those the table expects.
    EXPECT_EQ(next, parts.size());

    const auto closes = JournalCalls(entries, "ps_close");
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].Get("result"), "0");
    const std::string emf = qvtest::ReadFile(job + "/FORM.emf");
    // The signature is read at offset 40 with four bytes, so the file must hold at least 44.
    ASSERT_GE(emf.size(), 44u);
    // The length is given because the literal contains zero bytes.
    EXPECT_EQ(emf.substr(0, 4), std::string("\x01\x00\x00\x00", 4));  // EMR_HEADER
    EXPECT_EQ(emf.substr(40, 4), " EMF");
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(job))
        files.push_back(e.path().filename().string());
    // The picture must be the only entry in the job folder, so a leftover work file would fail
    // here.
    EXPECT_EQ(files, std::vector<std::string>{"FORM.emf"});
}

}  // namespace
