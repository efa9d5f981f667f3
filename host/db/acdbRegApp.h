#pragma once

// Registers `appName` in the APPID table of the working database, so that objects may carry
// extended data under it. RTNORM when it is registered afterwards (also when it already was; names
// compare without regard to case); RTERROR for an invalid name (acdbSNValid), a missing working
// database or a table that cannot be changed. A new registration is a new record under the next
// handle, so the handle seed moves and the file's writer sees the record and the table as changed.
int acdbRegApp(const wchar_t* appName);
