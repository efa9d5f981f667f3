/*
 * Gives messages a position as a line number or byte offset.
 */
#include "host/dxf/DxfPosition.h"

std::string DxfPosition::text() const
{
    if (line != 0)
        return "line " + std::to_string(line);
    return "byte offset " + std::to_string(offset);
}
