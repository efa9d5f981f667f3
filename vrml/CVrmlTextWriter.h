#pragma once
#include <string>

#include "vrml/CVrmlLineWriter.h"
#include "vrml/CVrmlNumbers.h"

struct CTextBlock;

// A block of text as VRML: a Transform that places the text's own plane (its origin at the
// insertion point, X along the reading direction, Y upward), a Shape inside whose appearance the
// caller writes between the two halves, and a Text node with one string per line and a FontStyle
// of the text's height, line spacing and justification. Strings are escaped for VRML (quotation
// marks and backslashes; control characters, which a string may not hold, left out).
class CVrmlTextWriter
{
  public:
    // "Transform {" with translation and rotation, "children [", "Shape {". Points and directions
    // are (x, z, -y) when `flipYZ`. Depth rises by three.
    void open(CVrmlLineWriter& out, CVrmlNumbers& numbers, const CTextBlock& text, bool flipYZ);
    // "geometry Text {...}" and the closing of what open() began. Depth falls by three.
    void close(CVrmlLineWriter& out, CVrmlNumbers& numbers, const CTextBlock& text);

    // The text of one line inside a VRML string, without the quotation marks.
    static std::wstring quotedLine(std::wstring_view line);
};
