#pragma once
#include <cstdint>

// The host's result buffer: one typed value in a singly linked chain. Chains carry extended entity
// data, system variable values and LISP arguments. `restype` is either a group code of the drawing
// format (1000 to 1071 for extended data) or one of the RT type codes (host/db/AdsCodes.h); which
// member of `resval` is in use follows from it (acutRbValueKind).
//
// Chains are made with acutNewRb and released with acutRelRb, which also frees the strings and
// binary chunks of the items; strings must therefore come from acutNewString.

using ads_real = double;
using ads_point = ads_real[3];
// An entity name as the editor hands it out: opaque to callers (acdbGetObjectId turns it into an
// id).
using ads_name = std::int64_t[2];

struct ads_binary
{
    short clen;
    char* buf;
};

union ads_u_val
{
    ads_real rreal;
    ads_real rpoint[3];
    short rint;
    wchar_t* rstring;
    std::int64_t rlname[2];
    std::int32_t rlong;
    std::int64_t mnInt64;
    ads_binary rbinary;
};

struct resbuf
{
    resbuf* rbnext;
    short restype;
    ads_u_val resval;
};
