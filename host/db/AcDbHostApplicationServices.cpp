#include "host/db/AcDbHostApplicationServices.h"

AcDbHostApplicationServices* acdbHostApplicationServices()
{
    // Never destroyed: databases destroyed while the process shuts down still report to it.
    static AcDbHostApplicationServices* const services = new AcDbHostApplicationServices;
    return services;
}
