// Registration of the screen and form document classes, and the fill
// operations when memory runs out: the document fails with the memory
// exception, never quietly short of an element.
#include "docdata/formdocs/CQVXSpcDocItemDefDisp.h"
#include "docdata/formdocs/CQVXSpcDocItemGrpDefForms.h"
#include "docdata/formdocs/CQVXSpcDocLayDisp.h"
#include "docdata/formdocs/CQVXSpcDocLayForms.h"
#include "docdata/formdocs/CQVXSpcDocLayQuillets.h"
#include "docdata/tests/formdocs_failing_new.h"
#include "docdata/tests/formdocs_support.h"
#include "platform/except/exceptions.h"

namespace {

using namespace formdocstest;

// Looks up each class by its name string, the way an archive would, so a class that is compiled
// but not registered fails here. The name is added to each message because the loop gives no other
// hint of which class failed.
TEST(FormDocClasses, EveryClassIsRegisteredWithSchemaOne) {
    for (const char* name : {"CQVXSpcFormDocData",          "CQVXSpcDocItemDef",
                             "CQVXSpcDocItemGrpDef",        "CQVXSpcDocLayout",
                             "CQVXSpcDocItemDefDisp",       "CQVXSpcDocItemDefForms",
                             "CQVXSpcDocItemDefQuillets",   "CQVXSpcDocItemCom",
                             "CQVXSpcDocItemComDisp",       "CQVXSpcDocItemComForms",
                             "CQVXSpcDocItemComQuillets",   "CQVXSpcDocItemGrpDefDisp",
                             "CQVXSpcDocItemGrpDefForms",   "CQVXSpcDocItemGrpDefQuillets",
                             "CQVXSpcDocItemGrpCom",        "CQVXSpcDocItemGrpComDisp",
                             "CQVXSpcDocItemGrpComForms",   "CQVXSpcDocItemGrpComQuillets",
                             "CQVXSpcDocLayDisp",           "CQVXSpcDocLayDispAttn",
                             "CQVXSpcDocLayDispOrd",        "CQVXSpcDocLayDispMenu",
                             "CQVXSpcDocLayDispMenuItem",   "CQVXSpcDocLayForms",
                             "CQVXSpcDocLayFormsItemGroup", "CQVXSpcDocLayQuillets",
                             "CQVXSpcDocLayQuilletsPart",   "CQVXSpcDocLayQuilletsBreak"}) {
        const platform::archive::RuntimeClass* cls = platform::archive::RuntimeClass::FromName(name);
        // Must stop the test here, since the next lines dereference cls.
        ASSERT_NE(cls, nullptr) << name;
        EXPECT_EQ(cls->GetStoredSchema(), 1) << name;
        // GetSchema carries the versionable flag along with the number, so the flag is tested by
        // mask and the plain number 1 is compared through GetStoredSchema.
        EXPECT_NE(cls->GetSchema() & platform::archive::VERSIONABLE_SCHEMA, 0u) << name;
        EXPECT_NE(cls->CreateObject(), nullptr) << name;
    }
}

// Runs fill with the k-th allocation failing, for k from 0 until fill
// succeeds; every run either raises the memory exception or leaves the
// whole count of elements.
template <class Doc, class Fill, class Count>
void ExpectNeverShort(Fill fill, Count count, size_t whole) {
    // The loop has no condition of its own: it ends when a run gets through with no failed
    // allocation, or at the limit below.
    for (long k = 0;; ++k) {
        bool raised = false;
        // Built before the counter is armed, so allocations of the constructor are not counted and
        // k = 0 hits the first one inside fill. A fresh document for each k keeps elements of an
        // earlier run out of the count.
        Doc doc;
        g_allocationsLeft = k;
        try {
            fill(doc);
        } catch (const platform::MemoryException&) {
            raised = true;
        }
        // Reads and disarms the counter in one step, before count and the test macros can
        // allocate. A value still at 0 or above means the failure was never reached: with 5
        // allocations in fill, k = 4 fails the last one and k = 5 leaves 0.
        const bool armed = g_allocationsLeft.exchange(-1) >= 0;
        const size_t elements = count(doc);
        // A raised exception is a correct outcome whatever number of elements was added before it.
        if (raised) continue;
        // Also reached when an allocation failed but no exception came out of fill; the document
        // must then still be complete.
        EXPECT_EQ(elements, whole) << "allocation " << k;
        if (armed) return;  // no allocation failed: every later k succeeds too
        // Keeps a fill that never gets through from looping forever.
        ASSERT_LT(k, 10000);
    }
}

// The input arrays are filled while the counter is disarmed, and the lambdas take them by
// reference, so only allocations made by the setters under test can fail. The same input serves
// every run of one document class.
TEST(FormDocClasses, FillsRaiseTheMemoryErrorRatherThanStopQuietly) {
    CQVXDispItemInfoArray items;
    for (int i = 0; i < 4; ++i) {
        tagQVXDISPITEMINFO item;
        item.kind = 1;
        item.itemName = "ITEM" + std::to_string(i);
        item.column = 1;
        item.line = 1;
        item.attrClass = 10;
        item.length = 5;
        items.Add(item);
    }
    ExpectNeverShort<CQVXSpcDocItemDefDisp>([&](CQVXSpcDocItemDefDisp& doc) { doc.SetDispItem(items); },
                                            [](const auto& doc) { return doc.Elements.size(); }, 4);

    CQVXItemGroupInfoArray groups;
    for (int i = 0; i < 3; ++i) groups.Add({"G" + std::to_string(i), "", {"A", "B"}, ""});
    ExpectNeverShort<CQVXSpcDocItemGrpDefForms>(
        [&](CQVXSpcDocItemGrpDefForms& doc) { doc.SetFormsItemGrp(groups); },
        [](const auto& doc) { return doc.Elements.size(); }, 3);

    CQVXDisplayMenuInfoArray menus;
    tagQVXDISPLAYMENUINFO menu;
    menu.menuTitle = "M";
    menu.menuItems.Add({1, "I1", 0, "", "", 0xf1, 0});
    menu.menuItems.Add({2, "I2", 0, "", "", 0xf2, 0});
    menus.Add(menu);
    menus.Add(menu);
    ExpectNeverShort<CQVXSpcDocLayDisp>([&](CQVXSpcDocLayDisp& doc) { doc.SetLayDispMenu(menus); },
                                        [](const auto& doc) {
                                            // Counts menus and their items together, so a lost
                                            // item is noticed as well as a lost menu: two menus
                                            // with two items each give 2 * (1 + 2) = 6.
                                            size_t n = 0;
                                            for (const auto& m : doc.Menus) n += 1 + m->MenuItems.size();
                                            return n;
                                        },
                                        6);

    CQVXQltslayPartitionInfoArray parts;
    for (int i = 0; i < 3; ++i) parts.Add({"P" + std::to_string(i)});
    ExpectNeverShort<CQVXSpcDocLayQuillets>(
        [&](CQVXSpcDocLayQuillets& doc) { doc.SetLayQuilletsPartition(parts); },
        [](const auto& doc) { return doc.partitions.size(); }, 3);

    CQVXFormsLayItemGroupInfoArray layGroups;
    for (int i = 0; i < 3; ++i) layGroups.Add({"G" + std::to_string(i), ""});
    ExpectNeverShort<CQVXSpcDocLayForms>([&](CQVXSpcDocLayForms& doc) { doc.SetLayFormsItemGrp(layGroups); },
                                         [](const auto& doc) { return doc.itemGroups.size(); }, 3);
}

}  // namespace
