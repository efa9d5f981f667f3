#pragma once
#include <QString>

// The host around the window, set up once per process: the host's own commands and the module,
// loaded from `modulePath` as the shell loads it (its initialisation registers its classes,
// commands and settings). The destructor unloads every module (the settings are saved) and
// closes the drawings left open, unsaved.
class GuiHost
{
  public:
    explicit GuiHost(const QString& modulePath);
    ~GuiHost();
    GuiHost(const GuiHost&) = delete;
    GuiHost& operator=(const GuiHost&) = delete;

    // Whether the module is loaded; the reason when not, with what the host said while trying.
    bool moduleLoaded() const { return m_moduleLoaded; }
    const QString& moduleError() const { return m_moduleError; }

    // The host of the process; null when none is set up.
    static GuiHost* current() { return m_pCurrent; }

  private:
    void loadModule(const QString& modulePath);

    bool m_moduleLoaded = false;
    QString m_moduleError;
    static inline GuiHost* m_pCurrent = nullptr;
};
