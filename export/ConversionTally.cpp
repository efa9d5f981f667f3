#include "export/ConversionTally.h"

#include <vector>

#include "capture/CstStreamVrml.h"
#include "model/CMesh.h"
#include "vrml/CstImpStreamVrml.h"
#include "vrml/DorvanStreamVrml.h"

namespace
{
// The points the writer lists for one shape: the distinct corners of the material's faces.
unsigned long shapePoints(const CMesh& mesh, int materialIndex, std::vector<int>& seen, int shape)
{
    unsigned long points = 0;
    for (int p = 0; p < mesh.polygons.length(); ++p)
    {
        const CPolygon& face = *mesh.polygons[p];
        if (face.materialIndex != materialIndex)
            continue;
        for (int c = 0; c < face.vertexIndices.length(); ++c)
        {
            int& mark = seen[static_cast<std::size_t>(face.vertexIndices[c])];
            if (mark != shape)
            {
                mark = shape;
                ++points;
            }
        }
    }
    return points;
}

// `seen` is the caller's, reused from mesh to mesh.
void tallyMesh(const CMesh& mesh, ConversionReport& report, std::vector<int>& seen)
{
    if (const CFlatContent* flat = mesh.flat())
    {
        report.wires += static_cast<unsigned long>(flat->wires.size());
        report.texts += static_cast<unsigned long>(flat->texts.size());
        if (mesh.polygons.length() == 0)
            ++report.entitiesWithoutFacesWritten;
    }
    if (mesh.polygons.length() == 0)
        return;
    ++report.entitiesWithFaces;
    report.faces += static_cast<unsigned long>(mesh.polygons.length());
    report.shapes += static_cast<unsigned long>(mesh.materials.length());
    seen.assign(static_cast<std::size_t>(mesh.vertices.length()), -1);
    for (int m = 0; m < mesh.materials.length(); ++m)
        report.points += shapePoints(mesh, mesh.materials[m], seen, m);
}
} // namespace

void tallyConversion(const CstStreamVrml& stream, ConversionReport& report)
{
    if (const CstImpStreamVrml* writer = stream.writer())
    {
        if (const DorvanStreamVrml* stair = DorvanStreamVrml::cast(writer))
            report.stairTexture = stair->texture();
        if (writer->hasError())
            report.writeErrorCode = writer->errorCode();
        report.outputBytes = writer->outputBytes();
        report.meshes = static_cast<unsigned long>(writer->meshCount());
        std::vector<int> seen;
        for (int i = 0; i < writer->meshCount(); ++i)
            if (const CMesh* mesh = writer->meshAt(i))
                tallyMesh(*mesh, report, seen);
    }
    report.withheld.wires += stream.withheldContent().wires;
    report.withheld.fills += stream.withheldContent().fills;
    report.withheld.text += stream.withheldContent().text;
    for (const auto& [className, tally] : stream.classTally())
        if (tally.entitiesWithoutFaces > 0)
            report.withoutFaces[className] += tally.entitiesWithoutFaces;
    report.problems.insert(report.problems.end(), stream.problems().begin(),
                           stream.problems().end());
    report.problemCount += stream.problemCount();
    for (const auto& [kind, count] : stream.omittedProblems())
        report.omittedProblems[kind] += count;
}
