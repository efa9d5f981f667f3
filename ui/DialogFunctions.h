#pragma once
#include "host/ui/CWnd.h"

// Dialog functions shared by the material and option dialogs.

// Shows the standard colour dialog opened on `color` (full, with the custom colours) over
// `parent`; the chosen colour after OK, `color` otherwise. Colours: red in bits 0 to 7, green in
// 8 to 15, blue in 16 to 23.
COLORREF pickColor(COLORREF color, CWnd* parent);

// Fills the client area of `control` (converted to `dialog`'s client coordinates) with `color`
// on `dc`, the dialog's paint device; from the dialog's WM_PAINT.
void paintSwatch(CWnd& dialog, CDC& dc, CWnd* control, COLORREF color);

// Writes `value` into control `id` of `dialog` as "%g" does, with "." whatever the locale.
void setDlgItemNumber(CWnd& dialog, int id, double value);
// The number at the start of control `id`'s text, read with "." whatever the locale (as atof:
// blanks skipped, the longest numeric prefix taken); 0 for a text that is no number.
double getDlgItemNumber(const CWnd& dialog, int id);
