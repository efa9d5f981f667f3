#pragma once
#include <optional>
#include <span>
#include <string>

#include "host/ge/AcGePoint3d.h"

#include "host/rx/Adesk.h"

class CFacetGrid;
class CFacetShell;
struct CFacetText;

// The kinds of a drawing's 2D content, each handed over only when the receiver asks for it.
enum class FlatKind
{
    kWires, // curves without thickness, as wires
    kFills, // wide polyline segments and solid hatches, as faces
    kText,  // text, as text
};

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

    // Whether pieces of `kind` are wanted: a tessellator asks before it makes one, and calls
    // withheld() instead when the answer is no (so that the caller can say what was left out).
    virtual bool wants(FlatKind) const { return false; }
    virtual void withheld(FlatKind) {}
    // A wire through `points` in order, back to the first when `closed`, in the entity's colour.
    virtual void addWire(std::span<const AcGePoint3d> /*points*/, bool /*closed*/) {}
    // One block of text in the entity's colour.
    virtual void addText(const CFacetText& /*text*/) {}
};
