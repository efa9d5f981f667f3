/*
 * Finds a text by comparing ids along a constant table, so the entries need no order and the ids
 * may have gaps; an id in a gap, such as 12, gives null.
 */
#include "base/StringTable.h"

namespace
{
struct TableEntry
{
    int id;
    // Points at a string literal, so callers must not free or change it.
    const wchar_t* text;
};

// Ids 10 to 14 are not used.
constexpr TableEntry kTable[] = {
    {1, L"VRML files (*.wrl)|*.wrl|All files (*.*)|*.*||"},
    {2, L"Exporting to VRML"},
    {3, L"The VRML file could not be written completely. Check that the folder exists, that you "
        L"may write to it and that the disk has room, then export again."},
    {4, L"VRML Export"},
    {5, L"\nSelect the entity whose VRML material you want to edit: "},
    {6, L"The entity prefix and the layer prefix must not begin with a digit, because a VRML name "
        L"cannot start with one."},
    {7, L"Invalid Prefix"},
    {8, L"Format"},
    {9, L"Geometry"},
    {15, L"No indentation"},
    {16, L"Spaces"},
    {17, L"Tabs"},
    {18, L"No compression"},
    {19, L"Gzip"},
    {20, L"Gzip, best compression"},
    {21, L"Advanced"},
    {22, L"Enter a name for the model, or choose to name the model after the drawing."},
    {23, L"Model Name"},
    {24, L"Choose at least one part for the entity names: class, handle, layer or block."},
    {25, L"Entity Names"},
};
} // namespace

const wchar_t* lumoraTableString(int id)
{
    // The id is not an index: 15 is the tenth entry. The first match wins, so a repeated id would
    // hide the later text.
    for (const TableEntry& entry : kTable)
        if (entry.id == id)
            return entry.text;
    return nullptr;
}
