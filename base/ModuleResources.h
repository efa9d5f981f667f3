#pragma once
#include "host/win/WinTypes.h"

// The module's resource module (LumoraUiRes.so), loaded when the module is loaded: its instance,
// null until then and after it was released.
HINSTANCE lumoraResourceInstance();
void setLumoraResourceInstance(HINSTANCE instance);

// Makes the resource module the host's current resource handle for the scope's life
// (pushResourceHandle), and restores the previous one when the scope ends, on every path.
class CResourceScope
{
  public:
    CResourceScope();
    ~CResourceScope();
    CResourceScope(const CResourceScope&) = delete;
    CResourceScope& operator=(const CResourceScope&) = delete;
};
