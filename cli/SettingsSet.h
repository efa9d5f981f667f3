#pragma once
#include <string>

// Settings set by name (as `lumora settings` names them), checked by the settings table's rules:
// `lumora settings set` and `lumora export --option`. Needs the module loaded (its settings
// service and the resource module's messages).

enum class SettingSetResult
{
    kStored,
    kRefused, // the value: `error` holds the setting's own message
    kUnknown, // no such setting, or one that is not set this way
};

// Reads `value` in the form `lumora settings` prints it and stores it, or stores nothing.
// `note` says what the user may not expect of a stored value (a colour kept while the background
// is off), empty otherwise.
SettingSetResult applySetting(const std::string& name, const std::string& value, std::string& error,
                              std::string& note);

// The settings `settings set` and `--option` set, as they were when it was made, put back when it
// ends: the options of one export are forgotten after it.
class OptionsSnapshot
{
  public:
    OptionsSnapshot();
    ~OptionsSnapshot();
    OptionsSnapshot(const OptionsSnapshot&) = delete;
    OptionsSnapshot& operator=(const OptionsSnapshot&) = delete;

  private:
    struct Impl;
    Impl* m_impl;
};

// `lumora settings set NAME VALUE`; `argc`/`argv` after "set".
int runSettingsSetCommand(int argc, const char* const* argv);
