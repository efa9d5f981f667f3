#pragma once
#include <string>

#include "host/win/WinTypes.h"

// The system error code the module records when it could not create a new file in `folder` (the
// compressor's temporary files; the scene writer's target is checked by checkReplaceTarget): the
// system's last error code
// (GetLastError), except that a folder that does not exist is recorded as ERROR_FILE_NOT_FOUND.
// Call it right after the failed creation.
DWORD fileCreationErrorCode(const std::wstring& folder);
