/*
 * Turns a dialog's window tree into lines of text. formLines writes the title and hands the window
 * to addControls, which paints it, walks its children in order and calls itself for nested dialog
 * pages. A control's line is joined from its id, label, formKindName and valueOf, while titles,
 * group boxes and unattached labels get a null control so that a caller can tell them apart.
 * formText joins the same lines into one string.
 */
#include "host/ui/TerminalForm.h"

#include <cstdio>

#include "host/ui/CWnd.h"
#include "host/win/WideText.h"

namespace
{
// Kinds whose name comes from the static text before them. addControls asks this twice, once to
// leave out the label's own line and once to fetch the label for the control, so both places must
// use the same list or a label would vanish or appear twice.
bool takesLabel(WindowClass kind)
{
    return kind == WindowClass::kEdit || kind == WindowClass::kComboList ||
           kind == WindowClass::kSlider || kind == WindowClass::kUpDown ||
           kind == WindowClass::kSwatch;
}

// Drops the ampersands that mark access keys and turns line breaks into blanks, so "&Prefix:"
// becomes "Prefix:" and a caption cannot split its form line.
std::string plain(const std::wstring& text)
{
    std::wstring shown;
    for (wchar_t c : text)
        if (c != L'&')
            shown += c == L'\n' ? L' ' : c;
    return wideToUtf8(shown);
}

std::string quoted(const std::wstring& text)
{
    std::string out = "\"";
    for (char c : wideToUtf8(text))
    {
        // Going byte by byte is enough here: in UTF-8 no part of a longer character equals a quote
        // or a backslash. The text a"b comes out as "a\"b".
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string padded(std::string text, std::size_t width)
{
    // Pads by characters, not bytes, so that UTF-8 labels line up.
    std::size_t characters = 0;
    // UTF-8 continuation bytes have 10 as their top bits and are not counted, so a two-byte letter
    // such as é counts as one character.
    for (unsigned char c : text)
        characters += (c & 0xC0) != 0x80;
    if (characters < width)
        text.append(width - characters, ' ');
    // The extra blank is added even when the text already fills the width, so neighbouring columns
    // never touch. A width of 5 thus takes 6 places.
    return text + " ";
}

// The colour `control` (a static text) is painted in, as its parent chooses it.
COLORREF textColorOf(HWND control)
{
    CDC dc(control);
    // The default goes in first, so a parent that does not change the colour while handling the
    // message leaves the normal window text colour as the result.
    dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    SendMessageW(control->parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(&dc),
                 reinterpret_cast<LPARAM>(control));
    return dc.GetTextColor();
}

// The colour the swatch shows: the last fill of its parent's painting that covers its centre.
bool swatchColor(HWND swatch, COLORREF& color)
{
    const POINT centre{(swatch->rect.left + swatch->rect.right) / 2,
                       (swatch->rect.top + swatch->rect.bottom) / 2};
    bool found = false;
    // There is no break on a match: fills are kept in painting order, and a later one covers an
    // earlier one.
    for (const CDC::Fill& fill : swatch->parent->painting)
        if (fill.rect.PtInRect(centre))
        {
            color = fill.color;
            found = true;
        }
    // The swatch's own fills are looked at after the parent's and therefore win, with no test of
    // position. When neither has a fill, `color` stays untouched and the result is false.
    for (const CDC::Fill& fill : swatch->painting)
    {
        color = fill.color;
        found = true;
    }
    return found;
}

// Looks for the tip window among the control's own children and takes the first tool whose owner
// is the control; the result is empty when there is none.
std::wstring toolTipOf(HWND control)
{
    for (const auto& child : control->children)
        if (child->windowClass == WindowClass::kToolTip)
            for (const ToolTipTool& tool : child->tools)
                if (tool.owner == control)
                    return tool.text;
    return {};
}

std::string valueOf(HWND control)
{
    char buffer[64];
    switch (control->windowClass)
    {
    case WindowClass::kEdit:
        return quoted(control->text);
    case WindowClass::kCheckBox:
        return control->check == BST_CHECKED ? "[x]" : "[ ]";
    case WindowClass::kRadioButton:
        return control->check == BST_CHECKED ? "(*)" : "( )";
    case WindowClass::kComboList:
    {
        // With items A and B and the second selected this gives "1 of: 0 A | 1 B"; a negative
        // selection shows as "-". The printed numbers are zero-based indexes.
        std::string text = control->selection >= 0 ? std::to_string(control->selection) : "-";
        text += " of:";
        for (std::size_t i = 0; i < control->items.size(); ++i)
            text += " " + std::to_string(i) + " " + plain(control->items[i]) +
                    (i + 1 < control->items.size() ? " |" : "");
        return text;
    }
    case WindowClass::kSlider:
    case WindowClass::kUpDown:
        // The two ends of a range may be stored in either order, so a range from 10 to 0 still
        // prints as "(0..10)".
        std::snprintf(buffer, sizeof buffer, "%d (%d..%d)", control->position,
                      std::min(control->rangeMin, control->rangeMax),
                      std::max(control->rangeMin, control->rangeMax));
        return buffer;
    case WindowClass::kSwatch:
    {
        COLORREF color = 0;
        if (!swatchColor(control, color))
            return "(not painted)";
        std::snprintf(buffer, sizeof buffer, "%s = %u,%u,%u", colorText(color).c_str(),
                      GetRValue(color), GetGValue(color), GetBValue(color));
        return buffer;
    }
    case WindowClass::kText:
    {
        std::string text = quoted(control->text);
        // The same style bit makes formKindName call the control a link; only then are colour,
        // underline and tip added. Bold is shown for plain texts too.
        if (control->style & SS_NOTIFY)
        {
            text += " " + colorText(textColorOf(control));
            if (control->font && control->font->logFont.lfUnderline)
                text += " underlined";
            const std::wstring tip = toolTipOf(control);
            if (!tip.empty())
                text += " tip " + quoted(tip);
        }
        if (control->font && control->font->logFont.lfWeight >= FW_BOLD)
            text += " bold";
        return text;
    }
    default:
        return {};
    }
}

void addTabs(HWND tab, std::vector<FormLine>& lines)
{
    std::string text = "  " + padded(std::to_string(tab->id), 5) + padded("tabs", 26);
    for (std::size_t i = 0; i < tab->items.size(); ++i)
    {
        // With the second of two tabs selected the line reads "0 A  [1 B]"; a selection of -1
        // brackets none.
        const bool active = static_cast<int>(i) == tab->selection;
        text += (active ? "[" : "") + std::to_string(i) + " " + plain(tab->items[i]) +
                (active ? "]" : "") + (i + 1 < tab->items.size() ? "  " : "");
    }
    lines.push_back({tab, text});
}

void addControls(HWND window, std::vector<FormLine>& lines)
{
    // Paint first, as a window would be painted before the user looks at it.
    SendMessageW(window, WM_PAINT);
    const auto& children = window->children;
    // Tab pages are siblings of the tab control, not its children. When a visible tab control
    // exists, the pages are listed beneath it and skipped at their own place in the loop, as they
    // would otherwise appear twice.
    bool hasTabs = false;
    for (const auto& child : children)
        hasTabs = hasTabs || (child->windowClass == WindowClass::kTab && child->visible);
    for (std::size_t i = 0; i < children.size(); ++i)
    {
        HWND control = children[i].get();
        if (!control->visible || control->windowClass == WindowClass::kToolTip)
            continue;
        if (control->windowClass == WindowClass::kDialog)
        {
            if (!hasTabs)
                addControls(control, lines);
            continue;
        }
        if (control->windowClass == WindowClass::kTab)
        {
            // The pages follow their tabs, before the dialog's own buttons.
            addTabs(control, lines);
            for (const auto& page : children)
                if (page->windowClass == WindowClass::kDialog && page->visible)
                    addControls(page.get(), lines);
            continue;
        }
        if (control->windowClass == WindowClass::kGroupBox)
        {
            lines.push_back({nullptr, "  -- " + plain(control->text) + " --"});
            continue;
        }
        const bool isLabel =
            control->id == IDC_STATIC && control->windowClass == WindowClass::kText;
        if (isLabel)
        {
            // The label is left out only if the very next sibling is visible and will show it. A
            // label that comes last, or stands before a check box, keeps a line of its own.
            HWND next = i + 1 < children.size() ? children[i + 1].get() : nullptr;
            if (!(next && next->visible && takesLabel(next->windowClass)))
                lines.push_back({nullptr, "          " + plain(control->text)});
            continue;
        }
        std::string label;
        if (takesLabel(control->windowClass))
        {
            // Only the direct predecessor counts, so the order of controls in the template decides
            // the labels. A static text with its own id gets no label, because valueOf already
            // shows its text.
            HWND previous = i > 0 ? children[i - 1].get() : nullptr;
            if (previous && previous->id == IDC_STATIC &&
                previous->windowClass == WindowClass::kText)
                label = plain(previous->text);
        }
        else if (control->windowClass != WindowClass::kText)
            label = plain(control->text);
        // The value starts after 43 characters: 2 for the focus mark, then 6, 27 and 8 for the
        // padded id, label and kind, unless one of them is too long for its column.
        std::string text = GetFocus() == control ? "> " : "  ";
        text += padded(std::to_string(control->id), 5);
        text += padded(label, 26);
        text += padded(formKindName(control), 7);
        text += valueOf(control);
        if (!control->enabled)
            text += "  (disabled)";
        // Controls without a value, such as buttons, would otherwise end in the padding of the
        // kind column.
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        lines.push_back({control, text});
    }
}
} // namespace

const char* formKindName(HWND control)
{
    switch (control->windowClass)
    {
    case WindowClass::kEdit:
        return "edit";
    case WindowClass::kCheckBox:
        return "check";
    case WindowClass::kRadioButton:
        return "radio";
    case WindowClass::kPushButton:
    case WindowClass::kBitmapButton:
        return "button";
    case WindowClass::kComboList:
        return "list";
    case WindowClass::kSlider:
        return "slider";
    case WindowClass::kUpDown:
        return "updown";
    case WindowClass::kTab:
        return "tabs";
    case WindowClass::kSwatch:
        return "colour";
    case WindowClass::kText:
        return control->style & SS_NOTIFY ? "link" : "text";
    default:
        return "";
    }
}

std::string colorText(COLORREF color)
{
    char buffer[16];
    // Each part takes two hex digits, so RGB(0, 120, 215) gives "#0078D7".
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", GetRValue(color), GetGValue(color),
                  GetBValue(color));
    return buffer;
}

std::vector<FormLine> formLines(HWND dialog)
{
    std::vector<FormLine> lines;
    // A null dialog gives no lines at all, not even a title, and so an empty string from formText.
    if (!dialog)
        return lines;
    lines.push_back({nullptr, "== " + plain(dialog->text) + " =="});
    addControls(dialog, lines);
    return lines;
}

std::string formText(HWND dialog)
{
    std::string text;
    for (const FormLine& line : formLines(dialog))
        text += line.text + "\n";
    return text;
}
