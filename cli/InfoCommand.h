#pragma once
#include <cstdio>

// `lumora info DRAWING.dxf`: reads the drawing and prints what it holds: its format, release and
// code page, its layers, named views, named coordinate systems and blocks, the entities of its
// current space per file type and class with the faces each kind yields, and the damage found in
// the file.
//
// `argc`/`argv` are the arguments after "info". Returns the exit status: 0 when the drawing was
// read (damaged or not), 2 for a usage error or a drawing that cannot be read (the reason on
// `err`).
int runInfoCommand(int argc, const char* const* argv, std::FILE* out, std::FILE* err);
