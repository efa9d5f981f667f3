#pragma once
#include <string>
#include <vector>

#include "host/db/AcDbObjectId.h"
#include "host/dxf/DxfPosition.h"

class AcDbDatabase;

// A block reference: the block table record that holds it, the one it shows, and where it is.
struct DxfBlockReferenceEdge
{
    AcDbObjectId holder;
    AcDbObjectId shown;
    DxfPosition position;
};

// A block that contains a reference to itself, directly or through other blocks.
struct DxfBlockCycle
{
    std::wstring block;   // the block that comes back
    std::wstring through; // the block whose reference closes the cycle; empty when it is itself
    DxfPosition position; // of that reference
};

// The cycles of the graph of block references, searched from the blocks in the order their
// references come in `references`. Each reference that closes a cycle is reported once; the search
// is iterative, so that a deep chain of nested blocks cannot overflow the stack.
std::vector<DxfBlockCycle> findDxfBlockCycles(const AcDbDatabase& db,
                                              const std::vector<DxfBlockReferenceEdge>& references);
