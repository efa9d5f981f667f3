#pragma once
#include <string>

// What the module sets up when the host loads it, for one run of a command-line export: the
// tessellating library, the run-time classes of the writers and the capture stream, the material
// table and the settings service (which loads the settings). The destructor undoes it in the
// module's unloading order; unregistering the settings service saves the settings.
class ExportSession
{
  public:
    ExportSession();
    ~ExportSession();
    ExportSession(const ExportSession&) = delete;
    ExportSession& operator=(const ExportSession&) = delete;

    // False, with a message in `error`, when a part could not be set up; the export cannot run.
    bool isReady(std::string& error) const;

  private:
    bool m_facetor = false;
    bool m_materials = false;
    bool m_settings = false;
};
