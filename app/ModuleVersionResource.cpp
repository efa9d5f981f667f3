// The version information of the module file, read back by readModuleVersion for the header of
// every VRML file and for the about box. The versions are the build's (base/LumoraVersion.h).
#include "base/LumoraVersion.h"
#include "host/win/VersionInfo.h"

LUMORA_VERSION_RESOURCE(lumoraModuleVersion, "ProductVersion=" LUMORA_PRODUCT_VERSION
                                             ";FileVersion=" LUMORA_FILE_VERSION ";"
                                             "CompanyName=Morvel;ProductName=Lumora;"
                                             "FileDescription=VRML export module;");
