/*
 * Reads a drawing in two steps: PlanReader walks the sections in file order and gathers their
 * contents in a DxfLoadPlan, then DxfDatabaseLoader moves the finished plan into the database. The
 * split lets the loader know the file's handles and blocks before it makes the first object. Both
 * steps share one DxfReadContext, whose problems go to the tag reader's issue list and reach the
 * caller at the end. The order of the sections matters, since the header settles how later text is
 * decoded.
 */
#include "host/dxf/DxfDatabaseReader.h"

#include <algorithm>
#include <map>
#include <thread>

#include "host/dxf/DxfDatabaseLoader.h"
#include "host/dxf/DxfEntityReader.h"
#include "host/dxf/DxfHeaderReader.h"
#include "host/dxf/DxfReadContext.h"
#include "host/dxf/DxfStructureReader.h"
#include "host/dxf/DxfTableReader.h"
#include "host/win/Processors.h"

namespace
{
enum class SectionKind
{
    kHeader,
    kClasses,
    kTables,
    kBlocks,
    kEntities,
    kOther,
};

// The comparison is exact. A name not listed here, such as OBJECTS, gives kOther: such records
// load nothing, but their handles are still noted.
SectionKind kindOf(std::string_view name)
{
    if (name == "HEADER")
        return SectionKind::kHeader;
    if (name == "CLASSES")
        return SectionKind::kClasses;
    if (name == "TABLES")
        return SectionKind::kTables;
    if (name == "BLOCKS")
        return SectionKind::kBlocks;
    if (name == "ENTITIES")
        return SectionKind::kEntities;
    return SectionKind::kOther;
}

// Reads the sections of one file into a plan.
class PlanReader
{
  public:
    PlanReader(DxfTagReader& tags, DxfStructureReader& structure, DxfReadContext& context,
               DxfLoadPlan& plan, const DxfDatabaseReader::Options& options)
        : m_tags(tags), m_structure(structure), m_context(context), m_plan(plan),
          m_options(options), m_header(context, plan.header), m_tables(context, plan),
          m_entities(context, plan, m_classNames)
    {
    }

    void read()
    {
        DxfSection section;
        while (m_structure.nextSection(section))
        {
            const SectionKind kind = kindOf(section.name);
            // HEADER is read before the encoding is fixed, because it supplies the release and
            // code page. The first section of another kind fixes it; a HEADER that comes later no
            // longer changes the context's encoding.
            if (kind != SectionKind::kHeader)
                chooseEncoding(section.start.position());
            readSection(kind);
        }
        // A file with no section but HEADER, or with none at all, does not reach the call above,
        // so the encoding is set here before the loader takes over the context.
        chooseEncoding({});
    }

  private:
    // Text is decoded as the header says; a file without header is read with the defaults.
    void chooseEncoding(DxfPosition where)
    {
        if (m_encodingChosen)
            return;
        m_context.setEncoding(m_plan.header.acadVersion, m_plan.header.codePage, where);
        m_encodingChosen = true;
    }

    void readSection(SectionKind kind)
    {
        DxfRecord record;
        // A BLOCKS section may end without its last ENDBLK; the reset keeps a second BLOCKS
        // section from adding to that block.
        m_block = -1;
        if (kind == SectionKind::kEntities)
            readEntitiesInPieces();
        while (m_structure.nextRecord(record))
        {
            // In HEADER a group 5 is the value of a variable such as $HANDSEED, not the handle of
            // an object.
            if (kind != SectionKind::kHeader)
                noteHandle(record);
            switch (kind)
            {
            case SectionKind::kHeader:
                m_header.read(record);
                break;
            case SectionKind::kClasses:
                readClass(record);
                break;
            case SectionKind::kTables:
                m_tables.read(record);
                break;
            case SectionKind::kBlocks:
                readBlocksRecord(record);
                break;
            case SectionKind::kEntities:
                m_entities.read(record, {DxfContainer::kModelSpace});
                readVerticesInPieces(record);
                break;
            case SectionKind::kOther:
                break;
            }
        }
        // A POLYLINE whose SEQEND is missing may still be open here and must not take in records
        // of the next section.
        m_entities.finish();
        if (m_outsideBlocks > 0)
            m_context.issues().error(m_firstOutside, std::to_string(m_outsideBlocks) +
                                                         " entities outside any BLOCK; skipped");
        m_outsideBlocks = 0;
    }

    // Every handle counts, of objects loaded or not, so that no new object takes one of them.
    void noteHandle(const DxfRecord& record) { noteDxfRecordHandle(record, m_plan); }

    // Asked once: a drawing of many polylines asks for each.
    unsigned threads()
    {
        // 0 means "not yet asked" here and "choose" in the options. A given number is taken as it
        // is, while the automatic choice is capped: 16 processors give 8 threads, but an option of
        // 12 gives 12.
        if (m_threads == 0)
            m_threads = m_options.threads != 0
                            ? m_options.threads
                            : std::min(processorsForThisProcess(), DxfDatabaseReader::kMaxThreads);
        return m_threads;
    }

    // A large section of entities is read in pieces on several threads when it can be; the tag
    // reader then goes on at its ENDSEC. Otherwise nothing happens and it is read as usual.
    void readEntitiesInPieces()
    {
        const unsigned threads = this->threads();
        // The pieces start at the tag reader's next position. A tag held by the structure reader
        // lies before it and would be missing from them, so the section is then read record by
        // record.
        if (threads < 2 || m_tags.format() != DxfTagReader::kAscii || m_structure.holdsTag())
            return;
        const DxfEntityPieces::Section section{m_tags.bytes(),
                                               m_tags.nextPosition(),
                                               m_plan.header.acadVersion,
                                               m_plan.header.codePage,
                                               &m_classNames,
                                               &m_lastEndSearch,
                                               m_options.vertexPieceMinimumBytes};
        if (const std::optional<DxfPosition> end =
                DxfEntityPieces::read(section, m_plan, threads, m_options.pieceMinimumBytes))
            m_tags.skipTo(*end);
    }

    // The VERTEX records after a POLYLINE, when they are many, are read in pieces on several
    // threads when they can be; the structure reader then goes on at their SEQEND. Otherwise
    // nothing happens and they are read as usual.
    void readVerticesInPieces(const DxfRecord& record)
    {
        if (record.type != "POLYLINE" || m_tags.format() != DxfTagReader::kAscii)
            return;
        // Reading the POLYLINE record has left its builder open, and the structure reader holds
        // the tag that ended the record. The run of VERTEX records starts at that held tag, not at
        // the tag reader's next position.
        DxfPolylineBuilder* polyline = m_entities.openPolyline();
        const DxfTag* next = m_structure.heldTag();
        if (polyline == nullptr || next == nullptr || !next->is("VERTEX"))
            return;
        const unsigned threads = this->threads();
        const DxfVertexPieces::Run run{m_tags.bytes(), next->position(), m_plan.header.acadVersion,
                                       m_plan.header.codePage};
        if (const std::optional<DxfPosition> end = DxfVertexPieces::read(
                run, *polyline, m_plan, threads, m_options.vertexPieceMinimumBytes))
            m_structure.skipTo(*end);
    }

    // Maps the type of group 1 to the class name of group 2. A record lacking either is dropped,
    // and a type listed twice keeps the later name.
    void readClass(const DxfRecord& record)
    {
        const DxfTag* type = record.find(1);
        const DxfTag* name = record.find(2);
        if (record.type == "CLASS" && type && name)
            m_classNames[std::string(type->trimmed())] = m_context.name(*name);
    }

    void readBlocksRecord(const DxfRecord& record)
    {
        if (record.type == "BLOCK")
        {
            // BLOCK also ends a definition whose ENDBLK is missing: the open entity is finished
            // before m_block moves on.
            m_entities.finish();
            DxfPendingBlock block;
            block.position = record.position();
            // Group codes 10, 20 and 30 give the indices 0, 1 and 2, as in 20 / 10 - 1 = 1.
            for (const DxfTag& tag : record.tags)
            {
                if (tag.code == 2)
                    block.name = m_context.name(tag);
                else if (tag.code == 10 || tag.code == 20 || tag.code == 30)
                    block.origin[static_cast<unsigned>(tag.code / 10 - 1)] = m_context.real(tag);
            }
            block.recordHandle = readOwner(record);
            m_block = static_cast<int>(m_plan.blocks.size());
            m_plan.blocks.push_back(std::move(block));
        }
        else if (record.type == "ENDBLK")
        {
            m_entities.finish();
            m_block = -1;
        }
        else if (m_block >= 0)
        {
            m_entities.read(record, {m_block});
            readVerticesInPieces(record);
        }
        else if (m_outsideBlocks++ == 0)
            m_firstOutside = record.position();
    }

    // A 330 inside a braced 102 list names another object, not the owner. With 102
    // "{ACAD_REACTORS", 330 1F, 102 "}", 330 1A the result is 1A. 0 means that the record names no
    // owner.
    std::uint64_t readOwner(const DxfRecord& record)
    {
        bool inList = false;
        for (const DxfTag& tag : record.tags)
        {
            if (tag.code == 102)
                inList = !tag.trimmed().empty() && tag.trimmed()[0] == '{';
            else if (tag.code == 330 && !inList)
                return m_context.handle(tag);
        }
        return 0;
    }

    DxfTagReader& m_tags;
    DxfStructureReader& m_structure;
    DxfReadContext& m_context;
    DxfLoadPlan& m_plan;
    const DxfDatabaseReader::Options& m_options;
    std::map<std::string, std::wstring> m_classNames;
    DxfEntityPieces::EndSearch m_lastEndSearch;
    DxfHeaderReader m_header;
    DxfTableReader m_tables;
    DxfEntityReader m_entities;
    unsigned m_threads = 0; // not yet asked
    bool m_encodingChosen = false;
    // Index into m_plan.blocks of the definition being read, -1 outside any. It stays valid when
    // the vector grows, as a pointer would not.
    int m_block = -1;
    std::size_t m_outsideBlocks = 0;
    DxfPosition m_firstOutside;
};
} // namespace

bool DxfDatabaseReader::read(DxfDrawingSource& source, AcDbDatabase& db, DxfIssues& issues)
{
    return read(source, db, issues, Options{});
}

bool DxfDatabaseReader::read(DxfDrawingSource& source, AcDbDatabase& db, DxfIssues& issues,
                             const Options& options)
{
    DxfTagReader tags(source.bytes(), source.sourceName);
    // Set before the check, so that the caller learns the format of a refused source too.
    source.format = tags.format();
    if (tags.format() == DxfTagReader::kNotDxf)
    {
        issues = tags.issues();
        return false;
    }
    DxfStructureReader structure(tags);
    DxfReadContext context(tags.issues());
    DxfLoadPlan plan;
    PlanReader(tags, structure, context, plan, options).read();
    source.acadVersion = plan.header.acadVersion;
    source.codePage = plan.header.codePage;
    // A declaration of no handles overrides the rest. Otherwise handles found in the file are
    // enough, even when the header does not announce them.
    source.usesHandles = !plan.declaresNoHandles() && (plan.usesHandles || plan.header.handling);
    source.ucs = std::move(plan.ucs);
    DxfDatabaseLoader(context, plan, db, &source).load();
    // Moved last, because the context still reports into this list while the loader runs.
    issues = std::move(tags.issues());
    return true;
}
