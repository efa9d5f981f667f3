/*
 * Changes the paper-space mark, but only on a record open for write.
 */
#include "host/db/AcDbViewTableRecord.h"

Acad::ErrorStatus AcDbViewTableRecord::setIsPaperspaceView(bool paperspace)
{
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    m_paperspace = paperspace;
    return Acad::eOk;
}
