/*
 * Checks extended data: chains of typed resbuf items that an object stores under registered
 * application names. Chain builds and frees the lists, the fixture supplies a line that is open
 * for writing, and the tests pass chains to setXData() and compare them with the copies xData()
 * returns. A group starts with a 1001 item naming its application, and a write touches just the
 * groups it names. setXData() takes all of a chain or none of it, and an application must be
 * registered in the database before its data is accepted.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "host/db/AcDbBlockTableRecord.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbHostApplicationServices.h"
#include "host/db/AcDbLine.h"
#include "host/db/AdsCodes.h"
#include "host/db/acdbOpen.h"
#include "host/db/acdbRegApp.h"
#include "host/db/acutRb.h"

namespace
{
// Owns a chain built in a test, as the module's own list owner does.
class Chain
{
  public:
    Chain() = default;
    // Takes over a chain returned by a call such as xData() and frees it at the end of the scope.
    // A null head is fine and counts as zero items.
    explicit Chain(resbuf* head) : m_head(head) {}
    // A copy would share the items, and both destructors would free them.
    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;
    ~Chain() { acutRelRb(m_head); }

    resbuf* head() const { return m_head; }
    // The item gets its own copy of the string, because releasing the chain frees it. Like the
    // other builders, this returns the chain itself so that calls can be strung together.
    Chain& text(int code, const wchar_t* value)
    {
        resbuf* rb = add(code);
        acutNewString(value, rb->resval.rstring);
        return *this;
    }
    Chain& real(int code, double value)
    {
        add(code)->resval.rreal = value;
        return *this;
    }
    // One item carries all three coordinates, although the codes passed in are named after X.
    Chain& point(int code, double x, double y, double z)
    {
        resbuf* rb = add(code);
        rb->resval.rpoint[0] = x;
        rb->resval.rpoint[1] = y;
        rb->resval.rpoint[2] = z;
        return *this;
    }
    Chain& int16(short value)
    {
        add(AcDb::kDxfXdInteger16)->resval.rint = value;
        return *this;
    }
    Chain& int32(int value)
    {
        add(AcDb::kDxfXdInteger32)->resval.rlong = value;
        return *this;
    }
    Chain& binary(const char* bytes, short length)
    {
        resbuf* rb = add(AcDb::kDxfXdBinaryChunk);
        rb->resval.rbinary.clen = length;
        // The item needs a buffer of its own, since it is freed with the chain. The length travels
        // beside it because the bytes may include zeros and have no terminator.
        rb->resval.rbinary.buf = new char[static_cast<std::size_t>(length)];
        std::memcpy(rb->resval.rbinary.buf, bytes, static_cast<std::size_t>(length));
        return *this;
    }
    // Adds an item with a code but no value, for building faulty chains. A string item made this
    // way has a null string.
    Chain& raw(int code)
    {
        add(code);
        return *this;
    }
    int count() const
    {
        int n = 0;
        for (const resbuf* rb = m_head; rb; rb = rb->rbnext)
            ++n;
        return n;
    }

  private:
    resbuf* add(int code)
    {
        resbuf* rb = acutNewRb(code);
        // Steps through the addresses of the links until one is null. In an empty chain that is
        // m_head itself, so the first item needs no special case.
        resbuf** tail = &m_head;
        while (*tail)
            tail = &(*tail)->rbnext;
        *tail = rb;
        return rb;
    }
    resbuf* m_head = nullptr;
};

// The material record as the material command stores it.
void material(Chain& chain, const wchar_t* app, double ambient, int emissive)
{
    // Makes six items with the codes 1001, 1040, 1071, 1071, 1040 and 1040. The ambient value
    // comes right after the name, which is why the tests read it as head()->rbnext.
    chain.text(AcDb::kDxfRegAppName, app)
        .real(AcDb::kDxfXdReal, ambient)
        .int32(emissive)
        .int32(0x00FF00)
        .real(AcDb::kDxfXdReal, 0.2)
        .real(AcDb::kDxfXdReal, 0.5);
}

class XDataTest : public ::testing::Test
{
  protected:
    // The working database is set first because acdbRegApp() registers names there. Appending
    // leaves the line open for writing, and it stays so until TearDown(), so that tests can call
    // setXData() directly.
    void SetUp() override
    {
        acdbHostApplicationServices()->setWorkingDatabase(&db);
        for (const wchar_t* app : {L"VRML_Application", L"OTHER", L"THIRD"})
            ASSERT_EQ(acdbRegApp(app), RTNORM);
        AcDbBlockTableRecord* space = nullptr;
        ASSERT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        line = new AcDbLine;
        ASSERT_EQ(space->appendAcDbEntity(lineId, line), Acad::eOk);
        space->close();
        db.clearChangeJournal();
    }
    // Runs before the members are destroyed, so the line is closed while its database still
    // exists.
    void TearDown() override
    {
        line->close();
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    }

    AcDbDatabase db;
    AcDbLine* line = nullptr;
    AcDbObjectId lineId;
};

TEST_F(XDataTest, MaterialRecordRoundTripsExactly)
{
    Chain written;
    material(written, L"VRML_Application", 0.25, 0x336699);
    ASSERT_EQ(line->setXData(written.head()), Acad::eOk);
    EXPECT_TRUE(line->isModifiedXData());

    // The name is looked up without regard to case, but the chain carries the spelling that was
    // written.
    Chain read(line->xData(L"vrml_application"));
    ASSERT_EQ(read.count(), 6);
    const int codes[] = {1001, 1040, 1071, 1071, 1040, 1040};
    const resbuf* rb = read.head();
    for (int code : codes)
    {
        ASSERT_NE(rb, nullptr);
        EXPECT_EQ(rb->restype, code);
        rb = rb->rbnext;
    }
    rb = read.head();
    EXPECT_EQ(std::wstring(rb->resval.rstring), L"VRML_Application");
    // Doubles are compared exactly on purpose: storing must not round them.
    EXPECT_EQ(rb->rbnext->resval.rreal, 0.25);
    EXPECT_EQ(rb->rbnext->rbnext->resval.rlong, 0x336699);
    EXPECT_EQ(rb->rbnext->rbnext->rbnext->rbnext->rbnext->resval.rreal, 0.5);
    EXPECT_NE(read.head(), written.head()) << "the caller gets a chain of its own";
    // An application without data gives null, not a chain with just its name.
    EXPECT_EQ(line->xData(L"NONE"), nullptr);
}

TEST_F(XDataTest, ReplacingOneApplicationKeepsTheOthers)
{
    Chain both;
    material(both, L"VRML_Application", 0.2, 1);
    both.text(AcDb::kDxfRegAppName, L"OTHER").text(AcDb::kDxfXdAsciiString, L"kept");
    ASSERT_EQ(line->setXData(both.head()), Acad::eOk);

    Chain replacement;
    material(replacement, L"VRML_Application", 0.9, 2);
    ASSERT_EQ(line->setXData(replacement.head()), Acad::eOk);
    Chain all(line->xData());
    // Six replaced items and two kept ones make eight. If the new group were appended beside the
    // old one, there would be fourteen.
    ASSERT_EQ(all.count(), 8);
    EXPECT_EQ(std::wstring(all.head()->resval.rstring), L"VRML_Application")
        << "the group keeps its place";
    EXPECT_EQ(all.head()->rbnext->resval.rreal, 0.9);
    Chain other(line->xData(L"OTHER"));
    ASSERT_EQ(other.count(), 2);
    EXPECT_EQ(std::wstring(other.head()->rbnext->resval.rstring), L"kept");

    Chain removal;
    removal.text(AcDb::kDxfRegAppName, L"VRML_APPLICATION");
    ASSERT_EQ(line->setXData(removal.head()), Acad::eOk);
    EXPECT_EQ(line->xData(L"VRML_Application"), nullptr) << "an application alone removes its data";
    Chain left(line->xData());
    EXPECT_EQ(left.count(), 2);
}

TEST_F(XDataTest, EveryExtendedDataCodeRoundTrips)
{
    // The leading zero would cut short a copy that treats the bytes as text, and 0xFF tests a byte
    // with its top bit set.
    const char bytes[] = {0, 1, 2, static_cast<char>(0xFF)};
    Chain written;
    // The braces have to balance for the chain to be accepted. The value -70000 does not fit in
    // sixteen bits, so it shows that 1071 items keep their full width.
    written.text(AcDb::kDxfRegAppName, L"THIRD")
        .text(AcDb::kDxfXdAsciiString, L"caf\u00e9")
        .text(AcDb::kDxfXdControlString, L"{")
        .text(AcDb::kDxfXdLayerName, L"Walls")
        .binary(bytes, 4)
        .text(AcDb::kDxfXdHandle, L"1F")
        .point(AcDb::kDxfXdXCoord, 1, 2, 3)
        .point(AcDb::kDxfXdWorldXCoord, 4, 5, 6)
        .point(AcDb::kDxfXdWorldXDisp, 7, 8, 9)
        .point(AcDb::kDxfXdWorldXDir, 0, 0, 1)
        .real(AcDb::kDxfXdReal, 1.5)
        .real(AcDb::kDxfXdDist, 2.5)
        .real(AcDb::kDxfXdScale, 3.5)
        .int16(-7)
        .int32(-70000)
        .text(AcDb::kDxfXdControlString, L"}");
    ASSERT_EQ(line->setXData(written.head()), Acad::eOk);
    Chain read(line->xData(L"THIRD"));
    ASSERT_EQ(read.count(), written.count());
    // The loop stops at the shorter chain, which is why the counts are compared before it.
    for (const resbuf *a = written.head(), *b = read.head(); a && b; a = a->rbnext, b = b->rbnext)
    {
        ASSERT_EQ(a->restype, b->restype);
        // resval is a union, and the code decides which member holds the value. A code without a
        // known kind fails the test instead of passing unchecked.
        switch (acutRbValueKind(a->restype))
        {
        case AcutRbValue::kString:
            EXPECT_EQ(std::wstring(a->resval.rstring), std::wstring(b->resval.rstring));
            break;
        case AcutRbValue::kBinary:
            ASSERT_EQ(b->resval.rbinary.clen, 4);
            EXPECT_EQ(std::memcmp(b->resval.rbinary.buf, bytes, 4), 0);
            break;
        case AcutRbValue::kPoint:
            EXPECT_EQ(std::memcmp(a->resval.rpoint, b->resval.rpoint, sizeof(ads_point)), 0);
            break;
        case AcutRbValue::kReal:
            EXPECT_EQ(a->resval.rreal, b->resval.rreal);
            break;
        case AcutRbValue::kShort:
            EXPECT_EQ(a->resval.rint, b->resval.rint);
            break;
        case AcutRbValue::kLong:
            EXPECT_EQ(a->resval.rlong, b->resval.rlong);
            break;
        default:
            ADD_FAILURE() << "unexpected code " << a->restype;
        }
    }
    // Both chains free their items at the end of the scope, so the duplicate must have its own
    // strings and buffers.
    Chain copy(acutRbDup(read.head()));
    EXPECT_EQ(copy.count(), read.count());
}

// build fills an empty chain, and status is the error setXData() must return for it.
struct BadChainCase
{
    const char* why;
    std::function<void(Chain&)> build;
    Acad::ErrorStatus status;
};

TEST_F(XDataTest, ABadChainChangesNothing)
{
    // This is the stored state that each bad chain must leave alone: six items with 0.3 as the
    // second.
    Chain before;
    material(before, L"VRML_Application", 0.3, 3);
    ASSERT_EQ(line->setXData(before.head()), Acad::eOk);
    const BadChainCase cases[] = {
        {.why = "empty chain", .build = [](Chain&) {}, .status = Acad::eInvalidInput},
        {.why = "no application first",
         .build = [](Chain& c) { c.real(AcDb::kDxfXdReal, 1); },
         .status = Acad::eInvalidInput},
        {.why = "unregistered application",
         .build = [](Chain& c)
         { c.text(AcDb::kDxfRegAppName, L"STRANGER").real(AcDb::kDxfXdReal, 1); },
         .status = Acad::eRegappIdNotFound},
        {.why = "a code outside extended data",
         .build = [](Chain& c) { c.text(AcDb::kDxfRegAppName, L"OTHER").raw(1060); },
         .status = Acad::eInvalidDxfCode},
        {.why = "a string item without its string",
         .build = [](Chain& c)
         { c.text(AcDb::kDxfRegAppName, L"OTHER").raw(AcDb::kDxfXdAsciiString); },
         .status = Acad::eInvalidInput},
        {.why = "an open brace never closed",
         .build = [](Chain& c)
         { c.text(AcDb::kDxfRegAppName, L"OTHER").text(AcDb::kDxfXdControlString, L"{"); },
         .status = Acad::eInvalidInput},
        {.why = "a close brace first",
         .build =
             [](Chain& c)
         {
             // There are as many closing braces as opening ones, so comparing totals would accept
             // this chain. Only a running depth, which falls below zero at the first item, catches
             // the wrong order.
             c.text(AcDb::kDxfRegAppName, L"OTHER")
                 .text(AcDb::kDxfXdControlString, L"}")
                 .text(AcDb::kDxfXdControlString, L"{");
         },
         .status = Acad::eInvalidInput},
        {.why = "a good group before a bad one",
         .build =
             [](Chain& c)
         {
             // The first group is valid and would change 0.3 to 0.9. The whole chain therefore has
             // to be checked before any group is stored.
             material(c, L"VRML_Application", 0.9, 9);
             c.text(AcDb::kDxfRegAppName, L"OTHER").raw(5);
         },
         .status = Acad::eInvalidDxfCode},
    };
    for (const BadChainCase& c : cases)
    {
        Chain bad;
        c.build(bad);
        EXPECT_EQ(line->setXData(bad.head()), c.status) << c.why;
        // Without a name, xData() returns the data of all applications, so six items also prove
        // that no OTHER group slipped in.
        Chain after(line->xData());
        ASSERT_EQ(after.count(), 6) << c.why;
        EXPECT_EQ(after.head()->rbnext->resval.rreal, 0.3) << c.why;
    }
}

TEST_F(XDataTest, SettingNeedsAWriteOpen)
{
    // Turns the write open into a read open. The line remains open, so the close() in TearDown()
    // still matches.
    line->downgradeOpen();
    Chain chain;
    material(chain, L"VRML_Application", 0.2, 1);
    EXPECT_EQ(line->setXData(chain.head()), Acad::eNotOpenForWrite);
    EXPECT_EQ(line->xData(), nullptr);
    EXPECT_FALSE(line->isModified());
}

TEST(ResultBuffers, RelRbFreesWholeChainsAndAcceptsNull)
{
    EXPECT_EQ(acutRelRb(nullptr), RTNORM);
    // A new item starts with no successor and an empty value, so a chain can be released at any
    // stage of being filled.
    resbuf* head = acutNewRb(RTSTR);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->rbnext, nullptr);
    EXPECT_EQ(head->resval.rstring, nullptr);
    acutNewString(L"text", head->resval.rstring);
    head->rbnext = acutNewRb(RTREAL);
    // This item never gets a buffer, so releasing must cope with a null one.
    head->rbnext->rbnext = acutNewRb(AcDb::kDxfXdBinaryChunk);
    EXPECT_EQ(acutRelRb(head), RTNORM) << "the leak checker sees anything left behind";

    wchar_t* copy = nullptr;
    // Copying a null string succeeds and gives null, not an empty string.
    EXPECT_EQ(acutNewString(nullptr, copy), Acad::eOk);
    EXPECT_EQ(copy, nullptr);
    // RTSTR and 1001 are different codes with the same kind of value. RTNORM is a status and not
    // an item code, so it maps to kNone.
    const AcutRbValue kinds[] = {acutRbValueKind(RTSTR), acutRbValueKind(1001),
                                 acutRbValueKind(1004), acutRbValueKind(1071),
                                 acutRbValueKind(RTNORM)};
    EXPECT_EQ(kinds[0], AcutRbValue::kString);
    EXPECT_EQ(kinds[1], AcutRbValue::kString);
    EXPECT_EQ(kinds[2], AcutRbValue::kBinary);
    EXPECT_EQ(kinds[3], AcutRbValue::kLong);
    EXPECT_EQ(kinds[4], AcutRbValue::kNone);
}
} // namespace
