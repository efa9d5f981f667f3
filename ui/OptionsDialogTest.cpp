/*
 * Drives the options dialog through scripted terminal answers and checks both the printed screens
 * and the preferences left behind. Each test starts from the values set in SetUp, lets run() show
 * the dialog modally, and compares the outcome. The scripts must match the dialog's steps exactly,
 * since run() fails when answers are left over. Together the tests pin down when a page stores its
 * values, what it refuses, and what survives a Cancel.
 */
#include <cmath>
#include <set>

#include "host/ui/AfxResources.h"
#include "host/ui/CMenu.h"
#include "ui/CDlgOptions.h"
#include "ui/DialogControlIds.h"
#include "ui/DialogHelp.h"
#include "ui/UiDialogTestSupport.h"

namespace
{
// Registered during static initialisation, before the tests run. GoogleTest owns the environment
// and deletes it.
const auto* const kPreferences =
    ::testing::AddGlobalTestEnvironment(new PreferencesTestEnvironment);
constexpr double kPi = 3.141592653589793;

class OptionsDialog : public DialogTest
{
  protected:
    // Sets the preferences the tests rely on, because a previous test may have stored others. The
    // default tab 1 means that a script without a tab step works on the Format page.
    void SetUp() override
    {
        DialogTest::SetUp();
        LumoraPreferences& p = prefs();
        p.setEntityPrefix(L"ACAD");
        p.setLayerPrefix(L"ACAD");
        p.setEntityNameFlags(7);
        p.setIndentType(LumoraPreferences::kIndentSpaces);
        p.setIndentSize(1);
        p.setCompression(LumoraPreferences::kNoCompression);
        p.setModelNameType(LumoraPreferences::kModelNameFromDrawing);
        p.setCustomModelName(L"MODEL");
        p.setCreaseAngle(kPi / 3);
        p.setScaleFactor(1);
        p.setDecimalPlaces(4);
        p.setFlipYZ(false);
        p.setTransformationType(LumoraPreferences::kTransformNone);
        p.setIsBackgroundEnabled(false);
        // Colours hold red in the lowest byte: 0xD98362 is blue D9, green 83, red 62.
        p.setSkyColor(0xD98362);
        p.setGroundColor(0x38CE31);
        p.setReuseMaterial(false);
        p.setSaveDefaultViewpoint(true);
        p.setIncludeHyperlinkInfo(true);
        p.setDefaultOptionsTab(1);
    }

    // Runs the dialog with `answers`; the terminal's output.
    std::string run(std::deque<std::string> answers, INT_PTR expected)
    {
        // The answers are consumed in order, including those for message boxes and menus that open
        // on the way.
        TerminalDialogScope terminal(std::move(answers));
        CDlgOptions dialog(nullptr);
        EXPECT_EQ(dialog.DoModal(), expected);
        // An answer left over means the dialog closed earlier than the script assumed; the output
        // is printed to show where.
        EXPECT_EQ(terminal.input().left(), 0u) << terminal.output();
        return terminal.output();
    }

    static bool shows(const std::string& output, const std::string& line)
    {
        return output.find(line) != std::string::npos;
    }
};

TEST_F(OptionsDialog, OpensOnTheStoredTabWhenThereIsOne)
{
    // The last two rows are just outside the valid range 0 to 2 on either side, and both fall back
    // to the first tab.
    const struct
    {
        int stored;
        const char* tabs;
    } cases[] = {
        {2, "0 Geometry  1 Format  [2 Advanced]"},
        {0, "[0 Geometry]  1 Format  2 Advanced"},
        {-1, "[0 Geometry]  1 Format  2 Advanced"},
        {3, "[0 Geometry]  1 Format  2 Advanced"},
    };
    for (const auto& row : cases)
    {
        prefs().setDefaultOptionsTab(row.stored);
        EXPECT_TRUE(shows(run({"cancel"}, IDCANCEL), row.tabs)) << row.stored;
        // Cancel leaves the stored number alone, even one that fits no tab.
        EXPECT_EQ(prefs().defaultOptionsTab(), row.stored);
    }
}

TEST_F(OptionsDialog, EntityPrefixWithADigitIsRefusedAndNothingIsStored)
{
    // The first "ok" presses OK and is refused, the second closes the message box, and "cancel"
    // then leaves the dialog, which is still open.
    const std::string out = run({"19005 = 3D", "uncheck 19029", "ok", "ok", "cancel"}, IDCANCEL);
    EXPECT_TRUE(
        shows(out, "[Invalid Prefix] The entity prefix and the layer prefix must not begin"));
    // The marker > stands at the refused box, and the rejected text is still in it for correction.
    EXPECT_TRUE(shows(out, "> 19005 Entity prefix:             edit    \"3D\"")) << out;
    EXPECT_STREQ(prefs().entityPrefix(), L"ACAD");
    // The unchecked name part comes after the prefix, so it was not stored either: the flags are
    // still 7.
    EXPECT_EQ(prefs().entityNameFlags(), 7);
}

TEST_F(OptionsDialog, EachValueIsStoredBeforeTheRefusalBelowIt)
{
    // Layer prefix refused after the entity prefix was stored.
    run({"19005 = Lum2", "19007 = 9th", "ok", "ok", "cancel"}, IDCANCEL);
    // Only a leading digit is refused, so "Lum2" passes and is stored, while "9th" stops the page
    // at the layer prefix.
    EXPECT_STREQ(prefs().entityPrefix(), L"Lum2");
    EXPECT_STREQ(prefs().layerPrefix(), L"ACAD");

    // No name part: the prefixes are stored, nothing after them.
    const std::string out = run({"19007 = ", "uncheck Class", "uncheck Handle", "uncheck Layer",
                                 "19021 = 5", "ok", "ok", "cancel"},
                                IDCANCEL);
    EXPECT_TRUE(shows(out, "[Entity Names] Choose at least one part"));
    // An empty prefix is valid and replaces "ACAD", although the page is refused further down.
    EXPECT_STREQ(prefs().layerPrefix(), L"");
    EXPECT_EQ(prefs().entityNameFlags(), 7);
    // The new size 5 lies behind the refused name parts and never reaches the preferences.
    EXPECT_EQ(prefs().indentSize(), 1);
}

TEST_F(OptionsDialog, IndentSizeOutOfRangeKeepsTheDialogOpenSilently)
{
    // One value above the range, one below it and one that is no number.
    for (const char* size : {"11", "-1", "two"})
    {
        // The round before has stored 15, so the flags go back to 7 for the check below to mean
        // something.
        prefs().setEntityNameFlags(7);
        const std::string out =
            run({"check Block", "19021 = " + std::string(size), "select 19022 2", "ok", "cancel"},
                IDCANCEL);
        // A message box would print a line beginning with "[". None appears, which is also why the
        // script needs a single "ok" before "cancel".
        EXPECT_FALSE(shows(out, "\n[")) << size;
        // Checking Block adds 8 to the 7 already set. The flags are stored before the size is
        // tested, the compression after it, so only the flags change.
        EXPECT_EQ(prefs().entityNameFlags(), 15) << size;
        EXPECT_EQ(prefs().indentSize(), 1) << size;
        EXPECT_EQ(prefs().compression(), LumoraPreferences::kNoCompression) << size;
    }
}

TEST_F(OptionsDialog, NoIndentationDisablesTheSizeWhichIsStillStored)
{
    prefs().setIndentSize(3);
    const std::string out = run({"select 19020 0", "ok"}, IDOK);
    // The box is greyed out but keeps its number, and OK still stores it.
    EXPECT_TRUE(shows(out, "19021 Size:                      edit    \"3\"  (disabled)")) << out;
    EXPECT_EQ(prefs().indentType(), LumoraPreferences::kNoIndent);
    EXPECT_EQ(prefs().indentSize(), 3);
}

TEST_F(OptionsDialog, CustomModelNameMustNotBeEmpty)
{
    // The number after the control is the position in the radio group: 0 is the drawing's name, 1
    // the custom name.
    std::string out = run({"select 19037 1", "19009 = ", "ok", "ok", "cancel"}, IDCANCEL);
    EXPECT_TRUE(shows(out, "[Model Name] Enter a name for the model"));
    EXPECT_TRUE(shows(out, "> 19009                            edit    \"\"")) << out;

    // With the drawing's name chosen the box is ignored, even when empty, and disabled.
    prefs().setModelNameType(LumoraPreferences::kModelNameCustom);
    out = run({"19009 = ", "select 19037 0", "ok"}, IDOK);
    EXPECT_EQ(prefs().modelNameType(), LumoraPreferences::kModelNameFromDrawing);
    // The emptied box was not stored, so the earlier custom name is still there when the user
    // returns to it.
    EXPECT_STREQ(prefs().customModelName(), L"MODEL");

    // The second radio button is addressed by its own id here, with the same effect as selecting
    // position 1 of the group.
    run({"check 19038", "19009 = Tower", "ok"}, IDOK);
    EXPECT_EQ(prefs().modelNameType(), LumoraPreferences::kModelNameCustom);
    EXPECT_STREQ(prefs().customModelName(), L"Tower");
}

TEST_F(OptionsDialog, LeavingAPageValidatesAndStoresItEvenWhenCancelledLater)
{
    std::string out = run({"19005 = 1x", "tab 0", "cancel"}, IDCANCEL);
    // The Geometry tab never appears as the active one, because the refused prefix blocks the
    // change.
    EXPECT_TRUE(shows(out, "[0 Geometry]") == false) << out;
    EXPECT_STREQ(prefs().entityPrefix(), L"ACAD");

    out = run({"19005 = Part", "tab 2", "cancel"}, IDCANCEL);
    EXPECT_TRUE(shows(out, "0 Geometry  1 Format  [2 Advanced]"));
    // "Part" was stored when the page was left, so the later Cancel does not undo it.
    EXPECT_STREQ(prefs().entityPrefix(), L"Part");
    EXPECT_EQ(prefs().defaultOptionsTab(), 1); // only OK remembers the tab

    // Leaving the Format page with valid values succeeds, and OK then records tab 0.
    run({"tab 0", "ok"}, IDOK);
    EXPECT_EQ(prefs().defaultOptionsTab(), 0);
}

TEST_F(OptionsDialog, HelpButtonAndF1OpenTheOptionsTopic)
{
    // 9 is the platform's standard IDHELP, the id of the Help button.
    run({"click 9", "help", "cancel"}, IDCANCEL);
    EXPECT_EQ(lastDialogHelpTopic(), kHelpTopicOptions);
}

// One row of the Geometry page's input test: a single box gets a text, and the page either accepts
// it or shows the message.
struct GeometryCase
{
    const char* why;
    const char* box;
    const char* text;
    const char* message; // null: accepted
};

// The rows fix the limits: angles from 0 to 180 and decimals from 0 to 16, both ends included, and
// scales above a small tolerance, so 1e-11 fails and 0.001 passes. A text without a number reads
// as 0, which is a valid angle but an invalid scale. NaN needs rows of its own because every
// ordered comparison with it is false.
const GeometryCase kGeometryCases[] = {
    {.why = "lowest angle", .box = "19023", .text = "0", .message = nullptr},
    {.why = "highest angle", .box = "19023", .text = "180", .message = nullptr},
    {.why = "angle above", .box = "19023", .text = "180.5", .message = "Invalid crease angle."},
    {.why = "angle below", .box = "19023", .text = "-0.1", .message = "Invalid crease angle."},
    {.why = "no number is 0 degrees", .box = "19023", .text = "steep", .message = nullptr},
    // Regression: NaN passed both range tests and was stored; the crease line left the exports.
    {.why = "angle not a number",
     .box = "19023",
     .text = "nan",
     .message = "Invalid crease angle."},
    {.why = "angle infinite", .box = "19023", .text = "inf", .message = "Invalid crease angle."},
    {.why = "scale infinite", .box = "19032", .text = "inf", .message = "Invalid scale factor."},
    {.why = "scale not a number",
     .box = "19032",
     .text = "nan",
     .message = "Invalid scale factor."},
    {.why = "zero scale", .box = "19032", .text = "0", .message = "Invalid scale factor."},
    {.why = "negative scale", .box = "19032", .text = "-2", .message = "Invalid scale factor."},
    {.why = "scale within tolerance",
     .box = "19032",
     .text = "1e-11",
     .message = "Invalid scale factor."},
    {.why = "no number is scale 0",
     .box = "19032",
     .text = "big",
     .message = "Invalid scale factor."},
    {.why = "small scale", .box = "19032", .text = "0.001", .message = nullptr},
    {.why = "no decimals", .box = "19033", .text = "0", .message = nullptr},
    {.why = "most decimals", .box = "19033", .text = "16", .message = nullptr},
    {.why = "too many decimals", .box = "19033", .text = "17", .message = "Invalid precision."},
    {.why = "negative decimals", .box = "19033", .text = "-1", .message = "Invalid precision."},
    {.why = "empty decimals", .box = "19033", .text = "", .message = "Invalid precision."},
};

TEST_F(OptionsDialog, GeometryPageTestsAllNumbersBeforeStoringAny)
{
    for (const GeometryCase& row : kGeometryCases)
    {
        // Repeated for each row, since an accepted row has stored its values, among them the flip
        // flag that the next row must find off.
        SetUp();
        prefs().setDefaultOptionsTab(0);
        // The check box 19030 is the witness: it is valid in every row, so whether it gets stored
        // shows whether the page stored anything.
        std::deque<std::string> answers = {"check 19030", std::string(row.box) + " = " + row.text,
                                           "ok"};
        // A refused row needs two more answers, one for the message box and one to leave the
        // dialog.
        if (row.message)
            answers.insert(answers.end(), {"ok", "cancel"});
        const std::string out = run(answers, row.message ? IDCANCEL : IDOK);
        if (row.message)
        {
            EXPECT_TRUE(shows(out, std::string("[Invalid input] ") + row.message))
                << row.why << out;
            EXPECT_TRUE(shows(out, std::string("> ") + row.box)) << row.why;
            // The flag stays off even when the refused number is the last one tested, so no value
            // is stored ahead of the tests.
            EXPECT_FALSE(prefs().flipYZ()) << row.why;
        }
        else
            EXPECT_TRUE(prefs().flipYZ()) << row.why << out;
    }
}

TEST_F(OptionsDialog, GeometryPageShowsDegreesAndStoresRadians)
{
    prefs().setDefaultOptionsTab(0);
    const std::string out = run({"19023 = 45", "select 19035 2", "ok"}, IDOK);
    // SetUp stored a third of pi, which the page shows as 60 degrees; the up-down control starts
    // at the same number.
    EXPECT_TRUE(shows(out, "19023 Crease angle (degrees):    edit    \"60\"")) << out;
    EXPECT_TRUE(shows(out, "19025                            updown  60 (0..180)")) << out;
    // 45 degrees come back as a quarter of pi, about 0.785.
    EXPECT_DOUBLE_EQ(prefs().creaseAngle(), 45 * kPi / 180);
    // Position 2 of the radio group that begins at 19035 is the third button, the extents.
    EXPECT_EQ(prefs().transformationType(), LumoraPreferences::kTransformExtents);
}

// The names `lumora options` takes are controls of their page's template, each once.
TEST_F(OptionsDialog, NamedControlsAreOnTheirPages)
{
    // In tab order, so that the loop index fits both this array and optionsPageControls.
    const UINT pages[] = {GeometryPageIds::kTemplate, FormatPageIds::kTemplate,
                          AdvancedPageIds::kTemplate};
    for (int tab = 0; tab < 3; ++tab)
    {
        const DialogTemplate* page = AfxFindDialogTemplate(pages[tab]);
        ASSERT_NE(page, nullptr) << tab;
        // Ids have to be unique within one page only, so the set starts empty for each tab.
        std::set<int> ids;
        for (const NamedControl& control : optionsPageControls(tab))
        {
            EXPECT_NE(page->control(control.id), nullptr) << control.name;
            EXPECT_TRUE(ids.insert(control.id).second) << control.name;
            EXPECT_EQ(optionsPageControlId(tab, control.name), control.id);
        }
    }
    // The name exists, but on page 1; asking page 0 for it must find nothing.
    EXPECT_EQ(optionsPageControlId(0, "entityPrefix"), 0);
}

// The drawing's 2D content: three check boxes of the Geometry page, read and stored by it.
TEST_F(OptionsDialog, GeometryPageSetsTheTwoDimensionalContent)
{
    prefs().setDefaultOptionsTab(0);
    // Switched on first, so that the "uncheck" step makes a real change.
    prefs().setExportFills(true);
    const std::string lines = std::to_string(GeometryPageIds::kExportLines);
    const std::string fills = std::to_string(GeometryPageIds::kExportFills);
    const std::string text = std::to_string(GeometryPageIds::kExportText);
    // Two ways to set a check box are used: the check and uncheck commands, and assigning 1 to its
    // id.
    const std::string out = run({"check " + lines, "uncheck " + fills, text + " = 1", "ok"}, IDOK);
    EXPECT_TRUE(shows(out, fills + " Filled areas as faces")) << out;
    EXPECT_TRUE(prefs().exportLines());
    EXPECT_FALSE(prefs().exportFills());
    EXPECT_TRUE(prefs().exportText());
    // SetUp does not touch these two options, so they are switched off again for the tests that
    // follow.
    prefs().setExportLines(false);
    prefs().setExportText(false);
}

TEST_F(OptionsDialog, UpDownStepsByOneWithinItsRange)
{
    prefs().setDefaultOptionsTab(0);
    // 181 is beyond the range 0 to 180 and is rejected with a message in the output; the dialog
    // stays usable and takes 180.
    const std::string out = run({"slide 19025 181", "slide 19025 180", "ok"}, IDOK);
    EXPECT_TRUE(shows(out, "! control 19025 cannot take 181 now"));
    // The up-down control and its edit box work together: the slide alone changed the stored angle
    // to 180 degrees, which is pi.
    EXPECT_DOUBLE_EQ(prefs().creaseAngle(), kPi);
}

TEST_F(OptionsDialog, PresetMenuFillsTheScaleBox)
{
    prefs().setDefaultOptionsTab(0);
    // The menu lists 1, 10, 100, 1000, then 0.1, 0.01, 0.001.
    std::string out = run({"click 19040", "7", "ok"}, IDOK);
    // Menu answers count from 1, so 7 is the last entry, 0.001, and 4 further down is 1000.
    EXPECT_TRUE(shows(out, "19032 Scale factor:              edit    \"0.001\"")) << out;
    EXPECT_DOUBLE_EQ(prefs().scaleFactor(), 0.001);
    run({"click 19040", "4", "ok"}, IDOK);
    EXPECT_DOUBLE_EQ(prefs().scaleFactor(), 1000);
    // Closing the menu without a choice leaves the typed 2.5 in the box.
    run({"19032 = 2.5", "click 19040", "cancel", "ok"}, IDOK);
    EXPECT_DOUBLE_EQ(prefs().scaleFactor(), 2.5);
    // Each menu opened above, chosen from or cancelled, has been destroyed again.
    EXPECT_EQ(liveMenuCount(), 0);
}

TEST_F(OptionsDialog, AdvancedPageStoresColoursOnlyWithTheBackground)
{
    prefs().setDefaultOptionsTab(2);
    // The second answer goes to the colour dialog that the click opens. The background is off in
    // this run.
    std::string out = run({"click 19035", "10,20,30", "ok"}, IDOK);
    // The swatch shows the new colour in red, green, blue order: 10, 20, 30 is 0A, 14, 1E.
    EXPECT_TRUE(shows(out, "19035 Sky colour:                colour  #0A141E = 10,20,30")) << out;
    // With the background off, OK leaves the stored sky colour as it was, although the swatch had
    // changed.
    EXPECT_EQ(prefs().skyColor(), 0xD98362u);

    // The sky colour is chosen, the ground colour's dialog is cancelled, and the background is
    // then switched on, which lets the colours be stored.
    run({"click 19035", "10,20,30", "click 19036", "cancel", "check 19028", "ok"}, IDOK);
    EXPECT_EQ(prefs().skyColor(), RGB(10, 20, 30));
    // A cancelled colour dialog keeps the old colour, so the ground is stored unchanged.
    EXPECT_EQ(prefs().groundColor(), 0x38CE31u);
    EXPECT_TRUE(prefs().isBackgroundEnabled());

    // The first box is cleared and then checked, and the last state counts. The other two start
    // checked from SetUp and end cleared.
    run({"uncheck 19029", "check 19029", "uncheck 19030", "uncheck 19008", "ok"}, IDOK);
    EXPECT_TRUE(prefs().reuseMaterial());
    EXPECT_FALSE(prefs().saveDefaultViewpoint());
    EXPECT_FALSE(prefs().includeHyperlinkInfo());
}
} // namespace
