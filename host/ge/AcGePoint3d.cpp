/*
 * Holds the one point method that needs the full matrix class; the product is complete before the
 * point is overwritten.
 */
#include "host/ge/AcGePoint3d.h"

#include "host/ge/AcGeMatrix3d.h"

AcGePoint3d& AcGePoint3d::transformBy(const AcGeMatrix3d& matrix)
{
    return *this = matrix * *this;
}
