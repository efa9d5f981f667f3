/*
 * Prints the stored export settings without loading the module: it registers the settings service,
 * writes one line per setting and unregisters the service again. Small helpers turn each value
 * into text that does not depend on the locale and stays on one line. The names printed are those
 * that 'settings set' looks up.
 */
#include "cli/SettingsCommand.h"

#include <charconv>
#include <string>

#include "host/win/QuotedText.h"
#include "prefs/LumoraPreferences.h"

namespace
{
void printLine(std::FILE* out, const char* name, const std::string& value)
{
    std::fprintf(out, "%s = %s\n", name, value.c_str());
}

// A stored text may hold anything, a line break or a terminal's escape codes: one line per setting.
std::string text(const wchar_t* value)
{
    // A null text prints as an empty value.
    return escapedText(std::wstring_view(value ? value : L""));
}
std::string flag(bool value)
{
    return value ? "true" : "false";
}
std::string number(long long value)
{
    return std::to_string(value);
}

// "%.17g" without the locale's decimal separator.
std::string exact(double value)
{
    // Seventeen significant digits are enough to read back the same double, so 0.1 prints as
    // 0.10000000000000001. The longest such text has 24 characters, which is why the buffer needs
    // no overflow check.
    char buffer[64];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
    return std::string(buffer, result.ptr);
}

void printSettings(std::FILE* out, const LumoraPreferences& p)
{
    printLine(out, "entityPrefix", text(p.entityPrefix()));
    printLine(out, "lastDir", text(p.lastDir()));
    printLine(out, "layerPrefix", text(p.layerPrefix()));
    printLine(out, "flipYZ", flag(p.flipYZ()));
    printLine(out, "includeHyperlinkInfo", flag(p.includeHyperlinkInfo()));
    printLine(out, "isBackgroundEnabled", flag(p.isBackgroundEnabled()));
    printLine(out, "reuseMaterial", flag(p.reuseMaterial()));
    printLine(out, "indentType", number(p.indentType()));
    printLine(out, "compression", number(p.compression()));
    printLine(out, "indentSize", number(p.indentSize()));
    printLine(out, "creaseAngle", exact(p.creaseAngle()));
    printLine(out, "transformationType", number(p.transformationType()));
    printLine(out, "scaleFactor", exact(p.scaleFactor()));
    printLine(out, "decimalPlaces", number(p.decimalPlaces()));
    printLine(out, "saveDefaultViewpoint", flag(p.saveDefaultViewpoint()));
    printLine(out, "saveStandardViewpoints", flag(p.saveStandardViewpoints()));
    printLine(out, "saveViewsAsViewpoints", flag(p.saveViewsAsViewpoints()));
    // Colours print as one number with red in the lowest byte, the form parseColor also accepts,
    // so a printed value can be given back unchanged.
    printLine(out, "groundColor", number(static_cast<long long>(p.groundColor())));
    printLine(out, "skyColor", number(static_cast<long long>(p.skyColor())));
    printLine(out, "defaultOptionsTab", number(p.defaultOptionsTab()));
    printLine(out, "entityNameFlags", number(p.entityNameFlags()));
    printLine(out, "modelNameType", number(p.modelNameType()));
    printLine(out, "customModelName", text(p.customModelName()));
}
} // namespace

int runSettingsCommand(std::FILE* out)
{
    if (LumoraPreferences::registerService() != Acad::eOk)
    {
        std::fprintf(stderr, "lumora: the settings service could not be registered\n");
        return 1;
    }
    // The settings have to be read before the service is unregistered.
    printSettings(out, *LumoraPreferences::getInstance());
    LumoraPreferences::unregisterService();
    // Output is buffered, so a failed write, to a full disk for example, may show only at the
    // flush; it then turns the exit status to 1.
    return std::fflush(out) == 0 ? 0 : 1;
}
