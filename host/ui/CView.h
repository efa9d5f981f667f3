#pragma once
#include "host/ui/CWnd.h"

// A drawing's view window (acedGetAcadDwgView) and the host's main frame: parents of dialogs.
class CView : public CWnd
{
};

// The host's main frame window; null while the host shows no window of its own (the dialogs'
// backend then places them itself).
CWnd* acedGetAcadFrame();
