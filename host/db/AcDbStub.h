#pragma once
#include "host/db/AcDbHandle.h"

class AcDbDatabase;
class AcDbObject;

// Host-internal: a database's entry for one handle. It may exist before its object does (an id
// asked for by handle ahead of loading); the database owns both the entry and the object.
struct AcDbStub
{
    AcDbDatabase* database = nullptr;
    AcDbHandle handle;
    AcDbObject* object = nullptr;
    // Listed in the database's change journal.
    bool journaled = false;
};
