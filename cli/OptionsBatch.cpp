#include "cli/OptionsBatch.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/CommandHooks.h"
#include "base/ModuleResources.h"
#include "cli/LoadedModule.h"
#include "cli/UsageError.h"
#include "host/ed/AcEdCommandLine.h"
#include "host/ed/AcEdConsole.h"
#include "host/ed/AcEdScriptInput.h"
#include "host/ui/MessageBoxW.h"
#include "host/win/WideText.h"
#include "prefs/LumoraPreferences.h"
#include "ui/DialogCommands.h"

namespace
{
const char* const kOptionsUsage =
    "usage: lumora options [--tab N] [--set ID=VALUE]...\n"
    "\n"
    "Fills in the export options dialog without showing it: makes tab N active (0 Geometry,\n"
    "1 Format, 2 Advanced), sets each control ID of that page (an edit box takes the text, a\n"
    "check box 0 or 1, a radio group (its first button's id) or a list the index), then presses\n"
    "OK. The page validates and stores the values as it does for a user.\n"
    "\n"
    "Exit status: 0 stored, 1 the page refused (its message on standard error; values it had\n"
    "stored before the refusal stay stored), 2 usage error.\n";

const char* const kSettingsSetUsage =
    "usage: lumora settings set NAME VALUE\n"
    "\n"
    "Sets one export setting, by the name 'lumora settings' prints, checked by the rules of the\n"
    "options dialog: creaseAngle in degrees (0 to 180), scaleFactor above 0, decimalPlaces 0 to\n"
    "16, indentSize 0 to 10, prefixes not beginning with a digit; true/false (or 1/0) for\n"
    "switches; list indexes for indentType, compression and transformationType; R,G,B for\n"
    "skyColor and groundColor (stored while isBackgroundEnabled is true); the bits 1 class,\n"
    "2 handle, 4 layer, 8 block for entityNameFlags.\n";

int usage(const char* text, const std::string& what)
{
    return usageError("lumora", what, text);
}

bool parseWhole(const std::string& text, long long& value)
{
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last && !text.empty();
}

bool parseSwitch(const std::string& text, bool& value)
{
    if (text == "true" || text == "1")
        return value = true, true;
    if (text == "false" || text == "0")
        return value = false, true;
    return false;
}

// "R,G,B", or the colour's number as `lumora settings` prints it.
bool parseColor(const std::string& text, std::string& answer)
{
    int r = 0, g = 0, b = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%d,%d,%d%c", &r, &g, &b, &tail) == 3 && r >= 0 && r <= 255 &&
        g >= 0 && g <= 255 && b >= 0 && b <= 255)
    {
        answer = text;
        return true;
    }
    long long number = 0;
    if (!parseWhole(text, number) || number < 0 || number > 0xFFFFFF)
        return false;
    answer = std::to_string(number & 0xFF) + "," + std::to_string((number >> 8) & 0xFF) + "," +
             std::to_string((number >> 16) & 0xFF);
    return true;
}

struct Control
{
    const char* name;
    int tab;
    int id;
    enum Kind
    {
        kText,
        kNumber,
        kSwitch,
        kIndex,
        kColor,
    } kind;
};

const Control kControls[] = {
    {"creaseAngle", 0, 19023, Control::kNumber},
    {"scaleFactor", 0, 19032, Control::kNumber},
    {"decimalPlaces", 0, 19033, Control::kNumber},
    {"flipYZ", 0, 19030, Control::kSwitch},
    {"transformationType", 0, 19035, Control::kIndex},
    {"entityPrefix", 1, 19005, Control::kText},
    {"layerPrefix", 1, 19007, Control::kText},
    {"indentType", 1, 19020, Control::kIndex},
    {"indentSize", 1, 19021, Control::kNumber},
    {"compression", 1, 19022, Control::kIndex},
    {"isBackgroundEnabled", 2, 19028, Control::kSwitch},
    {"skyColor", 2, 19035, Control::kColor},
    {"groundColor", 2, 19036, Control::kColor},
    {"reuseMaterial", 2, 19029, Control::kSwitch},
    {"saveDefaultViewpoint", 2, 19030, Control::kSwitch},
    {"includeHyperlinkInfo", 2, 19008, Control::kSwitch},
};

// Why a setting that `lumora settings` prints is not set here.
const char* notSettable(const std::string& name)
{
    if (name == "lastDir")
        return "is the folder of the last export; the export command sets it";
    if (name == "saveStandardViewpoints" || name == "saveViewsAsViewpoints")
        return "has no control in the options dialog; it is read from the settings file only";
    if (name == "defaultOptionsTab")
        return "is the tab the options dialog opened on last; use 'lumora options --tab N'";
    if (name == "modelNameType" || name == "customModelName")
        return "lasts one session only; use 'lumora export --model-name NAME'";
    return nullptr;
}
} // namespace

bool settingAnswers(const std::string& name, const std::string& value, int& tab,
                    std::vector<std::string>& answers, std::string& error)
{
    answers.clear();
    if (const char* why = notSettable(name))
    {
        error = name + " " + why;
        return false;
    }
    if (name == "entityNameFlags")
    {
        long long flags = 0;
        if (!parseWhole(value, flags) || flags < 0 || flags > 15)
        {
            error = "entityNameFlags takes the sum of 1 class, 2 handle, 4 layer and 8 block";
            return false;
        }
        tab = 1;
        const int boxes[] = {19029, 19030, 19031, 19032};
        for (int bit = 0; bit < 4; ++bit)
            answers.push_back(std::to_string(boxes[bit]) + " = " +
                              ((flags >> bit) & 1 ? "1" : "0"));
        return true;
    }
    for (const Control& control : kControls)
    {
        if (name != control.name)
            continue;
        tab = control.tab;
        const std::string id = std::to_string(control.id);
        bool flag = false;
        long long index = 0;
        std::string color;
        switch (control.kind)
        {
        case Control::kText:
        case Control::kNumber:
            answers.push_back(id + " = " + value);
            return true;
        case Control::kSwitch:
            if (!parseSwitch(value, flag))
                break;
            answers.push_back(id + " = " + (flag ? "1" : "0"));
            return true;
        case Control::kIndex:
            if (!parseWhole(value, index) || index < 0 || index > 2)
                break;
            answers.push_back(id + " = " + std::to_string(index));
            return true;
        case Control::kColor:
            if (!parseColor(value, color))
                break;
            answers.push_back("click " + id);
            answers.push_back(color);
            return true;
        }
        error = name + ": '" + value + "' is not a value of this setting";
        return false;
    }
    error = "unknown setting '" + name + "' (see 'lumora settings')";
    return false;
}

bool fillOptionsDialog(int tab, const std::vector<std::string>& answers, std::string& refusal)
{
    std::string script;
    if (tab >= 0)
        script += "tab " + std::to_string(tab) + "\n";
    for (const std::string& answer : answers)
        script += answer + "\n";
    // OK; a page that refuses keeps the dialog open, and the cancel after it closes it.
    script += "ok\ncancel\n";
    AcEdScriptInput input = AcEdScriptInput::fromText(script);
    AcEdCommandLine& commandLine = AcEdCommandLine::instance();
    AcEdInput* previousInput = commandLine.input();
    commandLine.setInput(&input);
    // The form is not shown; the refusals the dialog explains are collected.
    std::FILE* nothing = std::fopen("/dev/null", "w");
    AcEdConsole& console = AcEdConsole::instance();
    std::FILE* previousStream = console.setStream(nothing, false);
    std::vector<std::string> messages;
    setMessageBoxHandler(
        [&messages](const wchar_t* text, const wchar_t*, UINT)
        {
            messages.push_back(wideToUtf8(text));
            return IDOK;
        });
    bool accepted = false;
    {
        const CResourceScope resources;
        accepted = showOptionsDialog();
    }
    setMessageBoxHandler(nullptr);
    console.setStream(previousStream, false);
    if (nothing)
        std::fclose(nothing);
    commandLine.setInput(previousInput);
    refusal.clear();
    for (const std::string& message : messages)
        refusal += (refusal.empty() ? "" : "\n") + message;
    if (!accepted && refusal.empty())
        refusal = "the options dialog refused the values (a number out of its range, or a control "
                  "that cannot take the value)";
    return accepted;
}

int runOptionsCommand(int argc, const char* const* argv)
{
    int tab = -1;
    std::vector<std::string> answers;
    for (int i = 0; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "-h" || argument == "--help")
        {
            std::fputs(kOptionsUsage, stdout);
            return 0;
        }
        if ((argument == "--tab" || argument == "--set") && i + 1 >= argc)
            return usage(kOptionsUsage, "missing value after '" + argument + "'");
        if (argument == "--tab")
        {
            long long index = 0;
            if (!parseWhole(argv[++i], index) || index < 0 || index > 2)
                return usage(kOptionsUsage, "--tab takes 0, 1 or 2");
            tab = static_cast<int>(index);
        }
        else if (argument == "--set")
        {
            const std::string assignment = argv[++i];
            const std::size_t equals = assignment.find('=');
            if (equals == std::string::npos || equals == 0)
                return usage(kOptionsUsage, "--set takes ID=VALUE, not '" + assignment + "'");
            answers.push_back(assignment.substr(0, equals) + " = " + assignment.substr(equals + 1));
        }
        else
            return usage(kOptionsUsage, "unexpected argument '" + argument + "'");
    }
    LoadedModule module;
    std::string error;
    if (!module.load(error))
    {
        std::fprintf(stderr, "lumora: %s\n", error.c_str());
        return 1;
    }
    std::string refusal;
    if (fillOptionsDialog(tab, answers, refusal))
        return 0;
    std::fprintf(stderr, "lumora: %s\n", refusal.c_str());
    return 1;
}

bool applySetting(const std::string& name, const std::string& value, std::string& error)
{
    int tab = 0;
    std::vector<std::string> answers;
    if (!settingAnswers(name, value, tab, answers, error))
        return false;
    LumoraPreferences& settings = *LumoraPreferences::getInstance();
    // Setting one value is no choice of the tab the dialog opens on next.
    const int openingTab = settings.defaultOptionsTab();
    const unsigned long sky = settings.skyColor();
    const unsigned long ground = settings.groundColor();
    const bool stored = fillOptionsDialog(tab, answers, error);
    settings.setDefaultOptionsTab(openingTab);
    if (!stored)
        return false;
    const bool colourKept = (name == "skyColor" && settings.skyColor() == sky) ||
                            (name == "groundColor" && settings.groundColor() == ground);
    if (colourKept && !settings.isBackgroundEnabled())
    {
        error = name + " is stored only while isBackgroundEnabled is true";
        return false;
    }
    return true;
}

int runSettingsSetCommand(int argc, const char* const* argv)
{
    if (argc == 1 && (std::strcmp(argv[0], "-h") == 0 || std::strcmp(argv[0], "--help") == 0))
    {
        std::fputs(kSettingsSetUsage, stdout);
        return 0;
    }
    if (argc != 2)
        return usage(kSettingsSetUsage, "settings set takes a NAME and a VALUE");
    int tab = 0;
    std::vector<std::string> answers;
    std::string error;
    if (!settingAnswers(argv[0], argv[1], tab, answers, error))
        return usage(kSettingsSetUsage, error);
    LoadedModule module;
    if (!module.load(error))
    {
        std::fprintf(stderr, "lumora: %s\n", error.c_str());
        return 1;
    }
    if (applySetting(argv[0], argv[1], error))
        return 0;
    std::fprintf(stderr, "lumora: %s\n", error.c_str());
    return 1;
}

OptionsSnapshot::OptionsSnapshot()
{
    const LumoraPreferences& p = *LumoraPreferences::getInstance();
    m_entityPrefix = p.entityPrefix();
    m_layerPrefix = p.layerPrefix();
    m_flipYZ = p.flipYZ();
    m_includeHyperlinkInfo = p.includeHyperlinkInfo();
    m_isBackgroundEnabled = p.isBackgroundEnabled();
    m_reuseMaterial = p.reuseMaterial();
    m_indentType = p.indentType();
    m_compression = p.compression();
    m_indentSize = p.indentSize();
    m_creaseAngle = p.creaseAngle();
    m_transformationType = p.transformationType();
    m_scaleFactor = p.scaleFactor();
    m_decimalPlaces = p.decimalPlaces();
    m_saveDefaultViewpoint = p.saveDefaultViewpoint();
    m_groundColor = p.groundColor();
    m_skyColor = p.skyColor();
    m_defaultOptionsTab = p.defaultOptionsTab();
    m_entityNameFlags = p.entityNameFlags();
}

OptionsSnapshot::~OptionsSnapshot()
{
    LumoraPreferences& p = *LumoraPreferences::getInstance();
    p.setEntityPrefix(m_entityPrefix.c_str());
    p.setLayerPrefix(m_layerPrefix.c_str());
    p.setFlipYZ(m_flipYZ);
    p.setIncludeHyperlinkInfo(m_includeHyperlinkInfo);
    p.setIsBackgroundEnabled(m_isBackgroundEnabled);
    p.setReuseMaterial(m_reuseMaterial);
    p.setIndentType(static_cast<LumoraPreferences::IndentType>(m_indentType));
    p.setCompression(static_cast<LumoraPreferences::CompressionType>(m_compression));
    p.setIndentSize(m_indentSize);
    p.setCreaseAngle(m_creaseAngle);
    p.setTransformationType(
        static_cast<LumoraPreferences::TransformationType>(m_transformationType));
    p.setScaleFactor(m_scaleFactor);
    p.setDecimalPlaces(m_decimalPlaces);
    p.setSaveDefaultViewpoint(m_saveDefaultViewpoint);
    p.setGroundColor(m_groundColor);
    p.setSkyColor(m_skyColor);
    p.setDefaultOptionsTab(m_defaultOptionsTab);
    p.setEntityNameFlags(m_entityNameFlags);
}
