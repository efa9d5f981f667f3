#pragma once
#include <string>
#include <vector>

// The options dialog filled in by a program: the dialog shown as a terminal form, its answers
// given instead of a user's. Needs the module loaded (its settings service and resources).

// Makes tab `tab` active (-1: the tab the dialog opens on) as a user's click would, gives the
// dialog `answers` (form answers: "19005 = Walls", "click 19035", then the colour dialog's
// "10,20,30", ...) and presses OK. True when the dialog closed with OK; otherwise `refusal` holds
// the messages the dialog showed, or says that it refused without one. Values that a page stored
// before it refused stay stored, as the page stores them.
bool fillOptionsDialog(int tab, const std::vector<std::string>& answers, std::string& refusal);

// The form answers and tab that set the setting `name` (as `lumora settings` names it) to
// `value`, as a user would on the options dialog: degrees for the crease angle, true/false or 1/0
// for switches, indexes for lists, "R,G,B" (or the number `lumora settings` prints) for colours,
// the bits for entityNameFlags. False with `error` for a name the dialog does not set or a value of
// the wrong form.
bool settingAnswers(const std::string& name, const std::string& value, int& tab,
                    std::vector<std::string>& answers, std::string& error);

// Sets `name` to `value` through the dialog (settingAnswers, fillOptionsDialog), leaving the tab
// the dialog opens on as it was. False with `error`: the name or value refused, or the page's
// message, or a colour that the page does not store because the background is off.
bool applySetting(const std::string& name, const std::string& value, std::string& error);

// The settings the options dialog sets, as they were when it was made, put back when it ends: the
// options of one export are forgotten after it.
class OptionsSnapshot
{
  public:
    OptionsSnapshot();
    ~OptionsSnapshot();
    OptionsSnapshot(const OptionsSnapshot&) = delete;
    OptionsSnapshot& operator=(const OptionsSnapshot&) = delete;

  private:
    std::wstring m_entityPrefix;
    std::wstring m_layerPrefix;
    bool m_flipYZ;
    bool m_includeHyperlinkInfo;
    bool m_isBackgroundEnabled;
    bool m_reuseMaterial;
    int m_indentType;
    int m_compression;
    int m_indentSize;
    double m_creaseAngle;
    int m_transformationType;
    double m_scaleFactor;
    int m_decimalPlaces;
    bool m_saveDefaultViewpoint;
    unsigned long m_groundColor;
    unsigned long m_skyColor;
    int m_defaultOptionsTab;
    int m_entityNameFlags;
};

// `lumora options [--tab N] [--set ID=VALUE]...`; `argc`/`argv` after "options". Exit status 0
// stored, 1 refused (the message on standard error), 2 usage error.
int runOptionsCommand(int argc, const char* const* argv);
// `lumora settings set NAME VALUE`; `argc`/`argv` after "set".
int runSettingsSetCommand(int argc, const char* const* argv);
