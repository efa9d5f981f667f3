#pragma once
#include <string>

#include "host/win/WinTypes.h"

// The texture every appearance of a stair file names: "media/white.gif", relative to the file.
// Without it viewers report a missing texture for each appearance, so the stair writer puts a
// 1x1 white GIF there beside its file.
struct StairTexture
{
    enum Outcome
    {
        kNotWritten, // no stair file was written
        kWritten,    // the GIF was created
        kPresent,    // a file of that name was there and is left as it is
        kFailed,     // it could not be created: the stair file is complete all the same
    };
    Outcome outcome = kNotWritten;
    std::wstring path;               // the texture's path (beside the scene file)
    DWORD errorCode = ERROR_SUCCESS; // the system error code when kFailed

    // The name the appearances use, relative to the scene file.
    static constexpr const wchar_t* kRelativePath = L"media/white.gif";

    // Puts the GIF at kRelativePath beside `sceneFile` unless something of that name is there:
    // a file there is never replaced, not even a damaged one. The folder "media" is made when
    // missing. A GIF that cannot be written whole is removed again.
    static StairTexture placeBeside(const std::wstring& sceneFile);
};
