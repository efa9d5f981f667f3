#pragma once
#include "host/db/AcDbClassMembers.h"
#include "host/rx/AcRxObject.h"

class AcDbHyperlinkCollection;
class AcDbObject;

// The protocol extension through which an entity's hyperlinks are read and written. Ask an object
// for it with AcDbEntityHyperlinkPE::cast(object->queryX(AcDbEntityHyperlinkPE::desc())); every
// entity answers. Hyperlinks belong to entities only, so `ignoreBlockDefinition` changes nothing.
class AcDbEntityHyperlinkPE : public AcRxObject
{
    ACDB_DECLARE_MEMBERS(AcDbEntityHyperlinkPE)

  public:
    // A new collection (the caller deletes it) with the object's hyperlinks, only the first when
    // `oneOnly`; an object without hyperlinks gives an empty collection. eNullObjectPointer for a
    // null object, eNotThatKindOfClass for one that is no entity; `collection` is then null.
    virtual Acad::ErrorStatus getHyperlinkCollection(AcDbObject* object,
                                                     AcDbHyperlinkCollection*& collection,
                                                     bool oneOnly = false,
                                                     bool ignoreBlockDefinition = true);
    // Replaces the entity's hyperlinks with copies of the collection's (null: none). Needs a write
    // open.
    virtual Acad::ErrorStatus setHyperlinkCollection(AcDbObject* object,
                                                     const AcDbHyperlinkCollection* collection);
    virtual Acad::ErrorStatus getHyperlinkCount(AcDbObject* object, unsigned int& count,
                                                bool ignoreBlockDefinition = true);
    virtual Acad::ErrorStatus hasHyperlink(AcDbObject* object, bool& has,
                                           bool ignoreBlockDefinition = true);
};
