/*
 * Holds one constant row for each setting and the functions that work from those rows: lookup,
 * conversion to and from text, checks, and the transfer to and from LumoraPreferences. Typed text
 * runs through parseSettingText, which judges its form, then settingAccepts, which judges the
 * value, then storeSetting, which does neither and so relies on that order. The way back is
 * settingValue and then settingText. Between these steps a SettingValue holds a text or a number
 * in the units a person types, so a crease angle is in degrees there and in radians in the
 * preferences.
 */
#include "prefs/SettingsTable.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cwctype>
#include <numbers>
#include <system_error>

#include "host/ge/AcGeTol.h"
#include "host/win/WideText.h"

namespace
{
// Strings of the resource module's table that hold refusals.
constexpr int kPrefixDigitString = 6;
constexpr int kNamePartsString = 24;

// Stands in the notSettable column of a row and means that no reason speaks against setting it by
// name; settingsHelpTable tests that column for null.
constexpr const char* kAlways = nullptr;

// clang-format off
const SettingInfo kTable[] = {
    {SettingKey::kEntityPrefix, "entityPrefix", L"EntityPrefix", SettingKind::kText, "ACAD",
     SettingCheck::kNoLeadingDigit, 0, 0, "", "", kPrefixDigitString, nullptr,
     "the text that begins every entity's node name", 1, kAlways, "Entity prefix"},
    {SettingKey::kLastDir, "lastDir", L"LastDir", SettingKind::kText, "",
     SettingCheck::kNone, 0, 0, "", "", 0, nullptr,
     "the folder of the last export, where the export file dialog opens", -1,
     "is the folder of the last export; the export command sets it", ""},
    {SettingKey::kLayerPrefix, "layerPrefix", L"LayerPrefix", SettingKind::kText, "ACAD",
     SettingCheck::kNoLeadingDigit, 0, 0, "", "", kPrefixDigitString, nullptr,
     "the text that begins every layer's node name", 1, kAlways, "Layer prefix"},
    {SettingKey::kFlipYZ, "flipYZ", L"FlipYZ", SettingKind::kSwitch, "false",
     SettingCheck::kNone, 0, 1, "", "", 0, nullptr,
     "swaps the Y and Z axes, for viewers whose up is Y", 0, kAlways, "Swap the Y and Z axes"},
    {SettingKey::kIncludeHyperlinkInfo, "includeHyperlinkInfo", L"IncludeHyperlinkInfo",
     SettingKind::kSwitch, "true", SettingCheck::kNone, 0, 1, "", "", 0, nullptr,
     "writes an entity's first hyperlink as an anchor around it", 2, kAlways,
     "Include hyperlinks as anchors"},
    {SettingKey::kIsBackgroundEnabled, "isBackgroundEnabled", L"BackgroundEnabled",
     SettingKind::kSwitch, "false", SettingCheck::kNone, 0, 1, "", "", 0, nullptr,
     "writes a background of skyColor and groundColor", 2, kAlways, "Write a background"},
    {SettingKey::kReuseMaterial, "reuseMaterial", L"ReuseMaterial", SettingKind::kSwitch,
     "false", SettingCheck::kNone, 0, 1, "", "", 0, nullptr,
     "defines each appearance once and reuses it by name", 2, kAlways, "Reuse materials"},
    {SettingKey::kIndentType, "indentType", L"IndentType", SettingKind::kChoice, "1",
     SettingCheck::kRange, 0, 2, "", "0 no indentation, 1 spaces, 2 tabs", 0, nullptr,
     "how the lines of the file are indented", 1, kAlways, "Indentation"},
    {SettingKey::kCompression, "compression", L"Compression", SettingKind::kChoice, "0",
     SettingCheck::kRange, 0, 2, "", "0 none, 1 gzip, 2 gzip at best compression", 0, nullptr,
     "whether the file is written gzip-compressed", 1, kAlways, "Compression"},
    {SettingKey::kIndentSize, "indentSize", L"IndentSize", SettingKind::kWhole, "1",
     SettingCheck::kRange, 0, 10, "characters", "", 0,
     L"Invalid indentation size. Allowed range is between 0-10.",
     "how many blanks or tabs each level of nesting indents", 1, kAlways, "Size"},
    {SettingKey::kCreaseAngle, "creaseAngle", L"CreaseAngle", SettingKind::kDecimal, "60",
     SettingCheck::kRange, 0, 180, "degrees", "", 0,
     L"Invalid crease angle. Possible range is 0-180 degrees.",
     "faces meeting at a smaller angle are shaded smooth", 0, kAlways, "Crease angle (degrees)"},
    {SettingKey::kTransformationType, "transformationType", L"TransformationType",
     SettingKind::kChoice, "0", SettingCheck::kRange, 0, 2, "",
     "0 world coordinates, 1 the current UCS, 2 centre of the selection's extents", 0, nullptr,
     "the coordinate system of the exported points", 0, kAlways, "Coordinate system"},
    {SettingKey::kScaleFactor, "scaleFactor", L"ScaleFactor", SettingKind::kDecimal, "1",
     SettingCheck::kAboveTolerance, 0, 0, "", "", 0,
     L"Invalid scale factor. Scale factor must be greater than 0.",
     "every point is multiplied by it", 0, kAlways, "Scale factor"},
    {SettingKey::kDecimalPlaces, "decimalPlaces", L"DecimalPlaces", SettingKind::kWhole, "4",
     SettingCheck::kRange, 0, 16, "", "", 0,
     L"Invalid precision. Allowed range is between 0-16.",
     "digits after the decimal point of coordinates", 0, kAlways, "Decimal places"},
    {SettingKey::kSaveDefaultViewpoint, "saveDefaultViewpoint", L"SaveDefaultViewpoint",
     SettingKind::kSwitch, "true", SettingCheck::kNone, 0, 1, "", "", 0, nullptr,
     "writes the current view as the scene's first viewpoint", 2, kAlways,
     "Save the current view as the default viewpoint"},
    {SettingKey::kSaveStandardViewpoints, "saveStandardViewpoints", L"SaveStandardViewpoints",
     SettingKind::kSwitch, "false", SettingCheck::kNone, 0, 1, "", "", 0, nullptr,
     "writes the six standard views as viewpoints", -1,
     "has no control in the options dialog; it is read from the settings file only", ""},
    {SettingKey::kSaveViewsAsViewpoints, "saveViewsAsViewpoints", L"SaveViewsAsViewpoints",
     SettingKind::kSwitch, "false", SettingCheck::kNone, 0, 1, "", "", 0, nullptr,
     "writes the drawing's named views as viewpoints", -1,
     "has no control in the options dialog; it is read from the settings file only", ""},
    {SettingKey::kExportLines, "exportLines", L"ExportLines", SettingKind::kSwitch, "false",
     SettingCheck::kNone, 0, 1, "", "", 0, nullptr,
     "exports lines, arcs, circles, ellipses, splines and polylines as wires", 0, kAlways,
     "Lines and curves as wires"},
    {SettingKey::kExportFills, "exportFills", L"ExportFills", SettingKind::kSwitch, "false",
     SettingCheck::kNone, 0, 1, "", "", 0, nullptr,
     "exports wide polylines and solid hatches as faces", 0, kAlways, "Filled areas as faces"},
    {SettingKey::kExportText, "exportText", L"ExportText", SettingKind::kSwitch, "false",
     SettingCheck::kNone, 0, 1, "", "", 0, nullptr,
     "exports texts, multiline texts and attributes as text nodes", 0, kAlways, "Text"},
    {SettingKey::kGroundColor, "groundColor", L"ColorGround", SettingKind::kColor, "49,206,56",
     SettingCheck::kNone, 0, 0xFFFFFF, "R,G,B", "", 0, nullptr,
     "the ground colour of the background (written while isBackgroundEnabled is true)", 2,
     kAlways, "Ground colour"},
    {SettingKey::kSkyColor, "skyColor", L"ColorSky", SettingKind::kColor, "98,131,217",
     SettingCheck::kNone, 0, 0xFFFFFF, "R,G,B", "", 0, nullptr,
     "the sky colour of the background (written while isBackgroundEnabled is true)", 2,
     kAlways, "Sky colour"},
    {SettingKey::kDefaultOptionsTab, "defaultOptionsTab", L"DefaultOptionsTab",
     SettingKind::kWhole, "0", SettingCheck::kNone, 0, 0, "", "0 Geometry, 1 Format, 2 Advanced",
     0, nullptr, "the page the options dialog opens on", -1,
     "is the tab the options dialog opened on last; use 'lumora options --tab N'", ""},
    {SettingKey::kEntityNameFlags, "entityNameFlags", L"EntityNameFlags", SettingKind::kFlags,
     "7", SettingCheck::kRange, 1, 15, "", "1 class, 2 handle, 4 layer, 8 block",
     kNamePartsString, nullptr, "the parts of an entity's node name after the prefix", 1,
     kAlways, "Entity names also hold the entity's"},
    {SettingKey::kModelNameType, "modelNameType", nullptr, SettingKind::kChoice, "0",
     SettingCheck::kRange, 0, 1, "", "0 the drawing's name, 1 customModelName", 0, nullptr,
     "where the scene's model name comes from (this session only)", 1,
     "lasts one session only; use 'lumora export --model-name NAME'", "Model name"},
    {SettingKey::kCustomModelName, "customModelName", nullptr, SettingKind::kText, "MODEL",
     SettingCheck::kNone, 0, 0, "", "", 0, nullptr,
     "the model name when modelNameType is 1 (this session only)", 1,
     "lasts one session only; use 'lumora export --model-name NAME'", "Custom"},
};
// clang-format on

static_assert(std::size(kTable) == static_cast<std::size_t>(SettingKey::kCount),
              "one row per setting");

// The options page's conversions, so that both show and store the same numbers.
double degreesOf(double radians)
{
    return radians * 180 / std::numbers::pi;
}
double radiansOf(double degrees)
{
    // storeSetting and storedNumber both convert here, so the number decimalText compares is the
    // one the setter receives.
    return degrees * std::numbers::pi / 180;
}

// The number as the accessor stores it.
double storedNumber(const SettingInfo& info, double typed)
{
    // The crease angle is the one setting whose stored unit differs from the typed one: 180
    // degrees become pi.
    return info.key == SettingKey::kCreaseAngle ? radiansOf(typed) : typed;
}

bool isWholeKind(SettingKind kind)
{
    return kind == SettingKind::kWhole || kind == SettingKind::kChoice ||
           kind == SettingKind::kFlags || kind == SettingKind::kColor;
}

// A whole or decimal number in the plain form a person types: no blanks, no sign but a leading
// '-', no hexadecimal, nothing after it, finite.
bool parsePlainNumber(std::string_view text, bool whole, double& value)
{
    if (text.empty())
        return false;
    const char* first = text.data();
    const char* last = first + text.size();
    // Screens the characters because std::from_chars would by itself take "inf" and "nan" as
    // decimals. A '+' gets through here for exponents such as 1e+5; in front of a number
    // std::from_chars refuses it. The cast keeps std::isdigit defined for bytes above 127.
    for (const char* c = first; c != last; ++c)
        if (!(std::isdigit(static_cast<unsigned char>(*c)) || *c == '-' ||
              (!whole && (*c == '.' || *c == 'e' || *c == 'E' || *c == '+'))))
            return false;
    if (whole)
    {
        long long number = 0;
        const auto [end, error] = std::from_chars(first, last, number);
        // An overflow sets error, and text left over keeps end short of last: "12-3" passes the
        // screening but stops after 12.
        if (error != std::errc() || end != last)
            return false;
        value = static_cast<double>(number);
        return true;
    }
    // May write value before the last tests fail, as with "1.5-2", which stores 1.5 and returns
    // false; use value after true only.
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    return error == std::errc() && end == last && std::isfinite(value);
}

// Takes exactly three numbers from 0 to 255 with commas and no blanks, and packs them with the
// first in the lowest byte. "98,131,217" gives 98 + 131 * 256 + 217 * 65536 = 14254946.
bool parseColor(std::string_view text, double& value)
{
    unsigned parts[3] = {};
    for (int i = 0; i < 3; ++i)
    {
        const std::size_t comma = text.find(',');
        // The third part takes all that is left, so a fourth number is caught by the end test: in
        // "1,2,3,4" it is "3,4", and reading stops at its comma.
        const std::string_view part = i < 2 ? text.substr(0, comma) : text;
        // Three characters at most, so the number cannot overflow; leading zeros count towards
        // them, and "007" is read as 7.
        if ((i < 2 && comma == std::string_view::npos) || part.empty() || part.size() > 3)
            return false;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), parts[i]);
        if (error != std::errc() || end != part.data() + part.size() || parts[i] > 255)
            return false;
        if (i < 2)
            text.remove_prefix(comma + 1);
    }
    value = parts[0] | (parts[1] << 8) | (parts[2] << 16);
    return true;
}

// Goes through an integer because std::to_string of a double would add six decimals: 10 would read
// 10.000000. A fraction is cut off.
std::string wholeText(double value)
{
    return std::to_string(static_cast<long long>(value));
}

// The shortest text that, typed back, stores the number stored now: a crease angle of 60 degrees
// stored as radians shows as 60, not as 59.999999999999993.
std::string decimalText(const SettingInfo& info, double typed)
{
    // Comparing in stored units is what lets a rounded text win: degrees that differ in their last
    // bits can become the same radians.
    const double stored = storedNumber(info, typed);
    char buffer[64];
    // Adds digits until nothing is lost: 2.54 is tried as 3, then 2.5, then 2.54. Seventeen
    // significant digits tell any two doubles apart, so the search ends there.
    for (int digits = 1; digits <= 17; ++digits)
    {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, typed,
                                          std::chars_format::general, digits);
        double back = 0;
        std::from_chars(buffer, result.ptr, back);
        // The second test ends the search even where the comparison cannot hold, as with NaN,
        // which differs from itself.
        if (storedNumber(info, back) == stored || digits == 17)
        {
            // The shortest text of that rounded number: 60, not 6e+01.
            const auto shortest = std::to_chars(buffer, buffer + sizeof buffer, back);
            return std::string(buffer, shortest.ptr);
        }
    }
    return {};
}
} // namespace

// The view stays valid for the whole run, since the array is static and constant. Its order is the
// order of the rows in the help tables.
std::span<const SettingInfo> settingsTable()
{
    return kTable;
}

// Uses the key as an index, so the rows of kTable must stand in the order of the enumerators; the
// static_assert compares just their number. kCount is no setting and lies one past the last row.
const SettingInfo& settingInfo(SettingKey key)
{
    return kTable[static_cast<std::size_t>(key)];
}

// Compares the name exactly, case included, and returns null for an unknown one. The pointer leads
// into the table, so the caller does not own it.
const SettingInfo* findSetting(std::string_view name)
{
    for (const SettingInfo& info : kTable)
        if (name == info.name)
            return &info;
    return nullptr;
}

// Reads the current value of one setting from p. Text settings fill text, the others number, and
// the member not used keeps what SettingValue starts with. There is no default case, so a compiler
// that warns about unhandled enumerators points at a key added without a case.
SettingValue settingValue(const SettingInfo& info, const LumoraPreferences& p)
{
    SettingValue v;
    switch (info.key)
    {
    case SettingKey::kEntityPrefix:
        v.text = p.entityPrefix();
        break;
    case SettingKey::kLastDir:
        v.text = p.lastDir();
        break;
    case SettingKey::kLayerPrefix:
        v.text = p.layerPrefix();
        break;
    case SettingKey::kFlipYZ:
        // A true switch becomes 1 and a false one 0, the form parseSettingText gives and
        // settingText reads.
        v.number = p.flipYZ();
        break;
    case SettingKey::kIncludeHyperlinkInfo:
        v.number = p.includeHyperlinkInfo();
        break;
    case SettingKey::kIsBackgroundEnabled:
        v.number = p.isBackgroundEnabled();
        break;
    case SettingKey::kReuseMaterial:
        v.number = p.reuseMaterial();
        break;
    case SettingKey::kIndentType:
        v.number = p.indentType();
        break;
    case SettingKey::kCompression:
        v.number = p.compression();
        break;
    case SettingKey::kIndentSize:
        v.number = p.indentSize();
        break;
    case SettingKey::kCreaseAngle:
        // The preferences hold radians. The conversion can leave an error in the last bits, which
        // decimalText removes when the value is shown.
        v.number = degreesOf(p.creaseAngle());
        break;
    case SettingKey::kTransformationType:
        v.number = p.transformationType();
        break;
    case SettingKey::kScaleFactor:
        v.number = p.scaleFactor();
        break;
    case SettingKey::kDecimalPlaces:
        v.number = p.decimalPlaces();
        break;
    case SettingKey::kSaveDefaultViewpoint:
        v.number = p.saveDefaultViewpoint();
        break;
    case SettingKey::kSaveStandardViewpoints:
        v.number = p.saveStandardViewpoints();
        break;
    case SettingKey::kSaveViewsAsViewpoints:
        v.number = p.saveViewsAsViewpoints();
        break;
    case SettingKey::kExportLines:
        v.number = p.exportLines();
        break;
    case SettingKey::kExportFills:
        v.number = p.exportFills();
        break;
    case SettingKey::kExportText:
        v.number = p.exportText();
        break;
    case SettingKey::kGroundColor:
        v.number = static_cast<double>(p.groundColor());
        break;
    case SettingKey::kSkyColor:
        v.number = static_cast<double>(p.skyColor());
        break;
    case SettingKey::kDefaultOptionsTab:
        v.number = p.defaultOptionsTab();
        break;
    case SettingKey::kEntityNameFlags:
        v.number = p.entityNameFlags();
        break;
    case SettingKey::kModelNameType:
        v.number = p.modelNameType();
        break;
    case SettingKey::kCustomModelName:
        v.text = p.customModelName();
        break;
    case SettingKey::kCount:
        break;
    }
    return v;
}

// Passes the value to the setter of its setting without checking it, so settingAccepts has to come
// first: a 7 for compression would be cast to CompressionType as it is.
void storeSetting(const SettingInfo& info, LumoraPreferences& p, const SettingValue& v)
{
    const int whole = static_cast<int>(v.number);
    // Any number but 0 switches on; typed text yields 0 or 1.
    const bool on = v.number != 0;
    switch (info.key)
    {
    case SettingKey::kEntityPrefix:
        p.setEntityPrefix(v.text.c_str());
        break;
    case SettingKey::kLastDir:
        p.setLastDir(v.text.c_str());
        break;
    case SettingKey::kLayerPrefix:
        p.setLayerPrefix(v.text.c_str());
        break;
    case SettingKey::kFlipYZ:
        p.setFlipYZ(on);
        break;
    case SettingKey::kIncludeHyperlinkInfo:
        p.setIncludeHyperlinkInfo(on);
        break;
    case SettingKey::kIsBackgroundEnabled:
        p.setIsBackgroundEnabled(on);
        break;
    case SettingKey::kReuseMaterial:
        p.setReuseMaterial(on);
        break;
    case SettingKey::kIndentType:
        p.setIndentType(static_cast<LumoraPreferences::IndentType>(whole));
        break;
    case SettingKey::kCompression:
        p.setCompression(static_cast<LumoraPreferences::CompressionType>(whole));
        break;
    case SettingKey::kIndentSize:
        p.setIndentSize(whole);
        break;
    case SettingKey::kCreaseAngle:
        // The counterpart of degreesOf in settingValue; without it 60 degrees would be stored as
        // 60 radians.
        p.setCreaseAngle(radiansOf(v.number));
        break;
    case SettingKey::kTransformationType:
        p.setTransformationType(static_cast<LumoraPreferences::TransformationType>(whole));
        break;
    case SettingKey::kScaleFactor:
        p.setScaleFactor(v.number);
        break;
    case SettingKey::kDecimalPlaces:
        p.setDecimalPlaces(whole);
        break;
    case SettingKey::kSaveDefaultViewpoint:
        p.setSaveDefaultViewpoint(on);
        break;
    case SettingKey::kExportLines:
        p.setExportLines(on);
        break;
    case SettingKey::kExportFills:
        p.setExportFills(on);
        break;
    case SettingKey::kExportText:
        p.setExportText(on);
        break;
    case SettingKey::kGroundColor:
        p.setGroundColor(static_cast<unsigned long>(v.number));
        break;
    case SettingKey::kSkyColor:
        p.setSkyColor(static_cast<unsigned long>(v.number));
        break;
    case SettingKey::kDefaultOptionsTab:
        p.setDefaultOptionsTab(whole);
        break;
    case SettingKey::kEntityNameFlags:
        p.setEntityNameFlags(whole);
        break;
    case SettingKey::kModelNameType:
        p.setModelNameType(static_cast<LumoraPreferences::ModelNameType>(whole));
        break;
    case SettingKey::kCustomModelName:
        p.setCustomModelName(v.text.c_str());
        break;
    // No setters: read from the settings file only.
    case SettingKey::kSaveStandardViewpoints:
    case SettingKey::kSaveViewsAsViewpoints:
    case SettingKey::kCount:
        // p stays as it was and the caller is not told; the rows of both settings give the reason
        // in notSettable.
        break;
    }
}

// Judges a value in typed units, so the crease angle is held against 0 and 180 degrees, not
// radians. It changes nothing and is the gate before storeSetting.
bool settingAccepts(const SettingInfo& info, const SettingValue& value)
{
    // A text has one possible rule: with kNoLeadingDigit its first character must not be a digit.
    // "3D" is refused, "D3" and the empty text pass.
    if (info.kind == SettingKind::kText)
        return info.check != SettingCheck::kNoLeadingDigit || value.text.empty() ||
               !std::iswdigit(value.text[0]);
    const double number = value.number;
    // Infinity would pass the greater-than-0 test below, and NaN would pass where a row has no
    // check.
    if (!std::isfinite(number))
        return false;
    // 2.5 differs from its floor 2 and is refused; the comparison works for negative numbers as
    // well.
    if (isWholeKind(info.kind) && number != std::floor(number))
        return false;
    switch (info.check)
    {
    // Both ends belong to the range: an indentSize of 0 or 10 passes, 11 does not.
    case SettingCheck::kRange:
        return number >= info.minimum && number <= info.maximum;
    case SettingCheck::kAboveTolerance:
        // The tolerance refuses positive numbers so small that they count as zero. A factor of -2
        // passes that test by its absolute value and is stopped by the second.
        return std::fabs(number) > AcGeContext::gTol.equalPoint() && number > 0;
    // The bounds written in switch and colour rows are not tested here, as their check is kNone;
    // typed text keeps to them through parseSettingText.
    default:
        return true;
    }
}

// Judges the form of the text and not its range: "11" is read for indentSize and refused later by
// settingAccepts. Use value after true only.
bool parseSettingText(const SettingInfo& info, std::string_view text, SettingValue& value)
{
    switch (info.kind)
    {
    case SettingKind::kText:
        value.text = utf8ToWide(std::string(text));
        return true;
    case SettingKind::kSwitch:
        // Matches exact lower case, so "True" and "on" are refused. The comma operator stores the
        // number and returns true.
        if (text == "true" || text == "1")
            return value.number = 1, true;
        if (text == "false" || text == "0")
            return value.number = 0, true;
        return false;
    case SettingKind::kColor:
        return parseColor(text, value.number);
    case SettingKind::kDecimal:
        return parsePlainNumber(text, false, value.number);
    // Whole numbers, choices and flags: a choice is typed by its number, so for compression "1"
    // selects gzip and "gzip" is refused.
    default:
        return parsePlainNumber(text, true, value.number);
    }
}

// Writes the form that parseSettingText reads, so a shown value can be typed back.
std::string settingText(const SettingInfo& info, const SettingValue& value)
{
    switch (info.kind)
    {
    case SettingKind::kText:
        return wideToUtf8(value.text);
    case SettingKind::kSwitch:
        return value.number != 0 ? "true" : "false";
    case SettingKind::kColor:
    {
        // Takes the bytes apart from the lowest up: 14254946 gives 98, then 131, then 217. Bits
        // above the third byte are dropped.
        const auto color = static_cast<unsigned long>(value.number);
        return std::to_string(color & 0xFF) + "," + std::to_string((color >> 8) & 0xFF) + "," +
               std::to_string((color >> 16) & 0xFF);
    }
    case SettingKind::kDecimal:
        return decimalText(info, value.number);
    default:
        return wholeText(value.number);
    }
}

// Returns plain text and not HTML; the help's table builders escape it. Ranges and lists come from
// the row, so a change there shows without further edits.
std::string settingTakes(const SettingInfo& info)
{
    switch (info.kind)
    {
    case SettingKind::kText:
        return info.check == SettingCheck::kNoLeadingDigit
                   ? "a text that does not begin with a digit"
                   : "a text";
    case SettingKind::kSwitch:
        return "true or false (or 1 or 0)";
    case SettingKind::kColor:
        return "R,G,B, three whole numbers from 0 to 255, such as 98,131,217";
    case SettingKind::kChoice:
        return info.choices;
    case SettingKind::kFlags:
        // For entityNameFlags this reads "the sum of 1 class, 2 handle, 4 layer, 8 block (1 to
        // 15)".
        return std::string("the sum of ") + info.choices + " (" + wholeText(info.minimum) + " to " +
               wholeText(info.maximum) + ")";
    case SettingKind::kWhole:
        return std::string("a whole number from ") + wholeText(info.minimum) + " to " +
               wholeText(info.maximum);
    case SettingKind::kDecimal:
        // Must precede the range text: the scaleFactor row has 0 for both bounds, which would read
        // "from 0 to 0".
        if (info.check == SettingCheck::kAboveTolerance)
            return "a number greater than 0";
        // The creaseAngle row gives "a number from 0 to 180 degrees". wholeText cuts fractions
        // off, so bounds shown here need to be whole.
        return std::string("a number from ") + wholeText(info.minimum) + " to " +
               wholeText(info.maximum) + (*info.unit ? std::string(" ") + info.unit : "");
    }
    return {};
}
