#pragma once
#include <string>

// The export command's proposal for the target file: the folder of the setting lastDir when it
// names an existing folder, else the drawing's folder (system variable "dwgprefix"), then the
// drawing's stem (see drawingStem) and ".wrl". A separator is put between folder and name unless
// the folder ends with one. The path is never cut to a buffer's length. Needs the settings service.
std::wstring defaultExportPath();

// The folder part of `path`: the text before its last "\" or "/"; empty when it has neither. The
// export command remembers it in lastDir and opens its file dialog there.
std::wstring exportFolderOf(const std::wstring& path);
