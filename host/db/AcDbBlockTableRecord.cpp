/*
 * Puts entities into a block and sorts blocks into layouts and anonymous ones by their names. An
 * appended entity first gets its id from the database, then its owner, and is listed last, so the
 * record lists only what the database has accepted.
 */
#include "host/db/AcDbBlockTableRecord.h"

#include "host/db/AcDbCaseFold.h"
#include "host/db/AcDbDatabase.h"
#include "host/db/AcDbEntity.h"

namespace
{
// Ignores case and whatever follows the prefix: "*PAPER_SPACE0" starts with "*Paper_Space".
bool startsWithName(const std::wstring& name, std::wstring_view prefix)
{
    return name.size() >= prefix.size() &&
           acdbNamesEqual(std::wstring_view(name).substr(0, prefix.size()), prefix);
}
} // namespace

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity)
{
    id.setNull();
    if (entity == nullptr)
        return Acad::eNullEntityPointer;
    AcDbDatabase* db = database();
    if (db == nullptr)
        return Acad::eNotInDatabase;
    if (!isWriteEnabled())
        return Acad::eNotOpenForWrite;
    // These checks come before anything is changed: a refused entity has no owner set and is not
    // listed.
    if (entity->database() != nullptr)
        return Acad::eAlreadyInDb;
    if (Acad::ErrorStatus status = db->addAcDbObject(id, entity); status != Acad::eOk)
        return status;
    entity->setOwnerId(objectId());
    m_entities.push_back(id);
    assertWriteEnabled();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbEntity* entity)
{
    AcDbObjectId unused;
    return appendAcDbEntity(unused, entity);
}

Acad::ErrorStatus AcDbBlockTableRecord::newIterator(AcDbBlockTableRecordIterator*& iterator,
                                                    bool atBeginning, bool skipErased) const
{
    iterator = new AcDbBlockTableRecordIterator(m_entities, atBeginning, skipErased);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::setOrigin(const AcGePoint3d& origin)
{
    if (!assertWriteEnabled())
        return Acad::eNotOpenForWrite;
    m_origin = origin;
    return Acad::eOk;
}

bool AcDbBlockTableRecord::isLayout() const
{
    return startsWithName(name(), L"*Model_Space") || startsWithName(name(), L"*Paper_Space");
}

bool AcDbBlockTableRecord::isAnonymous() const
{
    // "*U12" is anonymous; "*Model_Space" begins with the same character, so layouts have to be
    // ruled out.
    return !name().empty() && name()[0] == L'*' && !isLayout();
}
