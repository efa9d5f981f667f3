#pragma once
#include <string>
#include <vector>

#include "host/ge/AcGePoint3d.h"
#include "host/ge/AcGeVector3d.h"

// One wire of an entity: its points as indices into the owning mesh's vertices (merged with the
// corners of its faces), drawn from each to the next, and its material in the material table.
struct CWire
{
    std::vector<int> vertexIndices;
    int materialIndex = -1;
};

// One block of text of an entity, placed in world coordinates.
struct CTextBlock
{
    enum Horizontal
    {
        kLeft,
        kCenter,
        kRight
    };
    enum Vertical
    {
        kBaseline,
        kTop,
        kMiddle,
        kBottom
    };

    AcGePoint3d position;
    AcGeVector3d direction = AcGeVector3d::kXAxis; // reading direction, unit length
    AcGeVector3d up = AcGeVector3d::kYAxis;        // unit length, at right angles to direction
    double height = 0.0;
    double lineSpacing = 1.0; // distance of baselines, in heights
    Horizontal horizontal = kLeft;
    Vertical vertical = kBaseline;
    std::wstring text; // lines separated by L'\n'
    int materialIndex = -1;
};

// What an entity shows besides faces (its 2D content, exported on request): wires and texts, and
// the distinct materials they use in the order of first use.
struct CFlatContent
{
    std::vector<CWire> wires;
    std::vector<CTextBlock> texts;
    std::vector<int> materials;

    void registerMaterial(int materialIndex)
    {
        for (const int listed : materials)
            if (listed == materialIndex)
                return;
        materials.push_back(materialIndex);
    }
};
