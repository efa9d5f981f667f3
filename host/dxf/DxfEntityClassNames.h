#pragma once
#include <string>
#include <string_view>

// The host's run-time class name of a file's entity type that this host keeps as an unknown
// entity ("MTEXT" → "AcDbMText", a DIMENSION by its kind → "AcDbRotatedDimension"); null for a
// type the host does not name (a custom entity: its class comes from the CLASSES section).
// `dimensionType` is group 70 of a DIMENSION.
const wchar_t* dxfEntityClassName(std::string_view type, int dimensionType = 0);

class AcDbEntity;

// The file type name of an entity ("LINE", "POLYLINE" for each of its four kinds, "INSERT" for
// arrays too, the kept type of an unknown entity).
std::wstring dxfEntityType(const AcDbEntity& entity);
