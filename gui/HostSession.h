#pragma once
#include <QString>

// The module's pieces the window needs from start to end: the tessellating library, the run-time
// classes of the writers and the capture stream, the material table and the settings service
// (loaded from the registry; saved when the session ends). One per process, for the whole run:
// the settings service cannot be registered again once it was unregistered.
class HostSession
{
  public:
    HostSession();
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    // False, with the reason, when a piece could not be set up (the drawing view still works
    // when the tessellating library could; exports do not).
    bool isReady(QString& error) const;
    // The session of the process; null when none is set up.
    static HostSession* current() { return m_pCurrent; }

  private:
    bool m_facetor = false;
    bool m_materials = false;
    bool m_settings = false;
    static inline HostSession* m_pCurrent = nullptr;
};
