/*
 * Checks a value by the settings table and stores it by name, and can copy the settings and put
 * them back around an export. runSettingsSetCommand settles the name first, then loads the module,
 * probes the settings file and calls applySetting. applySetting and OptionsSnapshot both work on
 * the one shared preferences object, so the module must be loaded before either is used.
 */
#include "cli/SettingsSet.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "base/CResString.h"
#include "base/ModuleResources.h"
#include "cli/LoadedModule.h"
#include "host/win/Registry.h"
#include "host/win/RegistryFileStore.h"
#include "host/win/WideText.h"
#include "prefs/PreferenceStore.h"
#include "prefs/SettingsTable.h"

namespace
{
const char* const kSettingsSetUsage =
    "usage: lumora settings set NAME VALUE\n"
    "\n"
    "Sets one export setting, by the name 'lumora settings' prints and in the form it prints it\n"
    "(the crease angle in degrees, colours as R,G,B, switches as true or false), checked by the\n"
    "rules of the options dialog. 'lumora settings --help' lists the settings and what each\n"
    "takes. Exit status: 0 stored, 1 refused or not saved (the message on standard error),\n"
    "2 usage error.\n";

// The refusal of `info`: its own message, else what it takes.
std::string refusalOf(const SettingInfo& info)
{
    if (info.message)
        return wideToUtf8(info.message);
    if (info.messageString != 0)
    {
        const CResourceScope resources;
        return wideToUtf8(g_resString.load(info.messageString));
    }
    return std::string(info.name) + " takes " + settingTakes(info);
}

bool isBackgroundColor(const SettingInfo& info)
{
    return info.key == SettingKey::kSkyColor || info.key == SettingKey::kGroundColor;
}

// Whether the settings file takes writes, before anything is set: a value that cannot be saved
// is not reported as set.
bool settingsFileWritable(std::string& error)
{
    HKEY key = nullptr;
    const LONG opened = RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_WRITE,
                                        nullptr, &key, nullptr);
    // No value is written; opening and closing the key is the whole test. The result of the close
    // counts too, and a failed open passes its own code on because there is no key to close.
    const LONG closed = opened == ERROR_SUCCESS ? RegCloseKey(key) : opened;
    if (closed == ERROR_SUCCESS)
        return true;
    error = "the settings file " + RegistryFileStore::pathFromEnvironment() +
            " cannot be written; nothing was set";
    return false;
}
} // namespace

SettingSetResult applySetting(const std::string& name, const std::string& value, std::string& error,
                              std::string& note)
{
    // Cleared at once so that no note of an earlier call survives. `error` is written on failure
    // only and keeps its old text on success.
    note.clear();
    const SettingInfo* info = findSetting(name);
    if (!info)
    {
        error = "unknown setting '" + name + "' (see 'lumora settings --help')";
        return SettingSetResult::kUnknown;
    }
    // The text is both the flag and the rest of a sentence that begins with the setting's name.
    if (info->notSettable)
    {
        error = name + " " + info->notSettable;
        return SettingSetResult::kUnknown;
    }
    SettingValue typed;
    // Nothing has been stored yet, so a refusal leaves the setting as it was.
    if (!parseSettingText(*info, value, typed) || !settingAccepts(*info, typed))
    {
        error = refusalOf(*info);
        return SettingSetResult::kRefused;
    }
    LumoraPreferences& settings = *LumoraPreferences::getInstance();
    storeSetting(*info, settings, typed);
    if (isBackgroundColor(*info) && !settings.isBackgroundEnabled())
        note = name + " is stored; the background shows it once isBackgroundEnabled is true";
    return SettingSetResult::kStored;
}

struct OptionsSnapshot::Impl
{
    // One value a table row, in table order, but read back by key: row i must carry key i.
    // Settings that are not put back are copied too, or the later positions would shift.
    std::vector<SettingValue> values;
};

OptionsSnapshot::OptionsSnapshot() : m_impl(new Impl)
{
    const LumoraPreferences& settings = *LumoraPreferences::getInstance();
    for (const SettingInfo& info : settingsTable())
        m_impl->values.push_back(settingValue(info, settings));
}

// Goes through the preferences object again, so a snapshot must end before the module is unloaded.
OptionsSnapshot::~OptionsSnapshot()
{
    LumoraPreferences& settings = *LumoraPreferences::getInstance();
    // The folder of the last export is the export's to keep.
    for (const SettingInfo& info : settingsTable())
        if (!info.notSettable)
            storeSetting(info, settings, m_impl->values[static_cast<std::size_t>(info.key)]);
    delete m_impl;
}

int runSettingsSetCommand(int argc, const char* const* argv)
{
    if (argc == 1 && (std::strcmp(argv[0], "-h") == 0 || std::strcmp(argv[0], "--help") == 0))
    {
        std::fputs(kSettingsSetUsage, stdout);
        return 0;
    }
    if (argc != 2)
    {
        std::fprintf(stderr, "lumora: settings set takes a NAME and a VALUE\n%s",
                     kSettingsSetUsage);
        return 2;
    }
    std::string error;
    // A bad name is reported without loading the module. applySetting is called just for its
    // message here: it returns before it touches the preferences.
    if (!findSetting(argv[0]) || findSetting(argv[0])->notSettable)
    {
        std::string note;
        applySetting(argv[0], argv[1], error, note);
        std::fprintf(stderr, "lumora: %s\n", error.c_str());
        return 2;
    }
    LoadedModule module;
    if (!module.load(error))
    {
        std::fprintf(stderr, "lumora: %s\n", error.c_str());
        return 1;
    }
    // Probed now because the settings are saved when `module` is destroyed, after the exit status
    // has been chosen.
    if (!settingsFileWritable(error))
    {
        std::fprintf(stderr, "lumora: %s\n", error.c_str());
        return 1;
    }
    std::string note;
    // The name was checked above, so a failure here is a refused value.
    if (applySetting(argv[0], argv[1], error, note) != SettingSetResult::kStored)
    {
        std::fprintf(stderr, "lumora: %s\n", error.c_str());
        return 1;
    }
    if (!note.empty())
        std::fprintf(stderr, "lumora: %s\n", note.c_str());
    return 0;
}
