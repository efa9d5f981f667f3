/*
 * Turns single-line and paragraph text entities into blocks of text for a facet sink. Both entry
 * points first ask the sink whether it takes text and otherwise report it withheld; entities
 * without a positive height or without characters are skipped. What remains is described in a
 * CFacetText, with position, directions, height and justification, and handed over in one call. A
 * paragraph's string loses its backslash codes and braces first and then runs through the decoder
 * for single lines, which resolves the percent codes.
 */
#include "facetor/FacetText.h"

#include <cmath>
#include <cwchar>
#include <cwctype>

#include "facetor/CFacetSink.h"
#include "facetor/CFacetText.h"
#include "host/db/AcDbMText.h"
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

// Text placed from its first point leaves the function early and keeps the justification
// CFacetText starts with; a horizontal mode outside 0 to 5 is treated the same way. Modes 0 and 3,
// left and top, take the alignment point instead.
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
    // This mode centres the text both ways, whatever the vertical mode says.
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
        // A code needs a character after its two percent signs, so "%%" at the end of the text
        // stays as typed.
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
            // "%%065" gives 0 * 100 + 6 * 10 + 5 = 65, the letter A. The two digits skipped here,
            // the two characters skipped below and the loop's own step pass all five characters.
            plain += static_cast<wchar_t>((text[i + 2] - L'0') * 100 + (text[i + 3] - L'0') * 10 +
                                          (text[i + 4] - L'0'));
            i += 2;
        }
        else if (code != L'u' && code != L'o' && code != L'k')
        {
            // An unknown code, or a number of fewer than three digits, stays as typed.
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
    // The negated comparison also turns away a height that is NaN.
    if (!(d.height > 0.0) || d.textString.empty())
        return;
    CFacetText text;
    justify(d, text);
    // The rotation is an angle within the entity's plane: at 0 the direction is (1, 0) and up is
    // (0, 1). The matrix then carries both into world space.
    const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(d.normal);
    text.direction = toWorld * AcGeVector3d(std::cos(d.rotation), std::sin(d.rotation), 0.0);
    text.up = toWorld * AcGeVector3d(-std::sin(d.rotation), std::cos(d.rotation), 0.0);
    text.height = d.height;
    text.text = plainTextOfLine(d.textString);
    sink.addText(text);
}

std::wstring plainTextOfParagraph(std::wstring_view text)
{
    std::wstring plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const wchar_t c = text[i];
        if (c == L'{' || c == L'}')
            continue;
        if (c != L'\\' || i + 1 >= text.size())
        {
            plain += c;
            continue;
        }
        const wchar_t code = text[++i];
        switch (code)
        {
        case L'P':
        case L'X':
            plain += L'\n';
            break;
        case L'~':
            plain += L' ';
            break;
        case L'\\':
        case L'{':
        case L'}':
            plain += code;
            break;
        case L'U':
            // With i on the U, the plus sign is at i + 1 and the digits at i + 2 to i + 5.
            if (i + 5 < text.size() && text[i + 1] == L'+')
            {
                const std::wstring digits(text.substr(i + 2, 4));
                wchar_t* end = nullptr;
                const unsigned long value = std::wcstoul(digits.c_str(), &end, 16);
                // Unless all four characters were read as hexadecimal, the code is kept as text
                // and reading goes on behind the U.
                if (end == digits.c_str() + 4)
                {
                    plain += static_cast<wchar_t>(value);
                    i += 5;
                    break;
                }
            }
            plain += L"\\U";
            break;
        case L'S':
        {
            // A stacked fraction up to its ";": the two parts with a slash between them.
            const std::size_t end = text.find(L';', i + 1);
            const std::wstring_view stacked = text.substr(
                i + 1, end == std::wstring_view::npos ? std::wstring_view::npos : end - i - 1);
            for (const wchar_t s : stacked)
                plain += s == L'^' || s == L'#' ? L'/' : s;
            // Stopping on the ";" lets the loop's step pass it. "\S1^2;" has become "1/2"; without
            // a ";" the rest of the text is the fraction.
            i = end == std::wstring_view::npos ? text.size() : end;
            break;
        }
        case L'L':
        case L'l':
        case L'O':
        case L'o':
        case L'K':
        case L'k':
        case L'N':
            break;
        default:
        {
            // A code with an argument that ends at ";" (\f, \F, \H, \W, \Q, \T, \A, \C, \c,
            // \p and the like).
            const std::size_t end = text.find(L';', i + 1);
            // Without a ";" the rest of the text counts as the argument and is dropped.
            i = end == std::wstring_view::npos ? text.size() : end;
            break;
        }
        }
    }
    return plainTextOfLine(plain);
}

void facetMText(const AcDbMText& entity, CFacetSink& sink)
{
    if (!sink.wants(FlatKind::kText))
    {
        sink.withheld(FlatKind::kText);
        return;
    }
    const AcDbMTextData& d = entity.data();
    if (!(d.height > 0.0) || d.contents.empty())
        return;
    CFacetText text;
    text.position = d.location;
    const AcGeVector3d normal = d.normal.isZeroLength() ? AcGeVector3d::kZAxis : d.normal.normal();
    text.direction = d.direction;
    text.up = normal.crossProduct(d.direction);
    text.height = d.height;
    // A paragraph text's lines stand five thirds of the height apart at a factor of 1.
    text.lineSpacing = 5.0 / 3.0 * (d.lineSpacingFactor > 0.0 ? d.lineSpacingFactor : 1.0);
    // Attachments 1 to 9 run row by row from the top left: 6 gives column 2 and row 1, right and
    // middle. Other columns or rows fall back to left and top.
    const int column = (d.attachment - 1) % 3, row = (d.attachment - 1) / 3;
    using H = CFacetText::Horizontal;
    using V = CFacetText::Vertical;
    text.horizontal = column == 1 ? H::kCenter : column == 2 ? H::kRight : H::kLeft;
    text.vertical = row == 1 ? V::kMiddle : row == 2 ? V::kBottom : V::kTop;
    text.text = plainTextOfParagraph(d.contents);
    sink.addText(text);
}
