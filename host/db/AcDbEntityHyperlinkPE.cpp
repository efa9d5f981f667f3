/*
 * Reads and replaces the hyperlinks of an entity that arrives as a plain AcDbObject. Each call
 * first narrows the object through entityOf or a method that does, passes a failure status back
 * unchanged, and then works on the entity's own list. Reading hands out copies, so edits to a
 * returned collection reach the entity only through setHyperlinkCollection.
 */
#include "host/db/AcDbEntityHyperlinkPE.h"

#include "host/db/AcDbEntity.h"
#include "host/db/AcDbHyperlinkCollection.h"

namespace
{
Acad::ErrorStatus entityOf(AcDbObject* object, AcDbEntity*& entity)
{
    entity = nullptr;
    // Tested before the cast so that a null object and an object of another class give different
    // statuses; `entity` is null after both.
    if (object == nullptr)
        return Acad::eNullObjectPointer;
    entity = AcDbEntity::cast(object);
    return entity ? Acad::eOk : Acad::eNotThatKindOfClass;
}
} // namespace

Acad::ErrorStatus AcDbEntityHyperlinkPE::getHyperlinkCollection(
    AcDbObject* object, AcDbHyperlinkCollection*& collection, bool oneOnly, bool)
{
    collection = nullptr;
    AcDbEntity* entity = nullptr;
    if (Acad::ErrorStatus status = entityOf(object, entity); status != Acad::eOk)
        return status;
    std::vector<AcDbHyperlink> links = entity->hyperlinks();
    // The size test keeps resize from growing the list: an entity without links would otherwise
    // gain one blank link.
    if (oneOnly && links.size() > 1)
        links.resize(1);
    collection = new AcDbHyperlinkCollection(std::move(links));
    return Acad::eOk;
}

Acad::ErrorStatus
AcDbEntityHyperlinkPE::setHyperlinkCollection(AcDbObject* object,
                                              const AcDbHyperlinkCollection* collection)
{
    AcDbEntity* entity = nullptr;
    if (Acad::ErrorStatus status = entityOf(object, entity); status != Acad::eOk)
        return status;
    return entity->setHyperlinks(collection ? collection->links() : std::vector<AcDbHyperlink>());
}

Acad::ErrorStatus AcDbEntityHyperlinkPE::getHyperlinkCount(AcDbObject* object, unsigned int& count,
                                                           bool)
{
    count = 0;
    AcDbEntity* entity = nullptr;
    if (Acad::ErrorStatus status = entityOf(object, entity); status != Acad::eOk)
        return status;
    count = static_cast<unsigned int>(entity->hyperlinks().size());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntityHyperlinkPE::hasHyperlink(AcDbObject* object, bool& has,
                                                      bool ignoreBlockDefinition)
{
    unsigned int count = 0;
    Acad::ErrorStatus status = getHyperlinkCount(object, count, ignoreBlockDefinition);
    // getHyperlinkCount clears the count before its checks, so a failed call sets `has` to false
    // as well.
    has = count > 0;
    return status;
}
