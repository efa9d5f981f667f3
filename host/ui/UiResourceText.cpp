/*
 * Turns the text form of dialogs, menus and bitmaps into template structs and finds them again by
 * id or name. One Reader walks the text: nextLine splits the current line into m_tokens, run picks
 * a block reader by the first word, and that reader keeps fetching lines until its END. They share
 * the tokens, the position, the line count and the error, so each must take what it needs from
 * m_tokens before the next line is fetched. A block is added to the caller's UiResources only at
 * its closing END, so a faulty block leaves no half-read entry.
 */
#include "host/ui/UiResourceText.h"

#include <charconv>
#include <cstdlib>
#include <optional>

#include "host/win/WideText.h"

namespace
{
// A piece of a line, without its quotes and with its escapes resolved.
struct Token
{
    std::string text;
    // Keeps "5" apart from a bare 5: number() refuses the quoted one, while captions, font faces
    // and control texts insist on quotes.
    bool quoted = false;
};

// Splits one line into words and quoted texts; false for an unterminated quote.
bool tokenize(std::string_view line, std::vector<Token>& tokens)
{
    tokens.clear();
    std::size_t at = 0;
    while (at < line.size())
    {
        const char c = line[at];
        if (c == ' ' || c == '\t' || c == '\r')
        {
            ++at;
            continue;
        }
        // A comment starts only where a token could start, so a#b stays one word and a # between
        // quotes is plain text.
        if (c == '#')
            break;
        Token token;
        if (c == '"')
        {
            token.quoted = true;
            ++at;
            bool closed = false;
            while (at < line.size())
            {
                char d = line[at++];
                if (d == '"')
                {
                    closed = true;
                    break;
                }
                // A backslash takes the next character literally, except that n becomes a line
                // feed. A backslash at the very end of the line is kept as a character, and the
                // text then counts as unterminated.
                if (d == '\\' && at < line.size())
                {
                    d = line[at++];
                    if (d == 'n')
                        d = '\n';
                }
                token.text += d;
            }
            if (!closed)
                return false;
        }
        else
        {
            while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r')
                token.text += line[at++];
        }
        // An empty pair of quotes still yields a token, so a control without text keeps its flags
        // at index 7 and up.
        tokens.push_back(std::move(token));
    }
    return true;
}

// Converts the whole token or nothing: 12x, an empty word, a leading plus sign and a value too
// large for long all give nullopt. A leading minus is accepted, so callers check the range
// themselves.
std::optional<long> number(const Token& token, int base = 10)
{
    if (token.quoted)
        return std::nullopt;
    if (token.text == "IDC_STATIC")
        return IDC_STATIC;
    long value = 0;
    const char* first = token.text.data();
    const char* last = first + token.text.size();
    auto [end, fault] = std::from_chars(first, last, value, base);
    if (fault != std::errc() || end != last)
        return std::nullopt;
    return value;
}

// Ties a control keyword to its template kind and the style bits it starts with; readFlag may add
// more.
struct KindName
{
    const char* name;
    ControlTemplate::Kind kind;
    DWORD style;
};

// Some keywords share a kind and differ only in style: the three text keywords by alignment,
// BUTTON and DEFBUTTON by BS_DEFPUSHBUTTON. readControl knows no keywords besides these rows.
constexpr KindName kKinds[] = {
    {"TEXT", ControlTemplate::kText, SS_LEFT},
    {"RTEXT", ControlTemplate::kText, SS_RIGHT},
    {"CTEXT", ControlTemplate::kText, SS_CENTER},
    {"GROUPBOX", ControlTemplate::kGroupBox, 0},
    {"EDIT", ControlTemplate::kEdit, WS_TABSTOP},
    {"CHECKBOX", ControlTemplate::kCheckBox, WS_TABSTOP},
    {"RADIO", ControlTemplate::kRadioButton, 0},
    {"BUTTON", ControlTemplate::kPushButton, WS_TABSTOP},
    {"DEFBUTTON", ControlTemplate::kPushButton, WS_TABSTOP | BS_DEFPUSHBUTTON},
    {"BITMAPBUTTON", ControlTemplate::kBitmapButton, WS_TABSTOP},
    {"COMBOLIST", ControlTemplate::kComboList, WS_TABSTOP},
    {"SLIDER", ControlTemplate::kSlider, WS_TABSTOP},
    {"UPDOWN", ControlTemplate::kUpDown, 0},
    {"TAB", ControlTemplate::kTab, WS_TABSTOP},
    {"SWATCH", ControlTemplate::kSwatch, SS_NOTIFY | SS_SUNKEN},
};

// Reads one text once, front to back. It keeps a view of the text and a reference to the target,
// so both must outlive it. A block reader that returns false has recorded an error, and its
// callers pass the false straight up.
class Reader
{
  public:
    Reader(std::string_view text, UiResources& resources) : m_text(text), m_resources(resources) {}

    bool run()
    {
        while (nextLine())
        {
            // Blank lines and pure comment lines arrive as an empty token list and must be skipped
            // before m_tokens[0] is read.
            if (m_tokens.empty())
                continue;
            // This reference points into m_tokens, which the chosen block reader refills, so it
            // must not be used after that call.
            const std::string& word = m_tokens[0].text;
            bool ok = false;
            if (word == "DIALOG")
                ok = readDialog();
            else if (word == "MENU")
                ok = readMenu();
            else if (word == "BITMAP")
                ok = readBitmap();
            else
                ok = fail("unknown resource '" + word + "'");
            if (!ok)
                return false;
        }
        // The loop also ends when nextLine meets an unterminated text, so leaving it does not by
        // itself mean success.
        return m_error.empty();
    }

    const std::string& error() const { return m_error; }

  private:
    // Loads the next line into m_tokens. False means the end of the text or a recorded error;
    // block readers treat both as a missing END, because fail keeps the earlier message.
    bool nextLine()
    {
        if (m_at >= m_text.size())
            return false;
        std::size_t end = m_text.find('\n', m_at);
        if (end == std::string_view::npos)
            end = m_text.size();
        const std::string_view line = m_text.substr(m_at, end - m_at);
        m_at = end + 1;
        ++m_line;
        if (!tokenize(line, m_tokens))
        {
            fail("unterminated text");
            // tokenize may have stored words from before the open quote; they are dropped so that
            // nobody acts on part of a line.
            m_tokens.clear();
        }
        return m_error.empty();
    }

    // Only the first error is kept. After an open quote in a caption, readDialog goes on to report
    // a missing END, which must not hide the real cause. The constant false lets callers write
    // `return fail(...)`.
    bool fail(const std::string& what)
    {
        if (m_error.empty())
            m_error = "line " + std::to_string(m_line) + ": " + what;
        return false;
    }

    bool isEnd() const { return !m_tokens.empty() && m_tokens[0].text == "END"; }

    // Takes four tokens from index `first` as left, top, width and height, but stores edges: 70 5
    // 60 12 becomes left 70, top 5, right 130, bottom 17.
    bool readRect(std::size_t first, RECT& rect)
    {
        long values[4];
        for (std::size_t i = 0; i < 4; ++i)
        {
            const auto value =
                first + i < m_tokens.size() ? number(m_tokens[first + i]) : std::nullopt;
            // A line that is too short ends here as well, through nullopt. The upper limit keeps
            // each sum below at 65534 or less, which fits LONG.
            if (!value || *value < 0 || *value > 32767 || (i >= 2 && *value == 0))
                return fail("expected left, top, width and height in dialog units");
            values[i] = *value;
        }
        rect = {static_cast<LONG>(values[0]), static_cast<LONG>(values[1]),
                static_cast<LONG>(values[0] + values[2]), static_cast<LONG>(values[1] + values[3])};
        return true;
    }

    bool readDialog()
    {
        DialogTemplate dialog;
        // The size is tested before m_tokens[1] is touched; a missing id and a malformed one give
        // the same message.
        const auto id = m_tokens.size() >= 2 ? number(m_tokens[1]) : std::nullopt;
        if (!id || *id <= 0)
            return fail("DIALOG needs a positive id");
        dialog.id = static_cast<UINT>(*id);
        if (!readRect(2, dialog.rect))
            return false;
        while (nextLine())
        {
            if (m_tokens.empty())
                continue;
            if (isEnd())
            {
                m_resources.dialogs.push_back(std::move(dialog));
                return true;
            }
            if (!readDialogLine(dialog))
                return false;
        }
        return fail("DIALOG without END");
    }

    // Handles the settings of the dialog itself and takes any other first word as a control
    // keyword. Settings may stand between controls too, and a repeated CAPTION or FONT replaces
    // the earlier one.
    bool readDialogLine(DialogTemplate& dialog)
    {
        const std::string& word = m_tokens[0].text;
        if (word == "CAPTION")
        {
            if (m_tokens.size() != 2 || !m_tokens[1].quoted)
                return fail("CAPTION needs one text");
            dialog.caption = utf8ToWide(m_tokens[1].text);
            return true;
        }
        if (word == "FONT")
        {
            const auto points = m_tokens.size() == 3 ? number(m_tokens[1]) : std::nullopt;
            // `points` has a value only when there are exactly three tokens, so m_tokens[2] exists
            // by the time its quotes are checked.
            if (!points || *points <= 0 || *points > 72 || !m_tokens[2].quoted)
                return fail("FONT needs a size in points and a face name");
            dialog.fontPoints = static_cast<int>(*points);
            dialog.fontFace = utf8ToWide(m_tokens[2].text);
            return true;
        }
        if (word == "CHILD")
        {
            dialog.child = true;
            return true;
        }
        if (word == "CONTEXTHELP")
        {
            dialog.exStyle |= WS_EX_CONTEXTHELP;
            return true;
        }
        return readControl(dialog);
    }

    // Expects the kind at index 0, the id at 1, the rectangle at 2 to 5, the text at 6 and flags
    // from 7 on. The control joins the dialog only after its last flag has been accepted.
    bool readControl(DialogTemplate& dialog)
    {
        const KindName* kind = nullptr;
        for (const KindName& candidate : kKinds)
            if (m_tokens[0].text == candidate.name)
                kind = &candidate;
        if (!kind)
            return fail("unknown control kind '" + m_tokens[0].text + "'");
        ControlTemplate control;
        control.kind = kind->kind;
        control.style = kind->style;
        const auto id = m_tokens.size() >= 2 ? number(m_tokens[1]) : std::nullopt;
        if (!id || *id < -1 || *id > 65535)
            return fail("control needs an id from 1 to 65535, or -1");
        control.id = static_cast<int>(*id);
        // Lookup by id needs distinct ids, while plain labels may all share IDC_STATIC. Only
        // controls added so far are searched, so the second use is the one reported.
        if (control.id != IDC_STATIC && dialog.control(control.id))
            return fail("control id " + std::to_string(control.id) + " used twice");
        if (!readRect(2, control.rect))
            return false;
        // Insisting on quotes catches a forgotten text: in EDIT 3 0 0 1 1 GROUP the flag would
        // otherwise become the text.
        if (m_tokens.size() < 7 || !m_tokens[6].quoted)
            return fail("control needs its text after the rectangle (\"\" for none)");
        control.text = utf8ToWide(m_tokens[6].text);
        for (std::size_t i = 7; i < m_tokens.size(); ++i)
            if (!readFlag(m_tokens[i].text, control))
                return false;
        dialog.controls.push_back(std::move(control));
        return true;
    }

    // Flags add to the style that came with the kind and clear nothing. BITMAP=HELP stores HELP,
    // since the prefix is seven characters long; a bare BITMAP= ends as an unknown flag.
    bool readFlag(const std::string& flag, ControlTemplate& control)
    {
        if (flag == "GROUP")
            control.style |= WS_GROUP;
        else if (flag == "NOTIFY")
            control.style |= SS_NOTIFY;
        else if (flag == "DISABLED")
            control.style |= WS_DISABLED;
        else if (flag == "CENTERIMAGE")
            control.style |= SS_CENTERIMAGE;
        else if (flag == "BUDDY")
            control.buddy = true;
        else if (flag.rfind("BITMAP=", 0) == 0 && flag.size() > 7)
            control.bitmap = utf8ToWide(flag.substr(7));
        else
            return fail("unknown flag '" + flag + "'");
        return true;
    }

    bool readMenu()
    {
        MenuTemplate menu;
        const auto id = m_tokens.size() == 2 ? number(m_tokens[1]) : std::nullopt;
        if (!id || *id <= 0)
            return fail("MENU needs a positive id");
        menu.id = static_cast<UINT>(*id);
        if (!readMenuItems(menu.items))
            return false;
        m_resources.menus.push_back(std::move(menu));
        return true;
    }

    // Fills one menu level up to its END. A POPUP calls this method again for its own list, so an
    // END closes the innermost open level. In MENU, POPUP, ITEM, END, END the first END returns to
    // the menu's loop and the second to readMenu.
    bool readMenuItems(std::vector<MenuTemplate::Item>& items)
    {
        while (nextLine())
        {
            if (m_tokens.empty())
                continue;
            if (isEnd())
                return true;
            // Refers into m_tokens, which the nested call for a POPUP overwrites; nothing after
            // that call may read it.
            const std::string& word = m_tokens[0].text;
            MenuTemplate::Item item;
            if (word == "SEPARATOR")
                item.separator = true;
            else if (word == "POPUP" && m_tokens.size() == 2 && m_tokens[1].quoted)
            {
                item.text = utf8ToWide(m_tokens[1].text);
                if (!readMenuItems(item.items))
                    return false;
            }
            else if (word == "ITEM" && m_tokens.size() == 3 && m_tokens[2].quoted)
            {
                const auto id = number(m_tokens[1]);
                if (!id || *id <= 0 || *id > 65535)
                    return fail("menu item needs an id from 1 to 65535");
                item.id = static_cast<UINT>(*id);
                item.text = utf8ToWide(m_tokens[2].text);
            }
            else
                return fail("expected ITEM id \"text\", POPUP \"text\", SEPARATOR or END");
            items.push_back(std::move(item));
        }
        return fail("MENU without END");
    }

    bool readBitmap()
    {
        BitmapTemplate bitmap;
        const auto width = m_tokens.size() == 4 ? number(m_tokens[2]) : std::nullopt;
        const auto height = m_tokens.size() == 4 ? number(m_tokens[3]) : std::nullopt;
        if (!width || !height || *width <= 0 || *height <= 0 || *width > 256 || *height > 256)
            return fail("BITMAP needs a name, a width and a height (at most 256)");
        bitmap.name = utf8ToWide(m_tokens[1].text);
        bitmap.width = static_cast<int>(*width);
        bitmap.height = static_cast<int>(*height);
        while (nextLine())
        {
            if (m_tokens.empty())
                continue;
            if (isEnd())
            {
                // Each row's width is checked as it arrives, but the number of rows is known only
                // at END.
                if (static_cast<int>(bitmap.rows.size()) != bitmap.height)
                    return fail("bitmap has " + std::to_string(bitmap.rows.size()) + " rows, not " +
                                std::to_string(bitmap.height));
                m_resources.bitmaps.push_back(std::move(bitmap));
                return true;
            }
            // COLOR lines may also follow the rows, since characters are matched to colours only
            // in pixel(). A point is refused as the key, so it stays without a colour.
            if (m_tokens[0].text == "COLOR" && m_tokens.size() == 3 &&
                m_tokens[1].text.size() == 1 && m_tokens[1].text[0] != '.')
            {
                const auto rgb = number(m_tokens[2], 16);
                // FFF is a valid number too, but would count as 000FFF, so the length is checked
                // as well.
                if (!rgb || m_tokens[2].text.size() != 6)
                    return fail("COLOR needs six hexadecimal digits");
                const auto value = static_cast<DWORD>(*rgb);
                // 2060C0 gives red 0x20, green 0x60 and blue 0xC0. RGB keeps red in the lowest
                // byte, so the stored value is 0x00C06020.
                bitmap.palette.emplace_back(m_tokens[1].text[0], RGB(static_cast<BYTE>(value >> 16),
                                                                     static_cast<BYTE>(value >> 8),
                                                                     static_cast<BYTE>(value)));
            }
            else if (m_tokens.size() == 1 && m_tokens[0].quoted &&
                     static_cast<int>(m_tokens[0].text.size()) == bitmap.width)
                bitmap.rows.push_back(m_tokens[0].text);
            else
                return fail("expected COLOR c RRGGBB, a row of " + std::to_string(bitmap.width) +
                            " characters, or END");
        }
        return fail("BITMAP without END");
    }

    std::string_view m_text;
    UiResources& m_resources;
    std::size_t m_at = 0;
    // Number of the line held in m_tokens, counted from 1; at the end of the text it stays on the
    // last line.
    int m_line = 0;
    std::vector<Token> m_tokens;
    std::string m_error;
};
} // namespace

// The result points into the controls vector, so adding a control can invalidate it; nullptr if no
// control has the id.
const ControlTemplate* DialogTemplate::control(int controlId) const
{
    for (const ControlTemplate& candidate : controls)
        if (candidate.id == controlId)
            return &candidate;
    return nullptr;
}

// Returns false and leaves `color` alone for a point outside the rows and for a character without
// a COLOR line. If a character has two COLOR lines, the first one counts.
bool BitmapTemplate::pixel(int x, int y, COLORREF& color) const
{
    if (y < 0 || y >= static_cast<int>(rows.size()) || x < 0 ||
        x >= static_cast<int>(rows[y].size()))
        return false;
    const char c = rows[y][x];
    for (const auto& [key, value] : palette)
        if (key == c)
        {
            color = value;
            return true;
        }
    return false;
}

// When ids repeat, the dialog read first is found. The pointer is valid only until the vector next
// changes.
const DialogTemplate* UiResources::dialog(UINT id) const
{
    for (const DialogTemplate& candidate : dialogs)
        if (candidate.id == id)
            return &candidate;
    return nullptr;
}

const MenuTemplate* UiResources::menu(UINT id) const
{
    for (const MenuTemplate& candidate : menus)
        if (candidate.id == id)
            return &candidate;
    return nullptr;
}

// The name must match exactly, including upper and lower case.
const BitmapTemplate* UiResources::bitmap(std::wstring_view name) const
{
    for (const BitmapTemplate& candidate : bitmaps)
        if (candidate.name == name)
            return &candidate;
    return nullptr;
}

// Entries are appended to what `resources` already holds. `error` is overwritten either way and is
// empty on success.
bool parseUiResources(std::string_view text, UiResources& resources, std::string& error)
{
    Reader reader(text, resources);
    const bool ok = reader.run();
    error = reader.error();
    return ok;
}
