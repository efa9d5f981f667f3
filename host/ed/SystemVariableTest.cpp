/*
 * Tests reading and setting system variables by name through result buffers. Some variables are
 * derived from the working drawing, such as its name, folder and current viewport, and fail
 * without one; others are editor settings that exist regardless. A helper class makes a drawing
 * the working one for a scope, and small functions wrap the buffer handling so that the tests can
 * compare plain values.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbHostApplicationServices.h"
#include "host/db/AdsCodes.h"
#include "host/db/acutRb.h"
#include "host/ed/acedGetVar.h"

namespace
{
// A drawing that is the working one for the test's duration.
class WorkingDrawing
{
  public:
    explicit WorkingDrawing(const wchar_t* fileName = nullptr)
    {
        // Without a file name the drawing counts as unsaved, which is the case that reports
        // Drawing1.dwg.
        m_database.setFilename(fileName);
        acdbHostApplicationServices()->setWorkingDatabase(&m_database);
    }
    // The host is cleared before m_database is destroyed, so it does not keep a pointer to it.
    ~WorkingDrawing() { acdbHostApplicationServices()->setWorkingDatabase(nullptr); }
    AcDbDatabase& database() { return m_database; }

  private:
    AcDbDatabase m_database;
};

// Copies the text and frees the string, which acedGetVar allocates for the caller. A failed call
// and a value of another type both give the marker text, so neither can match an expected name.
std::wstring textVar(const wchar_t* name)
{
    resbuf value{};
    if (acedGetVar(name, &value) != RTNORM || value.restype != RTSTR)
        return L"<unreadable>";
    std::wstring text = value.resval.rstring;
    acutDelString(value.resval.rstring);
    return text;
}

int shortVar(const wchar_t* name)
{
    resbuf value{};
    // Editor settings and viewport numbers here are small and not negative, so -99 shows a failed
    // read or a wrong type.
    if (acedGetVar(name, &value) != RTNORM || value.restype != RTSHORT)
        return -99;
    return value.resval.rint;
}

resbuf shortValue(short number)
{
    resbuf value{};
    value.restype = RTSHORT;
    value.resval.rint = number;
    return value;
}

struct NameCase
{
    const char* why;
    const wchar_t* file;
    const wchar_t* dwgname;
    const wchar_t* dwgprefix;
};

// The prefix keeps its closing slash, so prefix and name joined give the file again: "/p/" +
// "plan.old.dwg".
const NameCase kNameCases[] = {
    {.why = "folder and name split at the last slash",
     .file = L"/data/plans/house.dxf",
     .dwgname = L"house.dxf",
     .dwgprefix = L"/data/plans/"},
    {.why = "several dots stay in the name",
     .file = L"/p/plan.old.dwg",
     .dwgname = L"plan.old.dwg",
     .dwgprefix = L"/p/"},
    {.why = "a file in the root folder keeps one slash",
     .file = L"/a.dxf",
     .dwgname = L"a.dxf",
     .dwgprefix = L"/"},
};
} // namespace

TEST(SystemVariables, DrawingNameAndFolder)
{
    for (const NameCase& c : kNameCases)
    {
        WorkingDrawing drawing(c.file);
        EXPECT_EQ(textVar(L"dwgname"), c.dwgname) << c.why;
        EXPECT_EQ(textVar(L"DWGPREFIX"), c.dwgprefix) << c.why << " (names ignore case)";
    }
}

TEST(SystemVariables, UnsavedAndRelativeDrawingsLiveInTheCurrentFolder)
{
    const std::wstring current = std::filesystem::current_path().wstring();
    // The root folder already ends in a slash; adding another would expect "//".
    const std::wstring expected = current == L"/" ? current : current + L"/";
    {
        WorkingDrawing drawing;
        EXPECT_EQ(textVar(L"dwgname"), L"Drawing1.dwg");
        EXPECT_EQ(textVar(L"dwgprefix"), expected);
    }
    {
        WorkingDrawing drawing(L"plan.dxf");
        EXPECT_EQ(textVar(L"dwgname"), L"plan.dxf");
        EXPECT_EQ(textVar(L"dwgprefix"), expected) << "a relative name is resolved, never empty";
    }
}

TEST(SystemVariables, ViewportFollowsTheCurrentSpace)
{
    WorkingDrawing drawing(L"/x/a.dxf");
    // In a new drawing tilemode is on and model space is current, which gives viewport 2. Turning
    // tilemode off makes a layout current and the number drops to 1.
    EXPECT_EQ(shortVar(L"cvport"), 2);
    resbuf off = shortValue(0);
    ASSERT_EQ(acedSetVar(L"tilemode", &off), RTNORM);
    EXPECT_FALSE(drawing.database().tilemode());
    EXPECT_EQ(shortVar(L"cvport"), 1) << "a layout is current: the paper space view";
}

TEST(SystemVariables, DrawingVariablesNeedAWorkingDrawing)
{
    resbuf value{};
    // Serves as a marker: it survives if the failing calls write nothing into the buffer.
    value.restype = RTNONE;
    for (const wchar_t* name : {L"dwgname", L"dwgprefix", L"cvport", L"tilemode"})
    {
        EXPECT_EQ(acedGetVar(name, &value), RTERROR) << "no drawing";
        EXPECT_EQ(value.restype, RTNONE) << "the result stays untouched";
    }
    EXPECT_EQ(shortVar(L"cmdecho"), 1) << "editor settings exist without a drawing";
}

// Setting cmdecho changes the editor and not the drawing, so the value outlives this test. The
// last accepted call leaves it at 1, the value the test without a drawing expects.
TEST(SystemVariables, SettingChecksNameTypeAndRange)
{
    WorkingDrawing drawing(L"/x/a.dxf");
    resbuf zero = shortValue(0);
    resbuf two = shortValue(2);
    resbuf longOne{};
    longOne.restype = RTLONG;
    longOne.resval.rlong = 1;
    resbuf longHuge{};
    longHuge.restype = RTLONG;
    // 1 << 20 is 1048576, far above 32767, the largest short. Cutting it to 16 bits would give 0,
    // which is a valid cmdecho, so the range has to be checked before the conversion.
    longHuge.resval.rlong = 1 << 20;
    // An array and not a literal, because rstring points to characters that are not const.
    wchar_t text[] = L"b.dxf";
    resbuf textValue{};
    textValue.restype = RTSTR;
    textValue.resval.rstring = text;

    EXPECT_EQ(acedSetVar(L"cmdecho", &zero), RTNORM);
    EXPECT_EQ(shortVar(L"cmdecho"), 0);
    EXPECT_EQ(acedSetVar(L"cmdecho", &longOne), RTNORM) << "a long within the short range";
    EXPECT_EQ(shortVar(L"cmdecho"), 1);
    EXPECT_EQ(acedSetVar(L"cmdecho", &two), RTERROR) << "outside 0..1";
    EXPECT_EQ(acedSetVar(L"cmdecho", &longHuge), RTERROR) << "a long beyond a short";
    EXPECT_EQ(acedSetVar(L"cmddia", &textValue), RTERROR) << "text for a number";
    // The refused text must leave the setting as it was.
    EXPECT_EQ(shortVar(L"cmddia"), 1);
    EXPECT_EQ(acedSetVar(L"dwgname", &textValue), RTERROR) << "read-only";
    EXPECT_EQ(acedSetVar(L"cvport", &two), RTERROR) << "read-only";
    EXPECT_EQ(acedSetVar(L"nosuchvar", &zero), RTERROR);
    EXPECT_EQ(acedSetVar(L"cmdecho", nullptr), RTERROR);
    EXPECT_EQ(acedGetVar(nullptr, &zero), RTERROR);
    EXPECT_EQ(acedGetVar(L"nosuchvar", &zero), RTERROR);
    // The refused write of "b.dxf" did not reach the drawing's name.
    EXPECT_EQ(textVar(L"dwgname"), L"a.dxf");
}
