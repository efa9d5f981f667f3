/*
 * Stores a camera, with its up vector squared to the line of sight.
 */
#include "host/ed/AcGsView.h"

void AcGsView::setView(const AcGePoint3d& position, const AcGePoint3d& target,
                       const AcGeVector3d& upVector, double fieldWidth, double fieldHeight,
                       Projection projection)
{
    m_position = position;
    m_target = target;
    const AcGeVector3d sight = (target - position).normal();
    // Subtracting the part along the sight leaves the perpendicular rest: up (0, 1, 1) with sight
    // (0, 0, -1) becomes (0, 1, 0).
    m_up = (upVector - sight * upVector.dotProduct(sight)).normal();
    m_fieldWidth = fieldWidth;
    m_fieldHeight = fieldHeight;
    m_projection = projection;
}
