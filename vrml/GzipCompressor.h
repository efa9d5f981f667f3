#pragma once
#include <string>

#include "host/win/WinTypes.h"

// Turns the finished plain text of an open VRML file into gzip data in place, for the scene
// writer's compressFile. The file keeps its name (a .wrl file stays .wrl); only its content
// changes.
//
// `file` is a file handle (host/win/File.h) open for reading and writing on the file named
// `fileName` and holds the complete plain text; it stays open (the caller closes it) and ends
// positioned at the end of the file. `best` asks for zlib's level 9 (mode "wb9") instead of its
// default level ("wb").
//
// zlib is loaded for this call only: "libz.so.1" from the folder of the module's own file first,
// then the system's. Nothing needs zlib at build time.
//
// Returns true when the file holds the complete gzip data of its former text. On false
// `errorCode` holds the system error code of the first failure (ERROR_MOD_NOT_FOUND when zlib
// cannot be loaded, ERROR_PROC_NOT_FOUND when it lacks a function, ERROR_DISK_FULL for a full
// device, ...) and the file holds its plain text as before. Only when copying the gzip data back
// fails and restoring the plain text fails too is the file left incomplete; the plain text is then
// kept in a file in the temporary folder whose path is printed on the standard error stream.
bool compressOpenFile(HANDLE file, const wchar_t* fileName, bool best, DWORD& errorCode);

// The folder searched first for zlib: that of the module's own file (the shared library holding
// this code). Empty when the system cannot tell.
std::wstring compressorLibraryFolder();
