#pragma once

// The host's fatal-error routine: prints the message (printf-style, wide) to standard error and
// ends the process with exit status 3. Used for calls made outside an object's lifecycle.
[[noreturn]] void acrx_abort(const wchar_t* format, ...);

inline constexpr int kAcrxAbortExitStatus = 3;
