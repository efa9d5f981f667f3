/*
 * Checks the object database through its public calls: handles, opening and closing, change
 * tracking, loading, and the lookups that depend on the working database. DrawingTest builds a
 * small drawing for each test, and the tests then reach its objects by id, open them in a mode,
 * act and close. Because an open left behind changes what the next open returns, many tests prove
 * their point by what a later open reports. Other tests construct a database or a single object of
 * their own, where the default content or the fixture would get in the way.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/db/AcDbBlockReference.h"
#include "host/db/AcDbBlockTable.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbEntityHyperlinkPE.h"
#include "host/db/AcDbFace.h"
#include "host/db/AcDbHostApplicationServices.h"
#include "host/db/AcDbHyperlinkCollection.h"
#include "host/db/AcDbLayerTable.h"
#include "host/db/AcDbLine.h"
#include "host/db/AcDbMInsertBlock.h"
#include "host/db/AcDbRegAppTable.h"
#include "host/db/AcDbUnknownEntity.h"
#include "host/db/AcDbViewTable.h"
#include "host/db/AdsCodes.h"
#include "host/db/DatabaseTestSupport.h"
#include "host/db/acdbOpen.h"
#include "host/db/acdbRegApp.h"
#include "host/db/acdbUcsMatrix.h"
#include "host/ge/AcGeMatrix3d.h"
#include "host/rx/AcRxDictionary.h"

namespace
{
// One row of a round trip: `value` must print as `text`, and `text` must parse back to `value`.
struct HandleTextCase
{
    const char* why;
    std::uint64_t value;
    std::wstring text;
};

TEST(DbHandle, TextIsUppercaseHexWithoutLeadingZeros)
{
    const HandleTextCase cases[] = {
        {.why = "null handle", .value = 0, .text = L"0"},
        {.why = "one digit", .value = 0x25, .text = L"25"},
        {.why = "letters are uppercase", .value = 0xABCDEF, .text = L"ABCDEF"},
        {.why = "all sixteen digits", .value = ~0ull, .text = L"FFFFFFFFFFFFFFFF"},
    };
    for (const HandleTextCase& c : cases)
    {
        // The longest row fills sixteen digits, so the buffer has to hold seventeen characters
        // with the terminator.
        wchar_t buffer[AcDbHandle::kStrSiz];
        AcDbHandle(c.value).getIntoAsciiBuffer(buffer);
        EXPECT_EQ(std::wstring(buffer), c.text) << c.why;
        AcDbHandle parsed;
        EXPECT_TRUE(AcDbHandle::tryParse(c.text, parsed)) << c.why;
        EXPECT_EQ(parsed.value(), c.value) << c.why;
    }
    // 0x100 needs three digits and a terminator, four characters in all, so two are too few. The
    // call must then leave an empty text rather than a cut one such as "1", which would name
    // another handle.
    wchar_t small[2];
    EXPECT_FALSE(AcDbHandle(0x100).getIntoAsciiBuffer(small, 2)) << "no overrun of a short buffer";
    EXPECT_EQ(small[0], L'\0');
}

// The text is narrow here and wide in HandleTextCase, so tryParse is exercised for both kinds of
// string. `value` is compared only in rows with `ok` set.
struct HandleParseCase
{
    const char* why;
    std::string text;
    bool ok;
    std::uint64_t value;
};

TEST(DbHandle, ParsingAcceptsOnlyHexDigits)
{
    // The last row is a 1 followed by sixteen zeros, which is 2^64 and so one more than 64 bits
    // can hold. It must be refused, not wrapped round to 0, the null handle.
    const HandleParseCase cases[] = {
        {.why = "lowercase", .text = "1f", .ok = true, .value = 0x1F},
        {.why = "leading zeros", .text = "0001F", .ok = true, .value = 0x1F},
        {.why = "empty", .text = "", .ok = false, .value = 0},
        {.why = "not a digit", .text = "1G", .ok = false, .value = 0},
        {.why = "blank", .text = " 1F", .ok = false, .value = 0},
        {.why = "sign", .text = "-1", .ok = false, .value = 0},
        {.why = "more than 64 bits", .text = "10000000000000000", .ok = false, .value = 0},
    };
    for (const HandleParseCase& c : cases)
    {
        // Starts at 7, a value no row expects, so a parse that reports success without storing its
        // result is noticed.
        AcDbHandle parsed(7u);
        EXPECT_EQ(AcDbHandle::tryParse(c.text, parsed), c.ok) << c.why;
        if (c.ok)
        {
            EXPECT_EQ(parsed.value(), c.value) << c.why;
        }
    }
    // The constructor has no status to return, so text that cannot be parsed shows as the null
    // handle.
    EXPECT_TRUE(AcDbHandle(L"zz").isNull());
}

// A drawing with model space holding one line, and a block "Door" shown by a reference on layer 0.
class DrawingTest : public ::testing::Test
{
  protected:
    // The order matters: the reference is constructed from doorId, which is set only once the
    // block has been added. A failed ASSERT here ends the setup, and the test body is then not
    // run.
    void SetUp() override
    {
        AcDbBlockTable* blocks = nullptr;
        ASSERT_EQ(db.getBlockTable(blocks, AcDb::kForWrite), Acad::eOk);
        auto* door = new AcDbBlockTableRecord;
        door->setName(L"Door");
        ASSERT_EQ(blocks->add(doorId, door), Acad::eOk);
        door->close();
        blocks->close();

        lineId = append(new AcDbLine);
        referenceId = append(new AcDbBlockReference(AcGePoint3d(1, 2, 3), doorId));
        // Building the drawing is itself a series of changes. Clearing the journal last lets a
        // test count only the changes it makes itself.
        db.clearChangeJournal();
    }

    // Adds to the current space, which is model space in a new drawing. The entity comes back
    // closed, so a test has to open it again through the returned id.
    AcDbObjectId append(AcDbEntity* entity) { return appendToBlock(db.currentSpaceId(), entity); }

    AcDbDatabase db;
    AcDbObjectId doorId;
    AcDbObjectId lineId;
    AcDbObjectId referenceId;
};

TEST_F(DrawingTest, ReadersShareAndAWriterIsAlone)
{
    AcDbEntity* first = nullptr;
    AcDbEntity* second = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(first, lineId, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(acdbOpenAcDbEntity(second, lineId, AcDb::kForRead), Acad::eOk);
    AcDbObject* writer = nullptr;
    // One reader is enough to refuse a writer, and the refused call must hand back null so that
    // nobody closes an object they never opened.
    EXPECT_EQ(acdbOpenAcDbObject(writer, lineId, AcDb::kForWrite), Acad::eWasOpenForRead);
    EXPECT_EQ(writer, nullptr);
    // A refused upgrade leaves `first` open for read as before, which is why the same call can
    // succeed once `second` has closed.
    EXPECT_EQ(first->upgradeOpen(), Acad::eHadMultipleReaders);
    EXPECT_EQ(second->close(), Acad::eOk);
    EXPECT_EQ(first->upgradeOpen(), Acad::eOk) << "the last reader may become the writer";

    // `first` is now the writer, so a further open fails in either mode, with the status that
    // names the writer and not the readers.
    EXPECT_EQ(acdbOpenAcDbObject(writer, lineId, AcDb::kForWrite), Acad::eWasOpenForWrite);
    EXPECT_EQ(acdbOpenAcDbObject(writer, lineId, AcDb::kForRead), Acad::eWasOpenForWrite);
    // An open for notification is let in beside the writer. It has a close of its own, which must
    // not end the writer's open: first->close() still succeeds afterwards.
    AcDbObject* notified = nullptr;
    EXPECT_EQ(acdbOpenAcDbObject(notified, lineId, AcDb::kForNotify), Acad::eOk);
    EXPECT_EQ(notified->close(), Acad::eOk);
    EXPECT_EQ(first->close(), Acad::eOk);
    EXPECT_EQ(first->close(), Acad::eNotOpen) << "a second close is refused, not counted";

    // A write open needs the object to have no other open, so its success shows that the opens
    // above were all balanced, and that the refused second close did not upset the count.
    ASSERT_EQ(acdbOpenAcDbObject(writer, lineId, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(writer->close(), Acad::eOk);
}

// An export tessellates on every processor, each thread opening the same block records and layers
// for read: no open or close may be lost when they meet.
TEST_F(DrawingTest, ReadOpensFromManyThreadsAllCount)
{
    // Eight threads with 20000 rounds each give 160000 pairs of open and close on one object,
    // enough for an unprotected counter to be likely to lose an update.
    constexpr int kThreads = 8;
    constexpr int kRounds = 20000;
    std::vector<std::thread> threads;
    // Each thread writes only its own element, and the vector is not resized while they run, so
    // the counts need no lock. They are read after the joins.
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&, t]
            {
                for (int i = 0; i < kRounds; ++i)
                {
                    // The second half of the condition runs only when the open succeeded, so
                    // close() is never called on the null pointer of a failed open.
                    AcDbObject* object = nullptr;
                    if (acdbOpenAcDbObject(object, doorId, AcDb::kForRead) != Acad::eOk ||
                        object->close() != Acad::eOk)
                        ++failures[t];
                }
            });
    // Taken while the workers may still be running, so that the count has a known value of one
    // when they have finished.
    AcDbObject* held = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(held, doorId, AcDb::kForRead), Acad::eOk);
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(failures[t], 0) << "thread " << t;
    // The two write opens catch opposite errors. A lost open would let the count reach zero early,
    // and this one would not meet the held reader; a lost close would keep the count above zero,
    // and the one after held->close() would be refused.
    AcDbObject* writer = nullptr;
    EXPECT_EQ(acdbOpenAcDbObject(writer, doorId, AcDb::kForWrite), Acad::eWasOpenForRead)
        << "the one open left is the one held";
    EXPECT_EQ(held->close(), Acad::eOk);
    ASSERT_EQ(acdbOpenAcDbObject(writer, doorId, AcDb::kForWrite), Acad::eOk)
        << "every other open was closed";
    EXPECT_EQ(writer->close(), Acad::eOk);
}

TEST_F(DrawingTest, OpeningReportsWhyItFails)
{
    // Passing true creates an id for a handle that has no object yet. Such an id is not null, so
    // opening it gives eUnknownHandle instead of eNullObjectId. With false, as for 0x8888, the
    // lookup itself fails.
    AcDbObjectId unknown;
    ASSERT_EQ(db.getAcDbObjectId(unknown, true, AcDbHandle(0x7777)), Acad::eOk);
    AcDbObject* object = nullptr;
    EXPECT_EQ(acdbOpenAcDbObject(object, AcDbObjectId::kNull, AcDb::kForRead), Acad::eNullObjectId);
    EXPECT_EQ(acdbOpenAcDbObject(object, unknown, AcDb::kForRead), Acad::eUnknownHandle);
    EXPECT_EQ(db.getAcDbObjectId(unknown, false, AcDbHandle(0x8888)), Acad::eUnknownHandle);

    AcDbEntity* entity = nullptr;
    EXPECT_EQ(acdbOpenAcDbEntity(entity, db.layerTableId(), AcDb::kForWrite),
              Acad::eNotThatKindOfClass);
    EXPECT_EQ(entity, nullptr);
    // Had the refused entity open stayed in force for writing, this open would return
    // eWasOpenForWrite.
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db.getLayerTable(layers, AcDb::kForWrite), Acad::eOk)
        << "a wrong-class open leaves no open behind";
    layers->close();
    // The reference is an entity but no line, so the class check must look at the exact type asked
    // for, not just at being an entity.
    AcDbLine* line = nullptr;
    EXPECT_EQ(acdbOpenObject(line, referenceId, AcDb::kForRead), Acad::eNotThatKindOfClass);

    // Erasing marks the object and does not remove it: its id stays valid, and openErased still
    // reaches it.
    ASSERT_EQ(acdbOpenAcDbObject(object, lineId, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(object->erase(), Acad::eOk);
    object->close();
    EXPECT_EQ(acdbOpenAcDbObject(object, lineId, AcDb::kForRead), Acad::eWasErased);
    ASSERT_EQ(acdbOpenAcDbObject(object, lineId, AcDb::kForRead, true), Acad::eOk);
    EXPECT_TRUE(object->isErased());
    object->close();

    AcDbLine loose;
    EXPECT_EQ(loose.close(), Acad::eNotInDatabase);
    EXPECT_TRUE(loose.isWriteEnabled()) << "an object outside a database may be filled freely";
}

TEST_F(DrawingTest, ChangesNeedAWriteOpen)
{
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(entity, lineId, AcDb::kForRead), Acad::eOk);
    // Each setter has to check the open mode itself, since a reader holds the same kind of pointer
    // as a writer. The colour and the modified flag below show that the refused calls left no
    // trace.
    EXPECT_EQ(entity->setColorIndex(1), Acad::eNotOpenForWrite);
    EXPECT_EQ(entity->setLayer(L"Walls"), Acad::eNotOpenForWrite);
    EXPECT_EQ(static_cast<AcDbLine*>(entity)->dataForWrite(), nullptr);
    EXPECT_EQ(entity->colorIndex(), AcDb::kColorByLayer);
    EXPECT_FALSE(entity->isModified());
    ASSERT_EQ(entity->upgradeOpen(), Acad::eOk);
    // Refused although the object is now open for write, so the range of the colour index is
    // checked apart from the open mode.
    EXPECT_EQ(entity->setColorIndex(257), Acad::eInvalidInput);
    EXPECT_EQ(entity->setColorIndex(1), Acad::eOk);
    EXPECT_TRUE(entity->isModified());
    entity->close();

    // The line is listed once, and the refused calls added nothing. The objects made in SetUp are
    // absent because the journal was cleared there.
    AcArray<AcDbObjectId> changed;
    db.getChangedObjects(changed);
    ASSERT_EQ(changed.length(), 1);
    EXPECT_EQ(changed[0], lineId);
}

TEST_F(DrawingTest, EntitiesKnowTheirSpaceBlockAndClass)
{
    AcDbBlockReference* reference = nullptr;
    ASSERT_EQ(acdbOpenObject(reference, referenceId, AcDb::kForRead), Acad::eOk);
    // blockId() names the block the reference lies in, here model space. The block it shows is a
    // different one, reached below through blockTableRecord().
    EXPECT_EQ(reference->ownerId(), db.currentSpaceId());
    EXPECT_EQ(reference->blockId(), db.modelSpaceId());
    EXPECT_EQ(std::wstring(reference->isA()->name()), L"AcDbBlockReference");
    EXPECT_EQ(std::wstring(reference->layer()), L"0");
    EXPECT_FALSE(reference->layerId().isNull()) << "layer 0 exists in every drawing";

    AcDbBlockTableRecord* block = nullptr;
    ASSERT_EQ(acdbOpenObject(block, reference->blockTableRecord(), AcDb::kForRead), Acad::eOk);
    const wchar_t* name = nullptr;
    ASSERT_EQ(block->getName(name), Acad::eOk);
    EXPECT_EQ(std::wstring(name), L"Door");
    EXPECT_FALSE(block->isLayout());
    block->close();
    reference->close();

    // Goes from id to handle, to text, and back to an id. With false the lookup may not create an
    // id, so it has to find the existing one.
    wchar_t text[AcDbHandle::kStrSiz];
    referenceId.handle().getIntoAsciiBuffer(text);
    AcDbObjectId byHandle;
    ASSERT_EQ(db.getAcDbObjectId(byHandle, false, AcDbHandle(text)), Acad::eOk);
    EXPECT_EQ(byHandle, referenceId);

    // A cast follows the class hierarchy: the grid passes as the block reference it derives from,
    // but not as a face, which is unrelated though also an entity.
    AcDbMInsertBlock grid;
    EXPECT_TRUE(grid.isKindOf(AcDbBlockReference::desc()));
    EXPECT_NE(AcDbBlockReference::cast(&grid), nullptr);
    EXPECT_EQ(AcDbFace::cast(&grid), nullptr);
    // The dictionary gives the class object for a name, and create() makes an instance of it. The
    // instance never enters a database, so the test deletes it.
    AcRxObject* made = AcRxClass::cast(acrxClassDictionary()->at(L"AcDbFace"))->create();
    EXPECT_NE(AcDbFace::cast(made), nullptr) << "entity classes can be made by name";
    delete made;
}

TEST(DbUnknownEntity, ReportsItsOwnClassButNeverAnotherTypes)
{
    AcDbUnknownEntity leader(L"AcDbLeader", L"LEADER");
    EXPECT_EQ(std::wstring(leader.isA()->name()), L"AcDbLeader");
    EXPECT_TRUE(leader.isKindOf(AcDbEntity::desc()));
    EXPECT_EQ(std::wstring(leader.dxfName()), L"LEADER");
    EXPECT_EQ(AcDbUnknownEntity::cast(&leader), &leader);

    // A file may claim any class name; taking it at its word would make AcDbLine::cast accept an
    // object that is no line.
    AcDbUnknownEntity impostor(L"AcDbLine", L"LINE");
    EXPECT_EQ(AcDbLine::cast(&impostor), nullptr);
    EXPECT_EQ(std::wstring(impostor.isA()->name()), L"AcDbUnknownEntity");
    // A name with a blank and a semicolon is not taken over either; the object falls back to its
    // own class name.
    AcDbUnknownEntity odd(L"Ac Db;Odd", L"ODD");
    EXPECT_EQ(std::wstring(odd.isA()->name()), L"AcDbUnknownEntity");
}

TEST_F(DrawingTest, RegisteringAnApplicationAddsANewRecordAndMovesTheSeed)
{
    // acdbRegApp takes no database argument and works on the working database, so this has to be
    // set first.
    acdbHostApplicationServices()->setWorkingDatabase(&db);
    // Kept from before the call because the new record takes the seed as its handle and the seed
    // then moves up by one. The repeated registration must use no handle, so the seed stays at
    // `seed + 1`.
    const AcDbHandle seed = db.handseed();
    EXPECT_EQ(acdbRegApp(L"VRML_Application"), RTNORM);
    EXPECT_GT(db.handseed(), seed);
    EXPECT_EQ(acdbRegApp(L"vrml_application"), RTNORM) << "known already, without regard to case";
    EXPECT_EQ(db.handseed(), seed + 1);
    EXPECT_EQ(acdbRegApp(L"bad*name"), RTERROR);
    EXPECT_EQ(acdbRegApp(L""), RTERROR);

    AcDbRegAppTable* apps = nullptr;
    ASSERT_EQ(db.getRegAppTable(apps, AcDb::kForRead), Acad::eOk);
    // Found under a third spelling, so lookup in the table ignores case just as registration does.
    AcDbRegAppTableRecord* record = nullptr;
    ASSERT_EQ(apps->getAt(L"VRML_APPLICATION", record, AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(record->isNewObject());
    EXPECT_EQ(record->handle(), seed);
    EXPECT_TRUE(apps->isModified());
    record->close();
    apps->close();

    AcArray<AcDbObjectId> changed;
    db.getChangedObjects(changed);
    ASSERT_EQ(changed.length(), 2) << "the new record and its table";
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_EQ(acdbRegApp(L"Other"), RTERROR) << "no working database";
}

TEST(DbDatabase, LoadingKeepsFileHandlesAndMarksNothing)
{
    // Built with false, the database has no block table of its own, so the one loaded below is
    // accepted.
    AcDbDatabase db(false);
    ASSERT_EQ(db.setHandseed(AcDbHandle(0x100)), Acad::eOk);
    AcDbObjectId tableId, spaceId, forward, lineId;
    ASSERT_EQ(db.loadAcDbObject(tableId, new AcDbBlockTable, AcDbHandle(1), AcDbObjectId::kNull),
              Acad::eOk);
    // An owner handle seen before its object, as a reader meets references ahead of their targets.
    ASSERT_EQ(db.getAcDbObjectId(forward, true, AcDbHandle(0x1F)), Acad::eOk);
    auto* space = new AcDbBlockTableRecord;
    space->setName(L"*MODEL_SPACE");
    ASSERT_EQ(db.loadAcDbObject(spaceId, space, AcDbHandle(0x1F), tableId), Acad::eOk);
    // Loading fills the id already handed out for 0x1F instead of making a second one, so
    // references read earlier now lead to the object.
    EXPECT_EQ(spaceId, forward);
    ASSERT_EQ(db.loadAcDbObject(lineId, new AcDbLine, AcDbHandle(0x200), spaceId), Acad::eOk);

    EXPECT_EQ(db.blockTableId(), tableId);
    EXPECT_EQ(db.modelSpaceId(), spaceId) << "space names compare without regard to case";
    EXPECT_EQ(db.currentSpaceId(), spaceId);
    EXPECT_EQ(space->entityIds().size(), 1u);
    // The seed began at 0x100. Handles 1 and 0x1F lie below it and leave it alone; 0x200 lies
    // above, so the seed becomes 0x201, the next free handle.
    EXPECT_EQ(db.handseed(), AcDbHandle(0x201)) << "a file handle above the seed moves it";
    AcArray<AcDbObjectId> changed;
    db.getChangedObjects(changed);
    EXPECT_TRUE(changed.isEmpty());

    // A refused object is not taken over by the database, so the caller still has to delete it.
    auto* duplicate = new AcDbLine;
    AcDbObjectId unused;
    EXPECT_EQ(db.loadAcDbObject(unused, duplicate, AcDbHandle(0x200), spaceId),
              Acad::eDuplicateKey);
    delete duplicate;
    // Handle 0x300 is unused, so this refusal comes from the database already having a block table
    // and not from the handle.
    auto* secondTable = new AcDbBlockTable;
    EXPECT_EQ(db.loadAcDbObject(unused, secondTable, AcDbHandle(0x300), AcDbObjectId::kNull),
              Acad::eDuplicateKey);
    delete secondTable;
    EXPECT_EQ(db.setHandseed(AcDbHandle(0x200)), Acad::eInvalidInput)
        << "the seed never falls onto a used handle";

    ASSERT_EQ(db.addMissingDefaults(), Acad::eOk);
    EXPECT_FALSE(db.layerTableId().isNull());
    EXPECT_FALSE(db.paperSpaceId().isNull());
    EXPECT_EQ(db.modelSpaceId(), spaceId) << "existing records are kept";
    db.getChangedObjects(changed);
    EXPECT_FALSE(changed.isEmpty()) << "what the file lacked is new";
}

TEST(DbDatabase, EntityNamesAndTheWorkingDatabaseDoNotOutliveTheDrawing)
{
    // Declared outside the block so that the name and the id are still there after the database
    // they came from has been destroyed.
    ads_name name = {0, 0};
    AcDbObjectId id;
    {
        AcDbDatabase db;
        acdbHostApplicationServices()->setWorkingDatabase(&db);
        EXPECT_EQ(acdbCurDwg(), &db);
        ASSERT_EQ(acdbGetAdsName(name, db.layerTableId()), Acad::eOk);
        ASSERT_EQ(acdbGetObjectId(id, name), Acad::eOk);
        EXPECT_EQ(id, db.layerTableId());
    }
    EXPECT_EQ(acdbCurDwg(), nullptr);
    // `id` still holds the layer table's id from the block above, so the null check that follows
    // proves that a failed lookup resets it.
    EXPECT_EQ(acdbGetObjectId(id, name), Acad::eInvalidInput);
    EXPECT_TRUE(id.isNull());
    // Arbitrary numbers must be refused by looking them up, not followed as if they referred to an
    // object.
    const ads_name garbage = {12345, 987654321};
    EXPECT_EQ(acdbGetObjectId(id, garbage), Acad::eInvalidInput);
}

TEST_F(DrawingTest, HyperlinksComeThroughTheProtocolExtension)
{
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(entity, lineId, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(entity->setHyperlinks(
                  {{L"http://a.example", L"First"}, {L"http://b.example", L"Second", L"view"}}),
              Acad::eOk);
    // queryX returns a general object, so it is cast to the extension's type. Unlike the link
    // collections below, the extension is not deleted by the test.
    auto* pe = AcDbEntityHyperlinkPE::cast(entity->queryX(AcDbEntityHyperlinkPE::desc()));
    ASSERT_NE(pe, nullptr);
    bool has = false;
    EXPECT_EQ(pe->hasHyperlink(entity, has, true), Acad::eOk);
    EXPECT_TRUE(has);
    AcDbHyperlinkCollection* links = nullptr;
    // With false as the third argument both links are returned, and with true, further down, just
    // one. Each call makes a new collection that the caller deletes.
    ASSERT_EQ(pe->getHyperlinkCollection(entity, links, false, true), Acad::eOk);
    ASSERT_EQ(links->count(), 2);
    EXPECT_EQ(std::wstring(links->item(0)->name()), L"http://a.example");
    EXPECT_EQ(std::wstring(links->item(0)->description()), L"First");
    EXPECT_EQ(std::wstring(links->item(1)->subLocation()), L"view");
    EXPECT_EQ(links->item(2), nullptr);
    delete links;
    ASSERT_EQ(pe->getHyperlinkCollection(entity, links, true, true), Acad::eOk);
    EXPECT_EQ(links->count(), 1);
    delete links;
    entity->close();

    AcDbObject* table = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(table, db.layerTableId(), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(table->queryX(AcDbEntityHyperlinkPE::desc()), nullptr) << "only entities answer";
    // `has` is still true from the call on the line, so the check after this one shows that a
    // refused call also clears the result.
    EXPECT_EQ(pe->hasHyperlink(table, has), Acad::eNotThatKindOfClass);
    EXPECT_FALSE(has);
    table->close();
}

TEST_F(DrawingTest, ViewIterationSkipsErasedViews)
{
    AcDbViewTable* views = nullptr;
    ASSERT_EQ(db.getViewTable(views, AcDb::kForWrite), Acad::eOk);
    // "Gone" is added before it is erased, so it is a real record of the table that the iterator
    // must pass over, not one that was never there.
    for (const wchar_t* name : {L"Front", L"Gone", L"Top"})
    {
        auto* view = new AcDbViewTableRecord;
        view->setName(name);
        view->setTarget({1, 2, 3});
        view->setViewDirection({0, -1, 0});
        ASSERT_EQ(views->add(view), Acad::eOk);
        if (std::wstring(name) == L"Gone")
            view->erase();
        view->close();
    }
    // Differs from "Front" only in case, which counts as the same name. The table refuses the
    // record, so it stays with the test, which deletes it.
    auto* clash = new AcDbViewTableRecord;
    clash->setName(L"FRONT");
    EXPECT_EQ(views->add(clash), Acad::eDuplicateRecordName);
    delete clash;
    views->close();

    ASSERT_EQ(db.getViewTable(views, AcDb::kForRead), Acad::eOk);
    AcDbViewTableIterator* it = nullptr;
    ASSERT_EQ(views->newIterator(it), Acad::eOk);
    std::wstring seen;
    for (it->start(); !it->done(); it->step())
    {
        AcDbViewTableRecord* view = nullptr;
        ASSERT_EQ(it->getRecord(view, AcDb::kForRead), Acad::eOk);
        const wchar_t* name = nullptr;
        view->getName(name);
        seen += std::wstring(name) + L";";
        // Target (1,2,3) plus direction (0,-1,0) gives (1,1,3), so one comparison covers both
        // stored values.
        EXPECT_TRUE((view->target() + view->viewDirection()).isEqualTo({1, 1, 3}));
        view->close();
    }
    delete it;
    views->close();
    EXPECT_EQ(seen, L"Front;Top;");
}

TEST(DbUcs, MatrixTakesUcsCoordinatesToWorld)
{
    AcDbDatabase db;
    // Parallel X and Y directions span no plane and have a zero cross product, so no Z axis can be
    // derived from them.
    EXPECT_EQ(db.setUcs({1, 2, 3}, {1, 0, 0}, {2, 0, 0}), Acad::eInvalidInput) << "parallel axes";
    // Axes a little off square, as rounded file values are.
    ASSERT_EQ(db.setUcs({10, 0, 0}, {0, 1, 0}, {-1, 1e-9, 0}), Acad::eOk);
    AcGeMatrix3d ucs;
    // X is (0,1,0), and its cross product with the stored Y, normalised, gives Z as (0,0,1). Y is
    // then rebuilt as Z cross X, exactly (-1,0,0), which drops the 1e-9. The point (1,0,0)
    // therefore lands one unit along world Y from the origin: (10,1,0).
    ASSERT_TRUE(acdbUcsMatrix(ucs, &db));
    EXPECT_TRUE((ucs * AcGePoint3d(1, 0, 0)).isEqualTo({10, 1, 0}));
    EXPECT_TRUE((ucs.inverse() * AcGePoint3d(10, 0, 5)).isEqualTo({0, 0, 5}));
    EXPECT_NEAR(ucs.det(), 1.0, 1e-12) << "a pure rotation and translation";
    // Without a database argument the call falls back on the working database. With none set it
    // must return false and overwrite the matrix left from above with the identity.
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_FALSE(acdbUcsMatrix(ucs));
    EXPECT_TRUE(ucs.isIdentity());
}
} // namespace
