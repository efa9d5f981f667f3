/*
 * Sets up and takes down the services an export needs, recording in three flags what succeeded.
 * The constructor carries on after a failure, so isReady must be asked before exporting; the
 * destructor reads the same flags and undoes only what was set up.
 */
#include "cli/ExportSession.h"

#include "app/ModuleVersionInfo.h"
#include "capture/CstStreamVrml.h"
#include "facetor/FacetorModule.h"
#include "host/rx/AcRxClass.h"
#include "prefs/LumoraPreferences.h"
#include "vrml/CstImpStreamVrml.h"
#include "vrml/DorvanStreamVrml.h"
#include "model/MaterialManager.h"

ExportSession::ExportSession()
{
    // As the module does: the classes only when the tessellating library is there.
    m_facetor = facetorInitialize();
    if (m_facetor)
    {
        CstImpStreamVrml::rxInit();
        DorvanStreamVrml::rxInit();
        CstStreamVrml::rxInit();
    }
    // Runs after the rxInit calls so that the classes they registered are linked into the class
    // tree.
    acrxBuildClassHierarchy();
    m_materials = createMaterialManager();
    m_settings = LumoraPreferences::registerService() == Acad::eOk;
    publishModuleVersion();
}

ExportSession::~ExportSession()
{
    if (m_facetor)
    {
        CstStreamVrml::rxUninit();
        DorvanStreamVrml::rxUninit();
        CstImpStreamVrml::rxUninit();
        facetorUninitialize();
    }
    if (m_settings)
        LumoraPreferences::unregisterService();
    if (m_materials)
        destroyMaterialManager();
}

bool ExportSession::isReady(std::string& error) const
{
    if (!m_facetor)
        error = "the tessellating library could not be initialised";
    else if (!m_materials)
        error = "the material table could not be created";
    else if (!m_settings)
        error = "the settings service could not be registered";
    // When several parts failed, the message names the first in the order tested above; on success
    // `error` is left untouched.
    return m_facetor && m_materials && m_settings;
}
