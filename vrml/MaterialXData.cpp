/*
 * Keeps an entity's material values as a flat chain of typed result buffers in its extended data.
 * Reading hands the chain to a CRbList and walks it with MaterialItemReader; the steps are joined
 * with &&, so the first mismatch stops the rest. Writing builds the same items in a CRbList and
 * passes them to the entity only when the list is complete. Both sequences must stay in step,
 * because the two colours share one type code and the three reals another, leaving position alone
 * to tell them apart.
 */
#include "vrml/MaterialXData.h"

#include "host/db/AcDbCaseFold.h"
#include "host/db/AcDbEntity.h"
#include "host/db/AdsCodes.h"
#include "host/db/acdbRegApp.h"
#include "host/db/acutRb.h"
#include "vrml/CRbList.h"

namespace
{
// Walks the stored items against the fixed layout, storing each value as soon as its item matches.
class MaterialItemReader
{
  public:
    explicit MaterialItemReader(const resbuf* first) : m_item(first) {}

    bool applicationName()
    {
        const resbuf* item = take(AcDb::kDxfRegAppName);
        return item != nullptr && item->resval.rstring != nullptr &&
               acdbNamesEqual(item->resval.rstring, kMaterialApplication);
    }
    // `store` picks the setter, so one method serves the three real values; on a mismatch
    // `material` is untouched.
    bool real(void (MaterialData::*store)(double), MaterialData& material)
    {
        const resbuf* item = take(AcDb::kDxfXdReal);
        if (item != nullptr)
            (material.*store)(item->resval.rreal);
        return item != nullptr;
    }
    bool color(void (MaterialData::*store)(COLORREF), MaterialData& material)
    {
        const resbuf* item = take(AcDb::kDxfXdInteger32);
        if (item != nullptr)
            (material.*store)(static_cast<COLORREF>(item->resval.rlong));
        return item != nullptr;
    }

  private:
    // The next item when it carries `code`; null (and the walk ends) otherwise.
    const resbuf* take(int code)
    {
        // A mismatch does not move m_item; it is the && chain in readMaterialData that stops
        // further calls.
        const resbuf* item = m_item;
        if (item == nullptr || item->restype != code)
            return nullptr;
        m_item = item->rbnext;
        return item;
    }

    // Borrowed from the CRbList in readMaterialData, which must outlive the reader.
    const resbuf* m_item;
};

// A new item with no successor; null when memory runs out.
resbuf* newItem(int code)
{
    resbuf* item = acutNewRb(code);
    if (item != nullptr)
        item->rbnext = nullptr;
    return item;
}

bool appendReal(CRbList& list, double value)
{
    resbuf* item = newItem(AcDb::kDxfXdReal);
    if (item == nullptr)
        return false;
    item->resval.rreal = value;
    list.append(item);
    return true;
}

bool appendColor(CRbList& list, COLORREF value)
{
    resbuf* item = newItem(AcDb::kDxfXdInteger32);
    if (item == nullptr)
        return false;
    // The cast keeps the 32 bits and color() casts them back, so 0x336699 returns unchanged.
    item->resval.rlong = static_cast<std::int32_t>(value);
    list.append(item);
    return true;
}

bool appendApplicationName(CRbList& list)
{
    resbuf* item = newItem(AcDb::kDxfRegAppName);
    if (item == nullptr)
        return false;
    list.append(item); // owned from here on, also when the copy below fails
    acutNewString(kMaterialApplication, item->resval.rstring);
    return item->resval.rstring != nullptr;
}
} // namespace

bool readMaterialData(const AcDbEntity* entity, MaterialData& material)
{
    // Resetting before the null check gives the caller defaults even without an entity.
    material = MaterialData();
    if (entity == nullptr)
        return false;
    CRbList list;
    list.append(entity->xData(kMaterialApplication));
    MaterialItemReader items(list.head());
    return items.applicationName() && items.real(&MaterialData::setAmbientIntensity, material) &&
           items.color(&MaterialData::setEmissiveColor, material) &&
           items.color(&MaterialData::setSpecularColor, material) &&
           items.real(&MaterialData::setShininess, material) &&
           items.real(&MaterialData::setTransparency, material);
}

bool writeMaterialData(AcDbEntity* entity, const MaterialData& material)
{
    if (entity == nullptr)
        return false;
    // Extended data can only be attached under a registered application, so this precedes
    // setXData.
    acdbRegApp(kMaterialApplication);
    CRbList list;
    const bool built =
        appendApplicationName(list) && appendReal(list, material.ambientIntensity()) &&
        appendColor(list, material.emissiveColor()) &&
        appendColor(list, material.specularColor()) && appendReal(list, material.shininess()) &&
        appendReal(list, material.transparency());
    // When an item could not be built, setXData is not called and the entity keeps its former
    // data.
    return built && entity->setXData(list.head()) == Acad::eOk;
}
