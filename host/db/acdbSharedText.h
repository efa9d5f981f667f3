#pragma once
#include <string>
#include <string_view>

// One shared copy of each text that many objects hold alike, such as the layer names of a
// drawing's entities and of the meshes made of them (a million entities on twenty layers hold
// twenty strings). The copy is equal to `text`, stays at its address until the process ends, and
// is never changed. Safe to call from several threads.
const std::wstring& acdbSharedText(std::wstring_view text);
