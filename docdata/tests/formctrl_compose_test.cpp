// The composer lays sections out where the reader's converted image holds
// them, so that the positions its files refer to hold in the image.
#include "docdata/tests/formctrl_support.h"

namespace {

using formctrltest::RealReader;

TEST_F(RealReader, ComposedSectionsStandWhereTheComposerPutThem) {
    for (int kind : {1, 7, 8, 12, 14, 17}) {
        for (bool extended : {false, true}) {
            for (uint8_t rule : {uint8_t(0x00), uint8_t(0xC0)}) {
                SCOPED_TRACE(::testing::Message()
                             << "kind " << kind << " extended " << extended << " rule " << int(rule));
                formcompose::Screen s = formcompose::Sample(uint8_t(kind), rule, extended);
                ASSERT_EQ(Load(s), 1);
                CQVXFormImage img = m_ctrl.Image();
                for (const auto& [entry, place] : formcompose::Layout(s)) {
                    SCOPED_TRACE(entry);
                    CQVXFormImage::Span sec = img.Section(place.field);
                    ASSERT_TRUE(sec);
                    EXPECT_EQ(img.PositionOf(sec.p), place.start);
                    EXPECT_EQ(sec.n, place.length);
                }
            }
        }
    }
}

}  // namespace
