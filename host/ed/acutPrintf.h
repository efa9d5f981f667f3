#pragma once

// Prints on the host's command line, which in this host is standard error (see AcEdConsole).
// `format` is a host format: %s and %c take wide text, %hs and %hc narrow text, as on the host's
// own platform. Messages start with "\n" to begin a line of their own. Returns the number of wide
// characters printed, or -1 for a null format or a format the run-time rejects (nothing printed).
int acutPrintf(const wchar_t* format, ...);
