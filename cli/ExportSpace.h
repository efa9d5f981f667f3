#pragma once
#include <string>

#include "cli/ExportArguments.h"

class AcDbDatabase;

// Makes the space `space` current in the working drawing through the host's system variable
// "tilemode" (1 model space, 0 paper space), as a user does with SETVAR; nothing for kCurrent.
// False, with the reason in `error`, when the host refuses.
bool makeSpaceCurrent(ExportArguments::Space space, std::string& error);

// "model space" or "paper space": the current space of `database`, for messages.
std::string currentSpaceName(const AcDbDatabase& database);

// When the space that is not current holds entities: how to export them instead, such as
// "--space model exports model space (12 entities)"; empty otherwise.
std::string otherSpaceHint(AcDbDatabase& database);
