#pragma once

// The bodies of the module's commands. Each returns true when the command completed, false when
// it was cancelled or failed; the command guard keeps or rolls back the drawing's changes by it.

// "lumora": asks for the target file (proposing the default path), remembers its folder in
// lastDir, lets the user select objects and exports them. An empty selection ends quietly; a
// failed export shows one message box (strings 3 and 4).
bool exportBody();
// "vrmloptions" and "vrmlabout": the dialogs.
bool optionsBody();
bool aboutBody();
// "vrmlhelp": opens the help; true whatever happens.
bool helpBody();
// "vrmlprops": lets the user pick one entity and edit its VRML material.
bool materialBody();
