#include "base/CResString.h"

#include "base/ModuleResources.h"
#include "host/ap/AcApDocManager.h"
#include "host/win/ResourceModule.h"

CResString g_resString;

std::wstring CResString::load(int id) const
{
    const CResourceScope resources;
    std::wstring text;
    // The current resources first, then the rest of the chain: the module's own.
    if (!loadResourceString(acDocManager->curResourceHandle(), id, text))
        loadResourceString(lumoraResourceInstance(), id, text);
    return text;
}
