#pragma once
#include <string>

// The stem of a drawing's file name: the text before its last ".", when that dot stands after the
// first character ("plan.old.dwg" gives "plan.old"); otherwise the whole text (".dwg", "plan").
// Null counts as empty.
std::wstring drawingStem(const wchar_t* drawingFileName);

// The current drawing's stem (the system variable "dwgname" through drawingStem); empty when the
// variable cannot be read.
std::wstring currentDrawingStem();

// The model name of an export: currentDrawingStem() when the setting modelNameType is
// kModelNameFromDrawing, customModelName otherwise. Needs the settings service.
std::wstring exportModelName();
