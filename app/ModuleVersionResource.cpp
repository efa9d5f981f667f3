// The version information of the module file, read back by readModuleVersion for the header of
// every VRML file and for the about box.
#include "host/win/VersionInfo.h"

LUMORA_VERSION_RESOURCE(lumoraModuleVersion, "ProductVersion=5.0.0.0;FileVersion=5.0.0.60831;"
                                             "CompanyName=Morvel;ProductName=Lumora;"
                                             "FileDescription=VRML export module;");
