#include "facetor/FacetorModule.h"

#include "facetor/CstStreamAcad.h"
#include "host/rx/AcRxDynamicLinker.h"
#include "host/rx/AcadStatus.h"

extern "C" bool facetorInitialize()
{
    return CstStreamAcad::rxInit();
}

extern "C" void facetorUninitialize()
{
    CstStreamAcad::rxUninit();
}

// As an application module of the host: loaded by file name (acrxLoadModule), it registers its
// class when initialised and removes it when unloaded.
extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId)
{
    switch (message)
    {
    case AcRx::kInitAppMsg:
        acrxUnlockApplication(appId);
        return facetorInitialize() ? AcRx::kRetOK : AcRx::kRetError;
    case AcRx::kUnloadAppMsg:
        facetorUninitialize();
        return AcRx::kRetOK;
    default:
        return AcRx::kRetOK;
    }
}

extern "C" int acrxGetApiVersion()
{
    return 0x110000;
}
