#pragma once
#include "host/db/resbuf.h"
#include "host/rx/AcadStatus.h"

// Which member of resbuf::resval a result-buffer type uses.
enum class AcutRbValue
{
    kNone,
    kReal,
    kPoint,
    kShort,
    kLong,
    kInt64,
    kString,
    kName,
    kBinary,
};

// The value member of `restype`: RT codes and the drawing format's group-code ranges.
AcutRbValue acutRbValueKind(int restype);

// A new item of type `restype` with a zeroed value and no successor; null when memory runs out.
// The caller owns it (acutRelRb).
resbuf* acutNewRb(int restype);
// Releases every item from `chain` to the end, with the strings and binary chunks they hold.
// Null is accepted. Returns RTNORM.
int acutRelRb(resbuf* chain);

// A copy of `text` that acutRelRb or acutDelString may free; null input gives a null copy.
Acad::ErrorStatus acutNewString(const wchar_t* text, wchar_t*& copy);
// Frees a string from acutNewString and sets the pointer to null.
void acutDelString(wchar_t*& text);
// A copy of a whole chain, strings and chunks included; null for null.
resbuf* acutRbDup(const resbuf* chain);
