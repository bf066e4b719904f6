// Class entries, object references, numbering, the schema in hand and the
// class registry.
#include <gtest/gtest.h>

#include <vector>

#include "archive_test_util.h"

namespace archtest {
namespace {

using platform::archive::RuntimeClass;

// Builds archive byte strings by hand, then either compares them with what Archive writes or feeds
// them to Archive and checks the objects, schemas and exception causes that come back. Word, Dword
// and NewClass compose the expected bytes, Store and Load run a lambda on an archive in memory,
// and LoadCause turns a thrown ArchiveException into its cause. Classes and objects share one run
// of numbers, given from 1 in order of first appearance. The order of calls inside a lambda
// therefore fixes the tags that the expected bytes must hold.
std::string Word(int w) {
    return Bytes({w & 0xFF, (w >> 8) & 0xFF});
}
// Low byte first, as in Word: 0x80008000 becomes 00 80 00 80. The last shift needs no mask because
// v is unsigned and just eight bits remain.
std::string Dword(uint32_t v) {
    return Bytes({static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>((v >> 16) & 0xFF), static_cast<int>(v >> 24)});
}
// The entry of a class met for the first time: tag 0xFFFF, schema, name length, then the name
// without a terminator. Schema 1 and "CTestItem" give FF FF 01 00 09 00 and the nine letters.
std::string NewClass(int schema, const std::string& name) {
    return Word(0xFFFF) + Word(schema) + Word(static_cast<int>(name.size())) + name;
}

TEST(ArchiveObjects, NewClassBackReferenceRepeatAndNull) {
    CTestItem a, b;
    a.m_value = 0x11;
    b.m_value = 0x22;
    std::string bytes = Store([&](Archive& ar) {
        ar.WriteObject(&a);  // class 1, object 2
        ar.WriteObject(&b);  // class back reference, object 3
        ar.WriteObject(&a);
        ar.WriteObject(nullptr);
    });
    // A class back reference is the class number with the top bit set, so class 1 gives 0x8001. A
    // repeated object is its bare number, here 2, and null is 0; neither is followed by a body.
    std::string expected =
        NewClass(1, "CTestItem") + Dword(0x11) + Word(0x8001) + Dword(0x22) + Word(2) + Word(0);
    EXPECT_EQ(Hex(bytes), Hex(expected));

    Load(bytes, [](Archive& ar) {
        // With no expected class passed, the name in the entry alone decides what is created.
        auto r1 = ar.ReadObjectReference();
        auto r2 = ar.ReadObjectReference(&CTestItem::GetThisClass());
        auto r3 = ar.ReadObjectReference(&CTestItem::GetThisClass());
        auto r4 = ar.ReadObjectReference();
        // A failed ASSERT leaves the lambda, so the casts below run on objects that were really
        // created.
        ASSERT_TRUE(r1.created && r2.created);
        auto* p1 = static_cast<CTestItem*>(r1.object);
        auto* p2 = static_cast<CTestItem*>(r2.object);
        EXPECT_EQ(p1->GetRuntimeClass(), &CTestItem::GetThisClass());
        EXPECT_EQ(p1->m_value, 0x11u);
        EXPECT_EQ(p2->m_value, 0x22u);
        EXPECT_EQ(p1->m_schemaSeen, 1);  // in hand during the body
        // Tag 2 must lead to the very object of the first read and not to an equal copy, hence the
        // comparison of pointers.
        EXPECT_EQ(r3.object, r1.object);
        EXPECT_FALSE(r3.created);
        EXPECT_EQ(r4.object, nullptr);
        EXPECT_FALSE(r4.created);
        EXPECT_EQ(ar.GetObjectSchema(), Archive::kNoSchema);  // restored after each body
    });
}

TEST(ArchiveObjects, SystemManagementRootEntryBytes) {
    std::string bytes = Store([](Archive& ar) { ar.WriteClass(&CQVXSysManage::GetThisClass()); });
    // 0x13A6 is 5030, the declared schema without the VERSIONABLE_SCHEMA flag, and 0x0D counts the
    // 13 letters of the name.
    EXPECT_EQ(Hex(bytes), Hex(Bytes({0xFF, 0xFF, 0xA6, 0x13, 0x0D, 0x00}) + "CQVXSysManage"));
}

// Tag 2 repeats the object that first still owns. A second owning pointer would delete it twice,
// so ReadObject throws where ReadObjectReference would hand out the repeat.
TEST(ArchiveObjects, OwningReadRefusesASecondOwner) {
    std::string bytes = NewClass(1, "CTestItem") + Dword(5) + Word(2);
    EXPECT_EQ(LoadCause(bytes,
                        [](Archive& ar) {
                            auto first = ar.ReadObject<CTestItem>();
                            ASSERT_TRUE(first);
                            EXPECT_EQ(first->m_value, 5u);
                            (void)ar.ReadObject<CTestItem>();
                        }),
              ArchiveException::badIndex);
    // Null is not a repeat: it gives an empty pointer and raises nothing.
    Load(Word(0), [](Archive& ar) { EXPECT_EQ(ar.ReadObject<CTestItem>(), nullptr); });
}

TEST(ArchiveObjects, ClassesThatCannotBeCreatedAreBadClass) {
    // The names fail in the lookup for different reasons: unknown, wrong case, or not registered
    // for creation. The 63-letter name is the longest that still reaches the lookup.
    const std::string names[] = {"CNobody", "ctestitem", "CObject", "CAbstractBase", std::string(63, 'C')};
    for (const std::string& name : names)
        EXPECT_EQ(LoadCause(NewClass(1, name) + Dword(0), [](Archive& ar) { (void)ar.ReadObject(); }),
                  ArchiveException::badClass)
            << name;
    // Names are shorter than 64 bytes: a longer one is refused before it is read.
    EXPECT_EQ(LoadCause(NewClass(1, std::string(64, 'C')), [](Archive& ar) { (void)ar.ReadObject(); }),
              ArchiveException::badClass);
    // A name cut short is the end of the file.
    EXPECT_EQ(
        LoadCause(Word(0xFFFF) + Word(1) + Word(9) + "CTest", [](Archive& ar) { (void)ar.ReadObject(); }),
        ArchiveException::endOfFile);
}

// CDerivedItem inherits the 4-byte body of CTestItem, so it can be read through either class. The
// checks run both ways: a derived object passes where its base is expected, and a base object is
// refused where the derived class is expected.
TEST(ArchiveObjects, ExpectedClassOrDerivedOnly) {
    CDerivedItem d;
    d.m_value = 9;
    COtherItem o;
    std::string bytes = Store([&](Archive& ar) {
        ar.WriteObject(&d);
        ar.WriteObject(&d);
        ar.WriteObject(&o);
    });
    Load(bytes, [](Archive& ar) {
        auto r = ar.ReadObjectReference(&CTestItem::GetThisClass());
        ASSERT_TRUE(r.created);
        EXPECT_TRUE(r.object->IsKindOf(&CTestItem::GetThisClass()));
        EXPECT_EQ(static_cast<CTestItem*>(r.object)->m_value, 9u);
        // The repeated reference is checked against the expected class too.
        try {
            (void)ar.ReadObjectReference(&COtherItem::GetThisClass());
            FAIL();
        } catch (const ArchiveException& e) {
            EXPECT_EQ(e.m_cause, ArchiveException::badClass);
        }
    });
    // A CDerivedItem is also a CTestItem, so the repeat passes the class check and the cause comes
    // from ownership alone.
    EXPECT_EQ(LoadCause(bytes,
                        [](Archive& ar) {
                            (void)ar.ReadObject<CDerivedItem>();
                            (void)ar.ReadObject<CTestItem>();
                        }),
              ArchiveException::badIndex);  // the repeat cannot be owned twice
    EXPECT_EQ(LoadCause(bytes, [](Archive& ar) { (void)ar.ReadObject<COtherItem>(); }),
              ArchiveException::badClass);
    // A base class's entry where a derived class is expected.
    std::string base = NewClass(1, "CTestItem") + Dword(0);
    EXPECT_EQ(LoadCause(base, [](Archive& ar) { (void)ar.ReadObject<CDerivedItem>(); }),
              ArchiveException::badClass);
    EXPECT_EQ(LoadCause(base, [](Archive& ar) { (void)ar.ReadClass(&CDerivedItem::GetThisClass()); }),
              ArchiveException::badClass);
    // ReadClass returns the class named in the entry, not the expected one, and it needs no body
    // after the entry.
    Load(NewClass(2, "CDerivedItem"), [](Archive& ar) {
        EXPECT_EQ(ar.ReadClass(&CTestItem::GetThisClass()), &CDerivedItem::GetThisClass());
    });
}

// CTestItem declares schema 1 without the VERSIONABLE_SCHEMA flag, so a stored 2 is refused. The
// ReadClass case has no body at all, which shows that the check belongs to the class entry.
TEST(ArchiveObjects, StoredSchemaOfANonVersionableClassMustMatch) {
    EXPECT_EQ(LoadCause(NewClass(2, "CTestItem") + Dword(0), [](Archive& ar) { (void)ar.ReadObject(); }),
              ArchiveException::badSchema);
    EXPECT_EQ(LoadCause(NewClass(2, "CTestItem"), [](Archive& ar) { (void)ar.ReadClass(); }),
              ArchiveException::badSchema);
}

TEST(ArchiveObjects, VersionableClassKeepsTheStoredSchemaForBackReferences) {
    // Written by an older writer with 4020 where the class now declares 5030.
    std::string bytes = NewClass(4020, "CVersionedNode") + Word(0x8001) + Word(0);
    // The body of CVersionedNode is empty, so the second object is nothing but the tag 0x8001.
    // That tag carries no schema, so the archive has to remember 4020 for class 1.
    Load(bytes, [](Archive& ar) {
        auto first = ar.ReadObject<CVersionedNode>();
        auto second = ar.ReadObject<CVersionedNode>();
        EXPECT_EQ(first->m_schemaSeen, 4020);
        EXPECT_EQ(second->m_schemaSeen, 4020);
    });
    // The writer always puts the declared schema in the entry.
    CVersionedNode n;
    EXPECT_EQ(Store([&](Archive& ar) { ar.WriteObject(&n); }), NewClass(5030, "CVersionedNode"));
}

TEST(ArchiveObjects, EmbeddedChildrenAndTheSchemaInHand) {
    CTestItem item, item2;
    item.m_value = 5;
    item2.m_value = 6;
    std::string bytes = Store([&](Archive& ar) {
        ar.SerializeClass(&CVersionedNode::GetThisClass());  // [hdr] child: class 1, no number of its own
        ar.WriteObject(&item);                               // class 2, object 3
        ar.WriteClass(&CNoCheckNode::GetThisClass());        // class 4
        ar.WriteObject(&item2);                              // back reference to 2, object 5
        ar.WriteClass(&CVersionedNode::GetThisClass());      // back reference to 1
        ar.WriteObject(&item);
    });
    // A class written without an object takes one number. The run is therefore CVersionedNode 1,
    // CTestItem 2, item 3, CNoCheckNode 4 and item2 5, and the last tag is the 3 of item.
    std::string expected = NewClass(5030, "CVersionedNode") + NewClass(1, "CTestItem") + Dword(5) +
                           NewClass(4020, "CNoCheckNode") + Word(0x8002) + Dword(6) + Word(0x8001) + Word(3);
    EXPECT_EQ(Hex(bytes), Hex(expected));

    // Read back as an older writer stored it: the child's entry says 4020.
    std::string older =
        NewClass(4020, "CVersionedNode") + bytes.substr(NewClass(5030, "CVersionedNode").size());
    // The swapped entry has the same length and name as before, and the later tag 0x8001 needs no
    // change because it holds no schema.
    Load(older, [](Archive& ar) {
        EXPECT_EQ(ar.GetObjectSchema(), Archive::kNoSchema);  // none at the start
        ar.SerializeClass(&CVersionedNode::GetThisClass());
        EXPECT_EQ(ar.GetObjectSchema(), 4020);                // a class that takes it...
        EXPECT_EQ(ar.GetObjectSchema(), Archive::kNoSchema);  // ...leaves none

        auto a = ar.ReadObject<CTestItem>();
        EXPECT_EQ(a->m_schemaSeen, 1);
        EXPECT_EQ(ar.GetObjectSchema(), Archive::kNoSchema);

        // A child that takes no schema leaves its own in hand; an element read
        // meanwhile gets its own and the value comes back afterwards.
        EXPECT_EQ(ar.ReadClass(), &CNoCheckNode::GetThisClass());
        auto b = ar.ReadObject<CTestItem>();
        EXPECT_EQ(b->m_value, 6u);
        EXPECT_EQ(b->m_schemaSeen, 1);
        // This call also takes the 4020 of CNoCheckNode out of hand, so the next check cannot see
        // a leftover.
        EXPECT_EQ(ar.GetObjectSchema(), 4020);

        EXPECT_EQ(ar.ReadClass(&CVersionedNode::GetThisClass()), &CVersionedNode::GetThisClass());
        EXPECT_EQ(ar.GetObjectSchema(), 4020);  // the stored schema holds for back references
        auto r = ar.ReadObjectReference();
        // The object still belongs to a; the reference finds it by number 3 without taking it
        // over.
        EXPECT_EQ(r.object, a.get());
    });
}

TEST(ArchiveObjects, ReferencesToNumbersNotGivenAreBadIndex) {
    std::string item = NewClass(1, "CTestItem") + Dword(1);  // class 1, object 2
    // The whole archive of one case. With classOnly set, the read that must fail is ReadClass
    // instead of ReadObjectReference.
    struct Case {
        const char* what;
        std::string bytes;
        bool classOnly;
    };
    // The item uses up numbers 1 and 2, so 3 is the first one not given. A number that was given
    // is still refused when it is of the wrong kind: 0x8002 asks for a class, but 2 is an object.
    // Tag 0x7FFF announces a 32-bit tag after it.
    const Case cases[] = {
        {"object not yet read", item + Word(3), false},
        {"big object tag not yet read", item + Word(0x7FFF) + Dword(3), false},
        {"class not yet read", item + Word(0x8003), false},
        {"class number 0", Word(0x8000), false},
        {"class number names an object", item + Word(0x8002), false},
        {"object number names a class", item + Word(1), false},
        {"object where a class entry belongs", item + Word(2), true},
        {"null where a class entry belongs", Word(0), true},
    };
    for (const Case& c : cases) {
        int cause = LoadCause(c.bytes, [&](Archive& ar) {
            // Inputs longer than one tag start with the item, which must be read first so that its
            // numbers exist. A two-byte input goes straight to the failing read.
            if (c.bytes.size() > 2) (void)ar.ReadObject();
            if (c.classOnly)
                (void)ar.ReadClass();
            else
                (void)ar.ReadObjectReference();
        });
        EXPECT_EQ(cause, ArchiveException::badIndex) << c.what;
    }
}

TEST(ArchiveObjects, ObjectWhoseReadingFailedCannotBeReferencedLater) {
    // The value 0xDEAD makes CFailingItem throw inside its body. Tag 2 then names that half-read
    // object, which must not be handed out.
    std::string bytes = NewClass(1, "CFailingItem") + Dword(0xDEAD) + Word(2);
    Load(bytes, [](Archive& ar) {
        // The exception is caught inside the lambda so that the same archive, with its numbers,
        // can go on to the next tag.
        EXPECT_THROW((void)ar.ReadObject(), ArchiveException);
        // The failing body never took its schema, so this holds only if the archive restores the
        // schema on the exception path as well.
        EXPECT_EQ(ar.GetObjectSchema(), Archive::kNoSchema);
        try {
            (void)ar.ReadObjectReference();
            FAIL();
        } catch (const ArchiveException& e) {
            EXPECT_EQ(e.m_cause, ArchiveException::badIndex);
        }
    });
}

TEST(ArchiveObjects, NumbersFrom0x7FFFUseTheLongForms) {
    // Class 1 and objects 2..0x7FFF, then a new class numbered 0x8000.
    std::vector<CTestItem> items(0x7FFE);
    // Item i gets object number i + 2 and the value i, so a reader can tell from the value whether
    // the order was kept.
    for (size_t i = 0; i < items.size(); ++i) items[i].m_value = static_cast<uint32_t>(i);
    COtherItem o1, o2;
    std::string bytes = Store([&](Archive& ar) {
        for (const auto& it : items) ar.WriteObject(&it);
        ar.WriteObject(&o1);            // class 0x8000, object 0x8001
        ar.WriteObject(&o2);            // class back reference to 0x8000, object 0x8002
        ar.WriteObject(&items.back());  // object 0x7FFF
        ar.WriteObject(&items[items.size() - 2]);
        ar.WriteObject(&o1);
    });
    // Class 0x8000 does not fit the short form and becomes 0x7FFF followed by 0x80000000 | 0x8000.
    // Object 0x7FFF also needs the long form, since its short tag would be the escape itself;
    // 0x7FFE is the last short one.
    std::string tail = NewClass(1, "COtherItem") + Word(0x7FFF) + Dword(0x80008000u) + Word(0x7FFF) +
                       Dword(0x7FFF) + Word(0x7FFE) + Word(0x7FFF) + Dword(0x8001);
    // Without this guard the subtraction below could wrap around, and substr would throw.
    ASSERT_GT(bytes.size(), tail.size());
    EXPECT_EQ(Hex(bytes.substr(bytes.size() - tail.size())), Hex(tail));
    // The second CTestItem already uses the short class back reference.
    EXPECT_EQ(Hex(bytes.substr(NewClass(1, "CTestItem").size() + 4, 2)), Hex(Word(0x8001)));

    Load(bytes, [&](Archive& ar) {
        // Keeps the objects alive for the pointer comparisons below; read[i] has number i + 2, so
        // the last one is 0x7FFF.
        std::vector<std::unique_ptr<Object>> read;
        for (size_t i = 0; i < items.size(); ++i) read.push_back(ar.ReadObject<CTestItem>());
        auto r1 = ar.ReadObjectReference();
        auto r2 = ar.ReadObjectReference(&COtherItem::GetThisClass());
        EXPECT_TRUE(r1.created && r2.created);
        EXPECT_EQ(ar.ReadObjectReference().object, read.back().get());
        EXPECT_EQ(ar.ReadObjectReference().object, read[read.size() - 2].get());
        EXPECT_EQ(ar.ReadObjectReference().object, r1.object);
        EXPECT_EQ(static_cast<CTestItem*>(read[1234].get())->m_value, 1234u);
    });
}

TEST(ArchiveObjects, ClassesWithoutSchemaCannotBeStored) {
    // CAbstractBase is declared with QVX_DECLARE_DYNAMIC, which is given no schema, so there is
    // nothing to put in an entry. The refusal is not an ArchiveException.
    EXPECT_THROW(Store([](Archive& ar) { ar.WriteClass(&CAbstractBase::GetThisClass()); }),
                 platform::NotSupportedException);
}

TEST(ArchiveObjects, RegistryFindsSerialClassesByExactName) {
    EXPECT_EQ(RuntimeClass::FromName("CTestItem"), &CTestItem::GetThisClass());
    EXPECT_EQ(RuntimeClass::FromName("CTESTITEM"), nullptr);
    EXPECT_EQ(RuntimeClass::FromName("CObject"), nullptr);
    EXPECT_EQ(RuntimeClass::FromName("CAbstractBase"), nullptr);
    // The relation reaches up through CTestItem to Object, and it does not hold from base to
    // derived.
    EXPECT_TRUE(CDerivedItem::GetThisClass().IsDerivedFrom(&Object::GetThisClass()));
    EXPECT_FALSE(CTestItem::GetThisClass().IsDerivedFrom(&CDerivedItem::GetThisClass()));

    // Created by name through a protected constructor, typed through its base.
    auto p = RuntimeClass::FromName("CProtectedItem")->CreateObject();
    ASSERT_TRUE(p);
    // The static_cast below is valid only for a real CAbstractBase, so a failure has to stop the
    // test here.
    ASSERT_TRUE(p->IsKindOf(&CAbstractBase::GetThisClass()));
    EXPECT_EQ(static_cast<CAbstractBase*>(p.get())->Kind(), 7);

    // A registration holds only while it lives.
    static const RuntimeClass local("CLocalOnly", 1, &Object::GetThisClass(),
                                    []() -> Object* { return new CTestItem; });
    {
        // The block ends the life of reg and with it the registration. The RuntimeClass is static
        // and outlives it, so the registry is not left with a dangling entry.
        platform::archive::ClassRegistration reg(local);
        EXPECT_EQ(RuntimeClass::FromName("CLocalOnly"), &local);
    }
    EXPECT_EQ(RuntimeClass::FromName("CLocalOnly"), nullptr);
}

}  // namespace
}  // namespace archtest
