/*
 * Gives CPolygon its out-of-line destructor, which just destroys the members.
 */
#include "model/CPolygon.h"

CPolygon::~CPolygon() = default;
