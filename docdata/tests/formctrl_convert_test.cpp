// Loading through a stand-in reader: the blocks FormConvert hands over, the
// reader results and their codes, the UTF-32 extension list, classification,
// common information and the header-only screen records.
#include <cstring>

#include "docdata/tests/formctrl_support.h"

namespace {

using formctrltest::Stub;

class StubReader : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before CreateDll, which loads the reader from the directory in force.
        formctrltest::UseReaderIn(formctrltest::StubReaderDir());
        m_stub = Stub();
        // A fatal failure in SetUp keeps the test body from running, so m_stub is not used while
        // null; dlerror gives the loader's reason.
        ASSERT_NE(m_stub, nullptr) << dlerror();
        *m_stub = FormCtrlStubState{};
        m_stub->headerLength = 1024;
        // The header is filled after the state has been reset, which would wipe it. These values
        // make a plain screen: kind 1, length 2048, 24 lines, 80 columns.
        H(13) = 1;
        H32(16, 2048);
        H16(20, 24);
        H16(22, 80);
        m_stub->sourceCode = 4;
        ASSERT_EQ(m_ctrl.CreateDll(), 1);
    }
    uint8_t& H(size_t at) { return m_stub->header[at]; }
    // Copies in the byte order of the machine, and memcpy puts no alignment demand on the offset.
    void H16(size_t at, uint16_t v) { std::memcpy(&m_stub->header[at], &v, 2); }
    void H32(size_t at, uint32_t v) { std::memcpy(&m_stub->header[at], &v, 4); }
    int Convert(const std::string& path = "/defs/screen.smd", const std::string& utf32 = "") {
        // Releases the previous definition so that a test can convert repeatedly. The result is
        // ignored, as nothing is loaded before the first call.
        m_ctrl.FreeFormConvert();
        return m_ctrl.FormConvert(path, utf32);
    }

    // Declared ahead of m_ctrl, so it is set up earlier and destroyed later than the control.
    qvtest::TempRegistry m_registry;
    FormCtrlStubState* m_stub = nullptr;
    CQVXFormCtrl m_ctrl;
};

TEST_F(StubReader, HandsTheReaderItsBlocks) {
    ASSERT_EQ(Convert("/defs/screen.smd"), 1);
    EXPECT_EQ(m_stub->calls, 1);
    EXPECT_STREQ(m_stub->name, "/defs/screen.smd");
    EXPECT_STREQ(m_stub->halfSubst, "?");
    // The full-width question mark in Shift-JIS, the double-byte partner of the "?" above.
    EXPECT_STREQ(m_stub->fullSubst, "\x81\x48");
    EXPECT_EQ(m_stub->rawSection25, 1);
    EXPECT_EQ(m_stub->rawSection26, 1);
    EXPECT_EQ(m_stub->searchFlags, 0);
    EXPECT_EQ(m_stub->targetCode, 4);
    EXPECT_EQ(m_stub->readMode, 0);
    EXPECT_EQ(m_stub->openMode, 1);
    EXPECT_EQ(m_stub->targetFamily, 2);
    EXPECT_EQ(m_stub->flags, 0);
    EXPECT_EQ(m_stub->handle, 0u);
    EXPECT_EQ(m_stub->buildTables, 1);
    EXPECT_EQ(m_stub->addressMode, 1);
    EXPECT_EQ(m_stub->releaseMode, 2);
    EXPECT_EQ(m_stub->areasGiven, 1);
    EXPECT_EQ(m_stub->closeFlag, 1);
    EXPECT_EQ(m_ctrl.FreeFormConvert(), 1);
    EXPECT_EQ(m_stub->freeMode, 2);
    // Releasing takes the class back to -1, the value for nothing loaded.
    EXPECT_EQ(m_ctrl.GetDefClass(), -1);
}

TEST_F(StubReader, MapsReaderResults) {
    const struct {
        // Reader results from 0 upwards all mean success, so 5 gives 1 just like 0. Several
        // negative codes share one result: -251 and -252 both give 11.
        int reader, result;
    } cases[] = {
        {-904, 22}, {-903, 30}, {-255, 14}, {-254, 13}, {-253, 12}, {-252, 11}, {-251, 11}, {-202, 21},
        {-201, 20}, {-203, 20}, {-204, 20}, {-206, 20}, {-207, 20}, {-208, 20}, {-209, 20}, {-211, 20},
        {-212, 20}, {-216, 20}, {-217, 20}, {-222, 20}, {-223, 20}, {-224, 20}, {-225, 20}, {-227, 20},
        {-226, 31}, {-205, 31}, {-210, 31}, {-901, 31}, {-1, 31},   {0, 1},     {5, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reader);
        m_stub->result = c.reader;
        EXPECT_EQ(Convert(), c.result);
        // Nothing is loaded after a failure.
        EXPECT_EQ(m_ctrl.GetDefClass(), c.reader < 0 ? -1 : 1);
    }
}

TEST_F(StubReader, FlaggedAndLongLevelDefinitionsAreLoadedButRefused) {
    H(28) = 0x20;
    m_stub->level = 16;
    EXPECT_EQ(Convert(), 10);  // the class flag wins over the level
    // Unlike a reader failure, this refusal leaves the definition loaded, so the class is 1 and
    // not -1.
    EXPECT_EQ(m_ctrl.GetDefClass(), 1);
    H(28) = 0;
    // The level is still 16 from above; with the flag gone it now decides the result.
    EXPECT_EQ(Convert(), 11);
    m_stub->level = 17;
    EXPECT_EQ(Convert(), 11);
    m_stub->level = 1;
    EXPECT_EQ(Convert(), 1);
    // Set after the last Convert, which releases too, so that the failure meets only the explicit
    // call below.
    m_stub->freeResult = -221;
    EXPECT_EQ(m_ctrl.FreeFormConvert(), 10);
}

TEST_F(StubReader, Utf32ExtensionsAreWholeEntriesWithoutCase) {
    const struct {
        const char* path;
        // Entries may be separated by blanks, commas or semicolons, stand in quotes or begin with
        // "*.". A list of blanks holds no entry, so it does not match a path without extension.
        const char* list;
        bool utf32;
    } cases[] = {
        {"/d/a.smu", "smu pmu", true}, {"/d/a.SMU", "\"smu\",\"pmu\"", true},
        {"/d/a.pmu", "SMU;PMU", true}, {"/d/a.pmu", "*.pmu", true},
        {"/d/a.sm", "smu pmu", false},                               // a part of an entry is no match
        {"/d/a.mu", "smu", false},     {"/d/a.", "smu pmu", false},  // an empty extension never matches
        {"/d/a", " ", false},          {"/d.smu/a", "smu", false},   // a dot in the folder is no extension
        {"/d/a.smd", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " in " + c.list);
        ASSERT_EQ(Convert(c.path, c.list), 1);
        // Flag 8 tells the reader about UTF-32, and IsUtf32 has to agree with it.
        EXPECT_EQ(m_stub->flags, c.utf32 ? 8 : 0);
        EXPECT_EQ(m_ctrl.IsUtf32(), c.utf32);
    }
}

TEST_F(StubReader, ClassifiesAndGivesCommonInformation) {
    const struct {
        // Bit 0x80 of the kind gives class 3 and is left out of the reported kind: 0x85 is
        // reported as 5. Without that bit, product 0x0C gives class 3 as well, and class flag 0x80
        // gives class 2.
        uint8_t kind, product, classFlags, unitByte;
        int defClass, commonResult;
        // The unit is the high nibble of its byte: 0x3F gives 0x30. 0x20 is refused, which leaves
        // the unit at 0xFF although the kind is already filled in.
        uint8_t commonKind, unit;
    } cases[] = {
        {0x85, 0x00, 0x00, 0x3F, 3, 1, 5, 0x30},    {0x85, 0x00, 0x00, 0x20, 3, 0, 5, 0xFF},
        {0x8D, 0x00, 0x00, 0x10, 3, 1, 13, 0x10},   {0x8E, 0x00, 0x00, 0x00, 3, 0, 0xFF, 0xFF},
        {0x03, 0x0C, 0x00, 0x05, 3, 1, 3, 0x00},    {0x03, 0x00, 0x80, 0x00, 2, 1, 3, 0xFF},
        {0x11, 0x00, 0x00, 0x00, 1, 1, 17, 0xFF},   {0x12, 0x00, 0x00, 0x00, 1, 0, 0xFF, 0xFF},
        {0x00, 0x00, 0x00, 0x00, 1, 0, 0xFF, 0xFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        H(13) = c.kind;
        H(12) = c.product;
        H(28) = c.classFlags;
        H(896) = c.unitByte;
        ASSERT_EQ(Convert(), 1);
        EXPECT_EQ(m_ctrl.GetDefClass(), c.defClass);
        tagQVXCOMMONINFO info;
        // Set beforehand to show that the getter clears the name instead of leaving it alone.
        info.name = "old";
        EXPECT_EQ(m_ctrl.GetDefCommonInfo(&info), c.commonResult);
        EXPECT_EQ(info.kind, c.commonKind);
        EXPECT_EQ(info.unit, c.unit);
        EXPECT_EQ(info.path, "/defs/screen.smd");
        EXPECT_EQ(info.name, "");  // no name directory
    }
    EXPECT_EQ(m_ctrl.GetDefCommonInfo(nullptr), 0);
    // The definition converts, but without a path there is no common information.
    Convert("");
    tagQVXCOMMONINFO info;
    EXPECT_EQ(m_ctrl.GetDefCommonInfo(&info), 0);
}

TEST_F(StubReader, NothingLoadedGivesZeroOrMinusOne) {
    CQVXFormCtrl idle;
    tagQVXCOMMONINFO common;
    tagQVXDISPLAYDEFINEINFO define;
    CQVXDispItemInfoArray items;
    // Not empty at first, so the check below shows that the getter clears it even with nothing
    // loaded.
    std::string name = "x";
    EXPECT_EQ(idle.GetDefClass(), -1);
    EXPECT_EQ(idle.GetDefCommonInfo(&common), 0);
    EXPECT_EQ(idle.GetDispLayDefineInfo(&define), 0);
    EXPECT_EQ(idle.GetDispItemInfo(&items), 0);
    EXPECT_EQ(idle.GetDispLayMediaName(name), 0);
    EXPECT_EQ(name, "");
    ASSERT_EQ(Convert(), 1);
    EXPECT_EQ(m_ctrl.GetDispLayDefineInfo(nullptr), 0);
    EXPECT_EQ(m_ctrl.GetDispItemGroupInfo(nullptr), 0);
}

TEST_F(StubReader, DefinitionRecordChecksItsValues) {
    ASSERT_EQ(Convert(), 1);
    tagQVXDISPLAYDEFINEINFO d;
    ASSERT_EQ(m_ctrl.GetDispLayDefineInfo(&d), 1);
    EXPECT_EQ(d.lines, 24);
    EXPECT_EQ(d.columns, 80);
    EXPECT_EQ(d.defLength, 2048u);
    EXPECT_EQ(d.codeSystem, 4);
    EXPECT_EQ(d.color, 0);
    EXPECT_EQ(d.attrShare, 0);
    const struct {
        const char* what;
        size_t at;
        // The colour counts only with bit 7 set: 0x89 is colour 9 and refused, 0xB7 is colour 55
        // and accepted, while 0x09 is not checked.
        uint8_t value;
        int result;
    } cases[] = {
        {"name rule 0x40", 158, 0x40, 0},
        {"name rule 0xC0", 158, 0xC0, 1},
        {"layout 0x20", 36, 0x20, 0},
        {"layout 0x40", 36, 0x40, 1},
        {"colour 0x80|9", 26, 0x89, 0},
        {"colour 0x80|55", 26, 0xB7, 1},
        {"colour without bit 7", 26, 0x09, 1},
        {"attributes 10", 28, 0x0A, 1},
        {"no lines", 20, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The getter reads the header in place, so each row puts its byte back; otherwise a
        // refused value would spoil the rows after it.
        uint8_t old = H(c.at);
        H(c.at) = c.value;
        // The line count takes two bytes, and both have to be zero for this case.
        if (c.at == 20) H(21) = 0;
        EXPECT_EQ(m_ctrl.GetDispLayDefineInfo(&d), c.result);
        H(c.at) = old;
        if (c.at == 20) H16(20, 24);
    }
    m_stub->sourceCode = 5;
    // A changed source code needs a new Convert, which accepts 5; the definition record then
    // refuses it.
    ASSERT_EQ(Convert(), 1);
    EXPECT_EQ(m_ctrl.GetDispLayDefineInfo(&d), 0);
}

TEST_F(StubReader, ColourFormsAndIntensities) {
    ASSERT_EQ(Convert(), 1);
    // Basic form (header byte 29 bit 5 clear): the attribute byte's low nibble.
    const struct {
        uint8_t attribute;
        int result;
        // Colour is settled before intensity: 0xC3 keeps colour 3 but fails on its intensity,
        // while 0x01 fails on the colour and leaves both at 0xFF.
        uint8_t color, intensity;
    } basic[] = {
        {0x00, 1, 1, 0x00},    {0x03, 1, 3, 0x00},  {0x04, 1, 4, 0x00},  {0x07, 1, 7, 0x00},
        {0x08, 1, 8, 0x00},    {0x0B, 1, 11, 0x00}, {0x0F, 1, 15, 0x00}, {0x01, 0, 0xFF, 0xFF},
        {0x0C, 0, 0xFF, 0xFF}, {0x80, 1, 1, 0x80},  {0x40, 0, 1, 0xFF},  {0xC3, 0, 3, 0xFF},
    };
    for (const auto& c : basic) {
        SCOPED_TRACE(int(c.attribute));
        // Bit 0x80 marks the input setting as used; without it the getter stops before the colour.
        H(48) = 0x80;
        H(49) = c.attribute;
        tagQVXDISPLAYINPUTINFO in;
        EXPECT_EQ(m_ctrl.GetDispLayInputInfo(&in), c.result);
        EXPECT_EQ(in.inputColor, c.color);
        EXPECT_EQ(in.inputIntensity, c.intensity);
    }
    // Full form from bytes 68 to 70: dark shades too.
    H(29) = 0x20;
    const struct {
        // Only the low six bits count, so 0x40 | 47 is colour 47. 0 stands for colour 1, as in the
        // basic form.
        uint8_t full;
        int result;
        uint8_t color;
    } full[] = {{0, 1, 1},   {16, 1, 16},        {17, 1, 17},   {23, 1, 23},  {35, 1, 35},
                {55, 1, 55}, {0x40 | 47, 1, 47}, {36, 0, 0xFF}, {2, 0, 0xFF}, {63, 0, 0xFF}};
    for (const auto& c : full) {
        SCOPED_TRACE(int(c.full));
        H(50) = 0xC0;
        H(51) = 0x0F;  // the basic nibble is not read
        H(69) = c.full;
        tagQVXDISPLAYERRORINFO er;
        EXPECT_EQ(m_ctrl.GetDispLayErrorInfo(&er), c.result);
        EXPECT_EQ(er.errorColor, c.color);
    }
}

TEST_F(StubReader, InputErrorAndSelectionControls) {
    ASSERT_EQ(Convert(), 1);
    tagQVXDISPLAYINPUTINFO in;
    H(48) = 0x40;
    ASSERT_EQ(m_ctrl.GetDispLayInputInfo(&in), 1);
    EXPECT_EQ(in.inputOption, 0x40);
    EXPECT_EQ(in.inputUsed, 0);
    EXPECT_EQ(in.inputColor, 0xFF);  // not used: stops there

    tagQVXDISPLAYERRORINFO er;
    // The scope is the control masked with 0xE0: 0xF0 gives 0xE0. 0x80 and 0xA0 lack bit 0x40, so
    // they give scope 0 and leave used at 0xFF.
    const struct {
        uint8_t control;
        uint8_t scope;
        uint8_t used;
    } errors[] = {{0x00, 0, 0xFF}, {0x80, 0, 0xFF}, {0xA0, 0, 0xFF}, {0xC8, 0xC0, 0x80}, {0xF0, 0xE0, 0x80}};
    for (const auto& c : errors) {
        SCOPED_TRACE(int(c.control));
        H(50) = c.control;
        H(51) = 0;
        EXPECT_EQ(m_ctrl.GetDispLayErrorInfo(&er), 1);
        EXPECT_EQ(er.errorScope, c.scope);
        EXPECT_EQ(er.errorUsed, c.used);
    }
    // Relies on the last row: er still holds what control 0xF0 gave.
    EXPECT_EQ(er.errorOption1, 0x10);

    tagQVXDISPLAYSELECTINFO se;
    // Without bit 0x40 there is no selection, which gives -1; with 0x40 but not 0x80 it exists
    // unused, and the colour stays unset.
    H(52) = 0x80;
    EXPECT_EQ(m_ctrl.GetDispLaySelectInfo(&se), -1);
    H(52) = 0x70;
    EXPECT_EQ(m_ctrl.GetDispLaySelectInfo(&se), 1);
    EXPECT_EQ(se.selectUsed, 0);
    EXPECT_EQ(se.selectColor, 0xFF);
    H(52) = 0xC0;
    H(53) = 0x40 | 0x20 | 0x07;
    // The call fails, yet the option and the colour are filled in before the intensity is refused.
    EXPECT_EQ(m_ctrl.GetDispLaySelectInfo(&se), 0);  // intensity 0x40
    EXPECT_EQ(se.selectOption3, 0x20);
    EXPECT_EQ(se.selectColor, 7);
}

TEST_F(StubReader, SlipForm) {
    ASSERT_EQ(Convert(), 1);
    tagQVXDISPLAYDENPYOINFO s;
    EXPECT_EQ(m_ctrl.GetDispLayDenpyoInfo(&s), -1);
    // 0x40 makes this a slip form, and the low bit is the slip option. With that bit, byte 44 must
    // not be 0; without it, byte 44 is not checked and slipExtra stays 0xFF.
    H(36) = 0x41;
    H(39) = 4;
    H(40) = 13;
    H(41) = 4;
    H(44) = 2;
    ASSERT_EQ(m_ctrl.GetDispLayDenpyoInfo(&s), 1);
    EXPECT_EQ(s.slipCount, 5);
    EXPECT_EQ(s.slipLines, 3);
    EXPECT_EQ(s.slipStep, 4);
    EXPECT_EQ(s.slipOption, 1);
    EXPECT_EQ(s.slipExtra, 2);
    H(44) = 0;
    EXPECT_EQ(m_ctrl.GetDispLayDenpyoInfo(&s), 0);
    H(36) = 0x40;
    ASSERT_EQ(m_ctrl.GetDispLayDenpyoInfo(&s), 1);
    EXPECT_EQ(s.slipExtra, 0xFF);
    H(41) = 0;  // no division by zero
    EXPECT_EQ(m_ctrl.GetDispLayDenpyoInfo(&s), 0);
}

}  // namespace
