/*
 * Checks how CRbList chains items, then how material data is written to and read from a face in a
 * drawing. Small builders make single result buffers, which the tests link through rbnext and hand
 * to a CRbList. The fixture gives each of its tests a fresh database, made the working one, with
 * the face left open for write. Tests plant chains through store() where they need data that
 * writeMaterialData would not produce, such as a list that is too short.
 */
#include <gtest/gtest.h>

#include <memory>

#include "host/db/AcDbBlockTableRecord.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbFace.h"
#include "host/db/AcDbHostApplicationServices.h"
#include "host/db/AdsCodes.h"
#include "host/db/acdbOpen.h"
#include "host/db/acdbRegApp.h"
#include "host/db/acutRb.h"
#include "vrml/CRbList.h"
#include "vrml/MaterialXData.h"

namespace
{
// Ends the item explicitly, so it can be appended as a chain of one or linked to a successor by
// the caller.
resbuf* item(int code)
{
    resbuf* rb = acutNewRb(code);
    rb->rbnext = nullptr;
    return rb;
}
resbuf* text(int code, const wchar_t* value)
{
    resbuf* rb = item(code);
    acutNewString(value, rb->resval.rstring);
    return rb;
}
resbuf* real(double value)
{
    resbuf* rb = item(AcDb::kDxfXdReal);
    rb->resval.rreal = value;
    return rb;
}
resbuf* integer(std::int32_t value)
{
    resbuf* rb = item(AcDb::kDxfXdInteger32);
    rb->resval.rlong = value;
    return rb;
}

TEST(CRbList, AppendsChainsAndCountsTheirItems)
{
    CRbList list;
    EXPECT_EQ(list.head(), nullptr);
    EXPECT_EQ(list.itemCount(), 0);
    list.append(nullptr);
    EXPECT_EQ(list.itemCount(), 0);
    // A chain that already has two items when appended: list.append must count both and find the
    // second one as its end. With the two single items that follow, the count is 2 + 1 + 1 = 4.
    resbuf* first = real(1.0);
    first->rbnext = real(2.0);
    list.append(first);
    list.append(integer(3)); // behind the last item of the first chain, not behind its head
    list.append(real(4.0));
    EXPECT_EQ(list.head(), first);
    EXPECT_EQ(list.itemCount(), 4);
    EXPECT_EQ(list.head()->rbnext->rbnext->restype, AcDb::kDxfXdInteger32);
    EXPECT_DOUBLE_EQ(list.head()->rbnext->rbnext->rbnext->resval.rreal, 4.0);
}

// A drawing with one face in model space, open for write, and the application registered.
class MaterialXData : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Must come before acdbRegApp, which registers the name in the working database.
        acdbHostApplicationServices()->setWorkingDatabase(&db);
        ASSERT_EQ(acdbRegApp(kMaterialApplication), RTNORM);
        AcDbBlockTableRecord* space = nullptr;
        ASSERT_EQ(acdbOpenObject(space, db.currentSpaceId(), AcDb::kForWrite), Acad::eOk);
        // The database owns the face once it is appended, so no test deletes it. It stays open for
        // write after the append, while the block table record is closed at once.
        face = new AcDbFace({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
        ASSERT_EQ(space->appendAcDbEntity(face), Acad::eOk);
        space->close();
    }
    void TearDown() override
    {
        // Expects the face to be open, so a test that closes it must open it again. The working
        // database is cleared here because `db` is destroyed with the fixture, right after this.
        face->close();
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    }
    // Stores `chain` as the entity's data (the chain is released here).
    void store(resbuf* chain)
    {
        CRbList list;
        list.append(chain);
        ASSERT_EQ(face->setXData(list.head()), Acad::eOk);
    }

    AcDbDatabase db;
    AcDbFace* face = nullptr;
};

TEST_F(MaterialXData, WrittenValuesReadBackAndOtherApplicationsStay)
{
    // A second application with its own two items, stored first, shows that writing the material
    // replaces only the data under kMaterialApplication.
    ASSERT_EQ(acdbRegApp(L"OTHER"), RTNORM);
    resbuf* other = text(AcDb::kDxfRegAppName, L"OTHER");
    other->rbnext = text(AcDb::kDxfXdAsciiString, L"keep me");
    store(other);

    MaterialData material;
    material.setAmbientIntensity(0.35);
    material.setEmissiveColor(0x336699);
    material.setSpecularColor(0x00FF00);
    material.setShininess(0.9);
    material.setTransparency(0.25);
    // A diffuse colour other than the default, so that a reader or writer that did store it would
    // fail the comparison below.
    material.setDiffuseColor(0x123456);
    ASSERT_TRUE(writeMaterialData(face, material));
    ASSERT_TRUE(writeMaterialData(face, material)) << "writing again replaces, it does not add";

    MaterialData read;
    ASSERT_TRUE(readMaterialData(face, read));
    MaterialData expected = material;
    expected.setDiffuseColor(MaterialData().diffuseColor()); // not stored
    EXPECT_EQ(read, expected);

    CRbList all;
    // A null name asks for the data of all applications in one chain: the name and string of OTHER
    // plus the six material items. A second copy of the material would make it 14 instead of 8.
    all.append(face->xData(nullptr));
    EXPECT_EQ(all.itemCount(), 2 + 6) << "the other application's data and one copy of ours";
    CRbList kept;
    kept.append(face->xData(L"OTHER"));
    ASSERT_EQ(kept.itemCount(), 2);
    EXPECT_EQ(std::wstring(kept.head()->rbnext->resval.rstring), L"keep me");
}

// One stored layout and what reading it must give. `chain` is a function and not a finished chain
// because store() releases what it is given; the items are built only when the case runs.
struct ReadCase
{
    const char* why;
    resbuf* (*chain)();
    bool ok;
    double ambient;
    COLORREF emissive;
    double transparency;
};

TEST_F(MaterialXData, ReadingKeepsWhatMatchedBeforeTheFirstMismatch)
{
    const ReadCase cases[] = {
        {.why = "the name in another case is accepted",
         .chain =
             []
         {
             resbuf* c = text(AcDb::kDxfRegAppName, L"vrml_application");
             c->rbnext = real(0.5);
             c->rbnext->rbnext = integer(0x0A0B0C);
             c->rbnext->rbnext->rbnext = integer(0);
             c->rbnext->rbnext->rbnext->rbnext = real(0.1);
             c->rbnext->rbnext->rbnext->rbnext->rbnext = real(0.3);
             return c;
         },
         .ok = true,
         .ambient = 0.5,
         .emissive = 0x0A0B0C,
         .transparency = 0.3},
        {.why = "five items: false, the first four kept, transparency default",
         .chain =
             []
         {
             // The walk passes the name and four values, then finds no sixth item, so only
             // transparency keeps its default.
             resbuf* c = text(AcDb::kDxfRegAppName, kMaterialApplication);
             c->rbnext = real(0.5);
             c->rbnext->rbnext = integer(0x0A0B0C);
             c->rbnext->rbnext->rbnext = integer(0);
             c->rbnext->rbnext->rbnext->rbnext = real(0.1);
             return c;
         },
         .ok = false,
         .ambient = 0.5,
         .emissive = 0x0A0B0C,
         .transparency = 0.0},
        {.why = "a real where a colour belongs ends the walk there",
         .chain =
             []
         {
             // The name matches and 0.5 is stored as ambient intensity. The next step wants an
             // integer item (1071) but meets a real (1040), so 7.0 goes nowhere and the emissive
             // colour stays 0.
             resbuf* c = text(AcDb::kDxfRegAppName, kMaterialApplication);
             c->rbnext = real(0.5);
             c->rbnext->rbnext = real(7.0);
             return c;
         },
         .ok = false,
         .ambient = 0.5,
         .emissive = 0,
         .transparency = 0.0},
    };
    for (const ReadCase& c : cases)
    {
        // Replaces the data of the case before, so a shorter chain is not completed by items left
        // from a longer one.
        store(c.chain());
        MaterialData read;
        read.setShininess(0.99); // set to the defaults first
        EXPECT_EQ(readMaterialData(face, read), c.ok) << c.why;
        EXPECT_DOUBLE_EQ(read.ambientIntensity(), c.ambient) << c.why;
        EXPECT_EQ(read.emissiveColor(), c.emissive) << c.why;
        EXPECT_DOUBLE_EQ(read.transparency(), c.transparency) << c.why;
        EXPECT_EQ(read.diffuseColor(), MaterialData().diffuseColor()) << c.why;
    }
}

TEST_F(MaterialXData, NoDataOrNoEntityGivesDefaultsAndFalse)
{
    MaterialData read;
    // A value other than the default, so the comparison with MaterialData() holds only if reading
    // resets it.
    read.setTransparency(0.5);
    // The application is registered but the face has no data under it, so the walk already fails
    // at the name.
    EXPECT_FALSE(readMaterialData(face, read));
    EXPECT_EQ(read, MaterialData());
    EXPECT_FALSE(readMaterialData(nullptr, read));
    EXPECT_FALSE(writeMaterialData(nullptr, MaterialData()));
}

TEST_F(MaterialXData, AnEntityNotOpenForWriteRefusesTheData)
{
    // The id is taken while the face is still open; it is the way back to the same entity after
    // closing.
    const AcDbObjectId id = face->objectId();
    // An object open for write cannot be opened for read as well, so it is closed first.
    face->close();
    AcDbEntity* reader = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(reader, id, AcDb::kForRead), Acad::eOk);
    // The six items are built as usual; the false comes from setXData, which refuses an entity
    // opened for read.
    EXPECT_FALSE(writeMaterialData(reader, MaterialData()));
    reader->close();
    // Opens the face again through the fixture's own pointer, since TearDown closes it.
    ASSERT_EQ(acdbOpenObject(face, id, AcDb::kForWrite), Acad::eOk);
}
} // namespace
