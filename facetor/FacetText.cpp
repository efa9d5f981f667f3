#include "facetor/FacetText.h"

#include <cmath>
#include <cwctype>

#include "facetor/CFacetSink.h"
#include "facetor/CFacetText.h"
#include "host/db/AcDbText.h"
#include "host/ge/AcGeMatrix3d.h"

namespace
{
// TEXT justification (groups 72 and 73).
enum HorizontalMode
{
    kLeft = 0,
    kCenter = 1,
    kRight = 2,
    kAligned = 3,
    kMiddle = 4,
    kFit = 5
};
enum VerticalMode
{
    kBaseline = 0,
    kBottom = 1,
    kVerticalMiddle = 2,
    kTop = 3
};

void justify(const AcDbTextData& d, CFacetText& text)
{
    using H = CFacetText::Horizontal;
    using V = CFacetText::Vertical;
    const bool fromFirstPoint = (d.horizontalMode == kLeft && d.verticalMode == kBaseline) ||
                                d.horizontalMode == kAligned || d.horizontalMode == kFit ||
                                d.horizontalMode < kLeft || d.horizontalMode > kFit;
    text.position = fromFirstPoint ? d.position : d.alignmentPoint;
    if (fromFirstPoint)
        return;
    if (d.horizontalMode == kMiddle)
    {
        text.horizontal = H::kCenter;
        text.vertical = V::kMiddle;
        return;
    }
    text.horizontal = d.horizontalMode == kCenter  ? H::kCenter
                      : d.horizontalMode == kRight ? H::kRight
                                                   : H::kLeft;
    text.vertical = d.verticalMode == kTop              ? V::kTop
                    : d.verticalMode == kVerticalMiddle ? V::kMiddle
                    : d.verticalMode == kBottom         ? V::kBottom
                                                        : V::kBaseline;
}
} // namespace

std::wstring plainTextOfLine(std::wstring_view text)
{
    std::wstring plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != L'%' || i + 2 >= text.size() || text[i + 1] != L'%')
        {
            plain += text[i];
            continue;
        }
        const wchar_t code = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(text[i + 2])));
        if (code == L'd')
            plain += L'\u00B0';
        else if (code == L'p')
            plain += L'\u00B1';
        else if (code == L'c')
            plain += L'\u2300';
        else if (code == L'%')
            plain += L'%';
        else if (code >= L'0' && code <= L'9' && i + 4 < text.size() &&
                 std::iswdigit(text[i + 3]) && std::iswdigit(text[i + 4]))
        {
            plain += static_cast<wchar_t>((text[i + 2] - L'0') * 100 + (text[i + 3] - L'0') * 10 +
                                          (text[i + 4] - L'0'));
            i += 2;
        }
        else if (code != L'u' && code != L'o' && code != L'k')
        {
            plain.append(text.substr(i, 3));
        }
        i += 2;
    }
    return plain;
}

void facetText(const AcDbText& entity, CFacetSink& sink)
{
    if (!sink.wants(FlatKind::kText))
    {
        sink.withheld(FlatKind::kText);
        return;
    }
    const AcDbTextData& d = entity.data();
    if (!(d.height > 0.0) || d.textString.empty())
        return;
    CFacetText text;
    justify(d, text);
    const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(d.normal);
    text.direction = toWorld * AcGeVector3d(std::cos(d.rotation), std::sin(d.rotation), 0.0);
    text.up = toWorld * AcGeVector3d(-std::sin(d.rotation), std::cos(d.rotation), 0.0);
    text.height = d.height;
    text.text = plainTextOfLine(d.textString);
    sink.addText(text);
}
