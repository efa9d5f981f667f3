#pragma once

// The body of "C:vrml_init": when the host has no menu group "LUMORA", loads the menu file
// Lumora.cui of the module's folder with the host command "_.menuload", with "cmdecho" and
// "cmddia" at 0 meanwhile and their values restored after. Returns RSRSLT.
int loadLumoraMenu();
