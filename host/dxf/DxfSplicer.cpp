/*
 * Saves a changed drawing by patching the bytes it was read from. Planning sorts the journal's
 * objects into extended data changes and new registered applications, scans the file for the
 * places they touch, and queues byte range edits. The queue is then sorted by position and checked
 * for overlap, because applying the edits and locating new records both walk it once from front to
 * back. Edits and the placements of new records sit in two parallel lists that have to keep the
 * same length and order.
 */
#include "host/dxf/DxfSplicer.h"

#include <algorithm>
#include <numeric>
#include <span>

#include "host/db/AcDbCaseFold.h"
#include "host/db/AcDbRegAppTable.h"
#include "host/dxf/DxfNumberParser.h"
#include "host/dxf/DxfReadContext.h"
#include "host/dxf/DxfTagWriter.h"
#include "host/dxf/DxfTextDecoder.h"
#include "host/dxf/DxfXDataReader.h"
#include "host/rx/AcRxClass.h"
#include "host/win/WideText.h"

namespace
{
constexpr int kFirstRecordWithSubclasses = 1012; // release 13

std::string describe(const AcDbObject& object)
{
    const AcRxClass* kind = object.isA();
    return "object " + DxfTagWriter::hex(object.handle().value()) + " (" +
           (kind ? wideToUtf8(kind->name()) : std::string("AcDbObject")) + ")";
}

bool sameItem(const AcDbXDataItem& a, const AcDbXDataItem& b)
{
    return a.code == b.code && a.text == b.text && a.binary == b.binary &&
           std::equal(std::begin(a.point), std::end(a.point), std::begin(b.point)) &&
           a.integer == b.integer;
}

// Order counts, so the same items in another sequence are a change. The sizes are compared first
// because this form of std::equal reads as many elements from the second list as the first one
// has.
bool sameItems(const std::vector<AcDbXDataItem>& a, const std::vector<AcDbXDataItem>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), sameItem);
}

// One application's data as the file holds it.
struct FileGroup
{
    DxfSpan span;
    std::optional<AcDbXDataGroup> group; // none when the reader could not make sense of it
};
} // namespace

DxfSplicer::DxfSplicer(AcDbDatabase& db, const DxfDrawingSource& source)
    : m_db(db), m_source(source)
{
}

// Decides by the number after "AC": "AC1015" gives 1015 and true, "AC1009" gives 1009 and false. A
// missing, short or unparsable version counts as an earlier release.
bool DxfSplicer::laterRelease() const
{
    const std::string_view version = trimDxfBlanks(m_source.acadVersion);
    if (version.size() < 3 || version.substr(0, 2) != "AC")
        return false;
    const DxfParsed<std::int64_t> number = parseDxfInteger(version.substr(2));
    return number.ok() && number.value >= kFirstRecordWithSubclasses;
}

// Fills the two work lists for the planner. The loop goes on after a refusal, so that one attempt
// names every object that stands in the way.
bool DxfSplicer::classify(DxfIssues& issues)
{
    AcArray<AcDbObjectId> changed;
    m_db.getChangedObjects(changed);
    bool writable = true;
    const auto refuse = [&](const AcDbObject& object, const char* why)
    {
        issues.error({}, describe(object) + ": " + why);
        writable = false;
    };
    for (int i = 0; i < changed.length(); ++i)
    {
        const AcDbObjectId id = changed[i];
        AcDbObject* object = m_db.residentObject(id);
        // An object created and erased again since the file was read has nothing to write. This
        // test has to come before the one for erased objects, which would refuse the save.
        if (object == nullptr || (object->isNewObject() && object->isErased()))
            continue;
        // New objects have to be handled before the record lookup: they have no record in the
        // file, so a new application would be refused there.
        if (object->isErased())
            refuse(*object, "erasing cannot be saved into the DXF file");
        else if (object->isNewObject())
        {
            if (AcDbRegAppTableRecord::cast(object))
                m_newRegApps.push_back(id);
            else
                refuse(*object, "new objects other than registered applications cannot be saved "
                                "into the DXF file");
        }
        else if (m_source.recordOf(id) == kDxfNoRecord)
        {
            // A table that only gained records needs no change of its own.
            if (!AcDbSymbolTable::cast(object) || object->isModifiedXData())
                refuse(*object, "it is not in the DXF file, so its changes cannot be saved");
        }
        else if (object->isModifiedXData())
            m_xdataChanged.push_back(id);
        else if (!AcDbSymbolTable::cast(object))
            refuse(*object, "changes other than extended data cannot be saved into the DXF file");
    }
    m_addsHandles = m_source.usesHandles && !m_newRegApps.empty();
    return writable;
}

bool DxfSplicer::plan(DxfIssues& issues)
{
    m_edits.clear();
    m_placed.clear();
    if (!classify(issues))
        return false;
    std::set<std::size_t> wanted;
    for (AcDbObjectId id : m_xdataChanged)
        wanted.insert(m_source.recordOf(id));
    m_layout = DxfFileLayout::scan(m_source.bytes(), wanted);
    for (AcDbObjectId id : m_xdataChanged)
    {
        // An empty tag list is turned away too, since spliceXData takes the last tag to find where
        // the record ends.
        const auto found = m_layout.records.find(m_source.recordOf(id));
        if (found == m_layout.records.end() || found->second.empty())
        {
            issues.error({}, describe(*m_db.residentObject(id)) +
                                 ": its record is no longer where it was read");
            return false;
        }
        spliceXData(*m_db.residentObject(id), found->second);
    }
    if (!m_newRegApps.empty())
        addRegApps(m_newRegApps);
    // Runs after the applications are added, because that step may set m_addsHandles, which is
    // read here.
    updateHandseed();

    // Indices are sorted instead of the edits so that m_edits and m_placed can be put in the same
    // order. The sort is stable: insertions at one offset keep the order in which they were
    // queued.
    std::vector<std::size_t> order(m_edits.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [this](std::size_t a, std::size_t b)
                     { return m_edits[a].begin < m_edits[b].begin; });
    std::vector<Edit> edits;
    std::vector<std::vector<std::pair<AcDbObjectId, std::size_t>>> placed;
    for (std::size_t i : order)
    {
        // Edits that merely touch pass: after a replacement of [100, 140), an insertion at 140 is
        // fine, while an edit starting at 139 stops the plan.
        if (!edits.empty() && edits.back().end > m_edits[i].begin)
        {
            issues.error({m_edits[i].begin, 0}, "overlapping changes; nothing saved");
            return false;
        }
        edits.push_back(std::move(m_edits[i]));
        placed.push_back(std::move(m_placed[i]));
    }
    m_edits = std::move(edits);
    m_placed = std::move(placed);
    return true;
}

// Positions refer to the original file, so edits can be queued in any sequence. Equal begin and
// end make an insertion, empty bytes a deletion. The offsets in placed count from the start of
// bytes.
void DxfSplicer::add(std::size_t begin, std::size_t end, std::string bytes,
                     std::vector<std::pair<AcDbObjectId, std::size_t>> placed)
{
    m_edits.push_back({begin, end, std::move(bytes)});
    m_placed.push_back(std::move(placed));
}

// Pairs each application group in the record with the object's current group of the same name,
// then removes, rewrites or leaves it. The tags must not be empty.
void DxfSplicer::spliceXData(AcDbObject& object, const std::vector<DxfTag>& tags)
{
    DxfIssues ignored;
    DxfReadContext context(ignored);
    context.setEncoding(m_source.acadVersion, m_source.codePage, {});
    const bool unicode = DxfTextDecoder::isUnicodeRelease(m_source.acadVersion);

    std::vector<FileGroup> fileGroups;
    for (std::size_t i = 0; i < tags.size(); ++i)
    {
        if (tags[i].code != 1001)
            continue;
        std::size_t next = i + 1;
        // With 1001 at indices 5 and 9 of 12 tags, the groups are 5 to 8 and 9 to 11; setting i to
        // 8 below lets the loop's increment land on 9.
        while (next < tags.size() && tags[next].code != 1001)
            ++next;
        const std::span<const DxfTag> groupTags(tags.data() + i, next - i);
        std::vector<AcDbXDataGroup> parsed = readDxfXData(groupTags, context);
        FileGroup& group = fileGroups.emplace_back();
        group.span = {tags[i].span.begin, tags[next - 1].span.end};
        if (parsed.size() == 1)
            group.group = std::move(parsed.front());
        i = next - 1;
    }

    const std::vector<AcDbXDataGroup>& current = object.xDataGroups().groups();
    // Marks current groups that already have a partner. If the file repeats an application that
    // the object holds once, the first copy takes the match and the second finds none, so it is
    // deleted.
    std::vector<bool> written(current.size(), false);
    for (const FileGroup& file : fileGroups)
    {
        // Without a parsed name there is nothing to match, so these bytes stay untouched.
        if (!file.group)
            continue;
        std::size_t match = 0;
        while (match < current.size() &&
               (written[match] || !acdbNamesEqual(current[match].appName, file.group->appName)))
            ++match;
        if (match == current.size())
        {
            add(file.span.begin, file.span.end, {});
            continue;
        }
        written[match] = true;
        // Equal content queues no edit, which keeps the file's own spelling of numbers and text
        // for groups that did not change.
        if (!sameItems(current[match].items, file.group->items))
            add(file.span.begin, file.span.end,
                DxfTagWriter(m_source.bytes(), m_source.format, unicode)
                    .xdata(current[match])
                    .take());
    }
    // All unmatched groups share one writer and become a single insertion after the record's last
    // tag.
    DxfTagWriter appended(m_source.bytes(), m_source.format, unicode);
    for (std::size_t g = 0; g < current.size(); ++g)
        if (!written[g])
            appended.xdata(current[g]);
    if (!appended.bytes().empty())
        add(tags.back().span.end, tags.back().span.end, appended.take());
}

// Builds the bytes of one APPID record. A tableHandle of zero means there is no owner to name, and
// the 330 group is left out.
std::string DxfSplicer::regAppRecord(AcDbObjectId id, std::uint64_t tableHandle) const
{
    const auto* record = AcDbRegAppTableRecord::cast(m_db.residentObject(id));
    DxfTagWriter w(m_source.bytes(), m_source.format,
                   DxfTextDecoder::isUnicodeRelease(m_source.acadVersion));
    w.word(0, "APPID");
    // Also in a file without handles: there the record keeps the handle it was given, above all
    // the entities', instead of taking a number in front of theirs when the file is read again.
    w.handle(5, id.handle().value());
    if (laterRelease())
    {
        if (tableHandle != 0)
            w.handle(330, tableHandle);
        w.word(100, "AcDbSymbolTableRecord").word(100, "AcDbRegAppTableRecord");
    }
    w.text(2, record ? record->name() : std::wstring());
    w.integer(70, 0);
    return w.take();
}

void DxfSplicer::addRegApps(const std::vector<AcDbObjectId>& ids)
{
    if (m_layout.appIdEnd != DxfFileLayout::kNone)
    {
        std::string bytes;
        std::vector<std::pair<AcDbObjectId, std::size_t>> placed;
        for (AcDbObjectId id : ids)
        {
            // The offset is noted before the record is appended: the first one gets 0, the second
            // the length of the first.
            placed.emplace_back(id, bytes.size());
            bytes += regAppRecord(id, m_layout.appIdTableHandle);
        }
        add(m_layout.appIdEnd, m_layout.appIdEnd, std::move(bytes), std::move(placed));
        return;
    }
    // The file has no APPID table: one is written with every application the drawing knows and
    // the file does not hold.
    const AcDbObjectId tableId = m_db.regAppTableId();
    const auto* table = AcDbRegAppTable::cast(m_db.residentObject(tableId));
    const bool unicode = DxfTextDecoder::isUnicodeRelease(m_source.acadVersion);
    DxfTagWriter head(m_source.bytes(), m_source.format, unicode);
    std::vector<AcDbObjectId> records;
    for (AcDbObjectId id : table ? table->recordIds() : std::vector<AcDbObjectId>())
        if (!id.isErased() && m_source.recordOf(id) == kDxfNoRecord)
            records.push_back(id);
    const bool newSection = !m_layout.hasTables || m_layout.tablesEnd == DxfFileLayout::kNone;
    if (newSection)
        head.word(0, "SECTION").word(2, "TABLES");
    // Lies past the SECTION groups, if they were written, so that the table object is placed at
    // its own 0 group; without a new section this is 0.
    const std::size_t tableOffset = head.bytes().size();
    head.word(0, "TABLE").word(2, "APPID");
    head.handle(5, tableId.handle().value());
    if (laterRelease())
        head.word(330, "0").word(100, "AcDbSymbolTable");
    head.integer(70, static_cast<std::int64_t>(records.size()));
    std::string bytes = head.take();
    std::vector<std::pair<AcDbObjectId, std::size_t>> placed{{tableId, tableOffset}};
    for (AcDbObjectId id : records)
    {
        placed.emplace_back(id, bytes.size());
        bytes += regAppRecord(id, m_source.usesHandles ? tableId.handle().value() : 0);
    }
    DxfTagWriter tail(m_source.bytes(), m_source.format, unicode);
    tail.word(0, "ENDTAB");
    if (newSection)
        tail.word(0, "ENDSEC");
    bytes += tail.take();
    // An existing section takes the table at its end. A new section goes ahead of the first
    // content section, failing that before EOF, and in a file with neither at the very end.
    std::size_t at = m_layout.tablesEnd;
    if (newSection)
        at = m_layout.firstContentSection != DxfFileLayout::kNone ? m_layout.firstContentSection
             : m_layout.eof != DxfFileLayout::kNone               ? m_layout.eof
                                                                  : m_source.bytes().size();
    m_addsHandles = m_source.usesHandles;
    add(at, at, std::move(bytes), std::move(placed));
}

// A seed already in the header is replaced when it differs from the database's, whether or not
// records were added. A missing one is inserted only when the plan adds handles and the end of the
// header is known.
void DxfSplicer::updateHandseed()
{
    if (!m_source.usesHandles)
        return;
    const std::uint64_t seed = m_db.handseed().value();
    DxfTagWriter w(m_source.bytes(), m_source.format, false);
    if (m_layout.handseedValue.begin != DxfFileLayout::kNone)
    {
        if (m_layout.handseed != seed)
            add(m_layout.handseedValue.begin, m_layout.handseedValue.end, w.handle(5, seed).take());
        return;
    }
    if (m_addsHandles && m_layout.hasHeader && m_layout.headerEnd != DxfFileLayout::kNone)
        add(m_layout.headerEnd, m_layout.headerEnd, w.word(9, "$HANDSEED").handle(5, seed).take());
}

std::string DxfSplicer::apply() const
{
    const std::string_view original = m_source.bytes();
    std::size_t size = original.size();
    // Computes the final size so that the output is allocated once: 1000 bytes with [100, 140)
    // replaced by 55 bytes give 1000 - 40 + 55 = 1015.
    for (const Edit& edit : m_edits)
        size = size - (edit.end - edit.begin) + edit.bytes.size();
    std::string out;
    out.reserve(size);
    std::size_t at = 0;
    for (const Edit& edit : m_edits)
    {
        out.append(original.substr(at, edit.begin - at));
        out += edit.bytes;
        at = edit.end;
    }
    out.append(original.substr(at));
    return out;
}

std::vector<std::pair<AcDbObjectId, std::size_t>> DxfSplicer::placedRecords() const
{
    std::vector<std::pair<AcDbObjectId, std::size_t>> out;
    // Sum of the size changes of the edits before the current one; signed, since deletions can
    // make it negative. After [100, 140) became 55 bytes it is 15, so a record 30 bytes into an
    // insertion at 500 lands at 500 + 15 + 30 = 545.
    std::ptrdiff_t shift = 0;
    for (std::size_t i = 0; i < m_edits.size(); ++i)
    {
        const Edit& edit = m_edits[i];
        for (const auto& [id, offset] : m_placed[i])
            out.emplace_back(
                id,
                static_cast<std::size_t>(static_cast<std::ptrdiff_t>(edit.begin) + shift) + offset);
        shift += static_cast<std::ptrdiff_t>(edit.bytes.size()) -
                 static_cast<std::ptrdiff_t>(edit.end - edit.begin);
    }
    return out;
}
