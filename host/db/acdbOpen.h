#pragma once
#include "host/db/AcDb.h"
#include "host/db/AcDbObject.h"
#include "host/db/AcDbObjectId.h"
#include "host/db/resbuf.h"
#include "host/rx/AcadStatus.h"

class AcDbEntity;

// Host-internal: ends the open of an object acdbOpenObject found to be of the wrong class.
void acdbCloseUnwanted(AcDbObject* object);

// Opens the object of `id`. eNullObjectId for the null id; eUnknownHandle for an id without an
// object; eWasErased for an erased object unless openErased; eWasOpenForWrite when a writer has it;
// eWasOpenForRead when a write open meets readers; eAtMaxReaders past AcDbObject::kMaxReaders.
// `object` is null unless the result is eOk. Every successful open is ended by close().
Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& object, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased = false);
// As acdbOpenAcDbObject, and eNotThatKindOfClass (the object left closed) when it is no entity.
Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& entity, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased = false);

// As acdbOpenAcDbObject for an object of class `T` (or derived from it); eNotThatKindOfClass, with
// the object left closed, when it is of another class.
template <typename T>
Acad::ErrorStatus acdbOpenObject(T*& object, AcDbObjectId id, AcDb::OpenMode mode,
                                 bool openErased = false)
{
    object = nullptr;
    AcDbObject* opened = nullptr;
    Acad::ErrorStatus status = acdbOpenAcDbObject(opened, id, mode, openErased);
    if (status != Acad::eOk)
        return status;
    object = T::cast(opened);
    if (object == nullptr)
    {
        acdbCloseUnwanted(opened);
        return Acad::eNotThatKindOfClass;
    }
    return Acad::eOk;
}

// The id of the entity an editor entity name refers to; eInvalidInput for a name that refers to no
// object of a live database.
Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name name);
// The editor entity name of `id`; eNullObjectId for the null id.
Acad::ErrorStatus acdbGetAdsName(ads_name& name, AcDbObjectId id);
