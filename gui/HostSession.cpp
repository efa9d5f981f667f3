/*
 * Starts the pieces in order of dependence, remembers which ones succeeded, and takes down just
 * those in the destructor.
 */
#include "gui/HostSession.h"

#include "capture/CstStreamVrml.h"
#include "facetor/FacetorModule.h"
#include "host/rx/AcRxClass.h"
#include "model/MaterialManager.h"
#include "prefs/LumoraPreferences.h"
#include "vrml/CstImpStreamVrml.h"
#include "vrml/DorvanStreamVrml.h"

HostSession::HostSession()
{
    m_facetor = facetorInitialize();
    if (m_facetor)
    {
        // The stream classes are registered only on top of a working tessellating library, and
        // before the class hierarchy is built from the registered classes.
        CstImpStreamVrml::rxInit();
        DorvanStreamVrml::rxInit();
        CstStreamVrml::rxInit();
    }
    acrxBuildClassHierarchy();
    m_materials = createMaterialManager();
    m_settings = LumoraPreferences::registerService() == Acad::eOk;
    m_pCurrent = this;
}

HostSession::~HostSession()
{
    m_pCurrent = nullptr;
    if (m_facetor)
    {
        // In reverse of the constructor's order, with the library last because the classes rest on
        // it.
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

// Names the first failure only, and leaves the text untouched when all is well.
bool HostSession::isReady(QString& error) const
{
    if (!m_facetor)
        error = "the tessellating library could not be initialised";
    else if (!m_materials)
        error = "the material table could not be created";
    else if (!m_settings)
        error = "the settings service could not be registered";
    return m_facetor && m_materials && m_settings;
}
