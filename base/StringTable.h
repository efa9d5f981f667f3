#pragma once

// The module's string table, English texts, as the string loader reads it (CResString). Null for
// a number without a string. The texts live as long as the process.
const wchar_t* lumoraTableString(int id);
