#pragma once
#include <string>

// The geometric modeller's description of a body, kept as the file carries it (the text of the
// file's groups 1 and 3, one line per record), for a tessellator that understands it.
struct AcDbAcisData
{
    std::string satText;
};
