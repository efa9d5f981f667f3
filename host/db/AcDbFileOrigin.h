#pragma once

// Host-internal: what the reader of a drawing file keeps of that file for the writer that saves
// changes back into it (the file's bytes, where each object's data lies). A database read from a
// file owns one; the reader of each file format derives its own.
class AcDbFileOrigin
{
  public:
    AcDbFileOrigin() = default;
    AcDbFileOrigin(const AcDbFileOrigin&) = delete;
    AcDbFileOrigin& operator=(const AcDbFileOrigin&) = delete;
    virtual ~AcDbFileOrigin() = default;
};
