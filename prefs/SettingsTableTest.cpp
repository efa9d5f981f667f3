/*
 * Checks that the settings table agrees with itself, with the preferences service and with the
 * help written from it. A typed value passes through parseSettingText, settingAccepts and
 * storeSetting, and comes back through settingValue and settingText; the tests pin these steps
 * singly and as a round trip. The service is one shared instance, so a test that stores something
 * first creates a SettingsKept, which leaves the defaults in place for the test that compares
 * them. One help test also reads the built page at LUMORA_HELP_PAGE.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "prefs/PreferencesTestEnvironment.h"
#include "prefs/SettingsHelp.h"
#include "prefs/SettingsTable.h"

namespace
{
// The constant exists for its initialiser, which registers the environment before any test runs.
// Googletest takes ownership of the object, so nothing here may delete it.
const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new PreferencesTestEnvironment);

// The service must exist by the time of the call, so use this from test bodies and not from static
// initialisers, which run before googletest sets up the environment.
LumoraPreferences& prefs()
{
    return *LumoraPreferences::getInstance();
}

// The settings as they were, put back at the end of a test.
class SettingsKept
{
  public:
    SettingsKept()
    {
        for (const SettingInfo& info : settingsTable())
            m_values.push_back(settingValue(info, prefs()));
    }
    ~SettingsKept()
    {
        // Values were pushed in row order but are read back by the key's number, so the rows must
        // stand in the order of SettingKey. The destructor also runs when an ASSERT leaves the
        // test early.
        for (const SettingInfo& info : settingsTable())
            storeSetting(info, prefs(), m_values[static_cast<std::size_t>(info.key)]);
    }

  private:
    std::vector<SettingValue> m_values;
};

TEST(SettingsTable, EveryRowIsItsKeyAndEveryNameIsOnce)
{
    std::set<std::string> names;
    for (const SettingInfo& info : settingsTable())
    {
        // Compares addresses, not contents: both lookups must return the row inside the table
        // itself, not a copy or another row with equal fields.
        EXPECT_EQ(&settingInfo(info.key), &info) << info.name;
        // insert() reports false in `second` when the name is already in the set, which is how a
        // duplicate shows up.
        EXPECT_TRUE(names.insert(info.name).second) << info.name;
        EXPECT_EQ(findSetting(info.name), &info);
    }
    EXPECT_EQ(findSetting("nosuch"), nullptr);
}

// The defaults the table prints are the defaults the service starts with (a fresh registry file).
TEST(SettingsTable, DefaultsAreTheServicesDefaults)
{
    for (const SettingInfo& info : settingsTable())
    {
        SettingValue typed;
        // Only the success counts here; the parsed value is not used. The next check is stricter:
        // a switch default written as "1" would parse, but settingText prints "true", so the table
        // must hold the printed form.
        EXPECT_TRUE(parseSettingText(info, info.defaultValue, typed)) << info.name;
        EXPECT_EQ(settingText(info, settingValue(info, prefs())), info.defaultValue) << info.name;
    }
}

struct ParseCase
{
    const char* why;
    const char* name;
    const char* text;
    bool parses;
    // Compared only when `parses` is true, so the refused rows leave it at 0.
    double number = 0;
};

// These rows test the form of the text, not its range: "-1" parses for creaseAngle although
// settingAccepts refuses it later. The colour packs red into the low byte: 10 + 20 * 256 + 30 *
// 65536 = 1971210.
const ParseCase kParseCases[] = {
    {.why = "plain decimal", .name = "scaleFactor", .text = "2.5", .parses = true, .number = 2.5},
    {.why = "exponent", .name = "scaleFactor", .text = "1e3", .parses = true, .number = 1000},
    {.why = "negative", .name = "creaseAngle", .text = "-1", .parses = true, .number = -1},
    {.why = "not a number", .name = "creaseAngle", .text = "nan", .parses = false},
    {.why = "infinity", .name = "scaleFactor", .text = "inf", .parses = false},
    {.why = "overflow", .name = "scaleFactor", .text = "1e400", .parses = false},
    {.why = "hexadecimal", .name = "scaleFactor", .text = "0x10", .parses = false},
    {.why = "decimal comma", .name = "scaleFactor", .text = "2,5", .parses = false},
    {.why = "empty", .name = "creaseAngle", .text = "", .parses = false},
    {.why = "trailing garbage", .name = "creaseAngle", .text = "45deg", .parses = false},
    {.why = "leading blank", .name = "creaseAngle", .text = " 45", .parses = false},
    {.why = "whole number", .name = "decimalPlaces", .text = "16", .parses = true, .number = 16},
    {.why = "decimal for a whole", .name = "decimalPlaces", .text = "2.5", .parses = false},
    {.why = "hexadecimal whole", .name = "indentSize", .text = "0x3", .parses = false},
    {.why = "switch word", .name = "flipYZ", .text = "true", .parses = true, .number = 1},
    {.why = "switch number", .name = "exportLines", .text = "1", .parses = true, .number = 1},
    {.why = "no switch", .name = "exportText", .text = "maybe", .parses = false},
    {.why = "colour", .name = "skyColor", .text = "10,20,30", .parses = true, .number = 1971210},
    {.why = "colour part too big", .name = "skyColor", .text = "10,256,30", .parses = false},
    {.why = "colour of two parts", .name = "skyColor", .text = "10,20", .parses = false},
    {.why = "colour with garbage", .name = "skyColor", .text = "10,20,30x", .parses = false},
};

TEST(SettingsTable, ReadsOnlyPlainValues)
{
    for (const ParseCase& c : kParseCases)
    {
        // Fresh for each row, so a number left by an earlier row cannot make a later one pass.
        SettingValue value;
        const SettingInfo* info = findSetting(c.name);
        // ASSERT, not EXPECT, because the next line dereferences the pointer; a misspelt name in
        // the rows ends the test here.
        ASSERT_NE(info, nullptr) << c.name;
        EXPECT_EQ(parseSettingText(*info, c.text, value), c.parses) << c.why;
        if (c.parses)
        {
            EXPECT_EQ(value.number, c.number) << c.why;
        }
    }
}

TEST(SettingsTable, ChecksRefuseNanAndInfinitiesAndValuesOutOfRange)
{
    const SettingInfo& angle = settingInfo(SettingKey::kCreaseAngle);
    const SettingInfo& scale = settingInfo(SettingKey::kScaleFactor);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double ok : {0.0, 45.0, 180.0})
        EXPECT_TRUE(settingAccepts(angle, {ok, L""})) << ok;
    // Every ordered comparison with NaN is false, so a rule written as "below minimum or above
    // maximum" would let NaN through. The rule has to ask whether the value lies inside the range.
    for (double bad : {-0.1, 180.5, nan, inf, -inf})
        EXPECT_FALSE(settingAccepts(angle, {bad, L""})) << bad;
    EXPECT_TRUE(settingAccepts(scale, {0.001, L""}));
    // 1e-12 is positive but still refused, because the scale must exceed the host's point
    // tolerance and not just zero.
    for (double bad : {0.0, -2.0, 1e-12, nan, inf})
        EXPECT_FALSE(settingAccepts(scale, {bad, L""})) << bad;
    const SettingInfo& flags = settingInfo(SettingKey::kEntityNameFlags);
    // At least one bit must be set, and 15 is the sum of the four lowest bits (1 + 2 + 4 + 8), so
    // 16 is the first value past the range.
    EXPECT_FALSE(settingAccepts(flags, {0, L""}));
    EXPECT_TRUE(settingAccepts(flags, {15, L""}));
    EXPECT_FALSE(settingAccepts(flags, {16, L""}));
    const SettingInfo& prefix = settingInfo(SettingKey::kEntityPrefix);
    // For a text setting the number is ignored. Only the first character matters: "3D" fails, "W3"
    // passes, and an empty text has no leading digit to refuse.
    EXPECT_FALSE(settingAccepts(prefix, {0, L"3D"}));
    EXPECT_TRUE(settingAccepts(prefix, {0, L""}));
    EXPECT_TRUE(settingAccepts(prefix, {0, L"W3"}));
}

// What `lumora settings` prints, `settings set` takes back to the same stored value.
TEST(SettingsTable, PrintedValuesTypeBackToTheSameSetting)
{
    const SettingsKept kept;
    // The three values are chosen to be hard to print: an angle converted between radians and
    // degrees, 0.1, which has no exact binary form, and a colour that is typed as three parts.
    prefs().setCreaseAngle(1.047197551196598); // pi/3 after a save with 16 digits
    prefs().setScaleFactor(0.1);
    prefs().setSkyColor(0x1E140A);
    for (SettingKey key :
         {SettingKey::kCreaseAngle, SettingKey::kScaleFactor, SettingKey::kSkyColor})
    {
        const SettingInfo& info = settingInfo(key);
        const SettingValue before = settingValue(info, prefs());
        const std::string text = settingText(info, before);
        SettingValue typed;
        ASSERT_TRUE(parseSettingText(info, text, typed)) << text;
        storeSetting(info, prefs(), typed);
        // Exact equality on purpose: the printed text must carry enough digits to give back the
        // same double, or saving a printed value would shift the setting slightly.
        EXPECT_EQ(settingValue(info, prefs()).number, before.number) << info.name << " " << text;
    }
    EXPECT_EQ(settingText(settingInfo(SettingKey::kSkyColor),
                          settingValue(settingInfo(SettingKey::kSkyColor), prefs())),
              "10,20,30");
}

TEST(SettingsTable, CreaseAngleIsTypedInDegreesAndStoredInRadians)
{
    const SettingsKept kept;
    const SettingInfo& info = settingInfo(SettingKey::kCreaseAngle);
    storeSetting(info, prefs(), {45, L""});
    // 45 degrees is pi/4, about 0.785398. DOUBLE_EQ allows a few units in the last place here,
    // while the printed text must still come back as exactly "45", without digits left over from
    // the conversion.
    EXPECT_DOUBLE_EQ(prefs().creaseAngle(), 45 * std::numbers::pi / 180);
    EXPECT_EQ(settingText(info, settingValue(info, prefs())), "45");
}
} // namespace

namespace
{
// The help's table is written from this one: every setting has its row, markup escaped.
TEST(SettingsTable, HelpHasARowPerSetting)
{
    const std::string html = settingsHelpTable();
    for (const SettingInfo& info : settingsTable())
        EXPECT_NE(html.find("<tr><td><code>" + std::string(info.name) + "</code></td>"),
                  std::string::npos)
            << info.name;
    EXPECT_NE(html.find("<td>a number from 0 to 180 degrees</td>"), std::string::npos) << html;
}

// The help's text between the heading `heading` and the next heading.
std::string helpSection(const std::string& page, const std::string& heading)
{
    // The search for the end starts behind the heading, so the heading's own "<h" does not end the
    // section. Any tag that begins with "<h" does, whatever its level. For the last section `end`
    // is npos, and substr then runs to the end of the page.
    const std::size_t start = page.find(heading);
    if (start == std::string::npos)
        return {};
    const std::size_t end = page.find("<h", start + heading.size());
    return page.substr(start, end == std::string::npos ? end : end - start);
}

// The built help page's tables of the options pages are written from the table too: each page's
// section lists exactly the settings of that page, with their labels and defaults as the page
// shows them, so that no range or default is typed by hand.
TEST(SettingsTable, HelpPagesOfTheOptionsDialogAreWrittenFromIt)
{
    std::ifstream file(LUMORA_HELP_PAGE);
    ASSERT_TRUE(file) << LUMORA_HELP_PAGE;
    std::stringstream text;
    text << file.rdbuf();
    const std::string page = text.str();
    const char* const headings[] = {"<h3>Geometry</h3>", "<h3>Format</h3>", "<h3>Advanced</h3>"};
    for (int tab = 0; tab < 3; ++tab)
    {
        const std::string section = helpSection(page, headings[tab]);
        ASSERT_FALSE(section.empty()) << headings[tab];
        for (const SettingInfo& info : settingsTable())
        {
            const std::string row =
                std::string(info.dialogLabel) + "<br><code>" + info.name + "</code>";
            // Tests both directions at once: a setting of this tab must have its row, and a
            // setting of another tab must not. A setting with optionsTab -1 must therefore appear
            // in none of the three sections.
            EXPECT_EQ(section.find(row) != std::string::npos, info.optionsTab == tab)
                << headings[tab] << " " << info.name;
        }
    }
    const std::string format = helpSection(page, headings[1]);
    // Spot checks of how defaults are spelt out: a choice shows its index with the entry's name,
    // flags show their sum with the names of the set bits (7 is 1 + 2 + 4), and a switch reads on
    // or off.
    EXPECT_NE(format.find("<td><code>1</code> spaces</td>"), std::string::npos) << format;
    EXPECT_NE(format.find("<td><code>7</code> (class, handle, layer)</td>"), std::string::npos);
    EXPECT_NE(helpSection(page, headings[2]).find("<td>on or off</td><td>on</td>"),
              std::string::npos);
}

TEST(SettingsTable, HelpTemplateWithoutAPageMarkerIsRefused)
{
    std::string html;
    std::string error;
    // The markers for pages 0 and 1 are there, so the error must name the first one lacking, page
    // 2.
    EXPECT_FALSE(settingsHelpPage("<!-- settings table -->\n<!-- options page 0 -->\n"
                                  "<!-- options page 1 -->\n",
                                  html, error));
    EXPECT_EQ(error, "no line '<!-- options page 2 -->'");
    // This template lacks pages 0 to 2 as well, yet the error names page 7: an unknown page number
    // is reported ahead of the absent markers.
    EXPECT_FALSE(
        settingsHelpPage("<!-- settings table -->\n<!-- options page 7 -->\n", html, error));
    EXPECT_EQ(error, "'<!-- options page 7 -->' names a page without settings");
}
} // namespace
