#pragma once

// The library's lifecycle, called by the module that loads it (also reachable by name from a
// loaded library). Initialising enters the run-time class "CstStreamAcad" in the class dictionary
// and returns false when that name is held by a class of someone else; uninitialising removes it.
// Both may be called repeatedly.
extern "C" bool facetorInitialize();
extern "C" void facetorUninitialize();
