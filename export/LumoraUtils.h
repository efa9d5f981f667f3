#pragma once
#include "export/ConversionReport.h"
#include "host/db/AcDbObjectId.h"
#include "host/rx/AcArray.h"

// The export driver: the one path from a list of drawing objects to a VRML file, used by the
// export command and by other modules (the class is part of the module's interface).
class LumoraUtils
{
  public:
    // Exports the objects of `ids` (of the working database), streamed in that order, to the file
    // `fileName` (a full path, created or overwritten), with the settings of the settings service,
    // which must be registered, as must the run-time classes of the capture stream and writer.
    //
    // The model is named after the drawing or by the custom name; the geometry is scaled by
    // scaleFactor (when not 1) and placed by transformationType. Each id that does not open as an
    // entity (erased, unknown, not an entity) gets the command-line line
    // "\nError while converting entity. Entity handle: %s" and is left out. The status bar shows
    // a meter meanwhile.
    //
    // True when the file was written completely and without error. False for empty `ids` or a
    // null name (nothing happens), when no id opened as an entity (no file is written), when the
    // file cannot be created, and when a write or the compression failed.
    static bool convertEntities(const AcArray<AcDbObjectId>& ids, const wchar_t* fileName);

    // The same with a scene writer made from a registered class, and a report of what was
    // exported. A writer class that is not registered, has no factory or makes no scene writer
    // fails the export before anything else happens (report: writerClassMissing).
    static bool convertEntities(const AcArray<AcDbObjectId>& ids, const wchar_t* fileName,
                                const ConversionOptions& options);

  private:
    // The export itself; memory running out ends it with an exception.
    static bool convert(const AcArray<AcDbObjectId>& ids, const wchar_t* fileName,
                        const ConversionOptions& options, ConversionReport& report);
};
