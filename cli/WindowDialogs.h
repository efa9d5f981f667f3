#pragma once

// Shows the module's dialogs as windows: loads the dialogs' Qt backend (LumoraUiQt.so, beside the
// program's libraries) and makes it current. Only called when a display is there, so that other
// runs never load Qt. False, with the reason on standard error, when it cannot be loaded: the
// dialogs then stay terminal forms.
bool useWindowDialogs();

// Whether the environment names a display (X11 or Wayland).
bool hasDisplay();
