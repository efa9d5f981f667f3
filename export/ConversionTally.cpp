#include "export/ConversionTally.h"

#include "capture/CstStreamVrml.h"
#include "vrml/CstImpStreamVrml.h"
#include "vrml/DorvanStreamVrml.h"

void tallyConversion(const CstStreamVrml& stream, ConversionReport& report)
{
    if (const CstImpStreamVrml* writer = stream.writer())
    {
        if (const DorvanStreamVrml* stair = DorvanStreamVrml::cast(writer))
            report.stairTexture = stair->texture();
        if (writer->hasError())
            report.writeErrorCode = writer->errorCode();
        report.meshes = static_cast<unsigned long>(writer->meshCount());
        const CstImpStreamVrml::WrittenCounts& written = writer->writtenCounts();
        report.entitiesWithFaces = written.entityNodes;
        report.shapes = written.shapes;
        report.faces = written.faces;
        report.points = written.points;
    }
    for (const auto& [className, tally] : stream.classTally())
        if (tally.entitiesWithoutFaces > 0)
            report.withoutFaces[className] += tally.entitiesWithoutFaces;
    report.problems.insert(report.problems.end(), stream.problems().begin(),
                           stream.problems().end());
    report.problemCount += stream.problemCount();
    for (const auto& [kind, count] : stream.omittedProblems())
        report.omittedProblems[kind] += count;
}
