/*
 * Helpers shared by dialogs for choosing and painting colours and for moving numbers into and out
 * of text controls.
 */
#include "ui/DialogFunctions.h"

#include "host/ui/CColorDialog.h"
#include "prefs/NumberText.h"

COLORREF pickColor(COLORREF color, CWnd* parent)
{
    CColorDialog dialog(color, CC_RGBINIT | CC_FULLOPEN, parent);
    if (dialog.DoModal() == IDOK)
        return dialog.GetColor();
    return color;
}

void paintSwatch(CWnd& dialog, CDC& dc, CWnd* control, COLORREF color)
{
    if (!control)
        return;
    CRect rect;
    control->GetClientRect(&rect);
    // The control and the dialog have different client origins, so the rectangle is converted by
    // way of the screen.
    control->ClientToScreen(&rect);
    dialog.ScreenToClient(&rect);
    dc.FillSolidRect(rect, color);
}

void setDlgItemNumber(CWnd& dialog, int id, double value)
{
    // Six significant digits: 0.123456789 is written as 0.123457.
    dialog.SetDlgItemText(id, formatSignificant(value, 6).c_str());
}

double getDlgItemNumber(const CWnd& dialog, int id)
{
    CString text;
    dialog.GetDlgItemText(id, text);
    return parseDecimal(text.c_str());
}
