#pragma once
#include <string>
#include <vector>

#include "host/ui/WinUser.h"

// Dialog, menu and bitmap resources as the dialog model reads them from a resource module's text
// (host/ui/UiResourceText.h describes the text form). Positions and sizes are dialog units: a
// quarter of the dialog font's average character width horizontally, an eighth of its height
// vertically.

// One control of a dialog template.
struct ControlTemplate
{
    enum Kind
    {
        kText,         // static text; SS_RIGHT or SS_CENTER in style for the aligned kinds
        kGroupBox,     // a frame with a caption around other controls
        kEdit,         // one-line edit box
        kCheckBox,     // check box with its label
        kRadioButton,  // radio button; WS_GROUP on the first of a group
        kPushButton,   // push button; BS_DEFPUSHBUTTON for the default one
        kBitmapButton, // push button showing a bitmap (bitmap names it), text as its tool tip
        kComboList,    // drop-down list (no typing)
        kSlider,       // horizontal trackbar
        kUpDown,       // up-down arrows; buddy: attached to the control before it
        kTab,          // tab control
        kSwatch,       // sunken static that shows a colour and reports clicks
    };

    Kind kind = kText;
    int id = IDC_STATIC;
    std::wstring text;
    RECT rect; // dialog units: left, top, right, bottom
    DWORD style = 0;
    std::wstring bitmap;
    bool buddy = false;
};

struct DialogTemplate
{
    UINT id = 0;
    std::wstring caption;
    RECT rect; // dialog units
    int fontPoints = 8;
    std::wstring fontFace;
    // A child template: a tab page or a file dialog's extension, shown inside another window.
    bool child = false;
    DWORD exStyle = 0;
    std::vector<ControlTemplate> controls;

    // The control with `id`, or null.
    const ControlTemplate* control(int controlId) const;
};

struct MenuTemplate
{
    struct Item
    {
        UINT id = 0; // 0 for a separator or a popup
        std::wstring text;
        bool separator = false;
        std::vector<Item> items; // the items of a popup
    };

    UINT id = 0;
    std::vector<Item> items;
};

// A small picture drawn as rows of characters: '.' is transparent, every other character stands
// for the colour its palette entry gives.
struct BitmapTemplate
{
    std::wstring name;
    int width = 0;
    int height = 0;
    std::vector<std::pair<char, COLORREF>> palette;
    std::vector<std::string> rows;

    // The colour of a pixel; false when it is transparent.
    bool pixel(int x, int y, COLORREF& color) const;
};
