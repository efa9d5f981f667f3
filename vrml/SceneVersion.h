#pragma once
#include <string>

// The version texts the header of every scene file names ("# Version: <product> (build <file>)"):
// the product and file versions of the module. The module hands in the texts read from its own
// file when it starts (setSceneVersion); until then the writer uses the versions this build was
// made with, which are the ones the module's file carries.
struct SceneVersion
{
    std::wstring productVersion; // e.g. "5.0.0.0"
    std::wstring fileVersion;    // e.g. "5.0.0.60831"
};

// The texts the next header shows.
const SceneVersion& sceneVersion();

// Makes `version` the texts of every following header; an empty text keeps the build's own.
void setSceneVersion(const SceneVersion& version);
