#include "facetor/FacetorModule.h"

#include "facetor/CstStreamAcad.h"

extern "C" bool facetorInitialize()
{
    return CstStreamAcad::rxInit();
}

extern "C" void facetorUninitialize()
{
    CstStreamAcad::rxUninit();
}
