#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "host/ui/DialogTemplate.h"

// The dialogs, menus and bitmaps of one resource module, read from their text form:
//
//   # a comment
//   DIALOG 19005 0 0 268 178          id, then left, top, width, height in dialog units
//     CAPTION "Material"
//     FONT 8 "Sans Serif"             optional
//     CHILD                           a child template (tab page, file dialog extension)
//     CONTEXTHELP                     the caption gets the help button (WS_EX_CONTEXTHELP)
//     EDIT 19014 90 18 40 12 ""       kind id left top width height "text" [flags]
//     CHECKBOX 19029 10 40 80 10 "&Class" GROUP
//   END
//   MENU 19010
//     POPUP "Scale"
//       ITEM 32771 "1000"
//       SEPARATOR
//     END
//   END
//   BITMAP HELP 16 16
//     COLOR b 2060C0                   character, then red green blue in hexadecimal
//     "....bbbb........"               one quoted row per line
//   END
//
// Control kinds: TEXT, RTEXT, CTEXT, GROUPBOX, EDIT, CHECKBOX, RADIO, BUTTON, DEFBUTTON,
// BITMAPBUTTON, COMBOLIST, SLIDER, UPDOWN, TAB, SWATCH; the id -1 (or IDC_STATIC) names no
// control. Flags: GROUP, NOTIFY, DISABLED, CENTERIMAGE, BUDDY, BITMAP=NAME. Texts are UTF-8 in
// double quotes with \" and \\ and \n as escapes.
struct UiResources
{
    std::vector<DialogTemplate> dialogs;
    std::vector<MenuTemplate> menus;
    std::vector<BitmapTemplate> bitmaps;

    const DialogTemplate* dialog(UINT id) const;
    const MenuTemplate* menu(UINT id) const;
    const BitmapTemplate* bitmap(std::wstring_view name) const;
};

// Reads `text`. On a fault returns false with `error` naming the line ("line 12: ...") and
// `resources` holding what came before it.
bool parseUiResources(std::string_view text, UiResources& resources, std::string& error);
