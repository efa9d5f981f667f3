#include "host/db/AcDbMInsertBlock.h"

#include <algorithm>

namespace
{
int atLeastOne(Adesk::UInt16 count)
{
    return std::max<int>(count, 1);
}
} // namespace

Acad::ErrorStatus AcDbMInsertBlock::setColumns(Adesk::UInt16 count)
{
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    m_columns = count;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMInsertBlock::setRows(Adesk::UInt16 count)
{
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    m_rows = count;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMInsertBlock::setColumnSpacing(double spacing)
{
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    m_columnSpacing = spacing;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMInsertBlock::setRowSpacing(double spacing)
{
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    m_rowSpacing = spacing;
    return Acad::eOk;
}

AcGeMatrix3d AcDbMInsertBlock::blockTransformAt(int row, int column) const
{
    // The offset lies in the turned frame (unscaled): turned into world directions, it moves the
    // copy.
    const AcGeVector3d offset(column * m_columnSpacing, row * m_rowSpacing, 0.0);
    return AcGeMatrix3d::translation(orientation() * offset) * blockTransform();
}

Acad::ErrorStatus AcDbMInsertBlock::getGeomExtents(AcDbExtents& extents) const
{
    AcDbExtents box;
    if (Acad::ErrorStatus status = blockExtents(box); status != Acad::eOk)
        return status;
    AcGeMatrix3d scale;
    scaleFactors().getMatrix(scale);
    box.transformBy(scale);
    // Copies differ by translations in the turned frame: the grid's box is the single copy's box
    // swept to the far row and column.
    const AcGeVector3d lastColumn((atLeastOne(m_columns) - 1) * m_columnSpacing, 0.0, 0.0);
    const AcGeVector3d lastRow(0.0, (atLeastOne(m_rows) - 1) * m_rowSpacing, 0.0);
    box.addExtruded(lastColumn);
    box.addExtruded(lastRow);
    box.transformBy(AcGeMatrix3d::translation(position().asVector()) * orientation());
    extents = box;
    return Acad::eOk;
}
