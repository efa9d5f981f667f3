#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "host/db/AcDbAttribute.h"
#include "host/db/AcDbEntity.h"
#include "host/dxf/DxfReadContext.h"
#include "host/dxf/DxfStructureReader.h"

// Entities that yield no faces: kept with what they hold, so that the drawing keeps them and a
// command can name and count them.

// TEXT: string 1, position 10 and alignment point 11 in object coordinates (turned into world
// coordinates here), height 40, width factor 41, rotation 50 and oblique angle 51 in degrees,
// justification 72 and 73, thickness 39, extrusion 210.
std::unique_ptr<AcDbEntity> readDxfText(const DxfRecord& record, DxfReadContext& context);
// ATTRIB (after an INSERT): as TEXT, with the vertical justification in 74, tag 2 and flags 70
// (1 invisible).
std::unique_ptr<AcDbAttribute> readDxfAttribute(const DxfRecord& record, DxfReadContext& context);
// POINT: position 10 in world coordinates, thickness 39, extrusion 210.
std::unique_ptr<AcDbEntity> readDxfPoint(const DxfRecord& record, DxfReadContext& context);
// 3DSOLID, REGION and BODY: the modeller's text in groups 1 and 3, one line each.
std::unique_ptr<AcDbEntity> readDxfModellerBody(const DxfRecord& record);
// Any other type, kept under its type with the host's class name for it, the class a CLASSES
// section names for it (`classNames`: file type to class name), or none.
std::unique_ptr<AcDbEntity>
readDxfUnknownEntity(const DxfRecord& record, DxfReadContext& context,
                     const std::map<std::string, std::wstring>& classNames);
