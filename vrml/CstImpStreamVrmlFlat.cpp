// The 2D content of an entity node: its wires as IndexedLineSet shapes and its texts as Text
// shapes, written after its faces.
#include "vrml/CstImpStreamVrml.h"

#include "model/CMesh.h"
#include "model/MaterialManager.h"

namespace
{
MaterialData materialAt(int materialIndex)
{
    MaterialData material;
    if (const MaterialManager* table = materialManager())
        table->getAt(materialIndex, material);
    return material;
}
} // namespace

// A formatter of the pipeline writes the appearance planned for the shape (the plan took the same
// material in the same order).
void CstImpStreamVrml::writeFlatAppearance(int materialIndex)
{
    if (m_plannedShape != nullptr)
        writeNextPlannedAppearance();
    else
        writeAppearance(materialAt(materialIndex));
}

void CstImpStreamVrml::writeFlatShapes(const CMesh& mesh)
{
    const CFlatContent& flat = *mesh.flat();
    for (const int materialIndex : flat.materials)
        writeWireShape(mesh, materialIndex);
    for (const CTextBlock& text : flat.texts)
        writeTextNode(text);
}

void CstImpStreamVrml::writeWireShape(const CMesh& mesh, int materialIndex)
{
    std::vector<const CWire*> wires;
    for (const CWire& wire : mesh.flat()->wires)
        if (wire.materialIndex == materialIndex)
            wires.push_back(&wire);
    if (wires.empty())
        return;
    out().line("Shape {");
    writeFlatAppearance(materialIndex);
    out().line("geometry IndexedLineSet {");
    m_lineSet.write(out(), numbers(), mesh, wires, m_settings.flipYZ);
    out().line("}");
    out().line("}");
}

void CstImpStreamVrml::writeTextNode(const CTextBlock& text)
{
    m_textWriter.open(out(), numbers(), text, m_settings.flipYZ);
    writeFlatAppearance(text.materialIndex);
    m_textWriter.close(out(), numbers(), text);
}
