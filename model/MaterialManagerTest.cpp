/*
 * Checks when two material records count as equal and how the table numbers them. Plain tests
 * cover MaterialData alone; the fixture's tests each get a fresh, empty table and go through
 * add(), find() and getAt() on it. The expected results rest on a point tolerance of 1e-10, held
 * in a global that one test widens and the fixture sets back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "host/ge/AcGeTol.h"
#include "model/MaterialManager.h"

namespace
{
// Varies only the shininess, so two such records differ in that one field and their numeric
// distance alone decides equality.
MaterialData withShininess(double shininess)
{
    MaterialData m;
    m.setShininess(shininess);
    return m;
}

// The one table exists for each test, as it does between module load and unload.
class MaterialTable : public ::testing::Test
{
  protected:
    void SetUp() override { ASSERT_TRUE(createMaterialManager()); }
    void TearDown() override
    {
        destroyMaterialManager();
        // The tolerance is global and would outlast the test that changed it; later tests count on
        // 1e-10.
        AcGeContext::gTol.setEqualPoint(1e-10);
    }
    // Fetches the pointer on every call, so it follows a table that a test destroys and creates
    // again. Between those two steps it must not be called.
    MaterialManager& table() { return *materialManager(); }
};

// Three colours, then three doubles, all by position: swapping two of the same type still compiles
// and silently tests another field.
MaterialData make(COLORREF diffuse, COLORREF emissive, COLORREF specular, double ambient,
                  double shininess, double transparency)
{
    MaterialData m;
    m.setDiffuseColor(diffuse);
    m.setEmissiveColor(emissive);
    m.setSpecularColor(specular);
    m.setAmbientIntensity(ambient);
    m.setShininess(shininess);
    m.setTransparency(transparency);
    return m;
}

// One comparison with its expected result; `why` is printed when the row fails.
struct EqualityCase
{
    const char* why;
    MaterialData a;
    MaterialData b;
    bool equal;
};

// The two records of a row differ in at most one field, so a failure points at that field. The
// numbers sit on either side of 1e-10: 5e-11 is within it, 2e-10 is not. The infinity rows need
// the a == b test in withinTolerance(), because infinity minus infinity is NaN and passes no <=
// comparison.
const EqualityCase kEqualityCases[] = {
    {.why = "a double closer than the tolerance",
     .a = make(0xCCCCCC, 0, 0, 0.2, 0.2, 0),
     .b = make(0xCCCCCC, 0, 0, 0.2, 0.2 + 5e-11, 0),
     .equal = true},
    {.why = "a double farther than the tolerance",
     .a = make(0xCCCCCC, 0, 0, 0.2, 0.2, 0),
     .b = make(0xCCCCCC, 0, 0, 0.2, 0.2, 2e-10),
     .equal = false},
    {.why = "ambient intensity is compared too",
     .a = make(0xCCCCCC, 0, 0, 0.2, 0.2, 0),
     .b = make(0xCCCCCC, 0, 0, 0.3, 0.2, 0),
     .equal = false},
    {.why = "colours compare exactly",
     .a = make(0xCCCCCC, 0, 0, 0.2, 0.2, 0),
     .b = make(0xCCCCCD, 0, 0, 0.2, 0.2, 0),
     .equal = false},
    {.why = "all 32 bits of a colour count",
     .a = make(0xCCCCCC, 0, 0, 0.2, 0.2, 0),
     .b = make(0xCCCCCC, 0x01000000, 0, 0.2, 0.2, 0),
     .equal = false},
    {.why = "the specular colour is compared",
     .a = make(0xCCCCCC, 0, 0, 0.2, 0.2, 0),
     .b = make(0xCCCCCC, 0, 1, 0.2, 0.2, 0),
     .equal = false},
    {.why = "NaN equals NaN: one material, not one per face",
     .a = make(0xCCCCCC, 0, 0, 0.2, NAN, 0),
     .b = make(0xCCCCCC, 0, 0, 0.2, NAN, 0),
     .equal = true},
    {.why = "NaN does not equal a number",
     .a = make(0xCCCCCC, 0, 0, 0.2, NAN, 0),
     .b = make(0xCCCCCC, 0, 0, 0.2, 0.2, 0),
     .equal = false},
    {.why = "infinity equals infinity",
     .a = make(0xCCCCCC, 0, 0, INFINITY, 0.2, 0),
     .b = make(0xCCCCCC, 0, 0, INFINITY, 0.2, 0),
     .equal = true},
    {.why = "but not the other infinity",
     .a = make(0xCCCCCC, 0, 0, INFINITY, 0.2, 0),
     .b = make(0xCCCCCC, 0, 0, -INFINITY, 0.2, 0),
     .equal = false},
};
} // namespace

TEST(MaterialData, DefaultsAreTheVrmlMaterialDefaults)
{
    // Exact comparison of the doubles is right here: both sides come from the same literals
    // without arithmetic.
    const MaterialData m;
    EXPECT_EQ(m.diffuseColor(), 0xCCCCCCu);
    EXPECT_EQ(m.emissiveColor(), 0u);
    EXPECT_EQ(m.specularColor(), 0u);
    EXPECT_EQ(m.ambientIntensity(), 0.2);
    EXPECT_EQ(m.shininess(), 0.2);
    EXPECT_EQ(m.transparency(), 0.0);
}

TEST(MaterialData, EqualityUnderThePointTolerance)
{
    for (const auto& c : kEqualityCases)
    {
        EXPECT_EQ(c.a == c.b, c.equal) << c.why;
        // NaN and infinity take separate branches of the comparison, so symmetry is checked rather
        // than assumed.
        EXPECT_EQ(c.b == c.a, c.equal) << c.why << " (reversed)";
    }
}

TEST_F(MaterialTable, NumbersDistinctRecordsInOrderOfFirstAddition)
{
    EXPECT_EQ(table().find(MaterialData()), -1);
    EXPECT_EQ(table().add(MaterialData()), 0);
    EXPECT_EQ(table().add(withShininess(0.5)), 1);
    // The shininess is 5e-11 away from entry 0's default 0.2, within 1e-10.
    EXPECT_EQ(table().add(withShininess(0.2 + 5e-11)), -1) << "equal to entry 0: refused";
    EXPECT_EQ(table().size(), 2);
    EXPECT_EQ(table().find(withShininess(0.5)), 1);

    // Neither entry has shininess 0.9, so a write by a failed getAt() would show.
    MaterialData out = withShininess(0.9);
    EXPECT_FALSE(table().getAt(-1, out));
    // With two entries, 2 is the first index past the end.
    EXPECT_FALSE(table().getAt(2, out));
    EXPECT_EQ(out.shininess(), 0.9) << "a failed getAt leaves the record alone";
    ASSERT_TRUE(table().getAt(1, out));
    EXPECT_EQ(out.shininess(), 0.5);
}

TEST_F(MaterialTable, FindGivesTheLowestEqualEntryEvenAfterAnIdenticalLookup)
{
    // Equality is not transitive: a record between two entries equals both and takes the first.
    ASSERT_EQ(table().add(withShininess(0.5)), 0);
    // 1.5e-10 away from entry 0 is more than 1e-10, so this becomes an entry of its own.
    ASSERT_EQ(table().add(withShininess(0.5 + 1.5e-10)), 1);
    EXPECT_EQ(table().find(withShininess(0.5 + 1.5e-10)), 1);
    // 0.75e-10 from both entries, so both match and the scan stops at 0. This hit also replaces
    // the remembered query, so the next lookup has to scan again.
    EXPECT_EQ(table().find(withShininess(0.5 + 0.75e-10)), 0);
    EXPECT_EQ(table().find(withShininess(0.5 + 1.5e-10)), 1)
        << "a remembered answer is still right";

    // A wider tolerance makes entry 0 the first match of a record found at 1 before.
    AcGeContext::gTol.setEqualPoint(1e-9);
    // The query is bit for bit the remembered one, whose answer was 1. Only the changed tolerance
    // forces the new scan, which accepts entry 0 because 1.5e-10 is below 1e-9.
    EXPECT_EQ(table().find(withShininess(0.5 + 1.5e-10)), 0);
}

TEST_F(MaterialTable, ARecordWithNaNIsOneEntryNotOnePerFace)
{
    MaterialData broken;
    broken.setTransparency(NAN);
    ASSERT_EQ(table().add(broken), 0);
    // The first round scans and matches through the NaN rule; the later ones are answered from the
    // remembered lookup, which compares bits and so also recognises a NaN.
    for (int face = 0; face < 100; ++face)
        EXPECT_EQ(table().find(broken), 0);
    EXPECT_EQ(table().add(broken), -1);
    EXPECT_EQ(table().size(), 1);
}

TEST_F(MaterialTable, NumbersLastAcrossExportsUntilTheTableIsDestroyed)
{
    // The names are only labels: the records differ in shininess, by far more than the tolerance.
    const MaterialData red = withShininess(0.1), green = withShininess(0.3),
                       blue = withShininess(0.7);
    // First export meets red and green; the second meets green again and then blue.
    for (const MaterialData* m : {&red, &green})
        if (table().find(*m) == -1)
            table().add(*m);
    EXPECT_EQ(table().find(green), 1) << "green keeps the number of the first export";
    EXPECT_EQ(table().add(blue), 2) << "a new material takes the next free number";

    EXPECT_FALSE(createMaterialManager()) << "a second table is refused";
    EXPECT_EQ(table().size(), 3) << "and the first one kept";

    // Stands for the module unload; the table must be gone before another can be created.
    destroyMaterialManager();
    EXPECT_EQ(materialManager(), nullptr);
    destroyMaterialManager(); // no table: nothing happens
    // The new table is also the one that TearDown() deletes.
    ASSERT_TRUE(createMaterialManager());
    EXPECT_EQ(table().size(), 0) << "a module loaded again starts counting from Material1";
}
