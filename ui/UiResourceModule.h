#pragma once
#include "host/win/WinTypes.h"

// The module instance that holds the dialogs' templates, menu and bitmaps, registered with the
// host's dialog framework on first use; the module pushes it as the current resource handle
// around every dialog.
HINSTANCE lumoraResourceInstance();
