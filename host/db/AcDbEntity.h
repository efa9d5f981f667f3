#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/db/AcDbExtents.h"
#include "host/db/AcDbHyperlink.h"
#include "host/db/AcDbObject.h"

// Every entity: something drawn, owned by a block table record (model space, a layout or a block
// definition), on a layer, with a colour.
//
// The geometry of each kind of entity is a public record (data()), which the drawing reader fills
// before it loads the entity; changes through dataForWrite() need a write open and are recorded.
class AcDbEntity : public AcDbObject
{
    ACDB_DECLARE_MEMBERS(AcDbEntity)

  public:
    // The block table record the entity belongs to (its owner).
    AcDbObjectId blockId() const { return ownerId(); }

    // The layer's name, "0" unless set; valid while the entity lives and its layer is unchanged.
    const wchar_t* layer() const { return m_layer->c_str(); }
    // The layer's record in the entity's database, found by name; null when the entity is in no
    // database or the drawing lacks the layer.
    AcDbObjectId layerId() const;
    // eInvalidInput for a null or empty name. The layer need not exist.
    Acad::ErrorStatus setLayer(const wchar_t* name);
    // The name of that layer record; eNotThatKindOfClass when `layerId` is no layer.
    Acad::ErrorStatus setLayer(AcDbObjectId layerId);

    // 1 to 255 a palette colour, AcDb::kColorByLayer (256, the default) or AcDb::kColorByBlock (0).
    Adesk::UInt16 colorIndex() const { return m_colorIndex; }
    // eInvalidInput above 256.
    Acad::ErrorStatus setColorIndex(Adesk::UInt16 index);
    // A true colour as the file's group 420 holds it (0x00RRGGBB), which takes precedence over the
    // index where present.
    std::optional<std::uint32_t> trueColor() const
    {
        return m_hasTrueColor ? std::optional<std::uint32_t>(m_trueColor) : std::nullopt;
    }
    Acad::ErrorStatus setTrueColor(std::optional<std::uint32_t> rgb);

    AcDb::Visibility visibility() const { return static_cast<AcDb::Visibility>(m_visibility); }
    Acad::ErrorStatus setVisibility(AcDb::Visibility visibility);

    // The box of the entity's geometry in world coordinates. eInvalidExtents, with `extents`
    // unchanged, for entities whose geometry this host does not know (text, modeller bodies,
    // unknown kinds) or that have none.
    virtual Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const;

    // The entity's hyperlinks in order (the drawing reader fills them from the "PE_URL" data).
    const std::vector<AcDbHyperlink>& hyperlinks() const;
    Acad::ErrorStatus setHyperlinks(std::vector<AcDbHyperlink> links);

  private:
    static const std::wstring* defaultLayer();

    // A drawing holds a million entities: the small fields come first, where they fill the
    // object's last bytes, and the hyperlinks, which few entities have, are kept apart (null while
    // there are none).
    Adesk::UInt16 m_colorIndex = AcDb::kColorByLayer;
    bool m_hasTrueColor = false;
    std::uint8_t m_visibility = AcDb::kVisible;
    std::uint32_t m_trueColor = 0;
    // Shared with every object on the same layer (acdbSharedText): the name is held once.
    const std::wstring* m_layer = defaultLayer();
    std::unique_ptr<std::vector<AcDbHyperlink>> m_hyperlinks;
};
