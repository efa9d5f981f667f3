/*
 * Opens a list of ids for read and holds the resulting entities until they are closed together,
 * explicitly or on destruction.
 */
#include "export/COpenedEntities.h"

#include "host/db/AcDbEntity.h"
#include "host/db/acdbOpen.h"

COpenedEntities::COpenedEntities(const AcArray<AcDbObjectId>& ids)
{
    m_entries.reserve(static_cast<std::size_t>(ids.length()));
    for (int i = 0; i < ids.length(); ++i)
    {
        AcDbObject* object = nullptr;
        AcDbEntity* entity = nullptr;
        if (acdbOpenAcDbObject(object, ids[i], AcDb::kForRead, false) == Acad::eOk)
        {
            entity = AcDbEntity::cast(object);
            // The object did open, and nothing would close it later because only entities are
            // kept.
            if (entity == nullptr)
                object->close();
        }
        // Nulls are stored too, so that entry i belongs to ids[i].
        m_entries.push_back(entity);
    }
}

COpenedEntities::~COpenedEntities()
{
    closeAll();
}

void COpenedEntities::closeAll()
{
    for (AcDbEntity*& entity : m_entries)
    {
        if (entity != nullptr)
            entity->close();
        // Makes a second call, such as the destructor's, harmless.
        entity = nullptr;
    }
}

std::vector<AcDbEntity*> COpenedEntities::entities() const
{
    std::vector<AcDbEntity*> held;
    for (AcDbEntity* entity : m_entries)
        if (entity != nullptr)
            held.push_back(entity);
    return held;
}
