/*
 * Gives a null view on each call and keeps no state.
 */
#include "host/ed/acedGetAcadDwgView.h"

CView* acedGetAcadDwgView()
{
    return nullptr;
}
