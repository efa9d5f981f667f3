#pragma once
#include "app/CLispImp.h"
#include "app/CStArxApp.h"
#include "host/win/HtmlHelp.h"

// The module's application: its initialisation and unloading, the sibling tessellating library,
// its run-time classes, commands and LISP functions, and its help.
//
// Initialisation (kInitAppMsg): numeric locale, unlock and MDI-aware, registerClasses() (the
// three stream classes, only when Facetor.so loads), the class hierarchy, the commands, then
// onInitApp(): the resource module current, "CstStreamVrml" must be registered (else kRetError,
// the commands staying registered), the material table, the settings service.
// Unloading (kUnloadAppMsg): the commands, the classes (the load request for Facetor.so is issued
// again, so that it stays loaded), the settings service (which saves the settings), the table.
class CLumoraUiApp : public CStArxApp
{
  public:
    CLumoraUiApp() = default;
    ~CLumoraUiApp() override = default;

    AcRx::AppRetCode onInitApp() override;
    AcRx::AppRetCode onUnloadApp() override;
    AcRx::AppRetCode onLoadDwg() override;
    AcRx::AppRetCode onUnloadDwg() override;
    AcRx::AppRetCode onInvkSubr() override;
    void registerClasses() override;
    void unregisterClasses() override;
    void registerCommands() override;
    void unregisterCommands() override;

    // Asks the host to load Facetor.so from the module's folder (messages printed).
    bool loadFacetorModule();
    // Opens the help page, at the section of a dialog's topic (1001 the material values, 1002 the
    // options; any other topic opens the page at its top). The help viewer is found on the first
    // request and kept; a missing help file shows and reports nothing. The
    // viewer's result: non-zero when a page was shown.
    int showHelp(int topic);
    // How many times the help viewer was looked for (it is kept after the first time).
    int helpViewerLoads() const { return m_helpViewerLoads; }

    CLispImp lispFunctions;

  private:
    HtmlHelpFunction m_htmlHelp = nullptr;
    int m_helpViewerLoads = 0;
};

// The module's one application object.
CLumoraUiApp& theLumoraApp();
