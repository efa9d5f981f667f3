/*
 * Changes a layer's colours and visibility states. Values are checked before assertWriteEnabled,
 * which also marks the record as changed, so a refused colour leaves no mark. The palette index
 * and the true colour are stored separately, and setting one leaves the other alone.
 */
#include "host/db/AcDbLayerTableRecord.h"

Acad::ErrorStatus AcDbLayerTableRecord::setColorIndex(Adesk::UInt16 index)
{
    if (index < 1 || index > 255)
        return Acad::eInvalidInput;
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    m_colorIndex = index;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLayerTableRecord::setTrueColor(std::optional<std::uint32_t> rgb)
{
    // An empty optional passes and removes the true colour; 0x1000000 is the first value refused.
    if (rgb && *rgb > 0xFFFFFFu)
        return Acad::eInvalidInput;
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    m_trueColor = rgb;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLayerTableRecord::setIsOff(bool off)
{
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    m_off = off;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLayerTableRecord::setIsFrozen(bool frozen)
{
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    m_frozen = frozen;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLayerTableRecord::setIsLocked(bool locked)
{
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    m_locked = locked;
    return Acad::eOk;
}
