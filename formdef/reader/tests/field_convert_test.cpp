// Record field conversion: zoned decimals, copied runs, integer order and
// the conversions only the runtime does.
#include <gtest/gtest.h>

#include "formdef/reader/tests/reader_support.h"

namespace {

using readertest::Bytes;

struct NumCase {
    uint8_t from, to;
    std::string in, out;
    int rc;
};

// Family 1 is EBCDIC; 2 and 3 are ASCII with different signs in the last byte. F1 F2 D0 becomes 31
// 32 50 in family 2, where zone D turns to 5, and 31 32 7D in family 3. A leading blank makes the
// whole field blanks, and a leading zero byte makes it zero bytes. A sign zone before the last
// byte, or a last byte of zone 4, gives -903. Between equal families the bytes pass unchanged,
// even 40 C1.
TEST(FieldConvert, ZonedDecimalBetweenFamilies) {
    const NumCase cases[] = {
        {1, 2, "\xF1\xF2\xD0", "\x31\x32\x50", 0},
        {1, 3, "\xF1\xF2\xD0", "\x31\x32\x7D", 0},
        {1, 3, "\xF1\xF2\xC3", "12C", 0},
        {3, 1, "12J", "\xF1\xF2\xD1", 0},
        {2, 1, "\x31\x42", "\xF1\xC2", 0},
        {1, 2, "\x40\xF1\xF2", "   ", 0},
        {1, 2, std::string("\0\xF1", 2), std::string(2, '\0'), 0},
        {1, 1, "\x40\xC1", "\x40\xC1", 0},
        {1, 2, "\xD1\xF2", "", -903},
        {1, 2, "\xF1\x41", "", -903},
    };
    for (const NumCase& c : cases) {
        tagCNVPB cnv = {};
        tagMSGPB msg = {};
        cnv.sourceFamily = c.from;
        cnv.targetFamily = c.to;
        uint8_t out[8] = {};
        int rc = fcr::fcrcnvnum(reinterpret_cast<const uint8_t*>(c.in.data()), out, uint16_t(c.in.size()),
                                &cnv, &msg);
        EXPECT_EQ(rc, c.rc) << c.in;
        if (rc == 0) {
            EXPECT_EQ(Bytes(out, uint32_t(c.in.size())), c.out) << c.in;
        }
        if (rc < 0) {
            EXPECT_EQ(msg.lastCode, c.rc);
        }
    }
}

class RecordConvert : public ::testing::Test {
protected:
    void SetUp() override {
        m_mem.layouts = m_frame.layouts;
        m_mem.fields = m_frame.fields;
        m_mem.masks = m_frame.masks;
        m_mem.secDir = m_frame.secDir;
        // fcrlaytbl receives only m_mem, so the pointers into m_frame are set before it; Convert
        // then takes its layouts from there.
        fcr::fcrlaytbl(&m_mem);
        m_cnv.halfSubst = "?";
        m_cnv.fullSubst = "\x81\x48";
    }
    // Converts one record of a layout; returns the output.
    int Convert(int layout, const std::string& rec, std::string* out) {
        uint8_t buf[256] = {};
        const tagMEDLAYOUT& l = m_mem.layouts[layout];
        int rc = fcr::fcrcnvrec(reinterpret_cast<const uint8_t*>(rec.data()), buf, l.fieldCount, l.firstField,
                                &m_cnv, &m_mem, &m_msg, uint32_t(rec.size()), sizeof buf);
        *out = Bytes(buf, m_cnv.outLength);
        return rc;
    }
    fcr::Frame m_frame = {};
    tagMEMORYPB m_mem = {};
    tagCNVPB m_cnv = {};
    tagMSGPB m_msg = {};
    qvtest::TempRegistry m_registry;
    void TearDown() override { miconv_relase(&m_cnv.bind); }
};

TEST_F(RecordConvert, InactiveFieldsAreCopiedWhateverTheirClass) {
    // Layout 9: 6-byte single-byte text, then a 2-byte integer.
    m_cnv.codePair = 0x04;
    m_cnv.activeClasses = 0;
    std::string out;
    ASSERT_EQ(Convert(9, "\xC1\xC2\xC3\xC4\xC5\xC6\x01\x02", &out), 0);
    EXPECT_EQ(out, "\xC1\xC2\xC3\xC4\xC5\xC6\x01\x02");
}

TEST_F(RecordConvert, TextsAndIntegersConvert) {
    m_cnv.codePair = 0x04;  // KXC variant 1 to Shift-JIS
    // Value 2 keeps to the program's own tables, which cover this pair. Byte 0x81 is a half-width
    // kana in the kanji code and becomes 0xB1; the integer 01 02 is swapped because FCR_CLS_I2 is
    // active too.
    m_cnv.optionNibbles = 2;
    m_cnv.activeClasses = FCR_CLS_T1 | FCR_CLS_I2;
    std::string out;
    ASSERT_EQ(Convert(9, "\xC1\xC2\xC3\xC4\xC5\x81\x01\x02", &out), 0);
    EXPECT_EQ(out, "ABCDE\xB1\x02\x01");
}

TEST_F(RecordConvert, RuntimeOnlyConversionsRefuseOwnTables) {
    m_cnv.codePair = 0x05;  // KXC to UCS-2
    m_cnv.optionNibbles = 2;
    m_cnv.activeClasses = FCR_CLS_T1;
    std::string out;
    EXPECT_EQ(Convert(9, "\xC1\xC2\xC3\xC4\xC5\x81\x01\x02", &out), -109);
    EXPECT_EQ(m_msg.lastCode, -109);
}

TEST_F(RecordConvert, MissingRuntimeBecomesItsCode) {
    readertest::RegisterRuntime(false);
    m_cnv.codePair = 0x05;
    // With 0 the conversion turns to the runtime instead of the own tables, and the runtime is
    // unavailable here, so the code is -116 and not -109.
    m_cnv.optionNibbles = 0;
    m_cnv.activeClasses = FCR_CLS_T1;
    std::string out;
    EXPECT_EQ(Convert(9, "\xC1\xC2\xC3\xC4\xC5\x81\x01\x02", &out), -116);
}

TEST_F(RecordConvert, UnknownPairIsAParameterError) {
    // The high nibble is the source and the low one the target, so 0x44 asks for Shift-JIS to
    // Shift-JIS, which this conversion does not accept as a pair.
    m_cnv.codePair = 0x44;
    m_cnv.activeClasses = FCR_CLS_T1;
    std::string out;
    EXPECT_EQ(Convert(9, "ABCDEF\x01\x02", &out), -901);
}

TEST_F(RecordConvert, BadCharacterIsBadData) {
    m_cnv.codePair = 0x40;  // Shift-JIS to KXC: a lead byte in a single-byte field
    m_cnv.optionNibbles = 2;
    m_cnv.activeClasses = FCR_CLS_T1;
    std::string out;
    // The literal is split because \x9F followed directly by A would be read as one longer hex
    // escape.
    EXPECT_EQ(Convert(9,
                      "\x88\x9F"
                      "ABCD\x01\x02",
                      &out),
              -903);
}

}  // namespace
