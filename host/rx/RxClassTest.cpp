/*
 * Tests the system registry, class derivation, cloning and dictionary removal. Shape is a small
 * run-time class whose descriptor is registered as "TestShape" by the tests that need it and
 * deleted again before they end, because the class dictionary is shared by the whole process.
 */
#include <gtest/gtest.h>

#include "host/rx/AcRxClass.h"
#include "host/rx/AcRxDictionary.h"
#include "host/rx/AcRxDynamicLinker.h"

namespace
{
class Shape : public AcRxObject
{
  public:
    // Looked up afresh on each call and not cached, since the tests delete and re-register the
    // class; after a deletion this gives null.
    static AcRxClass* desc() { return AcRxClass::cast(acrxClassDictionary()->at(L"TestShape")); }
    AcRxClass* isA() const override { return desc(); }
    Acad::ErrorStatus copyFrom(const AcRxObject* other) override
    {
        // The base check must come first: only when it returns eOk is `other` known to be a Shape,
        // which the static_cast below relies on.
        Acad::ErrorStatus status = AcRxObject::copyFrom(other);
        if (status == Acad::eOk)
            size = static_cast<const Shape*>(other)->size;
        return status;
    }
    int size = 0;
};

AcRxObject* makeShape()
{
    return new Shape;
}

TEST(SystemRegistry, HoldsItsThreeEntriesFromFirstUse)
{
    AcRxDictionary* registry = acrxSysRegistry();
    ASSERT_NE(registry, nullptr);
    EXPECT_NE(AcRxDictionary::cast(registry->at(ACRX_CLASS_DICTIONARY)), nullptr);
    EXPECT_NE(AcRxDictionary::cast(registry->at(ACRX_SERVICE_DICTIONARY)), nullptr);
    // The cast itself needs the descriptor of AcRxDynamicLinker, so this also shows that the core
    // class is registered.
    EXPECT_NE(AcRxDynamicLinker::cast(registry->at(ACRX_DYNAMIC_LINKER)), nullptr);
    EXPECT_EQ(acrxSysRegistry(), registry);
}

TEST(RxClass, DerivationFollowsParentNames)
{
    AcRxClass* shape = newAcRxClass(L"TestShape", L"AcRxObject", 0, makeShape);
    AcRxClass* circle = newAcRxClass(L"TestCircle", L"TestShape");
    // Parents are given by name, so the links are built before myParent() and isDerivedFrom() are
    // asked.
    acrxBuildClassHierarchy();

    EXPECT_EQ(circle->myParent(), shape);
    EXPECT_TRUE(circle->isDerivedFrom(shape));
    EXPECT_TRUE(circle->isDerivedFrom(AcRxObject::desc()));
    EXPECT_FALSE(shape->isDerivedFrom(circle));
    EXPECT_FALSE(shape->isDerivedFrom(nullptr));
    EXPECT_EQ(newAcRxClass(L"TestShape", L"AcRxObject"), shape)
        << "a taken name returns the existing class";

    deleteAcRxClass(circle);
    EXPECT_EQ(acrxClassDictionary()->at(L"TestCircle"), nullptr);
    deleteAcRxClass(shape);
}

TEST(RxObject, CloneCopiesThroughTheFactory)
{
    AcRxClass* shape = newAcRxClass(L"TestShape", L"AcRxObject", 0, makeShape);
    Shape original;
    original.size = 42;
    EXPECT_TRUE(original.isKindOf(AcRxObject::desc()));
    EXPECT_TRUE(original.isKindOf(shape));
    EXPECT_FALSE(original.isKindOf(AcRxDictionary::desc()));

    AcRxObject* copy = original.clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(static_cast<Shape*>(copy)->size, 42);
    EXPECT_FALSE(original.isEqualTo(copy)) << "equality is identity";
    EXPECT_TRUE(original.isEqualTo(&original));
    EXPECT_EQ(original.comparedTo(copy), AcRx::kNotOrderable);
    EXPECT_EQ(original.comparedTo(&original), AcRx::kEqual);
    delete copy;

    // Its descriptor differs from Shape's, so the base copyFrom refuses it before the static_cast
    // is reached.
    AcRxDictionary unrelated;
    EXPECT_EQ(original.copyFrom(&unrelated), Acad::eNotApplicable);
    EXPECT_EQ(original.copyFrom(nullptr), Acad::eNullObjectPointer);
    deleteAcRxClass(shape);
    // With the descriptor gone isA() gives null, so clone() has nothing to create the copy with.
    EXPECT_EQ(original.clone(), nullptr) << "no class, no factory";
}

TEST(RxDictionary, RemoveHandsTheObjectBack)
{
    AcRxDictionary dictionary;
    AcRxDictionary entry;
    EXPECT_EQ(dictionary.atPut(L"a", &entry), nullptr);
    EXPECT_EQ(dictionary.at(L"a"), &entry);
    EXPECT_EQ(dictionary.at(L"A"), nullptr) << "keys are exact";
    EXPECT_EQ(dictionary.remove(L"a"), &entry);
    EXPECT_EQ(dictionary.remove(L"a"), nullptr);
    EXPECT_EQ(dictionary.numEntries(), 0u);
    EXPECT_EQ(dictionary.at(nullptr), nullptr);
}
} // namespace
