#pragma once
#include <string>

#include "host/win/WinTypes.h"

// The system error code the module records when it could not create a new file in `folder` (the
// scene writer's work file, the compressor's temporary files): the system's last error code
// (GetLastError), except that a folder that does not exist is recorded as ERROR_FILE_NOT_FOUND.
// Call it right after the failed creation.
DWORD fileCreationErrorCode(const std::wstring& folder);
