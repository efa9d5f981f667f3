#pragma once
#include <string>
#include <string_view>

#include "host/dxf/DxfDrawingSource.h"

// Replaces a file's contents so that at every moment the file is whole, the old contents or the
// new: the new bytes go to a temporary file beside it, are flushed to the disk, and take the
// file's name by a rename; the old contents stay as NAME.bak (a second name of the old file, or a
// copy of it where the file system has no such names). The file keeps its permissions; a name
// that is a symbolic link has its target replaced.
//
// Refuses, changing nothing, when the file is no longer what was read (`expected`: another
// program changed it since) or any step fails; `error` then names the file and the reason.
class DxfAtomicFile
{
  public:
    // `previous` is the file's contents as read (for the copy kept as NAME.bak). On success
    // `written` is the stamp of the new file.
    static bool replace(const std::string& path, std::string_view bytes, std::string_view previous,
                        const DxfFileStamp& expected, DxfFileStamp& written, std::string& error);

    // Writes `bytes` as the file `path`, another file than the drawing's, the same way: whole at
    // every moment, a file already there kept as NAME.bak (`keptBackup`), its permissions kept, a
    // link's target replaced. Refuses, changing nothing, a folder, a device, a missing or
    // unwritable folder and a file that may not be written; `error` then names the file and why.
    static bool writeAs(const std::string& path, std::string_view bytes, DxfFileStamp& written,
                        bool& keptBackup, std::string& error);
};
