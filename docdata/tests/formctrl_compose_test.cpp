// The composer lays sections out where the reader's converted image holds
// them, so that the positions its files refer to hold in the image: screens,
// print forms and form-design-product forms.
#include "docdata/tests/formctrl_support.h"

namespace {

using formctrltest::RealReader;

// Compares the positions that formcompose::Layout predicts with the image the reader delivers.
// Each composed definition is loaded, and each section named by Layout has to start at the
// predicted position with the predicted length. Screens and print forms take the same path and
// differ in the composer function and the extension given to Load.
TEST_F(RealReader, ComposedSectionsStandWhereTheComposerPutThem) {
    for (int kind : {1, 7, 8, 12, 14, 17}) {
        for (bool extended : {false, true}) {
            for (uint8_t rule : {uint8_t(0x00), uint8_t(0xC0)}) {
                SCOPED_TRACE(::testing::Message()
                             << "kind " << kind << " extended " << extended << " rule " << int(rule));
                formcompose::Screen s = formcompose::Sample(uint8_t(kind), rule, extended);
                ASSERT_EQ(Load(s), 1);
                CQVXFormImage img = m_ctrl.Image();
                // Layout has to see the same screen that was loaded, since its places depend on
                // the content.
                for (const auto& [entry, place] : formcompose::Layout(s)) {
                    SCOPED_TRACE(entry);
                    CQVXFormImage::Span sec = img.Section(place.field);
                    // Fatal, so that an empty span is not used for a position below.
                    ASSERT_TRUE(sec);
                    EXPECT_EQ(img.PositionOf(sec.p), place.start);
                    EXPECT_EQ(sec.n, place.length);
                }
            }
        }
    }
}

TEST_F(RealReader, ComposedFormSectionsStandWhereTheComposerPutThem) {
    std::vector<std::pair<std::string, formcompose::Screen>> forms;
    // Collected first with a name each, so one loop checks them all: 3 kinds by 4 layouts by 2
    // makes 24 print forms, and the seven layouts below bring the list to 31.
    for (uint8_t kind : {uint8_t(1), uint8_t(9), uint8_t(14)})
        for (uint8_t layout : {uint8_t(0x00), uint8_t(0x20), uint8_t(0x40), uint8_t(0xA0)})
            for (bool extended : {false, true})
                forms.push_back({"print " + std::to_string(kind) + "/" + std::to_string(layout) + "/" +
                                     std::to_string(extended),
                                 formcompose::PrintSample(kind, layout, extended)});
    for (uint8_t layout : {0, 1, 2, 3, 4, 5, 6})
        forms.push_back({"quillets " + std::to_string(layout), formcompose::QuilletsSample(layout, 0x10)});
    for (const auto& [name, form] : forms) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Load(form, "", ".pmd"), 1);
        // Fetched after each load, as it describes the definition loaded last.
        CQVXFormImage img = m_ctrl.Image();
        for (const auto& [entry, place] : formcompose::Layout(form)) {
            SCOPED_TRACE(entry);
            CQVXFormImage::Span sec = img.Section(place.field);
            ASSERT_TRUE(sec);
            EXPECT_EQ(img.PositionOf(sec.p), place.start);
            EXPECT_EQ(sec.n, place.length);
        }
    }
}

}  // namespace
