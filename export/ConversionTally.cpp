/*
 * Gathers the figures of a finished export from the stream and its writer into the report. The
 * writer's own totals are assigned, while wires, texts, withheld content, classes and problems are
 * added to what is already there. The report therefore has to start out reset, as convertEntities
 * does it, and be tallied once per export, after the write.
 */
#include "export/ConversionTally.h"

#include "capture/CstStreamVrml.h"
#include "model/CMesh.h"
#include "vrml/CMeshSource.h"
#include "vrml/CstImpStreamVrml.h"
#include "vrml/DorvanStreamVrml.h"

namespace
{
// The drawing's 2D content the meshes hold (written as wires and texts); the faces are counted by
// the writer as it writes them.
void tallyFlatContent(const CMesh& mesh, ConversionReport& report)
{
    if (const CFlatContent* flat = mesh.flat())
    {
        report.wires += static_cast<unsigned long>(flat->wires.size());
        report.texts += static_cast<unsigned long>(flat->texts.size());
        // A mesh with 3 faces and 2 wires adds 2 to the wires but is not counted here, as it
        // already has faces.
        if (mesh.polygons.length() == 0)
            ++report.entitiesWithoutFacesWritten;
    }
}
} // namespace

void tallyConversion(const CstStreamVrml& stream, ConversionReport& report)
{
    // Without a writer these figures keep their former values; what the stream itself counted is
    // still added below.
    if (const CstImpStreamVrml* writer = stream.writer())
    {
        if (const DorvanStreamVrml* stair = DorvanStreamVrml::cast(writer))
            report.stairTexture = stair->texture();
        // Guarded so that the code stays 0 when the writer met no error.
        if (writer->hasError())
            report.writeErrorCode = writer->errorCode();
        report.outputBytes = writer->outputBytes();
        report.meshes = static_cast<unsigned long>(writer->meshCount());
        const CstImpStreamVrml::WrittenCounts& written = writer->writtenCounts();
        report.entitiesWithFaces = written.entityNodes;
        report.shapes = written.shapes;
        report.faces = written.faces;
        report.points = written.points;
        for (int i = 0; i < writer->meshCount(); ++i)
            if (const CMesh* mesh = writer->meshAt(i))
                tallyFlatContent(*mesh, report);
        // Added on top of the loop's counts, so a mesh that appears in both the writer's list and
        // the source's tally would count twice.
        if (const CMeshSource* source = writer->meshSource())
        {
            report.wires += source->flatTally().wires;
            report.texts += source->flatTally().texts;
            report.entitiesWithoutFacesWritten += source->flatTally().meshesWithoutFaces;
        }
    }
    report.withheld.wires += stream.withheldContent().wires;
    report.withheld.fills += stream.withheldContent().fills;
    report.withheld.text += stream.withheldContent().text;
    // Classes whose entities all gave faces get no entry, so an empty map means that no class had
    // an entity without faces.
    for (const auto& [className, tally] : stream.classTally())
        if (tally.entitiesWithoutFaces > 0)
            report.withoutFaces[className] += tally.entitiesWithoutFaces;
    report.problems.insert(report.problems.end(), stream.problems().begin(),
                           stream.problems().end());
    report.problemCount += stream.problemCount();
    for (const auto& [kind, count] : stream.omittedProblems())
        report.omittedProblems[kind] += count;
}
