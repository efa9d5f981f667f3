/*
 * Checks the resource text parser from two sides. One sample with a dialog, a menu and a bitmap is
 * parsed and its fields are compared through the lookup methods; then a table of broken texts is
 * matched against the exact error messages.
 */
#include <gtest/gtest.h>

#include "host/ui/UiResourceText.h"

namespace
{
// In a raw string the backslashes before the inner quotes reach the parser unchanged, so the
// caption exercises its escapes.
constexpr const char* kSample = R"(# a dialog, a menu and a bitmap
DIALOG 100 0 0 200 120
  CAPTION "Größe \"A\""
  FONT 9 "Sans"
  CONTEXTHELP
  TEXT -1 7 7 60 8 "&Name:"
  EDIT 101 70 5 60 12 ""
  RADIO 102 7 30 60 10 "First" GROUP
  RADIO 103 7 42 60 10 "Second"
  UPDOWN 104 130 5 10 12 "" BUDDY
  BITMAPBUTTON 9 180 100 14 14 "Help" BITMAP=HELP
  SWATCH 105 7 60 20 20 ""
END
MENU 200
  POPUP "Scale"
    ITEM 1 "One"
    SEPARATOR
    ITEM 2 "Two"
  END
END
BITMAP HELP 2 2
  COLOR b 2060C0
  "b."
  ".b"
END
)";

TEST(UiResourceText, ReadsDialogsMenusAndBitmaps)
{
    UiResources resources;
    std::string error;
    // Stops the test on failure, with the parser's message, because the checks below rely on the
    // parsed entries.
    ASSERT_TRUE(parseUiResources(kSample, resources, error)) << error;
    const DialogTemplate* dialog = resources.dialog(100);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->caption, L"Größe \"A\"");
    EXPECT_EQ(dialog->fontPoints, 9);
    EXPECT_EQ(dialog->exStyle & WS_EX_CONTEXTHELP, WS_EX_CONTEXTHELP);
    ASSERT_EQ(dialog->controls.size(), 7u);
    // The template holds edges, not sizes: left 70 plus width 60 gives 130, and top 5 plus height
    // 12 gives 17.
    EXPECT_EQ(dialog->controls[1].rect.right, 130);
    EXPECT_EQ(dialog->controls[1].rect.bottom, 17);
    EXPECT_EQ(dialog->controls[2].style & WS_GROUP, WS_GROUP);
    // GROUP stands on the first radio line only and must not carry over to the next control.
    EXPECT_EQ(dialog->controls[3].style & WS_GROUP, 0u);
    EXPECT_TRUE(dialog->controls[4].buddy);
    EXPECT_EQ(dialog->control(9)->bitmap, L"HELP");
    // The sample line has no NOTIFY flag; the bit comes with the SWATCH keyword.
    EXPECT_EQ(dialog->control(105)->style & SS_NOTIFY, SS_NOTIFY);

    const MenuTemplate* menu = resources.menu(200);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->items.size(), 1u);
    ASSERT_EQ(menu->items[0].items.size(), 3u);
    EXPECT_TRUE(menu->items[0].items[1].separator);
    EXPECT_EQ(menu->items[0].items[2].id, 2u);

    const BitmapTemplate* bitmap = resources.bitmap(L"HELP");
    ASSERT_NE(bitmap, nullptr);
    COLORREF color = 0;
    EXPECT_TRUE(bitmap->pixel(0, 0, color));
    EXPECT_EQ(color, RGB(0x20, 0x60, 0xC0));
    // The second character of the first row is a point, which has no colour; the next check lies
    // outside the 2 by 2 bitmap.
    EXPECT_FALSE(bitmap->pixel(1, 0, color));
    EXPECT_FALSE(bitmap->pixel(5, 5, color));
}

// A broken text with the message it must produce; `why` only labels a failed check.
struct FaultCase
{
    const char* why;
    const char* text;
    const char* error;
};

// The open quote case also shows that the later complaint about a missing END does not replace the
// first error.
const FaultCase kFaults[] = {
    {.why = "unknown resource", .text = "WINDOW 1\n", .error = "line 1: unknown resource 'WINDOW'"},
    {.why = "missing END", .text = "DIALOG 1 0 0 10 10\n", .error = "line 1: DIALOG without END"},
    {.why = "unknown control",
     .text = "DIALOG 1 0 0 10 10\n KNOB 3 0 0 1 1 \"\"\nEND\n",
     .error = "line 2: unknown control kind 'KNOB'"},
    {.why = "duplicate id",
     .text = "DIALOG 1 0 0 9 9\nEDIT 3 0 0 1 1 \"\"\nEDIT 3 0 0 1 1 \"\"\nEND",
     .error = "line 3: control id 3 used twice"},
    {.why = "open quote",
     .text = "DIALOG 1 0 0 9 9\nCAPTION \"x\nEND\n",
     .error = "line 2: unterminated text"},
    {.why = "zero width",
     .text = "DIALOG 1 0 0 0 9\nEND\n",
     .error = "line 1: expected left, top, width and height in dialog units"},
    {.why = "text missing",
     .text = "DIALOG 1 0 0 9 9\nEDIT 3 0 0 1 1\nEND\n",
     .error = "line 2: control needs its text after the rectangle (\"\" for none)"},
    {.why = "short bitmap",
     .text = "BITMAP B 2 2\n\"..\"\nEND\n",
     .error = "line 3: bitmap has 1 rows, not 2"},
    {.why = "bad flag",
     .text = "DIALOG 1 0 0 9 9\nEDIT 3 0 0 1 1 \"\" LOUD\nEND\n",
     .error = "line 2: unknown flag 'LOUD'"},
};

TEST(UiResourceText, FaultsNameTheLine)
{
    for (const FaultCase& fault : kFaults)
    {
        // Fresh objects for each case, since parsing appends to the resources it is given.
        UiResources resources;
        std::string error;
        EXPECT_FALSE(parseUiResources(fault.text, resources, error)) << fault.why;
        EXPECT_EQ(error, fault.error) << fault.why;
    }
}
} // namespace
