/*
 * Holds one module instance and pushes whatever it is at that moment, null included, so the setter
 * has to run before the first scope.
 */
#include "base/ModuleResources.h"

#include "host/ap/AcApDocManager.h"

namespace
{
HINSTANCE g_resourceInstance = nullptr;
} // namespace

HINSTANCE lumoraResourceInstance()
{
    return g_resourceInstance;
}

void setLumoraResourceInstance(HINSTANCE instance)
{
    g_resourceInstance = instance;
}

CResourceScope::CResourceScope()
{
    acDocManager->pushResourceHandle(lumoraResourceInstance());
}

CResourceScope::~CResourceScope()
{
    acDocManager->popResourceHandle();
}
