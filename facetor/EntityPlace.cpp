/*
 * Builds a short label for messages from an entity's handle and its run-time class.
 */
#include "facetor/EntityPlace.h"

#include "host/db/AcDbEntity.h"
#include "host/rx/AcRxClass.h"

std::wstring entityPlace(const AcDbEntity& entity)
{
    const AcDbHandle handle = entity.handle();
    std::wstring text = L"entity ";
    if (handle.isNull())
        text += L"without handle";
    else
    {
        wchar_t digits[AcDbHandle::kStrSiz] = {};
        handle.getIntoAsciiBuffer(digits, AcDbHandle::kStrSiz);
        text += digits;
    }
    const AcRxClass* kind = entity.isA();
    text += L" (";
    // Falls back to the base class name, as a null class has no name to append.
    text += kind ? kind->name() : L"AcDbEntity";
    text += L")";
    return text;
}
