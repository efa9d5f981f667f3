/*
 * Defines the polygon's destructor, which only destroys the members.
 */
#include "capture/CPolygon.h"

CPolygon::~CPolygon() = default;
