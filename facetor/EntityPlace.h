#pragma once
#include <string>

class AcDbEntity;

// How messages name an entity: "entity <handle> (<class name>)", such as "entity 2F (AcDbLine)";
// an entity outside a drawing has no handle and is "entity without handle (AcDbLine)".
std::wstring entityPlace(const AcDbEntity& entity);
