#pragma once
#include <optional>
#include <string>

#include "host/rx/Adesk.h"

class CFacetGrid;
class CFacetShell;

// Where a tessellator puts what it makes. Pieces are in the entity's own world coordinates; the
// receiver places them (pushed matrices, block transforms) and hands them on.
class CFacetSink
{
  public:
    virtual ~CFacetSink() = default;
    // A shell with at least one face. `ownColor`: a colour index the piece carries itself (a face
    // record's colour), resolved as the entity's colour would be; none for the entity's colour.
    virtual void addShell(const CFacetShell& shell, std::optional<Adesk::UInt16> ownColor) = 0;
    // A grid of at least two rows and two columns, in the entity's colour.
    virtual void addGrid(const CFacetGrid& grid) = 0;
    // Damaged data of the entity being tessellated (what was left out and why); the receiver adds
    // the entity's handle.
    virtual void reportProblem(const std::wstring& message) = 0;
};
