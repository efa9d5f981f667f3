#pragma once
#include "model/MaterialData.h"

class AcDbEntity;

// The VRML material values a user attached to a drawing entity, kept in its extended entity data
// under the application kMaterialApplication as six items in this order:
//   1001 the application name, 1040 ambientIntensity, 1071 emissiveColor, 1071 specularColor,
//   1040 shininess, 1040 transparency.
// The diffuse colour is not stored: it always comes from the entity's colour at export time.

inline constexpr const wchar_t* kMaterialApplication = L"VRML_Application";

// Sets `material` to the defaults, then stores the entity's values into it item by item. True when
// all six items are there in the order above (the application name compared without regard to
// case; items after the sixth ignored). False for a null entity, no data, or data laid out
// otherwise: the values read before the first mismatch are kept, the others stay defaults.
bool readMaterialData(const AcDbEntity* entity, MaterialData& material);

// Registers the application in the working database and replaces the entity's data of that
// application with the values of `material` (data of other applications stay). The entity must be
// open for write. True when the entity took the data; false for a null entity or when it refused.
bool writeMaterialData(AcDbEntity* entity, const MaterialData& material);
