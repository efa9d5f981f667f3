#pragma once
#include <string>

#include "host/ge/AcGePoint3d.h"
#include "host/ge/AcGeVector3d.h"

// One block of text as the stream hands it over: where it stands, its plane and direction, its
// height and how it is justified against its insertion point. The lines are plain text (the
// formatting codes of a paragraph text already taken out).
struct CFacetText
{
    // Horizontal justification against `position`.
    enum class Horizontal
    {
        kLeft,
        kCenter,
        kRight
    };
    // Vertical justification against `position`: the first line's baseline, or the top, middle
    // or bottom of the whole block.
    enum class Vertical
    {
        kBaseline,
        kTop,
        kMiddle,
        kBottom
    };

    AcGePoint3d position;
    // The reading direction and the upward direction, both of unit length and at right angles.
    AcGeVector3d direction = AcGeVector3d::kXAxis;
    AcGeVector3d up = AcGeVector3d::kYAxis;
    double height = 0.0;
    // Distance between the baselines of successive lines, in heights.
    double lineSpacing = 1.0;
    Horizontal horizontal = Horizontal::kLeft;
    Vertical vertical = Vertical::kBaseline;
    std::wstring text; // lines separated by L'\n'
};
