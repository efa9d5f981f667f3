/*
 * Writes a block of text as a VRML Transform, Shape and Text node, in two halves that share no
 * state except the line writer's output. open() turns the text's two axes into a rotation and
 * stops inside the Shape. The caller adds the appearance there, and close() must then follow with
 * the same block, since it ends the brackets that open() left open.
 */
#include "vrml/CVrmlTextWriter.h"

#include <cmath>

#include "model/CFlatContent.h"
#include "vrml/Quaternion.h"

namespace
{
AcGeVector3d flipped(const AcGeVector3d& v, bool flipYZ)
{
    // A quarter turn about X, not a mirroring, so right-handed axes stay right-handed: (1, 2, 3)
    // becomes (1, 3, -2).
    return flipYZ ? AcGeVector3d(v.x, v.z, -v.y) : v;
}

// The unit quaternion of the rotation whose matrix has the columns x, y, z (orthonormal,
// right-handed).
Quaternion rotationOf(const AcGeVector3d& x, const AcGeVector3d& y, const AcGeVector3d& z)
{
    const double trace = x.x + y.y + z.z;
    Quaternion q;
    // Each branch divides by four times a component that is large in its case, so `s` stays well
    // away from zero. A half turn about X has trace -1 and x.x = 1: the second branch gets s = 4
    // and the quaternion (1, 0, 0, 0).
    if (trace > 0.0)
    {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        q = {(y.z - z.y) / s, (z.x - x.z) / s, (x.y - y.x) / s, s / 4.0};
    }
    else if (x.x > y.y && x.x > z.z)
    {
        const double s = std::sqrt(1.0 + x.x - y.y - z.z) * 2.0;
        q = {s / 4.0, (y.x + x.y) / s, (z.x + x.z) / s, (y.z - z.y) / s};
    }
    else if (y.y > z.z)
    {
        const double s = std::sqrt(1.0 + y.y - x.x - z.z) * 2.0;
        q = {(y.x + x.y) / s, s / 4.0, (z.y + y.z) / s, (z.x - x.z) / s};
    }
    else
    {
        const double s = std::sqrt(1.0 + z.z - x.x - y.y) * 2.0;
        q = {(z.x + x.z) / s, (z.y + y.z) / s, s / 4.0, (x.y - y.x) / s};
    }
    const double length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

const char* majorJustification(CTextBlock::Horizontal horizontal)
{
    switch (horizontal)
    {
    case CTextBlock::kCenter:
        return "\"MIDDLE\"";
    case CTextBlock::kRight:
        return "\"END\"";
    default:
        return "\"BEGIN\"";
    }
}

const char* minorJustification(CTextBlock::Vertical vertical)
{
    switch (vertical)
    {
    case CTextBlock::kTop:
        return "\"BEGIN\"";
    case CTextBlock::kMiddle:
        return "\"MIDDLE\"";
    case CTextBlock::kBottom:
        return "\"END\"";
    default:
        return "\"FIRST\"";
    }
}
} // namespace

std::wstring CVrmlTextWriter::quotedLine(std::wstring_view line)
{
    std::wstring quoted;
    quoted.reserve(line.size());
    for (const wchar_t c : line)
    {
        // Tabs and carriage returns go too, with no blank in their place, so a line that ended in
        // CR LF leaves no trace of the CR.
        if (c < 0x20 || c == 0x7F)
            continue;
        if (c == L'"' || c == L'\\')
            quoted += L'\\';
        quoted += c;
    }
    return quoted;
}

void CVrmlTextWriter::open(CVrmlLineWriter& out, CVrmlNumbers& numbers, const CTextBlock& text,
                           bool flipYZ)
{
    const AcGeVector3d x = flipped(text.direction, flipYZ);
    const AcGeVector3d y = flipped(text.up, flipYZ);
    // The third axis is computed after the flip, from axes that must already be perpendicular unit
    // vectors: nothing here normalizes them.
    const Quaternion turn = rotationOf(x, y, x.crossProduct(y));
    AcGeVector3d axis;
    double angle = 0.0;
    turn.toAxisAngle(axis, angle);
    out.line("Transform {");
    out.line("translation ", numbers.point(text.position, flipYZ));
    out.line("rotation ", numbers.direction(axis.x, axis.y, axis.z, angle));
    out.line("children [");
    out.line("Shape {");
}

void CVrmlTextWriter::close(CVrmlLineWriter& out, CVrmlNumbers& numbers, const CTextBlock& text)
{
    using Utf16 = CVrmlLineWriter::Utf16;
    out.line("geometry Text {");
    out.line("string [");
    std::wstring_view rest = text.text;
    // Empty lines are kept as empty strings to hold their place: "a\n\nb" gives three strings, and
    // an empty text gives one.
    while (true)
    {
        const std::size_t end = rest.find(L'\n');
        out.line("\"", Utf16{quotedLine(rest.substr(0, end))}, "\"");
        if (end == std::wstring_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    out.line("]");
    out.line("fontStyle FontStyle {");
    out.line("size ", numbers.value(text.height));
    // 1 is VRML's default spacing, so the field can be left out.
    if (text.lineSpacing != 1.0)
        out.line("spacing ", numbers.value(text.lineSpacing));
    out.line("justify [ ", majorJustification(text.horizontal), ", ",
             minorJustification(text.vertical), " ]");
    out.line("}");
    // From here the brackets close Text, Shape, children and Transform, in that order.
    out.line("}");
    out.line("}");
    out.line("]");
    out.line("}");
}
