#pragma once
#include <cstddef>
#include <cstdint>

#include "host/db/AcDbEntity.h"
#include "host/dxf/DxfReadContext.h"
#include "host/dxf/DxfStructureReader.h"

// Where a record belongs: its own handle, its owner and where its extended data starts.
struct DxfRecordIdentity
{
    std::uint64_t handle = 0;   // group 5 (105 in a DIMSTYLE); 0 when there is none
    std::uint64_t owner = 0;    // the first 330 outside a 102 list; 0 when there is none
    std::size_t xdataBegin = 0; // index of the first 1001 tag; the tag count when there is none
};

// Reads the identity of any record. Handles inside 102 lists (reactors, extension dictionaries)
// name other objects and are passed over.
DxfRecordIdentity readDxfRecordIdentity(const DxfRecord& record, DxfReadContext& context);

// Reads the groups every entity shares into `entity` (not yet in a database): layer (8), colour
// (62, and a true colour 420 with the nearest palette colour as its index), visibility (60),
// extended data and the hyperlinks it holds. Returns the identity, and in `paperSpace` group 67.
DxfRecordIdentity readDxfEntityProperties(const DxfRecord& record, DxfReadContext& context,
                                          AcDbEntity& entity, bool& paperSpace);

// Reads the record's extended data (from identity.xdataBegin) into `object`.
void readDxfObjectXData(const DxfRecord& record, const DxfRecordIdentity& identity,
                        DxfReadContext& context, AcDbObject& object);
