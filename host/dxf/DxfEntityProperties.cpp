/*
 * Reads what records have in common and applies it to the object: handle, owner, layer, colour,
 * visibility, space and extended data. The identity is read first, because it also finds where the
 * extended data begins. That index ends the loop over the ordinary properties and starts the
 * reading of the extended data.
 */
#include "host/dxf/DxfEntityProperties.h"

#include "host/dxf/DxfNearestColor.h"
#include "host/dxf/DxfXDataReader.h"

namespace
{
constexpr int kPaletteColourMax = 256;
constexpr std::uint32_t kTrueColourMask = 0xFFFFFF;
} // namespace

DxfRecordIdentity readDxfRecordIdentity(const DxfRecord& record, DxfReadContext& context)
{
    DxfRecordIdentity identity;
    // Without a 1001 group this stays one past the last tag: all tags are then ordinary, and there
    // is no extended data to read.
    identity.xdataBegin = record.tags.size();
    bool inList = false;
    bool handleRead = false;
    bool ownerRead = false;
    // Tag 0 is the record's type, so the groups begin at 1.
    for (std::size_t i = 1; i < record.tags.size(); ++i)
    {
        const DxfTag& tag = record.tags[i];
        if (tag.code == 1001)
        {
            identity.xdataBegin = i;
            break;
        }
        // A 102 group starting with a brace opens a list and any other closes it. In 102 {X, 330
        // A, 102 }, 330 1F the owner is 1F, because A belongs to the list.
        if (tag.code == 102)
            inList = !tag.trimmed().empty() && tag.trimmed()[0] == '{';
        else if ((tag.code == 5 || tag.code == 105) && !handleRead)
        {
            identity.handle = context.handle(tag);
            handleRead = true;
        }
        else if (tag.code == 330 && !inList && !ownerRead)
        {
            identity.owner = context.handle(tag);
            ownerRead = true;
        }
    }
    return identity;
}

void readDxfObjectXData(const DxfRecord& record, const DxfRecordIdentity& identity,
                        DxfReadContext& context, AcDbObject& object)
{
    // Past this check the span holds at least one tag, which front() below relies on.
    if (identity.xdataBegin >= record.tags.size())
        return;
    // A view into the record's own tags, valid only while they are left unchanged.
    const std::span<const DxfTag> tags(record.tags.data() + identity.xdataBegin,
                                       record.tags.size() - identity.xdataBegin);
    const std::vector<AcDbXDataGroup> groups = readDxfXData(tags, context);
    storeDxfXData(object, groups, context, tags.front().position());
    if (auto* entity = AcDbEntity::cast(&object))
        if (std::vector<AcDbHyperlink> links = dxfHyperlinks(groups); !links.empty())
            entity->setHyperlinks(std::move(links));
}

DxfRecordIdentity readDxfEntityProperties(const DxfRecord& record, DxfReadContext& context,
                                          AcDbEntity& entity, bool& paperSpace)
{
    const DxfRecordIdentity identity = readDxfRecordIdentity(record, context);
    // Reset here, so that a record without group 67 does not keep the caller's earlier value.
    paperSpace = false;
    bool layerRead = false;
    bool colourRead = false;
    for (std::size_t i = 1; i < identity.xdataBegin; ++i)
    {
        const DxfTag& tag = record.tags[i];
        switch (tag.code)
        {
        case 8:
            // The first layer group counts, even an empty one; later ones are ignored.
            if (!layerRead)
            {
                const std::wstring& layer = context.scratchName(tag);
                if (layer.empty())
                    context.warning(tag, "empty layer name; layer \"0\" used");
                else
                    entity.setLayer(layer.c_str());
                layerRead = true;
            }
            break;
        case 62:
            if (!colourRead)
            {
                // Accepted are 0 to 256. A value outside, such as 257, leaves the entity's colour
                // untouched but still counts as read.
                const std::int64_t colour = context.integer(tag);
                if (colour < 0 || colour > kPaletteColourMax)
                    context.warning(tag, "colour " + std::to_string(colour) +
                                             " is no colour index; BYLAYER used");
                else
                    entity.setColorIndex(static_cast<Adesk::UInt16>(colour));
                colourRead = true;
            }
            break;
        case 420:
        {
            // Keeps the low 24 bits: 0x01FF8000 becomes 0xFF8000.
            const auto rgb = static_cast<std::uint32_t>(context.integer(tag)) & kTrueColourMask;
            entity.setTrueColor(rgb);
            entity.setColorIndex(dxfNearestColorIndex(rgb));
            // A true colour wins in either order: it overwrites the index of an earlier group 62
            // and keeps a later one from being applied.
            colourRead = true;
            break;
        }
        case 60:
            entity.setVisibility(context.integer(tag) == 1 ? AcDb::kInvisible : AcDb::kVisible);
            break;
        case 67:
            paperSpace = context.integer(tag) == 1;
            break;
        default:
            break;
        }
    }
    readDxfObjectXData(record, identity, context, entity);
    return identity;
}
