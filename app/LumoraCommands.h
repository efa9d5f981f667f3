#pragma once

// The module's command group "Morvel_VRML": "lumora", "vrmloptions", "vrmlabout", "vrmlhelp" and
// "vrmlprops", each running its body in the command guard (AcAutoTransaction.h). Registered in
// this order on the host's command stack, modal, function code -1.
inline constexpr const wchar_t* kLumoraCommandGroup = L"Morvel_VRML";

void registerLumoraCommands();
void unregisterLumoraCommands();
