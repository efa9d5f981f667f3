#pragma once
#include <span>
#include <string>
#include <string_view>

#include "prefs/LumoraPreferences.h"

// Every export setting once: its name as `lumora settings` prints it, its registry value, its
// type, default, range, the unit the user types it in, the rule that checks it with its refusal,
// and its help line. The options pages, `lumora settings`, `settings set`, `--option`, the
// options batch and the help read them from here.

enum class SettingKey
{
    kEntityPrefix,
    kLastDir,
    kLayerPrefix,
    kFlipYZ,
    kIncludeHyperlinkInfo,
    kIsBackgroundEnabled,
    kReuseMaterial,
    kIndentType,
    kCompression,
    kIndentSize,
    kCreaseAngle,
    kTransformationType,
    kScaleFactor,
    kDecimalPlaces,
    kSaveDefaultViewpoint,
    kSaveStandardViewpoints,
    kSaveViewsAsViewpoints,
    kExportLines,
    kExportFills,
    kExportText,
    kGroundColor,
    kSkyColor,
    kDefaultOptionsTab,
    kEntityNameFlags,
    kModelNameType,
    kCustomModelName,
    kCount,
};

// What a value is, as the user types it.
enum class SettingKind
{
    kText,
    kSwitch,  // true/false, 1/0
    kWhole,   // a whole number within [minimum, maximum]
    kDecimal, // a finite decimal number; see SettingCheck
    kChoice,  // the index of a list entry, 0 to maximum
    kColor,   // R,G,B, each 0 to 255 (red in the low byte of the stored value)
    kFlags,   // a sum of bits within [minimum, maximum]
};

// The rule a value passes before it is stored.
enum class SettingCheck
{
    kNone,
    kRange,          // minimum <= value <= maximum
    kAboveTolerance, // farther above 0 than the host's point tolerance
    kNoLeadingDigit, // a text that does not begin with a decimal digit (a VRML name cannot)
};

struct SettingInfo
{
    SettingKey key;
    const char* name;
    const wchar_t* registryName; // null: lasts one session, never stored
    SettingKind kind;
    const char* defaultValue; // as `lumora settings` prints it
    SettingCheck check;
    double minimum;
    double maximum;
    const char* unit;    // "degrees", "R,G,B"; "" when the number stands for itself
    const char* choices; // the list entries or bits, "0 none, 1 spaces, 2 tabs"; "" none
    // The refusal: a string of the resource module's table, else a fixed text, else none (the
    // batch commands then say what the setting takes).
    int messageString;
    const wchar_t* message;
    const char* help;
    int optionsTab;          // the options dialog's page that sets it; -1 none
    const char* notSettable; // why `settings set` does not set it; null when it does
    const char* dialogLabel; // the label of its control on the options page; "" none
};

// The table, in the order `lumora settings` prints it.
std::span<const SettingInfo> settingsTable();
const SettingInfo& settingInfo(SettingKey key);
// Null for a name that is no setting.
const SettingInfo* findSetting(std::string_view name);

// The value of a setting: its number in the unit the user types (degrees, 0/1, the colour's
// stored number), or its text.
struct SettingValue
{
    double number = 0;
    std::wstring text;
};

SettingValue settingValue(const SettingInfo& info, const LumoraPreferences& settings);
// Stores `value` through the setting's accessor (degrees become radians). No check.
void storeSetting(const SettingInfo& info, LumoraPreferences& settings, const SettingValue& value);

// Whether the setting's rule accepts `value`. NaN and the infinities never pass a number's rule.
bool settingAccepts(const SettingInfo& info, const SettingValue& value);

// Reads `text` (UTF-8) as `lumora settings set` takes it: a whole number or a plain decimal
// ("2.5", "1e3") that fits its type, no blanks, hexadecimal, "2,5", "nan", "inf", overflow
// ("1e400") or trailing text; true/false or 1/0; R,G,B. False when the text is of no such form.
bool parseSettingText(const SettingInfo& info, std::string_view text, SettingValue& value);

// The value in the form parseSettingText takes (the crease angle in degrees, colours as R,G,B,
// switches as true/false); texts raw (the caller escapes them for a terminal).
std::string settingText(const SettingInfo& info, const SettingValue& value);

// What the setting takes, for a refusal without a message of its own and for the help:
// "0 no indentation, 1 spaces, 2 tabs" for indentType.
std::string settingTakes(const SettingInfo& info);
