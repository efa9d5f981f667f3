/*
 * Checks the settings service from outside: which stored values it takes, what it writes on
 * deletion, and which calls stop the host. The access class resets the service's statics, so that
 * each test, and each round of a table loop, starts like a freshly loaded module. The fixture adds
 * a registry kept in a text file: a test writes that file, calls load(), and reads the file again
 * after the last unregistration. Tables of cases carry most of the detail, with settings compared
 * as text through kSettings.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <functional>
#include <map>
#include <numbers>
#include <string>

#include "host/rx/AcRxClass.h"
#include "host/rx/AcRxDictionary.h"
#include "host/rx/acrxAbort.h"
#include "host/win/RegistryFileTestScope.h"
#include "host/win/WideText.h"
#include "prefs/LumoraPreferences.h"

// The service's statics live as long as the module stays loaded; tests put them back in the state
// of a freshly loaded module.
class LumoraPreferencesTestAccess
{
  public:
    static LumoraPreferences* instance() { return LumoraPreferences::m_pInstance; }
    static bool wasDestroyed() { return LumoraPreferences::m_bWasAlreadyDestroyed; }
    // Produces a state that registering and unregistering do not reach: the flag set while the
    // instance is still there. The case for getInstance() with a destroyed instance needs it.
    static void markDestroyed() { LumoraPreferences::m_bWasAlreadyDestroyed = true; }

    // No instance, nothing destroyed, no service entry and no class descriptor, as after the module
    // was unloaded and loaded again. An instance still registered must be unregistered first.
    static void simulateReload()
    {
        // Only forgets the pointer. An instance still alive here would be neither saved nor
        // deleted, and nothing could reach it through the service any more.
        LumoraPreferences::m_pInstance = nullptr;
        LumoraPreferences::m_bWasAlreadyDestroyed = false;
        if (AcRxDictionary* services = acrxServiceDictionary())
            services->remove(LumoraPreferences::m_lpName);
        // The descriptor is looked up in the dictionary rather than taken from gpDesc, so it is
        // found even when a test has set gpDesc to null. gpDesc must be cleared afterwards, or
        // desc() would go on returning the deleted descriptor.
        if (AcRxDictionary* classes = acrxClassDictionary())
            deleteAcRxClass(AcRxClass::cast(classes->at(L"LumoraPreferences")));
        LumoraPreferences::gpDesc = nullptr;
    }
};

namespace
{
using Access = LumoraPreferencesTestAccess;

// The heading of the settings key. Value lines written after it belong to that key, so it ends
// with a line break.
const std::string kSettingsKeyLine =
    "[HKEY_CURRENT_USER\\Software\\Morvel\\Lumora\\3.0\\Settings]\n";
const std::string kHead = "Windows Registry Editor Version 5.00\n\n";

// Without a precision, std::to_chars gives the shortest text that reads back as the same double,
// so two different doubles never compare equal as text. It writes no terminator, hence the end
// taken from the result; 64 characters are enough for any double.
std::string decimal(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// UTF-8 lets wide settings be compared with the narrow strings of the tables and printed in
// failure messages.
std::string text(const wchar_t* value)
{
    return wideToUtf8(value);
}

// Each setting as text, by getter name, so that tables can say what they expect.
const std::map<std::string, std::function<std::string(const LumoraPreferences&)>> kSettings = {
    {"entityPrefix", [](const LumoraPreferences& p) { return text(p.entityPrefix()); }},
    {"lastDir", [](const LumoraPreferences& p) { return text(p.lastDir()); }},
    {"layerPrefix", [](const LumoraPreferences& p) { return text(p.layerPrefix()); }},
    {"flipYZ", [](const LumoraPreferences& p) { return std::to_string(p.flipYZ()); }},
    {"includeHyperlinkInfo",
     [](const LumoraPreferences& p) { return std::to_string(p.includeHyperlinkInfo()); }},
    {"isBackgroundEnabled",
     [](const LumoraPreferences& p) { return std::to_string(p.isBackgroundEnabled()); }},
    {"reuseMaterial", [](const LumoraPreferences& p) { return std::to_string(p.reuseMaterial()); }},
    {"indentType", [](const LumoraPreferences& p) { return std::to_string(p.indentType()); }},
    {"compression", [](const LumoraPreferences& p) { return std::to_string(p.compression()); }},
    {"indentSize", [](const LumoraPreferences& p) { return std::to_string(p.indentSize()); }},
    {"creaseAngle", [](const LumoraPreferences& p) { return decimal(p.creaseAngle()); }},
    {"transformationType",
     [](const LumoraPreferences& p) { return std::to_string(p.transformationType()); }},
    {"scaleFactor", [](const LumoraPreferences& p) { return decimal(p.scaleFactor()); }},
    {"decimalPlaces", [](const LumoraPreferences& p) { return std::to_string(p.decimalPlaces()); }},
    {"saveDefaultViewpoint",
     [](const LumoraPreferences& p) { return std::to_string(p.saveDefaultViewpoint()); }},
    {"saveStandardViewpoints",
     [](const LumoraPreferences& p) { return std::to_string(p.saveStandardViewpoints()); }},
    {"saveViewsAsViewpoints",
     [](const LumoraPreferences& p) { return std::to_string(p.saveViewsAsViewpoints()); }},
    {"groundColor", [](const LumoraPreferences& p) { return std::to_string(p.groundColor()); }},
    {"skyColor", [](const LumoraPreferences& p) { return std::to_string(p.skyColor()); }},
    {"defaultOptionsTab",
     [](const LumoraPreferences& p) { return std::to_string(p.defaultOptionsTab()); }},
    {"entityNameFlags",
     [](const LumoraPreferences& p) { return std::to_string(p.entityNameFlags()); }},
    {"modelNameType", [](const LumoraPreferences& p) { return std::to_string(p.modelNameType()); }},
    {"customModelName", [](const LumoraPreferences& p) { return text(p.customModelName()); }},
};

// Every name here must also be in kSettings, because at() throws for an unknown one. Colours
// appear in decimal: 0x38CE31 is 56 * 65536 + 206 * 256 + 49 = 3722801. The crease angle is pi/3
// in its shortest exact form, one digit longer than the text the service stores.
const std::map<std::string, std::string> kDefaults = {
    {"entityPrefix", "ACAD"},
    {"lastDir", ""},
    {"layerPrefix", "ACAD"},
    {"flipYZ", "0"},
    {"includeHyperlinkInfo", "1"},
    {"isBackgroundEnabled", "0"},
    {"reuseMaterial", "0"},
    {"indentType", "1"},
    {"compression", "0"},
    {"indentSize", "1"},
    {"creaseAngle", "1.0471975511965976"},
    {"transformationType", "0"},
    {"scaleFactor", "1"},
    {"decimalPlaces", "4"},
    {"saveDefaultViewpoint", "1"},
    {"saveStandardViewpoints", "0"},
    {"saveViewsAsViewpoints", "0"},
    {"groundColor", "3722801"},
    {"skyColor", "14254946"},
    {"defaultOptionsTab", "0"},
    {"entityNameFlags", "7"},
    {"modelNameType", "0"},
    {"customModelName", "MODEL"},
};

// The file the service writes for default settings: every stored value, in its order.
const std::string kDefaultFile = kHead + kSettingsKeyLine +
                                 "\"EntityPrefix\"=\"ACAD\"\n"
                                 "\"LayerPrefix\"=\"ACAD\"\n"
                                 "\"EntityNameFlags\"=dword:00000007\n"
                                 "\"IncludeHyperlinkInfo\"=dword:00000001\n"
                                 "\"IndentSize\"=dword:00000001\n"
                                 "\"IndentType\"=dword:00000001\n"
                                 "\"Compression\"=dword:00000000\n"
                                 "\"CreaseAngle\"=\"1.047197551196598\"\n"
                                 "\"FlipYZ\"=dword:00000000\n"
                                 "\"ScaleFactor\"=\"1\"\n"
                                 "\"TransformationType\"=dword:00000000\n"
                                 "\"LastDir\"=\"\"\n"
                                 "\"DecimalPlaces\"=dword:00000004\n"
                                 "\"ColorGround\"=dword:0038ce31\n"
                                 "\"ColorSky\"=dword:00d98362\n"
                                 "\"BackgroundEnabled\"=dword:00000000\n"
                                 "\"ReuseMaterial\"=dword:00000000\n"
                                 "\"SaveDefaultViewpoint\"=dword:00000001\n"
                                 "\"SaveStandardViewpoints\"=dword:00000000\n"
                                 "\"SaveViewsAsViewpoints\"=dword:00000000\n"
                                 "\"ExportLines\"=dword:00000000\n"
                                 "\"ExportFills\"=dword:00000000\n"
                                 "\"ExportText\"=dword:00000000\n"
                                 "\"DefaultOptionsTab\"=dword:00000000\n";

// Every test starts as a freshly loaded module with its own registry file.
class Preferences : public testing::Test
{
  protected:
    // Resets before the test as well as after it, so a test does not depend on how the previous
    // one ended.
    void SetUp() override { Access::simulateReload(); }
    void TearDown() override
    {
        // A test may leave several dependencies, and each call removes one; the loop runs until
        // the last one deletes the instance. It must not go on once the destroyed flag is set,
        // since unregisterService() would then abort the whole test program.
        while (Access::instance() != nullptr && !Access::wasDestroyed())
            LumoraPreferences::unregisterService();
        Access::simulateReload();
    }

    // The settings key holding `lines`.
    void store(const std::string& lines) const { registry.write(kHead + kSettingsKeyLine + lines); }

    // Loads the settings as the module's start does.
    static LumoraPreferences& load()
    {
        // Each call adds a dependency, so a test that calls load() twice must unregister twice
        // before anything is saved. The file has to be written first, because values are read only
        // when the instance is created.
        EXPECT_EQ(LumoraPreferences::registerService(), Acad::eOk);
        return *LumoraPreferences::getInstance();
    }

    // Unloads (saving) and loads the module again.
    static LumoraPreferences& reload()
    {
        // Saves and deletes only when this removes the last dependency, so exactly one load() may
        // be outstanding. References to the old instance dangle afterwards; tests must use the
        // returned one.
        LumoraPreferences::unregisterService();
        Access::simulateReload();
        return load();
    }

    // As a member of the fixture it is constructed before SetUp() and destroyed after TearDown(),
    // so a save triggered by the cleanup still goes to the test's own registry file.
    RegistryFileTestScope registry;
};

using PreferencesDeathTest = Preferences;

TEST_F(Preferences, DefaultsStandWithoutKeyOrValues)
{
    // Two ways of having nothing stored: an empty file without the key, and a key without values.
    for (const std::string& file : {std::string(), kHead + kSettingsKeyLine})
    {
        registry.write(file);
        const LumoraPreferences& preferences = load();
        for (const auto& [name, expected] : kDefaults)
            EXPECT_EQ(kSettings.at(name)(preferences), expected) << name << " in file:\n" << file;
        // Repeats the check on the number itself, to the last bit, independently of the conversion
        // to text.
        EXPECT_EQ(preferences.creaseAngle(), 1.0471975511965976);
        LumoraPreferences::unregisterService();
        // Unregistering has set the destroyed flag, so without this reset the next round's
        // registerService() would abort.
        Access::simulateReload();
    }
}

TEST_F(Preferences, SavingCreatesTheKeyAndWritesEveryValueInOrder)
{
    load();
    LumoraPreferences::unregisterService();
    // Comparing the whole file checks the names, types, order and number format together. A
    // setting added to save() must therefore be added to kDefaultFile at the same position.
    EXPECT_EQ(registry.read(), kDefaultFile);
}

// One stored value and the setting it leaves.
struct StoredCase
{
    // The reason is printed when the case fails. The setting must be a key of kSettings, and the
    // expected value is written the way that getter's entry formats it.
    const char* why;
    std::string line;
    std::string setting;
    std::string expected;
};

// The fill constructor of std::string repeats a single char, while one clef takes four bytes in
// UTF-8.
std::string repeated(std::string_view piece, size_t count)
{
    std::string all;
    for (size_t at = 0; at < count; ++at)
        all += piece;
    return all;
}

const std::string kClef = "\xF0\x9D\x84\x9E"; // U+1D11E: two UTF-16 units

// For a rejected value the expected text is the default. In the hex forms the bytes are UTF-16
// with the low byte first: 25,00,58,00,25,00,00,00 is %X% with its terminator, and in the
// multi-string 41,00,00,00 is A with its terminator, followed by B. Length cases come in pairs
// around the limit: 259 characters and a terminator fill 260 units, and one more character loses
// the value.
const StoredCase kStoredCases[] = {
    {.why = "Compression above 2 rejected",
     .line = "\"Compression\"=dword:00000003",
     .setting = "compression",
     .expected = "0"},
    {.why = "Compression 2 is best gzip",
     .line = "\"Compression\"=dword:00000002",
     .setting = "compression",
     .expected = "2"},
    {.why = "DecimalPlaces 16 taken",
     .line = "\"DecimalPlaces\"=dword:00000010",
     .setting = "decimalPlaces",
     .expected = "16"},
    {.why = "DecimalPlaces 17 rejected",
     .line = "\"DecimalPlaces\"=dword:00000011",
     .setting = "decimalPlaces",
     .expected = "4"},
    {.why = "DecimalPlaces -1 is a large unsigned number",
     .line = "\"DecimalPlaces\"=dword:ffffffff",
     .setting = "decimalPlaces",
     .expected = "4"},
    {.why = "other numbers have no range check",
     .line = "\"IndentSize\"=dword:ffffffff",
     .setting = "indentSize",
     .expected = "-1"},
    {.why = "enumerations have no range check",
     .line = "\"TransformationType\"=dword:00000005",
     .setting = "transformationType",
     .expected = "5"},
    {.why = "colours as stored",
     .line = "\"ColorSky\"=dword:00123456",
     .setting = "skyColor",
     .expected = "1193046"},
    {.why = "any non-zero number is true",
     .line = "\"FlipYZ\"=dword:00000002",
     .setting = "flipYZ",
     .expected = "1"},
    {.why = "a flag stored as text is ignored",
     .line = "\"FlipYZ\"=\"1\"",
     .setting = "flipYZ",
     .expected = "0"},
    {.why = "a DWORD of three bytes is ignored",
     .line = "\"ReuseMaterial\"=hex(4):01,00,00",
     .setting = "reuseMaterial",
     .expected = "0"},
    {.why = "flags without setter read",
     .line = "\"SaveViewsAsViewpoints\"=dword:00000001",
     .setting = "saveViewsAsViewpoints",
     .expected = "1"},
    {.why = "no number in the text gives 0",
     .line = "\"CreaseAngle\"=\"abc\"",
     .setting = "creaseAngle",
     .expected = "0"},
    {.why = "the numeric prefix counts",
     .line = "\"CreaseAngle\"=\"0.5rad\"",
     .setting = "creaseAngle",
     .expected = "0.5"},
    {.why = "leading blanks skipped, exponent read",
     .line = "\"ScaleFactor\"=\"  2.5e3\"",
     .setting = "scaleFactor",
     .expected = "2500"},
    {.why = "a number stored as DWORD is not text",
     .line = "\"ScaleFactor\"=dword:00000002",
     .setting = "scaleFactor",
     .expected = "1"},
    {.why = "expandable text taken unexpanded",
     .line = "\"EntityPrefix\"=hex(2):25,00,58,00,25,00,00,00",
     .setting = "entityPrefix",
     .expected = "%X%"},
    {.why = "first string of a multi-string",
     .line = "\"LayerPrefix\"=hex(7):41,00,00,00,42,00,00,00,00,00",
     .setting = "layerPrefix",
     .expected = "A"},
    {.why = "text without terminator rejected",
     .line = "\"EntityPrefix\"=hex(1):41,00",
     .setting = "entityPrefix",
     .expected = "ACAD"},
    {.why = "odd byte count rejected",
     .line = "\"EntityPrefix\"=hex(1):41,00,00",
     .setting = "entityPrefix",
     .expected = "ACAD"},
    {.why = "no data at all is the empty text",
     .line = "\"EntityPrefix\"=hex(1):",
     .setting = "entityPrefix",
     .expected = ""},
    {.why = "binary is not text",
     .line = "\"EntityPrefix\"=hex:41,00,00,00",
     .setting = "entityPrefix",
     .expected = "ACAD"},
    {.why = "LastDir of 259 characters fits 260 with its terminator",
     .line = "\"LastDir\"=\"" + std::string(259, 'd') + "\"",
     .setting = "lastDir",
     .expected = std::string(259, 'd')},
    {.why = "LastDir of 260 characters does not fit",
     .line = "\"LastDir\"=\"" + std::string(260, 'd') + "\"",
     .setting = "lastDir",
     .expected = ""},
    {.why = "buffers count UTF-16 units: 129 clefs are 258 units",
     .line = "\"LastDir\"=\"" + repeated(kClef, 129) + "\"",
     .setting = "lastDir",
     .expected = repeated(kClef, 129)},
    {.why = "130 clefs are 260 units, too many with the terminator",
     .line = "\"LastDir\"=\"" + repeated(kClef, 130) + "\"",
     .setting = "lastDir",
     .expected = ""},
    {.why = "EntityPrefix of 1023 characters fits 1024",
     .line = "\"EntityPrefix\"=\"" + std::string(1023, 'e') + "\"",
     .setting = "entityPrefix",
     .expected = std::string(1023, 'e')},
    {.why = "EntityPrefix of 1024 characters does not",
     .line = "\"EntityPrefix\"=\"" + std::string(1024, 'e') + "\"",
     .setting = "entityPrefix",
     .expected = "ACAD"},
    {.why = "value names compare without case",
     .line = "\"entityprefix\"=\"lower\"",
     .setting = "entityPrefix",
     .expected = "lower"},
};

TEST_F(Preferences, StoredValuesAreTakenOrRejected)
{
    for (const StoredCase& c : kStoredCases)
    {
        // Writes a complete file with this one value, so the settings saved at the end of the
        // previous round do not leak into this one.
        store(c.line + "\n");
        EXPECT_EQ(kSettings.at(c.setting)(load()), c.expected) << c.why;
        LumoraPreferences::unregisterService();
        Access::simulateReload();
    }
}

TEST_F(Preferences, SavedValuesAreNormalised)
{
    // One value that is taken but stored in another form, and one that is rejected. 2 becomes true
    // and is saved as 1; compression 3 is above the limit of 2, so the default 0 stays in force
    // and replaces it in the registry.
    store("\"FlipYZ\"=dword:00000002\n\"Compression\"=dword:00000003\n");
    load();
    LumoraPreferences::unregisterService();
    const std::string saved = registry.read();
    EXPECT_NE(saved.find("\"FlipYZ\"=dword:00000001\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"Compression\"=dword:00000000\n"), std::string::npos) << saved;
}

// Holds the stored text and the value read back separately from the angle that was set, since the
// two numbers may differ.
struct AngleCase
{
    const char* why;
    double angle;
    std::string stored;
    double loaded;
};

const AngleCase kAngleCases[] = {
    {.why = "16 digits lose the last bits of pi/3",
     .angle = std::numbers::pi / 3,
     .stored = "1.047197551196598",
     .loaded = 1.047197551196598},
    {.why = "0.1 comes back exactly", .angle = 0.1, .stored = "0.1", .loaded = 0.1},
    {.why = "2.5 comes back exactly", .angle = 2.5, .stored = "2.5", .loaded = 2.5},
};

TEST_F(Preferences, CreaseAngleIsStoredWith16Digits)
{
    for (const AngleCase& c : kAngleCases)
    {
        load().setCreaseAngle(c.angle);
        // The unregistration inside reload() writes the angle and the following load reads it.
        // Loading writes nothing, so the file checked next is still the one from that save.
        const double loaded = reload().creaseAngle();
        EXPECT_NE(registry.read().find("\"CreaseAngle\"=\"" + c.stored + "\"\n"), std::string::npos)
            << c.why;
        EXPECT_EQ(loaded, c.loaded) << c.why;
        LumoraPreferences::unregisterService();
        Access::simulateReload();
    }
    // Makes sure that the first case shows a loss at all: if the 16-digit text gave the same
    // double as pi/3, its expected value would prove nothing.
    EXPECT_NE(1.047197551196598, std::numbers::pi / 3);
}

TEST_F(Preferences, ChangedSettingsSurviveAReload)
{
    LumoraPreferences& changed = load();
    // The text contains quotes and a letter outside ASCII, the folder has backslashes and a
    // character of two UTF-16 units, so the values must survive escaping and encoding on the way
    // out and back.
    changed.setEntityPrefix(L"Wände \"A\"");
    changed.setLastDir(L"C:\\Drawings\\𝄞");
    changed.setDecimalPlaces(9);
    changed.setSkyColor(0x010203);
    changed.setIsBackgroundEnabled(true);
    // The variable above refers to the deleted instance from here on.
    const LumoraPreferences& loaded = reload();
    EXPECT_STREQ(loaded.entityPrefix(), L"Wände \"A\"");
    EXPECT_STREQ(loaded.lastDir(), L"C:\\Drawings\\𝄞");
    EXPECT_EQ(loaded.decimalPlaces(), 9);
    EXPECT_EQ(loaded.skyColor(), 0x010203u);
    EXPECT_TRUE(loaded.isBackgroundEnabled());
}

TEST_F(Preferences, ModelNameSettingsAreForgottenAfterReload)
{
    LumoraPreferences& changed = load();
    changed.setModelNameType(LumoraPreferences::kModelNameCustom);
    changed.setCustomModelName(L"Tower");
    const LumoraPreferences& loaded = reload();
    EXPECT_EQ(loaded.modelNameType(), LumoraPreferences::kModelNameFromDrawing);
    EXPECT_STREQ(loaded.customModelName(), L"MODEL");
    // Shows that the name was never written, and not merely ignored on loading.
    EXPECT_EQ(registry.read().find("Tower"), std::string::npos);
}

TEST_F(Preferences, OnlyTheLastUnregistrationSavesAndDeletes)
{
    // Two registrations stand for two users of the service; both get the same object.
    LumoraPreferences& first = load();
    LumoraPreferences& second = load();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(acrxServiceDictionary()->at(L"LumoraPreferences"), &first);
    first.setEntityPrefix(L"KEPT");

    LumoraPreferences::unregisterService();
    EXPECT_EQ(LumoraPreferences::getInstance(), &first);
    // The registry file is still empty here, although a setting has changed, because only the
    // destructor saves.
    EXPECT_EQ(registry.read(), "") << "not saved while a dependency remains";

    LumoraPreferences::unregisterService();
    // The reference taken at the start is invalid now, so the checks go through the statics, the
    // dictionary and the file.
    EXPECT_TRUE(Access::wasDestroyed());
    EXPECT_EQ(Access::instance(), nullptr);
    EXPECT_EQ(acrxServiceDictionary()->at(L"LumoraPreferences"), nullptr);
    EXPECT_NE(registry.read().find("\"EntityPrefix\"=\"KEPT\""), std::string::npos);
}

TEST_F(Preferences, RegisteringAgainAfterTheEntryWentMissingKeepsTheInstance)
{
    LumoraPreferences& first = load();
    first.setEntityPrefix(L"FIRST");
    // Simulates the entry being taken out while the instance lives. The next registration must
    // enter the same object again rather than create a second one with default settings.
    acrxServiceDictionary()->remove(L"LumoraPreferences");

    EXPECT_EQ(&load(), &first);
    EXPECT_EQ(acrxServiceDictionary()->at(L"LumoraPreferences"), &first);
    // Two loads counted two dependencies, although the entry was missing in between; the changed
    // prefix is saved only by the second call.
    LumoraPreferences::unregisterService();
    LumoraPreferences::unregisterService();
    EXPECT_NE(registry.read().find("\"EntityPrefix\"=\"FIRST\""), std::string::npos);
}

TEST_F(Preferences, DeletingACopyLeavesTheServiceAlone)
{
    LumoraPreferences& service = load();
    service.setCustomModelName(L"Copied");
    auto* copy = new LumoraPreferences(service);
    EXPECT_STREQ(copy->customModelName(), L"Copied");
    // The service itself has one dependency at this point. The copy starts at none, because only
    // the settings are copied.
    EXPECT_EQ(copy->dependencyCount(), 0);
    copy->setEntityPrefix(L"COPY");
    // The destructor of LumoraPreferences is private, so the copy is deleted through its base
    // class, whose virtual destructor leads to the right one.
    delete static_cast<AcRxObject*>(copy);

    EXPECT_FALSE(Access::wasDestroyed());
    EXPECT_EQ(LumoraPreferences::getInstance(), &service);
    // The copy's changed prefix must not reach the registry; a save from its destructor would have
    // filled the file.
    EXPECT_EQ(registry.read(), "");
}

TEST_F(Preferences, WithoutServiceDictionaryNothingIsRegistered)
{
    AcRxObject* services = acrxSysRegistry()->remove(ACRX_SERVICE_DICTIONARY);
    // Pins the number behind eNullObjectPointer, the status that registerService() returns here.
    EXPECT_EQ(LumoraPreferences::registerService(), 15);
    EXPECT_EQ(Access::instance(), nullptr);
    // Put back before the test ends, because later registrations, in this and other tests, need
    // the dictionary.
    acrxSysRegistry()->atPut(ACRX_SERVICE_DICTIONARY, services);
}

TEST_F(Preferences, UnwritableRegistryLosesTheSettingsQuietly)
{
    // An ordinary file takes the place of a folder, so the registry path set on the next line lies
    // below something that cannot contain files, and saving must fail.
    RegistryFileTestScope::writeFile(registry.folder() + "/file", "");
    registry.use(registry.folder() + "/file/registry.reg");
    // Keeps whatever the failed save prints to the error stream out of the test output.
    testing::internal::CaptureStderr();
    load().setEntityPrefix(L"LOST");
    LumoraPreferences::unregisterService();
    testing::internal::GetCapturedStderr();
    // The failure does not stop the deletion: the service ends normally, and the next load finds
    // only defaults.
    EXPECT_TRUE(Access::wasDestroyed());
    Access::simulateReload();
    EXPECT_STREQ(load().entityPrefix(), L"ACAD");
}

TEST_F(Preferences, RunTimeClassExistsOnlyAfterRxInit)
{
    LumoraPreferences& service = load();
    // Registering the service does not register its class. Until rxInit() has run, isA() has no
    // descriptor to return, and cast() refuses even the real instance.
    EXPECT_EQ(LumoraPreferences::desc(), nullptr);
    EXPECT_EQ(service.isA(), nullptr);
    EXPECT_EQ(LumoraPreferences::cast(&service), nullptr);

    LumoraPreferences::rxInit();
    AcRxClass* descriptor = LumoraPreferences::desc();
    ASSERT_NE(descriptor, nullptr);
    EXPECT_STREQ(descriptor->name(), L"LumoraPreferences");
    EXPECT_EQ(descriptor->myParent(), AcRxService::desc());
    EXPECT_EQ(service.isA(), descriptor);
    EXPECT_EQ(LumoraPreferences::cast(&service), &service);
    EXPECT_EQ(LumoraPreferences::cast(nullptr), nullptr);
    AcRxService other;
    // An object of the parent class has a descriptor, but not one derived from this class.
    EXPECT_EQ(LumoraPreferences::cast(&other), nullptr);
    EXPECT_TRUE(service.isKindOf(AcRxService::desc()));

    // The dictionary entry is the cached descriptor itself, which is the case where rxInit()
    // returns early.
    LumoraPreferences::rxInit();
    EXPECT_EQ(LumoraPreferences::desc(), descriptor) << "a second rxInit keeps the descriptor";

    // desc() finds a descriptor another module registered.
    LumoraPreferences::gpDesc = nullptr;
    // With the cache empty, the result can only come from the class dictionary.
    EXPECT_EQ(LumoraPreferences::desc(), descriptor);
}

// The calls are plain function pointers, which lambdas convert to only when they capture nothing,
// so each case sets up all it needs itself. The message is a regular expression, hence the escaped
// parentheses in the table.
struct FatalCase
{
    const char* why;
    void (*call)();
    const char* message;
};

// The cases follow the checks in the service. After a normal deletion getInstance() reports a null
// pointer, because the pointer is cleared and tested before the flag; only markDestroyed() brings
// out its other message. In the last case the first rxInit() fills gpDesc, atPut() puts another
// descriptor under the same name, and the second rxInit() finds that the two differ.
const FatalCase kFatalCases[] = {
    {.why = "registration after deletion",
     .call =
         []
     {
         LumoraPreferences::registerService();
         LumoraPreferences::unregisterService();
         LumoraPreferences::registerService();
     },
     .message = "registerService\\(\\): Was already destroyed"},
    {.why = "unregistration after deletion",
     .call =
         []
     {
         LumoraPreferences::registerService();
         LumoraPreferences::unregisterService();
         LumoraPreferences::unregisterService();
     },
     .message = "unRegisterService\\(\\): Was already destroyed"},
    {.why = "access before registration",
     .call = [] { LumoraPreferences::getInstance(); },
     .message = "getInstance\\(\\): Null pointer"},
    {.why = "access after deletion finds no instance",
     .call =
         []
     {
         LumoraPreferences::registerService();
         LumoraPreferences::unregisterService();
         LumoraPreferences::getInstance();
     },
     .message = "getInstance\\(\\): Null pointer"},
    {.why = "access to an instance marked destroyed",
     .call =
         []
     {
         LumoraPreferences::registerService();
         Access::markDestroyed();
         LumoraPreferences::getInstance();
     },
     .message = "getInstance\\(\\): Was already destroyed"},
    {.why = "access after a registration without service dictionary",
     .call =
         []
     {
         acrxSysRegistry()->remove(ACRX_SERVICE_DICTIONARY);
         LumoraPreferences::registerService();
         LumoraPreferences::getInstance();
     },
     .message = "getInstance\\(\\): Null pointer"},
    {.why = "another class took the name",
     .call =
         []
     {
         LumoraPreferences::rxInit();
         acrxClassDictionary()->atPut(
             L"LumoraPreferences",
             new AcRxClass(L"LumoraPreferences", L"AcRxObject", 0, nullptr, nullptr, nullptr));
         LumoraPreferences::rxInit();
     },
     .message = "Class mismatch"},
};

// EXPECT_EXIT runs each call in a child process and checks its exit status and error output.
// Removed dictionaries, set flags and live instances therefore stay in the child, and the loop
// needs no cleanup between cases.
TEST_F(PreferencesDeathTest, CallsOutsideTheLifecycleStopTheHost)
{
    for (const FatalCase& c : kFatalCases)
        EXPECT_EXIT(c.call(), testing::ExitedWithCode(kAcrxAbortExitStatus), c.message) << c.why;
}
} // namespace
